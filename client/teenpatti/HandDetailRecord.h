#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// One player's line of a past hand ("playerHandDetail" of a hand record), read by member name;
/// a member missing keeps its zero value. `openCard` holds a part per card, empty for a card
/// this player may not see ("" or ",," for three hidden cards).
struct HandDetailPlayerRecord {
    std::string username;
    bool isFold = false;
    std::string openCard;
    bool isSeen = false;
    double amountPlaced = 0;
    bool isWinner = false;
    double amountWon = 0;
};

/// One past hand of a table, one JSON text of "GetHandDetail" "data": its id for the header,
/// its number at the table, when it started (UTC), the seed's commitment published before the
/// deal and the seed revealed after it, and its players in the order they were dealt.
struct HandDetailRecord {
    std::string sessionId;
    std::int32_t hand = 0;
    std::string time;
    std::string commitment;
    std::string seed;
    std::vector<HandDetailPlayerRecord> playerHandDetail;

    /// The record of `json`, or none with `error` saying why (not JSON, a member of another
    /// kind, a card that is no card).
    static std::optional<HandDetailRecord> FromJson(std::string_view json, std::string& error);
};

/// The parts of a hand string of the history: a card code or "" for a hidden card each.
std::vector<std::string> HandDetailCardParts(const std::string& cards);

} // namespace client
