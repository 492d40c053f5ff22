#include "client/session/MyInfo.h"

namespace client {

void MyInfo::Reset() {
    username.clear();
    myBalance = 10000;
    clubCreator.reset();
    clubId.clear();
    clubBalance = 0;
    longitude = 0;
    latitude = 0;
    userData.reset();
}

} // namespace client
