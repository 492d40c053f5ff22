#pragma once

#include <string>

namespace engine {

// Runtime permissions of the platform, named as the platform names them. Frame loop only.
class Permissions {
public:
    virtual ~Permissions() = default;

    virtual bool HasUserAuthorizedPermission(const std::string& permission) const = 0;
    // Asks the user; the answer shows in later HasUserAuthorizedPermission calls.
    virtual void RequestUserPermission(const std::string& permission) = 0;
};

// The desktop grants every permission: its programs run with the user's rights.
class DesktopPermissions final : public Permissions {
public:
    bool HasUserAuthorizedPermission(const std::string&) const override { return true; }
    void RequestUserPermission(const std::string&) override {}
};

} // namespace engine
