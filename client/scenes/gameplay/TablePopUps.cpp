// Sections: buy-in and top-up; side show; variations; notices.
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/gameplay/TableViewParts.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/SFSManager.h"
#include "client/teenpatti/TableTexts.h"
#include "client/teenpatti/VariationSelectedItemList.h"
#include "client/ui/ClickAction.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace client::table_view {

namespace {

using B = SceneBuilder;
using P = Palette;
using Pieces = lobby::LobbyPieces;

const TextStyle kInk{.fontSize = 24, .colour = P::kInk};
const TextStyle kTitle{.fontSize = 30, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold};

// A pop-up box on a shade that takes all input while shown.
engine::GameObject* Box(engine::GameObject& root, const std::string& name, engine::Vector2 size,
                        engine::GameObject** shade) {
    *shade = B::Shade(&root, name, 0.5f);
    // The caller puts its content on the returned box but shows and hides the pop-up through
    // `*shade`. The box is a child of the shade, so activating the box alone shows nothing.
    engine::GameObject* box = B::Panel(*shade, "Box", {0, 0}, size);
    B::Background(box, P::kPaper);
    (*shade)->SetActive(false);
    return box;
}

// A button that hides `panel`, its caption the text of `key`.
void Close(engine::GameObject* box, engine::GameObject* panel, const char* key,
           engine::Vector2 position) {
    engine::Button* button = B::CloseButton(box, panel, Localization::GetString(key), position);
    LocalizedText::Attach(button->gameObject(), key);
}

// Attaches a member function that can be called without arguments; whatever it returns is dropped.
// The operator ->* needs a plain pointer, which is why the reference is unwrapped with get() after
// the test.
template <class Method> void Bind(engine::Button* button, GameManager& game, Method method) {
    ClickAction::Attach(button, [controller = engine::Ref<GameManager>(&game), method] {
        if (controller)
            (controller.get()->*method)();
    });
}

// ---- buy-in and top-up

struct BuyInWidgets {
    // The tree under root owns these widgets; the struct only carries the pointers from BuyInBox
    // to BuyIns, which copies them into the game's fields.
    engine::GameObject* shade;
    engine::Slider* slider;
    engine::Label* value;
    engine::Label* min;
    engine::Label* max;
    engine::Label* balance;
    engine::Button* confirm;
};

// Builds the layout that buy-in and top-up share and leaves the confirm button without an action,
// because the two confirm in different ways. The amounts start as empty labels.
BuyInWidgets BuyInBox(engine::GameObject& root, const std::string& name,
                      const std::string& titleKey) {
    BuyInWidgets w{};
    // Writes w.shade, which the call to Close further down reads; the close button would otherwise
    // get a null panel.
    engine::GameObject* box = Box(root, name, {620, 340}, &w.shade);
    Pieces::Text(box, "Title", titleKey, kTitle, {0, 130}, {560, 44});
    w.balance = B::Label(box, "Balance", "", kInk, {0, 84}, {560, 34});
    w.value = B::Label(box, "BuyIn", "", {.fontSize = 28, .colour = P::kGreen}, {0, 40}, {560, 36});
    engine::GameObject* track = B::Panel(box, "Slider", {0, -6}, {460, 30});
    track->AddComponent<engine::Image>()->color = P::kGrey;
    w.slider = track->AddComponent<engine::Slider>();
    // Keeps the chosen amount a whole number. The slider's range is not set here, so it has to be
    // set before the player drags it.
    w.slider->wholeNumbers = true;
    w.min = B::Label(box, "Min", "", {.fontSize = 20, .colour = P::kInk}, {-170, -46}, {240, 28});
    w.max = B::Label(box, "Max", "", {.fontSize = 20, .colour = P::kInk}, {170, -46}, {240, 28});
    w.confirm = Pieces::Button(box, "ConfirmButton", "table_confirm", {-120, -120}, {200, 56},
                               P::kGreen, 26);
    Close(box, w.shade, "cancel", {120, -120});
    return w;
}

void BuyIns(engine::GameObject& root, GameManager& game) {
    const BuyInWidgets buy = BuyInBox(root, "BuyInPopUp", "table_buy_in_title");
    game.buyInObject = buy.shade;
    game.buyInSlider = buy.slider;
    game.buyInText = buy.value;
    game.minBuyInText = buy.min;
    game.maxBuyInText = buy.max;
    game.buyBalanceText = buy.balance;
    // The pop-up closes once the request is sent; a refusal comes back in the warning box.
    ClickAction::Attach(buy.confirm, [controller = engine::Ref<GameManager>(&game),
                                      shade = engine::Ref<engine::GameObject>(buy.shade)] {
        // The request goes out first, then the box closes whatever the call did. The two
        // references are tested separately, so the box still closes when the game is gone.
        if (controller)
            controller->OnSelectBuyIn();
        if (shade)
            shade->SetActive(false);
    });
    const BuyInWidgets top = BuyInBox(root, "TopUpPopUp", "table_top_up_title");
    game.topUpObject = top.shade;
    game.topUpSlider = top.slider;
    game.topUpText = top.value;
    game.topUpMinBuyInText = top.min;
    game.topUpMaxBuyInText = top.max;
    game.topUpBalanceText = top.balance;
    // Nothing here hides the shade after the click, unlike the buy-in above, so closing the top-up
    // box is left to OnTopUp and the cancel button.
    Bind(top.confirm, game, &GameManager::OnTopUp);
}

// ---- side show

void SideShow(engine::GameObject& root, GameManager& game) {
    engine::GameObject* shade = nullptr;
    engine::GameObject* box = Box(root, "SideShowPanel", {620, 240}, &shade);
    game.sideShowPanel = shade;
    game.sideShowPanelText = B::Label(box, "Text", "", kInk, {0, 50}, {580, 80});
    // Accept covers -230 to -30 and Reject 30 to 230, while Ok covers -100 to 100 at the same
    // height and so overlaps both. Either the pair or Ok should be active at one time; all three
    // are left active here, inside the hidden shade.
    game.sideShowAccept =
        Pieces::Button(box, "AcceptButton", "table_accept", {-130, -70}, {200, 56}, P::kGreen, 26);
    game.sideShowReject =
        Pieces::Button(box, "RejectButton", "table_reject", {130, -70}, {200, 56}, P::kRed, 26);
    game.sideShowOk = Pieces::Button(box, "OkButton", "ok", {0, -70}, {200, 56}, P::kGrey, 26);
    // A plain strip on root without a shade, so the table stays usable while the notice shows.
    engine::GameObject* notice = B::Panel(&root, "SideShowNotice", {0, 100}, {640, 60});
    B::Background(notice, B::Hex(0x000000, 0.75f));
    game.sideShowMsgPanelText =
        B::Label(notice, "Text", "", {.fontSize = 22, .colour = P::kGold}, {0, 0}, {620, 40});
    notice->SetActive(false);
    game.sideShowMsgPanel = notice;
}

// ---- variations

void Variations(engine::GameObject& root, GameManager& game) {
    engine::GameObject* shade = nullptr;
    engine::GameObject* box = Box(root, "VariationSelection", {900, 380}, &shade);
    game.variationSelectionPanel = shade;
    Pieces::Text(box, "Title", "table_choose_variation", kTitle, {0, 150}, {800, 44});
    // Timer labels are collected in a list: this one for the player who chooses, and a second one
    // below for those who wait. Code that updates the time has to write to both entries.
    game.variationTimerText.emplace_back(
        B::Label(box, "Timer", "", {.fontSize = 28, .colour = P::kRed}, {400, 150}, {60, 40}));
    // Relies on the values 1 to 11 of VariationType being the choices on offer; 0 gets no button.
    // A new variation needs the bound raised.
    for (int v = 1; v <= 11; ++v) {
        const int column = (v - 1) % 4;
        const int line = (v - 1) / 4;
        const auto type = static_cast<VariationType>(v);
        // The variation's name serves both as the object's name and as the end of the text key, so
        // renaming one also calls for a text under the new key.
        engine::Button* button = Pieces::Button(box, VariationName(type),
                                                table_texts::kVariationPrefix + VariationName(type),
                                                {-324.0f + 216.0f * static_cast<float>(column),
                                                 70.0f - 80.0f * static_cast<float>(line)},
                                                {200, 60}, P::kGreen, 22);
        auto* item = button->gameObject()->AddComponent<VariationSelectedItemList>();
        item->type = type;
        item->button = button;
        item->gameManager = &game;
    }
    engine::GameObject* wait = B::Panel(&root, "VariationWait", {0, 100}, {560, 64});
    B::Background(wait, B::Hex(0x000000, 0.75f));
    Pieces::Text(wait, "Text", "table_waiting_variation", {.fontSize = 22, .colour = P::kPaper},
                 {-40, 0}, {460, 44});
    game.variationTimerText.emplace_back(
        B::Label(wait, "Timer", "", {.fontSize = 24, .colour = P::kGold}, {240, 0}, {50, 44}));
    wait->SetActive(false);
    game.variationWaitPanel = wait;
}

// ---- notices

void Notices(engine::GameObject& root, SFSManager& decoder) {
    // Shares its centre with the side-show and waiting strips, so they cover the same spot when
    // shown together; this one is created after them. The text ends at 310 and the close button
    // starts at 320, so a long message does not run under it.
    engine::GameObject* bar = B::Panel(&root, "Notification", {0, 100}, {760, 56});
    B::Background(bar, B::Hex(0x7A1F1F, 0.9f));
    decoder.notificationText =
        B::Label(bar, "Text", "", {.fontSize = 20, .colour = P::kPaper}, {-30, 0}, {680, 36});
    ClickAction::Attach(
        Pieces::Button(bar, "CloseButton", "table_close_mark", {340, 0}, {40, 36}, P::kGrey, 22),
        [target = engine::Ref<engine::GameObject>(bar)] {
            if (target)
                target->SetActive(false);
        });
    bar->SetActive(false);
    decoder.notification = bar;

    // Unlike the bar above, an error gets a shade and holds up the table until it is closed.
    engine::GameObject* shade = nullptr;
    engine::GameObject* box = Box(root, "ErrorPopUp", {620, 240}, &shade);
    decoder.errorMessageText = B::Label(box, "Text", "", kInk, {0, 40}, {580, 100});
    Close(box, shade, "ok", {0, -70});
    decoder.ErrorPopUp = shade;
}

} // namespace

// Builds the pop-ups hidden and leaves it to the game and the decoder to show them through the
// fields filled here. The notices come last, so the error box is created after the shades it may
// have to cover.
void BuildPopUps(engine::GameObject& root, GameManager& game, SFSManager& decoder) {
    BuyIns(root, game);
    SideShow(root, game);
    Variations(root, game);
    Notices(root, decoder);
}

} // namespace client::table_view
