#include "server/core/User.h"

#include "realtime/Protocol.h"
#include "server/core/Connection.h"
#include "server/core/Room.h"

#include <algorithm>

namespace server {

User::User(std::int32_t id, std::string name, std::string zone,
           std::shared_ptr<Connection> connection)
    : id_(id), name_(std::move(name)), zone_(std::move(zone)), connection_(std::move(connection)) {
    if (connection_) {
        connection_->NoteLoggedIn();
    }
}

void User::MarkAuthenticated() {
    authenticated_ = true;
    if (connection_) {
        connection_->NoteAuthenticated();
    }
}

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
