#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
}

namespace client {

// One game of the club's statistics: fee, boot, type and when the table was made. Each label
// is written only when it is there. Frame loop only.
class ClubGameItemList : public engine::Component {
public:
    engine::Ref<engine::Label> feeText;
    engine::Ref<engine::Label> bootAmountText;
    engine::Ref<engine::Label> typeText;
    engine::Ref<engine::Label> createdTimeText;

    std::int32_t fee() const { return fee_; }
    void fee(std::int32_t value);
    std::int32_t bootAmount() const { return bootAmount_; }
    void bootAmount(std::int32_t value);
    const std::string& type() const { return type_; }
    void type(const std::string& value);
    // The server's time; the label shows it in the player's time zone.
    const std::string& createdTime() const { return createdTime_; }
    void createdTime(const std::string& value);

private:
    std::int32_t fee_ = 0;
    std::int32_t bootAmount_ = 0;
    std::string type_;
    std::string createdTime_;
};

} // namespace client
