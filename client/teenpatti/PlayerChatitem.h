#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Label;
}

namespace client {

// A speech bubble over a seat. Frame loop only.
class PlayerChatitem : public engine::Component {
public:
    engine::Ref<engine::Label> chatMessageText;

    const std::string& message() const { return message_; }
    void message(const std::string& text);

private:
    std::string message_;
};

} // namespace client
