/*
 * Names the kinds of place and finds a kind by its name, both from one table, and builds on those
 * names a readable text for a whole place.
 */
#include "server/economy/Place.h"

#include <array>
#include <utility>

namespace server::economy {
namespace {

constexpr std::array kNames = {
    std::pair{PlaceKind::Player, std::string_view("player")},
    std::pair{PlaceKind::ClubMember, std::string_view("member")},
    std::pair{PlaceKind::ClubBank, std::string_view("club")},
    std::pair{PlaceKind::TableStake, std::string_view("stake")},
    std::pair{PlaceKind::Fee, std::string_view("fee")},
};

// Says when the member is worth printing: the factories leave it 0 for the other kinds, so
// Place::ClubBank(7) reads "club 7" and not "club 7/0".
bool HasMember(PlaceKind kind) {
    return kind == PlaceKind::ClubMember || kind == PlaceKind::TableStake;
}

} // namespace

std::string_view PlaceKindName(PlaceKind kind) {
    for (const auto& [known, name] : kNames) {
        if (known == kind) {
            return name;
        }
    }
    return "unknown";
}

// The match is exact: "Club" gives nullopt, and so does the "unknown" that PlaceKindName falls
// back to.
std::optional<PlaceKind> PlaceKindFromName(std::string_view name) {
    for (const auto& [kind, known] : kNames) {
        if (known == name) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string Describe(const Place& place) {
    std::string text = std::string(PlaceKindName(place.kind)) + " " + std::to_string(place.owner);
    if (HasMember(place.kind)) {
        text += '/';
        text += std::to_string(place.member);
    }
    return text;
}

} // namespace server::economy
