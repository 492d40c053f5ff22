#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class Button;
class Label;
} // namespace engine

namespace client {

// A pending join request of the member screen, with the manager's accept and decline. Either
// answer names the player and the current club, and takes the row away at once; the next
// refresh of the requests shows what the server holds. Frame loop only.
class MemberRequestItemList : public engine::Component {
public:
    engine::Ref<engine::Label> usernameText;
    engine::Ref<engine::Label> referralIdText;
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Button> noButton;

    const std::string& username() const { return username_; }
    void username(const std::string& value);
    const std::string& referralId() const { return referralId_; }
    void referralId(const std::string& value);

    // Accepts the request; bound to `yesButton` while active.
    void Yes();
    // Declines it; bound to `noButton` while active.
    void No();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Answer(bool join);

    std::string username_;
    std::string referralId_;
    engine::Subscription yes_;
    engine::Subscription no_;
};

} // namespace client
