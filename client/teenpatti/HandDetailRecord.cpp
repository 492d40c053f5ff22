/*
 * Turns the JSON text of one past hand into a HandDetailRecord, or into nothing plus an error
 * text. FromJson reads the hand's own members first, then passes the entries of the player list to
 * ReadPlayer, which also checks the cards. Reading is all or nothing: one bad player rejects the
 * whole hand. HandDetailCardParts, the splitter used for that check, is also what the history rows
 * lay their cards out with.
 */
#include "client/teenpatti/HandDetailRecord.h"

#include "client/lobby/RecordJson.h"
#include "client/teenpatti/CardCode.h"

#include <nlohmann/json.hpp>

namespace client {

namespace {

using namespace record_json;

// Returns an empty string on success; the caller takes other text as the reason to reject the
// hand.
std::string ReadPlayer(const Json& o, HandDetailPlayerRecord& r) {
    std::string error = FirstError("player", {
                                                 Read(o, "username", r.username),
                                                 Read(o, "isFold", r.isFold),
                                                 Read(o, "openCard", r.openCard),
                                                 Read(o, "isSeen", r.isSeen),
                                                 Read(o, "amountPlaced", r.amountPlaced),
                                                 Read(o, "isWinner", r.isWinner),
                                                 Read(o, "amountWon", r.amountWon),
                                             });
    if (!error.empty())
        return error;
    // Parts are checked one by one because hidden cards are empty parts: in "x,,y" the first and
    // last must parse and the middle is skipped.
    for (const std::string& part : HandDetailCardParts(r.openCard))
        if (!part.empty() && !CardCode::ParseHand(part))
            return "player " + r.username + ": \"" + r.openCard + "\" is not a hand of cards";
    return {};
}

} // namespace

// Keeps empty parts, since their position tells which card is hidden: ",," gives three empty
// parts, while an empty string gives no parts at all.
std::vector<std::string> HandDetailCardParts(const std::string& cards) {
    std::vector<std::string> parts;
    if (cards.empty())
        return parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = cards.find(',', start)) != std::string::npos;
         start = comma + 1)
        parts.push_back(cards.substr(start, comma - start));
    // The text after the last comma, or the whole string without one. It is added even when empty,
    // so n commas give n + 1 parts.
    parts.push_back(cards.substr(start));
    return parts;
}

std::optional<HandDetailRecord> HandDetailRecord::FromJson(std::string_view json,
                                                           std::string& error) {
    const std::optional<Json> o = ParseObject(json, "hand record", error);
    if (!o)
        return std::nullopt;
    HandDetailRecord r;
    // Also clears a text left in `error` by the caller when the members read well.
    error = FirstError("hand record", {
                                          Read(*o, "sessionId", r.sessionId),
                                          Read(*o, "hand", r.hand),
                                          Read(*o, "time", r.time),
                                          Read(*o, "commitment", r.commitment),
                                          Read(*o, "seed", r.seed),
                                      });
    if (!error.empty())
        return std::nullopt;
    const auto players = o->find("playerHandDetail");
    // A missing or null list is accepted as a hand without players; a list of another kind is an
    // error.
    if (players == o->end() || players->is_null())
        return r;
    if (!players->is_array()) {
        error = "hand record: member \"playerHandDetail\" should be an array";
        return std::nullopt;
    }
    for (const Json& each : *players) {
        if (!each.is_object()) {
            error = "hand record: a player should be a JSON object";
            return std::nullopt;
        }
        HandDetailPlayerRecord player;
        if (error = ReadPlayer(each, player); !error.empty()) {
            // The prefix is put before ReadPlayer's own, giving "hand record: player NAME: ..."
            // for a bad card.
            error = "hand record: " + error;
            return std::nullopt;
        }
        r.playerHandDetail.push_back(std::move(player));
    }
    return r;
}

} // namespace client
