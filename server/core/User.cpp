#include "server/core/User.h"

#include "realtime/Protocol.h"
#include "server/core/Room.h"

#include <algorithm>

namespace server {

bool User::InRoom(const Room& room) const {
    return std::any_of(rooms_.begin(), rooms_.end(),
                       [&](const auto& joined) { return joined.get() == &room; });
}

void User::RemoveRoom(const Room& room) {
    std::erase_if(rooms_, [&](const auto& joined) { return joined.get() == &room; });
}

realtime::DataObject User::Record(const Room* room) const {
    namespace key = realtime::key;
    realtime::DataObject record;
    record.PutInt(key::id, id_);
    record.PutUtfString(key::name, name_);
    if (room) {
        record.PutInt(key::playerId, room->PlayerIdOf(*this));
    }
    record.PutDataObject(key::variables, variables_);
    return record;
}

} // namespace server
