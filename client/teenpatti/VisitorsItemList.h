#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Label;
} // namespace engine

namespace client {

// One spectator's row of the live results: his name, and the avatar number the server gave
// (kept; the picture stays as the scene set it up). Frame loop only.
class VisitorsItemList : public engine::Component {
public:
    engine::Ref<engine::Label> usernameText;
    engine::Ref<engine::Image> userImage;

    const std::string& username() const { return username_; }
    void username(const std::string& name);
    std::int32_t avatar() const { return avatar_; }
    void avatar(std::int32_t value) { avatar_ = value; }

private:
    std::string username_;
    std::int32_t avatar_ = 0;
};

} // namespace client
