#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Label;
}

namespace client {

// One transfer of the club's trade record. Frame loop only.
class TradeRecordItemList : public engine::Component {
public:
    engine::Ref<engine::Label> fromText;
    engine::Ref<engine::Label> toText;
    engine::Ref<engine::Label> dateText;
    engine::Ref<engine::Label> amountText;

    const std::string& from() const { return from_; }
    void from(const std::string& value);
    // Set before `to`, whose label says which way the chips went.
    bool isSendOut = false;
    const std::string& to() const { return to_; }
    void to(const std::string& value);
    double amount() const { return amount_; }
    void amount(double value);
    // The server's time; the label shows it in the player's time zone.
    const std::string& date() const { return date_; }
    void date(const std::string& value);

private:
    std::string from_;
    std::string to_;
    double amount_ = 0;
    std::string date_;
};

} // namespace client
