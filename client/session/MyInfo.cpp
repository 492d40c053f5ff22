#include "client/session/MyInfo.h"

#include "engine/core/ProcessState.h"

namespace client {

std::string MyInfo::username;
std::string MyInfo::displayName;
std::int32_t MyInfo::myBalance = 10000;
std::optional<std::string> MyInfo::clubCreator;
std::string MyInfo::clubId;
double MyInfo::clubBalance = 0;
double MyInfo::longitude = 0;
double MyInfo::latitude = 0;
std::optional<UserDetail> MyInfo::userData;
std::string MyInfo::sessionToken;

namespace {
// Defined beside the values, so that any program using them also resets them with the engine.
[[maybe_unused]] const bool registered = [] {
    engine::ProcessState::Register(&MyInfo::username, &MyInfo::Reset);
    return true;
}();
} // namespace

void MyInfo::Reset() {
    username.clear();
    displayName.clear();
    myBalance = 10000;
    clubCreator.reset();
    clubId.clear();
    clubBalance = 0;
    longitude = 0;
    latitude = 0;
    userData.reset();
    sessionToken.clear();
}

} // namespace client
