#pragma once

#include "client/lobby/TableType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class GameObject;
class InputField;
class Label;
class Slider;
class Toggle;
} // namespace engine

namespace client {

// The form with which a club's manager creates a table for the selected club (MyInfo::clubId,
// checked against MyInfo::clubBalance). Boot and buy-in are picked together: step k of
// `bootAmount` goes with step k of `buyInAmount`, and moving either slider moves the other.
// Play sends one "JoinTable" to the zone; whoever listens handles the answer. While active it
// listens to its own controls; every widget is optional except the sliders and the name.
// Frame loop only.
class TableBootSelector : public engine::Component {
public:
    std::vector<std::int32_t> bootAmount;
    std::vector<std::int32_t> buyInAmount;
    // The type sent when the form offers no type toggles.
    TableType tableType = TableType::Classic;

    engine::Ref<engine::Slider> boot;
    engine::Ref<engine::Slider> buyIn;
    engine::Ref<engine::Label> bootAmountText;
    engine::Ref<engine::Label> buyInText;
    engine::Ref<engine::Label> maxBuyInText;
    engine::Ref<engine::Button> plusButton;
    engine::Ref<engine::Button> minusButton;
    engine::Ref<engine::Toggle> classicToggle;
    engine::Ref<engine::Toggle> noLimitToggle;
    engine::Ref<engine::Toggle> variationToggle;
    engine::Ref<engine::Toggle> ipRestriction;
    engine::Ref<engine::Toggle> gpsRestriction;
    // Whether the table extends itself; its slider takes input only while it is on.
    engine::Ref<engine::Toggle> autoExtension;
    engine::Ref<engine::Slider> autoExtensionSlider;
    engine::Ref<engine::Label> autoExtensionText;
    engine::Ref<engine::GameObject> feePopUp;
    engine::Ref<engine::Label> feeText;
    engine::Ref<engine::InputField> tableName;
    engine::Ref<engine::Button> Play;
    // The toggles of the three groups, in the order of their values: minimum players 2 to 5,
    // maximum players 4 to 6, turn time 15, 20, 30 seconds.
    std::vector<engine::Ref<engine::Toggle>> minPlayerToggles;
    std::vector<engine::Ref<engine::Toggle>> maxPlayerToggles;
    std::vector<engine::Ref<engine::Toggle>> turnTimeToggles;

    std::int32_t i = 0;
    std::int32_t fee = 0;
    std::int32_t playerCount = 2;
    std::int32_t maxPlayer = 8;
    std::int32_t currentTurnTime = 0;

    void OnBootSliderValueChange();
    void OnBuyInSliderValueChange();
    void OnPlusClick();
    void OnMinusClick();
    void OnAutoExtensionValueChange(bool on);
    void OnExtensionSliderValueChange();
    void OnTwoPlayerSelected(bool on);
    void OnThreePlayerSelected(bool on);
    void OnFourPlayerSelected(bool on);
    void OnFivePlayerSelected(bool on);
    void OnFourMaxPlayer(bool on);
    void OnFiveMaxPlayer(bool on);
    void OnSixMaxPlayer(bool on);
    void OnFifteenSelect(bool on);
    void OnTwentySelect(bool on);
    void OnThirtySelect(bool on);
    void onFeeClick();
    void FeeSelection(std::int32_t value);
    // Checks the club balance, then the name, and sends the request; a refusal goes to the
    // warning box and sends nothing.
    void OnPlayClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();

    std::vector<engine::Subscription> bindings_;
};

} // namespace client
