#include "server/core/ExtensionRegistry.h"

namespace server {

void ExtensionRegistry::Register(const std::string& zone, const std::string& group,
                                 const std::string& command, ExtensionHandler handler) {
    handlers_[{zone, group, command}] = std::move(handler);
}

void ExtensionRegistry::Unregister(const std::string& zone, const std::string& group,
                                   const std::string& command) {
    handlers_.erase({zone, group, command});
}

const ExtensionHandler* ExtensionRegistry::Exact(const std::string& zone, const std::string& group,
                                                 const std::string& command) const {
    auto it = handlers_.find({zone, group, command});
    return it == handlers_.end() ? nullptr : &it->second;
}

const ExtensionHandler* ExtensionRegistry::Find(const std::string& zone,
                                                const std::string* roomGroup,
                                                const std::string& command) const {
    if (roomGroup && !roomGroup->empty()) {
        if (const auto* handler = Exact(zone, *roomGroup, command)) {
            return handler;
        }
        if (const auto* handler = Exact(zone, *roomGroup, "")) {
            return handler;
        }
    }
    if (const auto* handler = Exact(zone, "", command)) {
        return handler;
    }
    return Exact(zone, "", "");
}

} // namespace server
