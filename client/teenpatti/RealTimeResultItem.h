#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Label;
}

namespace client {

// One player's row of the live results: his name, what he won and his buy-in. Both amounts
// take `winColour` when the win amount is above 0, else `lossColour`, so `winAmount` is set
// first. Frame loop only.
class RealTimeResultItem : public engine::Component {
public:
    engine::Ref<engine::Label> usernameText, winAmountText, buyInText;
    engine::Color winColour{0.2f, 0.7f, 0.3f, 1.0f};
    engine::Color lossColour{0.8f, 0.1f, 0.2f, 1.0f};

    const std::string& username() const { return username_; }
    void username(const std::string& name);
    const std::string& winAmount() const { return winAmount_; }
    void winAmount(const std::string& amount);
    const std::string& buyIn() const { return buyIn_; }
    void buyIn(const std::string& amount);

    // An amount as the row writes it: exactly two decimals ("1500.00", "-250.50").
    static std::string Format(double amount);

private:
    engine::Color Colour() const;

    std::string username_, winAmount_, buyIn_;
};

} // namespace client
