#pragma once

#include "client/teenpatti/TableRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Subscription.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Label;
class Slider;
} // namespace engine

namespace client {

class SFSManager;

// The local player's controls for one turn at one table: pack, blind or chaal with the stake
// slider between the turn's stake and its limit, show, side show, the stake's increase and
// decrease, and looking at the cards. It offers what the turn status allows and sends the
// choice; the server judges every action. Frame loop only.
class BettingPanel : public engine::Component {
public:
    engine::Ref<engine::Button> packButton, decBet, incButton, blindButton, chaalButton, showButton,
        sideShowButton, cardSeenButton, betButton;
    std::vector<engine::Ref<engine::Label>> betAmountText;
    engine::Ref<engine::Slider> betSlider;
    engine::Ref<engine::GameObject> sliderObject;
    engine::Ref<engine::Label> sliderBetAmountText;
    engine::Ref<engine::GameObject> obj;
    engine::Ref<SFSManager> sfsManager;
    // The turn status this panel was opened with: its stake and the stake's limit.
    LoadTurnStatusData turnStatus;

    // Raised with the table's room after an action other than a side show was sent there.
    static engine::StaticEvent<const std::string&> OnBetPlaced;

    bool isBlind() const { return isBlind_; }
    void isBlind(bool value);
    bool islowBalance() const { return islowBalance_; }
    void islowBalance(bool value) { islowBalance_ = value; }
    bool canShow() const { return canShow_; }
    void canShow(bool value);
    bool canSideShow() const { return canSideShow_; }
    void canSideShow(bool value);
    std::int32_t betamount() const { return betamount_; }
    void betamount(std::int32_t value);

    // The turn's stake and its limit: the slider runs between them and starts at the stake. The
    // stakes change within one turn when the player looks at his cards.
    void SetStakeLimits(const LoadTurnStatusData& turn);
    void UpdateButton();
    void IsLowBalanceCondition();
    void UpdateBetAmount(std::int32_t value) { betamount(value); }
    void OnSliderValueChange();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Action { Stake, Pack, Show, SideShow };
    void betPlace(std::int32_t stake, Action action);
    void Decrease();
    void Increase();
    void ToggleSlider();
    void SeeCards();
    void Wire(const engine::Ref<engine::Button>& button, void (BettingPanel::*handler)());

    bool isBlind_ = false;
    bool islowBalance_ = false;
    bool canShow_ = false;
    bool canSideShow_ = false;
    std::int32_t betamount_ = 0;
    std::vector<engine::Subscription> wiring_;
};

} // namespace client
