#pragma once

#include "server/clubs/ClubStore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

class World;
struct ExtensionRequest;

namespace clubs {

// A club id as the client sends it: decimal digits only.
std::optional<std::int64_t> ParseClubId(const std::string& text);

// The rights every club command checks first, in this order: a name a sign-in proved, then
// active membership of the club the request names, then, for the manager's commands, being
// its manager. Each check that fails has refused the request (server/clubs/README.md).
class ClubGate {
public:
    static constexpr const char* kNotSignedIn = "Sign in to use clubs";
    static constexpr const char* kNotMember = "You are not a member of this club";
    static constexpr const char* kManagerOnly = "Only the club's manager can do this";
    static constexpr const char* kUnavailable = "Clubs are unavailable, try again later";

    // The asker as a member of one club.
    struct Member {
        std::int64_t account = 0;
        Club club;
        bool manager = false;
    };

    explicit ClubGate(ClubStore& store) : store_(store) {}

    // The asker's account when his name is proved.
    std::optional<std::int64_t> Proved(World& world, const ExtensionRequest& request);
    // The asker in the running club of id `clubText` when he is an active member. An id that
    // names no club gets the same refusal as another club's: ids reveal nothing.
    std::optional<Member> MemberOf(World& world, const ExtensionRequest& request,
                                   std::int64_t account, const std::string& clubText);
    // As MemberOf, and he must be the club's manager.
    std::optional<Member> ManagerOf(World& world, const ExtensionRequest& request,
                                    std::int64_t account, const std::string& clubText);
    // Logs `detail` (a storage error) and refuses with kUnavailable.
    void Unavailable(World& world, const ExtensionRequest& request, const std::string& detail);

private:
    ClubStore& store_;
};

} // namespace clubs
} // namespace server
