#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Label;
}

namespace client {

// A line of a table's chat list: who said it and what. Frame loop only.
class UserChatItemList : public engine::Component {
public:
    engine::Ref<engine::Label> chatText, usernameText;

    const std::string& chat() const { return chat_; }
    void chat(const std::string& text);
    const std::string& username() const { return username_; }
    void username(const std::string& name);

private:
    std::string chat_, username_;
};

} // namespace client
