/*
 * Turns a club request into proved rights step by step: the account behind the asker's name, then
 * the club together with his membership, then his standing as its manager. Each step returns a
 * value to go on with, or nothing once it has sent the refusal itself, so a caller that gets
 * nothing returns without answering again. Storage errors take a path of their own: their text
 * goes to the log, and the asker reads only a general message.
 */
#include "server/clubs/ClubGate.h"

#include "server/clubs/ClubReply.h"
#include "server/core/User.h"
#include "server/core/World.h"

#include <charconv>

namespace server::clubs {

// from_chars skips no spaces and takes no plus sign, and comparing `end` with the end of the text
// rejects anything left over. So "12" gives 12, while "", " 12", "12x", "0", "-3" and a number too
// large for 64 bits give nothing.
std::optional<std::int64_t> ParseClubId(const std::string& text) {
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc{} || end != text.data() + text.size() || id <= 0) {
        return std::nullopt;
    }
    return id;
}

std::optional<std::int64_t> ClubGate::Proved(World& world, const ExtensionRequest& request) {
    if (!request.user->authenticated()) {
        Refuse(world, request, kNotSignedIn);
        return std::nullopt;
    }
    // Two layers: the outer one fails on a storage error, the inner one is empty when no account
    // has the name. They lead to different refusals, so both are tested.
    auto account = store_.AccountOf(request.user->name());
    if (!account) {
        Unavailable(world, request, account.error());
        return std::nullopt;
    }
    if (!*account) {
        // A proved name whose account has gone: as good as no sign-in.
        Refuse(world, request, kNotSignedIn);
        return std::nullopt;
    }
    return **account;
}

std::optional<ClubGate::Member> ClubGate::MemberOf(World& world, const ExtensionRequest& request,
                                                   std::int64_t account,
                                                   const std::string& clubText) {
    const auto id = ParseClubId(clubText);
    if (!id) {
        Refuse(world, request, kNotMember);
        return std::nullopt;
    }
    auto club = store_.ClubById(*id);
    if (!club) {
        Unavailable(world, request, club.error());
        return std::nullopt;
    }
    if (!*club) {
        Refuse(world, request, kNotMember);
        return std::nullopt;
    }
    auto member = store_.IsMember(*id, account);
    if (!member) {
        Unavailable(world, request, member.error());
        return std::nullopt;
    }
    if (!*member) {
        Refuse(world, request, kNotMember);
        return std::nullopt;
    }
    const bool manager = (*club)->managerId == account;
    return Member{account, std::move(**club), manager};
}

std::optional<ClubGate::Member> ClubGate::ManagerOf(World& world, const ExtensionRequest& request,
                                                    std::int64_t account,
                                                    const std::string& clubText) {
    auto member = MemberOf(world, request, account, clubText);
    // An empty result was already refused by MemberOf and passes straight through; refusing it
    // here too would answer the request twice.
    if (member && !member->manager) {
        Refuse(world, request, kManagerOnly);
        return std::nullopt;
    }
    return member;
}

void ClubGate::Unavailable(World& world, const ExtensionRequest& request,
                           const std::string& detail) {
    world.Log("clubs: " + request.command + " failed: " + detail);
    Refuse(world, request, kUnavailable);
}

} // namespace server::clubs
