#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
}

namespace client {

// The panel of a table's limits, filled by the table's controller when the table's information
// arrives; each setter rewrites its label at once. A maximum pot or chaal of 0 means no limit.
// Frame loop only.
class TableInfo : public engine::Component {
public:
    engine::Ref<engine::Label> maxPotText;
    engine::Ref<engine::Label> maxChaalText;
    engine::Ref<engine::Label> bootAmountText;
    engine::Ref<engine::Label> noOfBlindText;
    engine::Ref<engine::Label> minBuyInText;
    engine::Ref<engine::Label> maxBuyInText;
    engine::Ref<engine::Label> gameModeText;

    void maxpot(std::int32_t value);
    void maxchaal(std::int32_t value);
    void bootamount(std::int32_t value);
    void noofblind(std::int32_t value);
    void minBuyIn(std::int32_t value);
    void maxBuyIn(std::int32_t value);
    void gameMode(const std::string& value);
};

} // namespace client
