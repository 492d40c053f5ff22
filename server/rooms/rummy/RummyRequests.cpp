/*
 * Turns a command name and its parameters into a typed Request. ReadRequest compares the name with
 * each known command, reads the keys that command needs through RequestParams, and lets Done
 * choose between the built request and the refusal noted while reading. Commands without keys skip
 * Done.
 */
#include "server/rooms/rummy/RummyRequests.h"

#include "server/core/RequestParams.h"

namespace server::rooms::rummy {

namespace rc = games::rummy;

namespace {

games::Result<Request> Done(const RequestParams& in, Request request) {
    if (!in.ok()) {
        return games::Result<Request>::Fail(*in.refusal());
    }
    return request;
}

} // namespace

// The names are matched letter for letter in ReadRequest, "FinaDeclare" included, so a change here
// needs the same change there. The list is built on the first call and lives on, so the reference
// stays valid.
const std::vector<std::string>& RequestCommands() {
    static const std::vector<std::string> commands = {"PickCard", "PickOpenCard",    "Discard",
                                                      "Declare",  "FinaDeclare",     "SubmitCard",
                                                      "Drop",     "CheckDeclaration"};
    return commands;
}

games::Result<Request> ReadRequest(const std::string& command, const realtime::DataObject& params,
                                   const std::string& user) {
    using Cards = std::vector<std::string>;
    RequestParams in(params);
    // A required key that could not be read gives a null pointer. These two helpers turn it into
    // an empty value so the request can still be built; Done then throws that request away.
    const auto text = [](const std::string* value) { return value ? *value : std::string(); };
    const auto groups = [](const Cards* value) { return value ? *value : Cards(); };
    if (command == "PickCard") {
        return Request{rc::Command{rc::PickClosed{user}}};
    }
    if (command == "PickOpenCard") {
        return Request{rc::Command{rc::PickOpen{user}}};
    }
    if (command == "Discard") {
        const auto* card = in.Required<std::string>("card");
        return Done(in, rc::Command{rc::DiscardCard{user, text(card)}});
    }
    if (command == "Declare") {
        const auto* card = in.Required<std::string>("card");
        return Done(in, rc::Command{rc::DeclareCard{user, text(card)}});
    }
    if (command == "FinaDeclare") {
        const auto* cards = in.Required<Cards>("cards");
        return Done(in, rc::Command{rc::FinalDeclare{user, groups(cards)}});
    }
    if (command == "SubmitCard") {
        const auto* cards = in.Required<Cards>("cards");
        return Done(in, rc::Command{rc::SubmitCards{user, groups(cards)}});
    }
    if (command == "Drop") {
        return Request{rc::Command{rc::DropGame{user}}};
    }
    // The one request that is not a game command: it fills the variant's other alternative and
    // carries no user, so the caller must remember who asked.
    if (command == "CheckDeclaration") {
        const auto* cards = in.Required<Cards>("cards");
        const std::string card = in.Optional<std::string>("card", "");
        return Done(in, CheckDeclaration{groups(cards), card});
    }
    return games::Result<Request>::Fail("unknown table command \"" + command + "\"");
}

} // namespace server::rooms::rummy
