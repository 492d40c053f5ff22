/*
 * Keeps a form's widgets and its chosen values in step and turns them into one table creation
 * request. OnEnable subscribes the handlers and resets most of the form, and OnDisable drops the
 * subscriptions. Handlers store choices such as fee, player counts and turn time in fields, while
 * OnPlayClick reads the boot step, the name, the extension and the type directly from the widgets.
 * Boot and buy-in share one step index, so both amount lists must have the same length for a
 * request to go out.
 */
#include "client/lobby/TableBootSelector.h"

#include "client/lobby/NumberText.h"
#include "client/lobby/TableCreationRequest.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace client {

namespace {

void Show(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label)
        label->text = text;
}

// Converts a slider position to a valid list index by dropping the fraction and clamping: with 5
// steps, 2.7 gives 2, 9 gives 4 and -1 gives 0. Without a slider the first step counts. The check
// for zero steps keeps `steps - 1` from wrapping around.
std::size_t Index(const engine::Ref<engine::Slider>& slider, std::size_t steps) {
    if (!slider || steps == 0)
        return 0;
    // Negative values are raised to 0 before the cast, since converting a negative float to an
    // unsigned type is undefined.
    const float value = std::max(0.0f, std::trunc(slider->value()));
    return std::min(static_cast<std::size_t>(value), steps - 1);
}

bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
    return toggle && toggle->isOn();
}

} // namespace

void TableBootSelector::OnEnable() {
    Bind();
    fee = 2;
    Show(feeText, "2");
    i = 0;
    // The amounts are shown from the lists' ends: the first is the starting buy-in, the last the
    // maximum. An empty list leaves its labels as they are.
    if (!buyInAmount.empty()) {
        Show(buyInText, Localization::GetString("create_buy_in") + std::to_string(buyInAmount[0]));
        Show(maxBuyInText,
             Localization::GetString("create_max_buy_in") + std::to_string(buyInAmount.back()));
    }
    if (!bootAmount.empty())
        Show(bootAmountText, Localization::GetString("lobby_boot") + std::to_string(bootAmount[0]));
    if (boot)
        boot->value(0);
    if (autoExtensionSlider) {
        // The slider's `interactable` state has to match the toggle from the start, because
        // OnPlayClick reads that state to decide whether an extension is sent.
        if (autoExtension)
            autoExtensionSlider->interactable = autoExtension->isOn();
        autoExtensionSlider->value(autoExtensionSlider->minValue);
        Show(autoExtensionText, Localization::GetString("create_time") +
                                    GeneralNumberText(autoExtensionSlider->minValue));
    }
    maxPlayer = 6;
    currentTurnTime = 15;
    if (tableName)
        tableName->text("");
}

void TableBootSelector::OnDisable() {
    bindings_.clear();
}

void TableBootSelector::Bind() {
    // Dropping earlier subscriptions first keeps a repeated call from running a handler twice per
    // event.
    bindings_.clear();
    const auto click = [this](const engine::Ref<engine::Button>& button,
                              void (TableBootSelector::*handler)()) {
        if (button)
            bindings_.push_back(button->onClick.Subscribe([this, handler] { (this->*handler)(); }));
    };
    click(plusButton, &TableBootSelector::OnPlusClick);
    click(minusButton, &TableBootSelector::OnMinusClick);
    click(Play, &TableBootSelector::OnPlayClick);
    const auto slide = [this](const engine::Ref<engine::Slider>& slider,
                              void (TableBootSelector::*handler)()) {
        if (slider)
            bindings_.push_back(
                slider->onValueChanged.Subscribe([this, handler](float) { (this->*handler)(); }));
    };
    slide(boot, &TableBootSelector::OnBootSliderValueChange);
    slide(buyIn, &TableBootSelector::OnBuyInSliderValueChange);
    slide(autoExtensionSlider, &TableBootSelector::OnExtensionSliderValueChange);
    using Handler = void (TableBootSelector::*)(bool);
    const auto toggle = [this](const engine::Ref<engine::Toggle>& widget, Handler handler) {
        if (widget)
            bindings_.push_back(widget->onValueChanged.Subscribe(
                [this, handler](bool on) { (this->*handler)(on); }));
    };
    toggle(autoExtension, &TableBootSelector::OnAutoExtensionValueChange);
    // Pairs toggles with handlers by position, so the order in the list decides which value a
    // toggle stands for. A shorter list leaves the remaining handlers unbound: two turn-time
    // toggles offer 15 and 20 but not 30. An empty reference still takes up its position.
    const auto group = [&](const std::vector<engine::Ref<engine::Toggle>>& toggles,
                           std::initializer_list<Handler> handlers) {
        std::size_t k = 0;
        for (Handler handler : handlers)
            if (k < toggles.size())
                toggle(toggles[k++], handler);
    };
    group(minPlayerToggles,
          {&TableBootSelector::OnTwoPlayerSelected, &TableBootSelector::OnThreePlayerSelected,
           &TableBootSelector::OnFourPlayerSelected, &TableBootSelector::OnFivePlayerSelected});
    group(maxPlayerToggles,
          {&TableBootSelector::OnFourMaxPlayer, &TableBootSelector::OnFiveMaxPlayer,
           &TableBootSelector::OnSixMaxPlayer});
    group(turnTimeToggles, {&TableBootSelector::OnFifteenSelect, &TableBootSelector::OnTwentySelect,
                            &TableBootSelector::OnThirtySelect});
}

void TableBootSelector::OnBootSliderValueChange() {
    if (bootAmount.empty())
        return;
    const std::size_t k = Index(boot, bootAmount.size());
    Show(bootAmountText, Localization::GetString("lobby_boot") + std::to_string(bootAmount[k]));
    // Passes on the step rather than the raw position, so both sliders settle on the same whole
    // number: 2.7 on `boot` puts 2 on `buyIn`, and OnBuyInSliderValueChange writes 2 back to
    // `boot`.
    if (buyIn)
        buyIn->value(static_cast<float>(k));
}

// The counterpart of OnBootSliderValueChange, with the index clamped to the buy-in list instead.
void TableBootSelector::OnBuyInSliderValueChange() {
    if (buyInAmount.empty())
        return;
    const std::size_t k = Index(buyIn, buyInAmount.size());
    Show(buyInText, Localization::GetString("create_buy_in") + std::to_string(buyInAmount[k]));
    if (boot)
        boot->value(static_cast<float>(k));
}

void TableBootSelector::OnPlusClick() {
    if (bootAmount.empty())
        return;
    // Stops at the last step: with three amounts, repeated clicks take `i` from 0 to 1 to 2 and
    // leave it there. The empty-list check above keeps the upper bound from becoming -1.
    i = std::min(i + 1, static_cast<std::int32_t>(bootAmount.size()) - 1);
    Show(bootAmountText, std::to_string(bootAmount[static_cast<std::size_t>(i)]));
}

void TableBootSelector::OnMinusClick() {
    if (bootAmount.empty())
        return;
    i = std::max(i - 1, 0);
    Show(bootAmountText, std::to_string(bootAmount[static_cast<std::size_t>(i)]));
}

void TableBootSelector::OnAutoExtensionValueChange(bool on) {
    // More than a display matter: while this is false, OnPlayClick leaves the request's extension
    // at 0.
    if (autoExtensionSlider)
        autoExtensionSlider->interactable = on;
}

void TableBootSelector::OnExtensionSliderValueChange() {
    if (autoExtensionSlider)
        Show(autoExtensionText, Localization::GetString("create_time") +
                                    GeneralNumberText(autoExtensionSlider->value()));
}

// This and the other group handlers store their number only when their toggle goes on. Ignoring
// the off event means that it can't overwrite the new choice, whichever of the two toggles reports
// first.
void TableBootSelector::OnTwoPlayerSelected(bool on) {
    if (on)
        playerCount = 2;
}
void TableBootSelector::OnThreePlayerSelected(bool on) {
    if (on)
        playerCount = 3;
}
void TableBootSelector::OnFourPlayerSelected(bool on) {
    if (on)
        playerCount = 4;
}
void TableBootSelector::OnFivePlayerSelected(bool on) {
    if (on)
        playerCount = 5;
}
void TableBootSelector::OnFourMaxPlayer(bool on) {
    if (on)
        maxPlayer = 4;
}
void TableBootSelector::OnFiveMaxPlayer(bool on) {
    if (on)
        maxPlayer = 5;
}
void TableBootSelector::OnSixMaxPlayer(bool on) {
    if (on)
        maxPlayer = 6;
}
void TableBootSelector::OnFifteenSelect(bool on) {
    if (on)
        currentTurnTime = 15;
}
void TableBootSelector::OnTwentySelect(bool on) {
    if (on)
        currentTurnTime = 20;
}
void TableBootSelector::OnThirtySelect(bool on) {
    if (on)
        currentTurnTime = 30;
}

void TableBootSelector::onFeeClick() {
    if (feePopUp)
        feePopUp->SetActive(!feePopUp->activeSelf());
}

// Stores the fee for the next request, shows it and closes the popup that onFeeClick opens and
// closes.
void TableBootSelector::FeeSelection(std::int32_t value) {
    fee = value;
    Show(feeText, std::to_string(value));
    if (feePopUp)
        feePopUp->SetActive(false);
}

void TableBootSelector::OnPlayClick() {
    // One index is used for both lists below, so unequal lengths could pair the wrong amounts or
    // read past the end.
    if (bootAmount.empty() || bootAmount.size() != buyInAmount.size()) {
        engine::Debug::LogError("TableBootSelector: the boot and buy-in steps do not pair up");
        return;
    }
    const std::size_t k = Index(boot, bootAmount.size());
    const std::string name = tableName ? tableName->text() : std::string();
    // Checked before the loader is shown, so a refusal leaves only the warning on screen.
    if (auto refusal = TableCreationRequest::Refusal(MyInfo::clubBalance, bootAmount[k], name)) {
        Warning::Show(Localization::GetString(*refusal));
        return;
    }
    LoaderIndicator::showLoader();
    TableCreationRequest request;
    request.bootAmount = bootAmount[k];
    request.buyIn = buyInAmount[k];
    request.turnTime = currentTurnTime;
    request.fee = fee;
    request.minimumPlayer = playerCount;
    request.maxPlayer = maxPlayer;
    request.tablename = name;
    // The slider counts minutes and the request seconds: 2.5 is cut to 2 and sent as 120.
    if (autoExtensionSlider && autoExtensionSlider->interactable)
        request.autoExtension =
            static_cast<std::int32_t>(std::trunc(autoExtensionSlider->value())) * 60;
    // Without both the classic and the no-limit toggle, the form's own `tableType` is sent.
    // Otherwise the first toggle found on wins, in the order classic, no limit, variation; if none
    // is on, `type` stays absent.
    if (!classicToggle || !noLimitToggle)
        request.type = TableTypeName(tableType);
    else if (IsOn(classicToggle))
        request.type = TableTypeName(TableType::Classic);
    else if (IsOn(noLimitToggle))
        request.type = TableTypeName(TableType::NoLimit);
    else if (IsOn(variationToggle))
        request.type = TableTypeName(TableType::Variation);
    request.isIp = IsOn(ipRestriction);
    request.isGps = IsOn(gpsRestriction);
    request.clubId = MyInfo::clubId;
    SFS::SendExtensionRequestOnZone(TableCreationRequest::kCommand, request.ToParams());
}

} // namespace client
