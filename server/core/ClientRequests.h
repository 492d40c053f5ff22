#pragma once

#include "realtime/DataObject.h"
#include "realtime/Protocol.h"

#include <memory>

namespace server {

class Connection;
class RequestParams;
class User;
class World;

// The client's requests of the protocol: reads each one's keys, calls the World's operation,
// answers a refusal. Knows no game command: extension requests go to the registry.
// Logic strand only.
class ClientRequests {
public:
    explicit ClientRequests(World& world) : world_(world) {}

    // `user` is null before the zone login.
    void Handle(const std::shared_ptr<Connection>& connection, const std::shared_ptr<User>& user,
                const realtime::DataObject& message);

private:
    using Type = realtime::MessageType;

    void Login(const std::shared_ptr<Connection>& connection, const realtime::DataObject& message);
    void Join(const std::shared_ptr<User>& user, const realtime::DataObject& message);
    void Leave(const std::shared_ptr<User>& user, const realtime::DataObject& message);
    void SetVariables(const std::shared_ptr<User>& user, const realtime::DataObject& message);
    void Switch(const std::shared_ptr<User>& user, Type type, const realtime::DataObject& message);
    void Group(const std::shared_ptr<User>& user, Type type, const realtime::DataObject& message);
    void RouteToExtension(const std::shared_ptr<User>& user, const realtime::DataObject& message);
    void PublicMessage(const std::shared_ptr<User>& user, const realtime::DataObject& message);
    // Answers a request whose keys did not read (Error code 4, "Malformed request: ...").
    void RefuseMalformed(const std::shared_ptr<Connection>& connection, Type type,
                         const RequestParams& in);

    World& world_;
};

} // namespace server
