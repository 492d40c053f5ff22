#pragma once

#include <string>
#include <vector>

namespace client {

// The last club answers, process-wide: the member list that the counter and the member screen
// share, the pending join requests, and the last statistics. Each new answer replaces its
// entry; a new engine starts them empty. Frame loop only.
struct ClubsCache {
    // "GetClubMemberDetail": user names, and entry k of `data` describes `users` entry k.
    static std::vector<std::string> users;
    static std::vector<std::string> data;
    // "GetAllClubRequest": one request record each.
    static std::vector<std::string> request;
    // "ClubData": the statistics record.
    static std::string clubData;
};

} // namespace client
