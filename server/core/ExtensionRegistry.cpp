/*
 * Keeps two maps in step: handlers by zone, group and command, which Find searches for each
 * request, and extensions by zone and group, which ForRoom and ForZone list for notices. Attach
 * copies an extension's commands into the first map and Detach takes them out again, so an
 * extension's command list has to be complete before it is attached.
 */
#include "server/core/ExtensionRegistry.h"

#include "server/core/Extension.h"
#include "server/core/Room.h"

namespace server {

void ExtensionRegistry::Register(const std::string& zone, const std::string& group,
                                 const std::string& command, ExtensionHandler handler) {
    handlers_[{zone, group, command}] = std::move(handler);
}

void ExtensionRegistry::Unregister(const std::string& zone, const std::string& group,
                                   const std::string& command) {
    handlers_.erase({zone, group, command});
}

// The pointer leads into the map's own node: it survives other registrations but not the removal
// of this entry.
const ExtensionHandler* ExtensionRegistry::Exact(const std::string& zone, const std::string& group,
                                                 const std::string& command) const {
    auto it = handlers_.find({zone, group, command});
    return it == handlers_.end() ? nullptr : &it->second;
}

const ExtensionHandler* ExtensionRegistry::Find(const std::string& zone,
                                                const std::string* roomGroup,
                                                const std::string& command) const {
    // A null group means a request to the zone; a room with an empty group is served by the zone's
    // handlers alone.
    if (roomGroup && !roomGroup->empty()) {
        if (const auto* handler = Exact(zone, *roomGroup, command)) {
            return handler;
        }
        // The group's catch-all comes before the zone's named handler, so a group that has one
        // hides every zone command from its rooms.
        if (const auto* handler = Exact(zone, *roomGroup, "")) {
            return handler;
        }
    }
    if (const auto* handler = Exact(zone, "", command)) {
        return handler;
    }
    return Exact(zone, "", "");
}

void ExtensionRegistry::Attach(const std::string& zone, const std::string& group,
                               std::shared_ptr<Extension> extension) {
    // Detaching first also drops old commands that the new extension does not name; merely
    // overwriting would leave those behind.
    Detach(zone, group);
    for (const auto& [command, handler] : extension->commands()) {
        Register(zone, group, command, handler);
    }
    extensions_[{zone, group}] = std::move(extension);
}

void ExtensionRegistry::Detach(const std::string& zone, const std::string& group) {
    auto it = extensions_.find({zone, group});
    if (it == extensions_.end()) {
        return;
    }
    for (const auto& [command, handler] : it->second->commands()) {
        Unregister(zone, group, command);
    }
    // Erased last, because the loop reads the command list of an extension that this entry may be
    // the last to own.
    extensions_.erase(it);
}

std::vector<std::shared_ptr<Extension>> ExtensionRegistry::ForRoom(const Room& room) const {
    std::vector<std::shared_ptr<Extension>> found;
    // Without this test a room with an empty group would list the zone's extension twice.
    if (!room.group().empty()) {
        if (auto it = extensions_.find({room.zone(), room.group()}); it != extensions_.end()) {
            found.push_back(it->second);
        }
    }
    if (auto it = extensions_.find({room.zone(), ""}); it != extensions_.end()) {
        found.push_back(it->second);
    }
    return found;
}

std::vector<std::shared_ptr<Extension>> ExtensionRegistry::ForZone(const std::string& zone) const {
    std::vector<std::shared_ptr<Extension>> found;
    // Pairs sort by zone, then group, and the empty group sorts first, so the zone's extensions
    // lie in one run starting here.
    for (auto it = extensions_.lower_bound({zone, ""});
         it != extensions_.end() && it->first.first == zone; ++it) {
        found.push_back(it->second);
    }
    return found;
}

} // namespace server
