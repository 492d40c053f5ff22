/*
 * Turns a club's JSON text into a ClubDetails, or into an error text. FromJson parses the object
 * and reads its fields by name, leaving the nested member map and trade list to ReadMembers and
 * ReadTrades. Throughout, an empty string means success, and the helpers hand the first error
 * upwards, so a caller gets either a whole club or none.
 */
#include "client/lobby/ClubDetails.h"

#include "client/lobby/RecordJson.h"

#include <nlohmann/json.hpp>

namespace client {

namespace {

using record_json::FirstError;
using record_json::Json;
using record_json::Read;

// Checks the kind first so that the error can name what came instead, then reads the fields by
// name.
std::string ReadMember(const Json& object, LoadPlayerClubData& member) {
    if (!object.is_object())
        return std::string("a member should be a JSON object, got ") + object.type_name();
    return FirstError("member", {
                                    Read(object, "playerClubAmount", member.playerClubAmount),
                                    Read(object, "fee", member.fee),
                                    Read(object, "winnings", member.winnings),
                                    Read(object, "hands", member.hands),
                                    Read(object, "lastLogin", member.lastLogin),
                                    Read(object, "lastPlayed", member.lastPlayed),
                                });
}

// An absent or null map is no error and leaves `field` as it was. A wrong value is reported under
// its member's name: {"bob": 5} gives "bob": a member should be a JSON object, got number.
std::string ReadMembers(const Json& object, std::map<std::string, LoadPlayerClubData>& field) {
    auto it = object.find("joinedPlayer");
    if (it == object.end() || it->is_null())
        return {};
    if (!it->is_object())
        return std::string("member \"joinedPlayer\" should be an object, got ") + it->type_name();
    // Collected in a local map and moved over at the end, so an error halfway leaves `field`
    // untouched.
    std::map<std::string, LoadPlayerClubData> members;
    for (const auto& [name, value] : it->items()) {
        LoadPlayerClubData member;
        if (std::string error = ReadMember(value, member); !error.empty())
            return "\"" + name + "\": " + error;
        // Names are unique within a parsed JSON object, so emplace does not meet a name twice.
        members.emplace(name, std::move(member));
    }
    field = std::move(members);
    return {};
}

// Works like ReadMembers, but on an array: the order of the trades is kept, and the first bad
// trade ends the reading with its error.
std::string ReadTrades(const Json& object, std::vector<CLubTradeData>& field) {
    auto it = object.find("clubTradeData");
    if (it == object.end() || it->is_null())
        return {};
    if (!it->is_array())
        return std::string("member \"clubTradeData\" should be an array, got ") + it->type_name();
    std::vector<CLubTradeData> trades;
    for (const Json& value : *it) {
        if (!value.is_object())
            return std::string("a trade should be a JSON object, got ") + value.type_name();
        CLubTradeData trade;
        if (std::string error = FirstError("trade",
                                           {
                                               Read(value, "from", trade.from),
                                               Read(value, "to", trade.to),
                                               Read(value, "isSendOut", trade.isSendOut),
                                               Read(value, "amount", trade.amount),
                                               Read(value, "date", trade.date),
                                           });
            !error.empty())
            return error;
        trades.push_back(std::move(trade));
    }
    field = std::move(trades);
    return {};
}

} // namespace

ClubDetailsReadResult ClubDetails::FromJson(std::string_view json) {
    std::string error;
    std::optional<Json> object = record_json::ParseObject(json, "club record", error);
    if (!object)
        return {std::nullopt, error};
    ClubDetails club;
    // The braced list is evaluated in full, from top to bottom, before FirstError looks at it.
    // Fields after a failing one may therefore already be filled, which does no harm because the
    // club is dropped on error.
    error =
        FirstError("club record", {
                                      Read(*object, "username", club.username),
                                      Read(*object, "ClubId", club.ClubId),
                                      Read(*object, "clubAmount", club.clubAmount),
                                      Read(*object, "clubDescription", club.clubDescription),
                                      Read(*object, "clubName", club.clubName),
                                      Read(*object, "gamePlayed", club.gamePlayed),
                                      Read(*object, "totalPlayerWinning", club.totalPlayerWinning),
                                      ReadMembers(*object, club.joinedPlayer),
                                      ReadTrades(*object, club.clubTradeData),
                                      Read(*object, "tables", club.tables),
                                      Read(*object, "memberCount", club.memberCount),
                                  });
    if (!error.empty())
        return {std::nullopt, error};
    // An engaged club goes with an empty error, which is what the result's bool conversion relies
    // on.
    return {std::move(club), {}};
}

} // namespace client
