/*
 * Defines the shared club answers and registers one reset that empties all four together, so that
 * names, records, requests and statistics of an earlier engine do not mix with new ones.
 */
#include "client/clubs/ClubsCache.h"

#include "engine/core/ProcessState.h"

namespace client {

std::vector<std::string> ClubsCache::users;
std::vector<std::string> ClubsCache::data;
std::vector<std::string> ClubsCache::request;
std::string ClubsCache::clubData;

namespace {

// The bool only gives the registration a place to run, during static initialization.
const bool registered = [] {
    engine::ProcessState::Register(&ClubsCache::users, [] {
        ClubsCache::users.clear();
        ClubsCache::data.clear();
        ClubsCache::request.clear();
        ClubsCache::clubData.clear();
    });
    return true;
}();

} // namespace

} // namespace client
