/*
 * Keeps one zone's rooms and users in two maps of shared pointers keyed by id, so an entry erased
 * here lives on while someone else holds it.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace server {

class Room;
class User;

// A zone: its rooms and its logged-in users. Logic strand only.
class Zone {
public:
    explicit Zone(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // The live map, not a copy: erasing the current entry inside a loop over it invalidates the
    // loop's iterator.
    const std::map<std::int32_t, std::shared_ptr<Room>>& rooms() const { return rooms_; }
    std::shared_ptr<Room> FindRoom(std::string_view name) const;
    std::shared_ptr<Room> FindRoom(std::int32_t id) const;
    void AddRoom(std::shared_ptr<Room> room);
    // An unknown id is ignored.
    void RemoveRoom(std::int32_t id) { rooms_.erase(id); }

    const std::map<std::int32_t, std::shared_ptr<User>>& users() const { return users_; }
    void AddUser(std::shared_ptr<User> user);
    void RemoveUser(std::int32_t id) { users_.erase(id); }

private:
    std::string name_;
    std::map<std::int32_t, std::shared_ptr<Room>> rooms_;
    std::map<std::int32_t, std::shared_ptr<User>> users_;
};

} // namespace server
