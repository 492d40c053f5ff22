#pragma once

#include "engine/device/Permissions.h"

#include <set>
#include <vector>

namespace engine {

// Permissions a test grants by hand; every request is recorded and, with `grantOnRequest`,
// granted at once.
class TestPermissions final : public Permissions {
public:
    std::set<std::string> granted;
    std::vector<std::string> requests;
    bool grantOnRequest = false;

    bool HasUserAuthorizedPermission(const std::string& permission) const override {
        return granted.contains(permission);
    }
    void RequestUserPermission(const std::string& permission) override {
        requests.push_back(permission);
        if (grantOnRequest) {
            granted.insert(permission);
        }
    }
};

} // namespace engine
