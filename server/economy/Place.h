#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server::economy {

// Where chips can be. Every chip is in exactly one such place.
enum class PlaceKind {
    // A player's own balance: the account's "amount" (owner: the account id).
    Player,
    // A member's chips inside a club, playerClubAmount (owner: the club, member: the account).
    ClubMember,
    // A club's bank, clubAmount (owner: the club).
    ClubBank,
    // A player's stake on a table (owner: the table, member: the account).
    TableStake,
    // Fees taken by the house (owner kHouse) or by a club (owner: the club).
    Fee,
};

struct Place {
    static constexpr std::int64_t kHouse = 0;

    PlaceKind kind;
    std::int64_t owner;
    std::int64_t member = 0;

    static Place Player(std::int64_t account) { return {PlaceKind::Player, account}; }
    static Place ClubMember(std::int64_t club, std::int64_t account) {
        return {PlaceKind::ClubMember, club, account};
    }
    static Place ClubBank(std::int64_t club) { return {PlaceKind::ClubBank, club}; }
    static Place TableStake(std::int64_t table, std::int64_t account) {
        return {PlaceKind::TableStake, table, account};
    }
    static Place HouseFee() { return {PlaceKind::Fee, kHouse}; }
    static Place ClubFee(std::int64_t club) { return {PlaceKind::Fee, club}; }

    friend auto operator<=>(const Place&, const Place&) = default;
};

// The kind as the ledger's tables write it: "player", "member", "club", "stake", "fee".
std::string_view PlaceKindName(PlaceKind kind);
std::optional<PlaceKind> PlaceKindFromName(std::string_view name);
// "stake 7/42" and the like, for audit reports and logs.
std::string Describe(const Place& place);

} // namespace server::economy
