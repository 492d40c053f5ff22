#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class Label;
class Toggle;
} // namespace engine

namespace client {

// A member row of the club counter: his name and club chips, with the tick box that chooses
// him for the next transfer. Frame loop only.
class TradeItemList : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Label> usernameText;
    engine::Ref<engine::Label> referralText;
    engine::Ref<engine::Label> clubAmountText;

    // Raised with the row's user name when its box is ticked or unticked.
    static engine::StaticEvent<const std::string&, bool> OnValueChance;

    const std::string& username() const { return username_; }
    void username(const std::string& value);
    double clubAmount() const { return clubAmount_; }
    void clubAmount(double value);
    const std::string& referral() const { return referral_; }
    void referral(const std::string& value);

    // Bound to the tick box while active.
    void OnValueChange(bool ticked);
    // Unticks the box (which tells the counter, when it was ticked).
    void resetToggle();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string username_;
    double clubAmount_ = 0;
    std::string referral_;
    engine::Subscription ticked_;
};

} // namespace client
