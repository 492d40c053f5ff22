// Sections: the rows of the form; the fee choices; the form.
#include "client/scenes/lobby/CreateTableSection.h"

#include "client/lobby/TableBootSelector.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/scenes/lobby/TableCreatedReturn.h"
#include "client/services/LocalizedPlaceholder.h"
#include "client/ui/ClickAction.h"
#include "client/ui/MenuManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;
constexpr auto kLeft = engine::TextAnchor::MiddleLeft;
// The label is 160 wide and so ends at -294; the slider is 540 wide and runs from -280 to 260,
// which keeps the two apart.
constexpr float kLabelX = -374, kSliderX = -10;
constexpr TextStyle kRowLabel = {.fontSize = 20,
                                 .colour = Palette::kInk,
                                 .fontStyle = engine::FontStyle::Bold,
                                 .alignment = kLeft};

// ---- the rows of the form

engine::Slider* StepSlider(engine::GameObject* body, const std::string& name, float y,
                           std::size_t steps) {
    // The slider's value is a position in a list of amounts, not an amount: nine steps give the
    // whole numbers 0 to 8. There must be at least one step, because the subtraction is unsigned
    // and would wrap at zero.
    auto* slider = B::Panel(body, name, {kSliderX, y}, {540, 32})->AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = static_cast<float>(steps - 1);
    slider->wholeNumbers = true;
    return slider;
}

// Builds a titled row of switches of which one is on at a time, and returns them in the order of
// the texts. Callers rely on that order, as the index of a toggle is the only link to the number
// it stands for.
std::vector<engine::Ref<engine::Toggle>> Choices(engine::GameObject* body, const std::string& name,
                                                 const std::string& key, float y,
                                                 const std::vector<std::string>& texts, float width,
                                                 std::size_t startOn) {
    L::Text(body, name + "Label", key, kRowLabel, {kLabelX, y}, {160, 36});
    engine::ToggleGroup* group = L::Group(body, name);
    std::vector<engine::Ref<engine::Toggle>> toggles;
    // The first switch has its left edge at -290 and each next one follows after a gap of 10.
    // Three switches of width 60 are centred at -260, -190 and -120.
    float x = -290 + width / 2;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        engine::Toggle* toggle =
            L::NumberSwitch(body, name + texts[k], texts[k], {x, y}, width, group);
        // The start choice is an index, not the number shown: 2 in the list 4, 5, 6 switches on 6.
        toggle->isOn(k == startOn);
        toggles.emplace_back(toggle);
        x += width + 10;
    }
    return toggles;
}

// ---- the fee choices

void FeeChoices(engine::GameObject* body, TableBootSelector& form) {
    // Builds the button that shows the chosen fee and the small popup of choices behind it. The
    // button only reports the click to the form, and each choice passes its number to
    // FeeSelection.
    L::Text(body, "FeeLabel", "lobby_fee_title", kRowLabel, {250, 236}, {80, 36});
    engine::Button* fee = B::Button(body, "FeeButton", "", {370, 236}, {120, 44}, L::kWell);
    // The button is made with an empty caption, and its label is handed to the form to write the
    // fee into. This relies on the button having a child named Text that carries a Label.
    form.feeText = fee->gameObject()->FindChild("Text")->GetComponent<engine::Label>();
    form.feeText->color = Palette::kInk;
    const engine::Ref<TableBootSelector> owner(&form);
    ClickAction::Attach(fee, [owner] {
        if (owner)
            owner->onFeeClick();
    });
    engine::GameObject* popup = B::Panel(body, "FeePopUp", {318, 160}, {270, 120});
    B::Background(popup, L::kBar);
    int k = 0;
    // Fills two rows of three. The counter k gives the place and value the fee: 5 is the fifth
    // entry, so k is 4, the column 1 and the row the lower one, which puts it at (0, -28).
    for (int value : {0, 1, 2, 3, 5, 10}) {
        const float x = -86.0f + 86.0f * static_cast<float>(k % 3);
        const float y = k < 3 ? 28.0f : -28.0f;
        ClickAction::Attach(B::Button(popup, "Fee" + std::to_string(value), std::to_string(value),
                                      {x, y}, {76, 48}, Palette::kGold),
                            [owner, value] {
                                if (owner)
                                    owner->FeeSelection(value);
                            });
        ++k;
    }
    // Starts closed; the form gets the popup so that it can show and hide it.
    popup->SetActive(false);
    form.feePopUp = popup;
}

} // namespace

// ---- the form

TableBootSelector* CreateTableSection::Build(MenuManager& menu) {
    // Builds the form once and returns its component, which the caller needs later for Open. The
    // amounts are set before the sliders are made, since their ranges come from the sizes of the
    // lists.
    engine::GameObject* section = LobbySections::Section(menu, LobbySection::CreateTable);
    // Sits on the section beside the body, as the form's component goes on the body itself.
    section->AddComponent<TableCreatedReturn>()->menu = &menu;
    engine::GameObject* body = LobbySections::Body(menu, LobbySection::CreateTable);
    auto* form = body->AddComponent<TableBootSelector>();
    // Both lists have nine entries, and each buy-in is 20 times the boot at the same index: 50
    // pairs with 1000, 5000 with 100000. An entry added to one needs its partner in the other to
    // keep that.
    form->bootAmount = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
    form->buyInAmount = {200, 400, 1000, 2000, 4000, 10000, 20000, 40000, 100000};

    L::Text(body, "NameLabel", "lobby_table_name", kRowLabel, {kLabelX, 236}, {160, 36});
    engine::GameObject* name = B::Panel(body, "TableName", {-60, 236}, {460, 44});
    form->tableName = name->AddComponent<engine::InputField>();
    // The server takes names of up to 32 characters.
    form->tableName->characterLimit = 32;
    LocalizedPlaceholder::Attach(form->tableName.get(), "lobby_table_name_hint");
    // Takes the form by reference and stores the fee label and the popup in it, so the component
    // has to exist by now.
    FeeChoices(body, *form);

    // Built as a value and not as a fixed text, although it stands in the label column: the form
    // writes the words and the amount together.
    form->bootAmountText = L::Value(body, "BootText", kRowLabel, {kLabelX, 180}, {160, 36});
    form->boot = StepSlider(body, "Boot", 180, form->bootAmount.size());
    form->buyInText = L::Value(body, "BuyInText", kRowLabel, {kLabelX, 128}, {160, 36});
    form->buyIn = StepSlider(body, "BuyIn", 128, form->buyInAmount.size());
    form->maxBuyInText =
        L::Value(body, "MaxBuyInText", {.fontSize = 16, .colour = L::kMuted, .alignment = kLeft},
                 {362, 128}, {176, 30});

    L::Text(body, "TypeLabel", "lobby_game_type", kRowLabel, {kLabelX, 72}, {160, 36});
    // The group makes the three game types exclude each other.
    engine::ToggleGroup* types = L::Group(body, "Types");
    form->classicToggle = L::Switch(body, "Classic", "lobby_type_classic", {-220, 72}, 120, types);
    form->noLimitToggle = L::Switch(body, "NoLimit", "lobby_type_no_limit", {-90, 72}, 130, types);
    form->variationToggle =
        L::Switch(body, "Variation", "lobby_type_variation", {55, 72}, 140, types);
    // One type is switched on from the start, so the form never opens without a choice.
    form->classicToggle->isOn(true);

    // Starts on 2 players.
    form->minPlayerToggles =
        Choices(body, "MinPlayers", "lobby_min_players_title", 20, {"2", "3", "4", "5"}, 60, 0);
    // Starts on 6 seats, the last entry; Open goes back to the same one by its index.
    form->maxPlayerToggles =
        Choices(body, "MaxPlayers", "lobby_max_players_title", -32, {"4", "5", "6"}, 60, 2);
    // Starts on 15 seconds, the first entry.
    form->turnTimeToggles =
        Choices(body, "TurnTime", "lobby_turn_time", -84, {"15", "20", "30"}, 70, 0);

    // No group is passed, so this switch can be turned on and off by itself.
    form->autoExtension =
        L::Switch(body, "AutoExtension", "lobby_auto_extension", {kLabelX, -136}, 160);
    auto* extension = B::Panel(body, "AutoExtensionSlider", {kSliderX, -136}, {540, 32})
                          ->AddComponent<engine::Slider>();
    // Unlike the two sliders above, this one holds the number itself, 1 to 10, with the unit
    // written beside it.
    extension->minValue = 1;
    extension->maxValue = 10;
    extension->wholeNumbers = true;
    form->autoExtensionSlider = extension;
    form->autoExtensionText =
        L::Value(body, "AutoExtensionText",
                 {.fontSize = 18, .colour = L::kMuted, .alignment = kLeft}, {330, -136}, {110, 30});
    L::Text(body, "AutoExtensionUnit", "lobby_minutes",
            {.fontSize = 18, .colour = L::kMuted, .alignment = kLeft}, {420, -136}, {60, 30});

    // The two limits are independent switches, so either, both or neither can be on.
    L::Text(body, "LimitsLabel", "lobby_limits", kRowLabel, {kLabelX, -188}, {160, 36});
    form->ipRestriction = L::Switch(body, "IpRestriction", "lobby_ip_limit", {-180, -188}, 220);
    form->gpsRestriction = L::Switch(body, "GpsRestriction", "lobby_gps_limit", {60, -188}, 220);

    // Only handed to the form; no click is attached here.
    form->Play = L::Button(body, "CreateButton", "lobby_create_table", {250, -240}, {300, 44},
                           Palette::kGreen);
    return form;
}

// Shows the section and then puts two of the choices back to their start. The section is opened
// first, so the switches are set on a form that is already showing. The name, fee, amounts and
// other switches are not touched here.
void CreateTableSection::Open(MenuManager& menu, TableBootSelector& form) {
    LobbySections::Open(menu, LobbySection::CreateTable);
    // The form starts from six seats and 15 s turns; its switches say so.
    if (form.maxPlayerToggles.size() == 3 && form.maxPlayerToggles[2])
        form.maxPlayerToggles[2]->isOn(true);
    // Index 0 is the 15 second switch, so the order of the texts in Build must stay as it is or
    // this picks another time. Switching it on turns the others off through their group.
    if (!form.turnTimeToggles.empty() && form.turnTimeToggles[0])
        form.turnTimeToggles[0]->isOn(true);
}

} // namespace client::lobby
