/*
 * Reads a client command into one typed Request. ReadRequest compares the command name, pulls its
 * keys through RequestParams and builds the matching alternative; the room's own requests are
 * plain structs, while what the engine plays is wrapped in tp::Command. RequestParams holds a
 * refusal once a key could not be read, and Done turns it into a failed Result, so a request built
 * from missing keys does not reach the room.
 */
#include "server/rooms/teenpatti/TeenPattiRequests.h"

#include "server/core/RequestParams.h"

#include <cstdint>

namespace server::rooms::teenpatti {

namespace tp = games::teenpatti;

namespace {

// The caller's arguments, the key reads among them, are evaluated before this body runs, so
// in.ok() sees their refusals. The request may hold fallback values at that point; it is dropped
// when a key was refused.
games::Result<Request> Done(const RequestParams& in, Request request) {
    if (!in.ok()) {
        return games::Result<Request>::Fail(*in.refusal());
    }
    return request;
}

} // namespace

const std::vector<std::string>& RequestCommands() {
    // ReadRequest needs a branch for each name here; a name without one would end in the
    // unknown-command refusal.
    static const std::vector<std::string> commands = {"GetBalance",
                                                      "selectSeat",
                                                      "TopUp",
                                                      "StandUp",
                                                      "SitOut",
                                                      "bp",
                                                      "cs",
                                                      "ssa",
                                                      "OnVariationSelected",
                                                      "switchTable",
                                                      "RemoveRoom",
                                                      "GetHandDetail",
                                                      "RealTimeResult",
                                                      "TableRules"};
    return commands;
}

games::Result<Request> ReadRequest(const std::string& command, const realtime::DataObject& params,
                                   const std::string& user) {
    RequestParams in(params);
    if (command == "GetBalance") {
        const auto* buyIn = in.Required<bool>("isBuyIn");
        return Done(in, AskBalance{buyIn && *buyIn});
    }
    if (command == "selectSeat") {
        const auto* seat = in.Required<std::int32_t>("seat");
        const auto* buyIn = in.Required<std::int32_t>("buyIn");
        // Coordinates are optional, because a table without the gps rule does not need them; a
        // missing one becomes 0.0, which Seat takes as no location.
        const double longitude = in.Optional<double>("longitutde", 0.0);
        const double latitude = in.Optional<double>("latitude", 0.0);
        return Done(in, TakeSeat{seat ? *seat : 0, buyIn ? *buyIn : 0, longitude, latitude});
    }
    if (command == "TopUp") {
        const auto* amount = in.Required<std::int32_t>("buyIn");
        return Done(in, AddChips{amount ? *amount : 0});
    }
    if (command == "StandUp") {
        return Request{tp::Command{tp::StandUp{user}}};
    }
    if (command == "SitOut") {
        return Request{SwitchSitOut{}};
    }
    if (command == "switchTable") {
        return Request{MoveTable{}};
    }
    if (command == "RemoveRoom") {
        return Request{RemoveTable{}};
    }
    if (command == "GetHandDetail") {
        return Done(in, AskHandDetail{in.Optional<std::int32_t>("before", 0)});
    }
    if (command == "RealTimeResult") {
        return Request{AskResults{}};
    }
    if (command == "TableRules") {
        return Request{AskRules{}};
    }
    if (command == "bp") {
        const auto* stake = in.Required<std::int32_t>("ba");
        const auto* pack = in.Required<bool>("ip");
        const auto* show = in.Required<bool>("is");
        const auto* sideShow = in.Required<bool>("ss");
        // Checked before the request is built, unlike in the branches that use Done, because all
        // four pointers are dereferenced without a fallback.
        if (!in.ok()) {
            return games::Result<Request>::Fail(*in.refusal());
        }
        return Request{tp::Command{tp::PlaceBet{user, *stake, *pack, *show, *sideShow}}};
    }
    if (command == "cs") {
        return Request{tp::Command{tp::SeeCards{user}}};
    }
    if (command == "ssa") {
        const auto* accepted = in.Required<bool>("ia");
        // A missing key gives a null pointer, so the test for it has to come first.
        return Done(in, tp::Command{tp::AnswerSideShow{user, accepted && *accepted}});
    }
    if (command == "OnVariationSelected") {
        const auto* type = in.Required<std::string>("type");
        return Done(in, tp::Command{tp::SelectVariation{user, type ? *type : std::string()}});
    }
    return games::Result<Request>::Fail("unknown table command \"" + command + "\"");
}

} // namespace server::rooms::teenpatti
