/*
 * Fills a member row and reports its tick box. Setters keep the raw value beside the formatted
 * label, so the getters never return display text. While enabled, a change of the toggle passes
 * through OnValueChange to the static event, which identifies the row by its user name alone.
 */
#include "client/clubs/TradeItemList.h"

#include "client/lobby/NumberText.h"
#include "client/services/Localization.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

namespace client {

engine::StaticEvent<const std::string&, bool> TradeItemList::OnValueChance;

void TradeItemList::username(const std::string& value) {
    username_ = value;
    if (usernameText)
        usernameText->text = value;
}

void TradeItemList::clubAmount(double value) {
    clubAmount_ = value;
    if (clubAmountText)
        clubAmountText->text = GeneralNumberText(value);
}

void TradeItemList::referral(const std::string& value) {
    referral_ = value;
    if (referralText)
        referralText->text = Localization::GetString("club_referral") + value;
}

void TradeItemList::OnEnable() {
    if (toggle)
        ticked_ = toggle->onValueChanged.Subscribe([this](bool ticked) { OnValueChange(ticked); });
}

void TradeItemList::OnDisable() {
    ticked_ = {};
}

void TradeItemList::OnValueChange(bool ticked) {
    // Listeners get a reference to the row's own string, so one that keeps the name longer must
    // copy it.
    OnValueChance.Invoke(username_, ticked);
}

void TradeItemList::resetToggle() {
    if (toggle)
        toggle->isOn(false);
}

} // namespace client
