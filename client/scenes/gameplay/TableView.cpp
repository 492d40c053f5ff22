// Sections: the root and its top bar; the pot; the template.
#include "client/scenes/gameplay/TableView.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/gameplay/AwayNotices.h"
#include "client/scenes/gameplay/TableViewParts.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "client/session/ConnectionRetry.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/HandDetail.h"
#include "client/teenpatti/SFSManager.h"
#include "client/teenpatti/Table.h"
#include "client/ui/ClickAction.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace client {

namespace {

using B = SceneBuilder;
using P = Palette;

constexpr engine::TextAnchor kLeft = engine::TextAnchor::MiddleLeft;

// ---- the root and its top bar

using lobby::LobbyPieces;

constexpr int kBarFont = 18;

// The sound and music switches: an icon each, crossed out while off.
void AudioSwitch(engine::GameObject* bar, const std::string& name, const std::string& icon, float x,
                 GameManager& game, bool music) {
    // The button's own colour has alpha 0: it gives a 44 by 44 click area around a 28 by 28 icon
    // without showing a plate.
    engine::Button* button = B::Button(bar, name, "", {x, 0}, {44, 44}, B::Hex(0x000000, 0.0f));
    engine::GameObject* on =
        B::Image(button->gameObject(), "On", icon, {0, 0}, {28, 28})->gameObject();
    // The on and off pictures share one place, and neither is hidden here. GameManager gets both,
    // so showing the right one is left to it.
    engine::GameObject* off = B::Panel(button->gameObject(), "Off", {0, 0}, {44, 44});
    B::Image(off, "Icon", icon, {0, 0}, {28, 28}, B::Hex(0xFFFFFF, 0.4f));
    B::Image(off, "Cross", "", {0, 0}, {28, 4}, P::kRed);
    (music ? game.musicOnObject : game.soundOnObject) = on;
    (music ? game.musicOffObject : game.soundOffObject) = off;
    // The click outlives this function, so it holds a Ref and tests it; a click after the
    // GameManager is gone does nothing.
    ClickAction::Attach(button, [controller = engine::Ref<GameManager>(&game), music] {
        if (!controller)
            return;
        if (music)
            controller->OnMusicClick();
        else
            controller->OnSoundClick();
    });
}

void TopBar(engine::GameObject& root, Table& table, GameManager& game) {
    // Children are placed from the bar's centre, so x runs from -624 to 624. The leave button at
    // 563 with width 104 ends at 615, inside the right edge.
    engine::GameObject* bar = B::Panel(&root, "TopBar", {0, 262}, {1248, 56});
    game.tableIdText =
        B::Label(bar, "TableId", "", {.fontSize = 22, .alignment = kLeft}, {-470, 10}, {300, 30});
    game.gameTypeText =
        B::Label(bar, "GameType", "", {.fontSize = 20, .colour = P::kGold, .alignment = kLeft},
                 {-470, -16}, {300, 26});
    game.bootAmountText = B::Label(bar, "BootAmount", "", {.fontSize = 20, .alignment = kLeft},
                                   {-250, -16}, {200, 26});
    engine::GameObject* code = B::Panel(bar, "PrivateCode", {-230, 10}, {150, 30});
    game.privateTableCode = code;
    game.codeText =
        B::Label(code, "Code", "", {.fontSize = 20, .colour = P::kGold}, {0, 0}, {150, 30});
    code->SetActive(false);
    // In the private code's place: a private table plays no variation.
    game.variationText = B::Label(bar, "Variation", "",
                                  {.fontSize = 20,
                                   .colour = P::kGold,
                                   .fontStyle = engine::FontStyle::Bold,
                                   .alignment = kLeft},
                                  {-250, 10}, {200, 30});
    const TextStyle badge{.fontSize = 18, .colour = P::kGold};
    game.gpsObject =
        LobbyPieces::Text(bar, "Gps", "table_gps", badge, {-120, 10}, {50, 26})->gameObject();
    game.ipObject =
        LobbyPieces::Text(bar, "Ip", "table_ip", badge, {-120, -16}, {50, 26})->gameObject();
    game.gpsObject->SetActive(false);
    game.ipObject->SetActive(false);
    AudioSwitch(bar, "SoundButton", "icon_sound", -66, game, false);
    AudioSwitch(bar, "MusicButton", "icon_music", -16, game, true);

    // Shared by the clicks below. They are copied into the lambdas, because the references passed
    // to this function must not be relied on when a click comes later.
    const engine::Ref<Table> view(&table);
    const engine::Ref<GameManager> controller(&game);
    ClickAction::Attach(LobbyPieces::Button(bar, "LeaveButton", "table_leave", {563, 0}, {104, 48},
                                            P::kRed, kBarFont),
                        [view] {
                            if (view)
                                view->OnLeave();
                        });
    engine::Button* remove = LobbyPieces::Button(bar, "RemoveButton", "table_remove", {451, 0},
                                                 {104, 48}, P::kGrey, kBarFont);
    ClickAction::Attach(remove, [view] {
        if (view)
            view->OnRemoveRoom();
    });
    // Table keeps the button itself, so it can change it later; here it is left visible.
    table.disbandButton = remove;

    // What a seated player may do besides playing; a watcher sees the hint to pick a seat.
    engine::GameObject* seated = B::Panel(bar, "SeatedControls", {213, 0}, {372, 48});
    // Takes a pointer to a GameManager method. The outer lambda captures by reference since it is
    // used up within this function, but the click copies the Ref and the method pointer because it
    // lives on. The switch button is built separately below since its action belongs to Table.
    const auto control = [&](const char* name, const char* key, float x, auto action) {
        ClickAction::Attach(
            LobbyPieces::Button(seated, name, key, {x, 0}, {88, 44}, P::kGrey, kBarFont),
            [controller, action] {
                if (controller)
                    (controller.get()->*action)();
            });
    };
    control("StandUpButton", "table_stand_up", -138, &GameManager::OnStandUp);
    control("SitOutButton", "table_sit_out", -46, &GameManager::SitOut);
    control("TopUpButton", "table_top_up", 46, &GameManager::OpenTopUp);
    ClickAction::Attach(LobbyPieces::Button(seated, "SwitchButton", "table_switch", {138, 0},
                                            {88, 44}, LobbyPieces::kBlue, kBarFont),
                        [view] {
                            if (view)
                                view->OnSwitchTable();
                        });
    seated->SetActive(false);
    // One panel stands behind all three fields, so the controls look the same in each layout.
    // Hiding it through one field also hides it for the other two, which matters when one layout
    // is switched off after another is switched on.
    game.fourPlayerEmptySeat = seated;
    game.fivePlayerEmptySeat = seated;
    game.sixPlayerEmptySeat = seated;
    // Shares the place and width of the seated controls, so the two should not show together. The
    // controls start hidden and this hint does not, which makes a fresh view that of a watcher.
    game.seatObject = LobbyPieces::Text(bar, "PickASeat", "table_pick_seat",
                                        {.fontSize = 18, .colour = P::kPaper}, {213, 0}, {372, 44})
                          ->gameObject();
}

// The removal asks its creator first: everyone at the table stands up.
void RemoveConfirm(engine::GameObject& root, Table& table) {
    // Starts hidden; Table shows it through removeConfirm. The shade is the parent of the box, so
    // switching that one object shows or hides the whole question.
    engine::GameObject* shade = B::Shade(&root, "RemoveConfirm", 0.5f);
    engine::GameObject* box = B::Panel(shade, "Box", {0, 0}, {620, 260});
    B::Background(box, P::kPaper);
    LobbyPieces::Text(box, "Title", "table_remove_title",
                      {.fontSize = 30, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold},
                      {0, 80}, {560, 44});
    LobbyPieces::Text(box, "Text", "table_remove_text", {.fontSize = 22, .colour = P::kInk},
                      {0, 16}, {580, 70});
    ClickAction::Attach(
        LobbyPieces::Button(box, "ConfirmButton", "table_remove", {-130, -80}, {220, 56}, P::kRed),
        [view = engine::Ref<Table>(&table)] {
            if (view)
                view->ConfirmRemoveRoom();
        });
    // CloseButton takes finished text and the object to close, where LobbyPieces::Button takes a
    // key. The key is therefore attached separately on the next statement.
    engine::Button* cancel =
        B::CloseButton(box, shade, Localization::GetString("cancel"), {130, -80});
    LocalizedText::Attach(cancel->gameObject(), "cancel");
    shade->SetActive(false);
    table.removeConfirm = shade;
}

// ---- the pot

// Beside and below the pot, clear of every layout's cards.
constexpr engine::Vector2 kChipStackPlaces[] = {{-158, -40}, {0, -115}, {158, -40}};

void Pot(engine::GameObject& root, GameManager& game) {
    // An empty marker at the pot's starting place. As a separate object it still holds that place
    // if the pot itself is moved or hidden.
    game.centerPos = B::Panel(&root, "PotHome", {0, -36}, {10, 10});
    engine::GameObject* pot = B::Panel(&root, "Pot", {0, -36}, {200, 96});
    B::Image(pot, "Chip", "chip_100", {0, 14}, {64, 64});
    game.centerPoint = pot;
    game.centerText =
        B::Label(pot, "Amount", "",
                 {.fontSize = 24, .colour = P::kGold, .fontStyle = engine::FontStyle::Bold},
                 {0, -34}, {200, 30});
    pot->SetActive(false);
    // The count must match kChipStackPlaces, which is indexed unchecked. With the pot reaching
    // from x -100 to 100 and down to y -84, the side stacks begin 13 beyond it and the middle one
    // 11 below.
    for (int i = 0; i < 3; ++i)
        game.coinStackParent.emplace_back(
            B::Panel(&root, "ChipStacks" + std::to_string(i), kChipStackPlaces[i], {90, 40}));
    game.coinStack = engine::Template<engine::Image>("ChipStack", [](engine::GameObject& stack) {
        stack.rectTransform.SetSize(34, 34);
        stack.AddComponent<engine::Image>("chip_10");
    });
}

// Fills an empty root. The order of the calls is also the drawing order, since a later child
// covers an earlier one: felt first, then bar, pot and seats, with the pop-ups near the end and
// the retry box last.
void BuildView(engine::GameObject& root) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->referenceResolution = SceneBuilder::kReferenceResolution;
    canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    root.rectTransform.SetSize(SceneBuilder::kReferenceResolution.x,
                               SceneBuilder::kReferenceResolution.y);
    B::Background(&root, P::kFelt);
    B::Image(&root, "Felt", "", {0, 30}, {1000, 430}, B::Hex(0x14563F));

    auto* table = root.AddComponent<Table>();
    auto* decoder = root.AddComponent<SFSManager>();
    auto* game = root.AddComponent<GameManager>();
    // The components are linked before the pieces are built, because the builders receive them by
    // reference and store their objects in their fields. Decoder and game point at each other;
    // Table reaches the decoder directly.
    table->canvas = canvas;
    table->sfsManager = decoder;
    decoder->gameManger = game;
    game->sfsManager = decoder;
    // Suits run from 1 to 4 and numbers from 2 to 14, so a picture sits at cardsDeck[suit -
    // 1].cardsNumber[number - 2]. Number 14 of suit 3 is cardsDeck[2].cardsNumber[12],
    // "card_14_3". Changing either start shifts these indexes.
    for (int suit = 1; suit <= 4; ++suit) {
        Cards cards{std::to_string(suit), {}};
        for (int number = 2; number <= 14; ++number)
            cards.cardsNumber.push_back(table_view::CardSprite(number, suit));
        game->cardsDeck.push_back(std::move(cards));
    }
    game->backCard = "card_back";

    TopBar(root, *table, *game);
    Pot(root, *game);
    RemoveConfirm(root, *table);
    table_view::BuildSeats(root, *game, *decoder);
    table_view::BuildBetting(root, *game, *decoder);
    table_view::BuildReports(root, *decoder);
    // Under the pop-ups: a pop-up's shade covers the history's button as the rest.
    table_view::BuildHandHistory(root, *game, *decoder);
    table_view::BuildChat(root, *game);
    // The history's box opens over the chat's buttons, built after it.
    if (auto* history = root.GetComponent<HandDetail>(); history && history->panel)
        history->panel->SetAsLastSibling();
    // Has to follow the lift of the history's box to last place: built earlier, the pop-ups would
    // lie under that box.
    table_view::BuildPopUps(root, *game, *decoder);
    table_view::BuildAwayNotices(root, *decoder);

    auto* retry = root.AddComponent<ConnectionRetry>();
    retry->rejoin = ConnectionRetry::Rejoin::TableRoom;
    // Added after the other pieces, so its shade covers the whole table, open pop-ups included,
    // while the connection is being restored.
    engine::GameObject* popup = B::Shade(&root, "RetryPopup", 0.5f);
    B::Image(popup, "Box", "", {0, 0}, {600, 280}, B::Hex(0x1B1B1B, 0.94f));
    retry->messageText = LobbyPieces::Text(
        popup, "Message", "retry_lost", {.fontSize = 26, .colour = P::kPaper}, {0, 55}, {560, 110});
    retry->nextTryText =
        B::Label(popup, "NextTry", "", {.fontSize = 22, .colour = P::kPaper}, {0, -18}, {560, 30});
    const engine::Ref<ConnectionRetry> owner(retry);
    ClickAction::Attach(
        LobbyPieces::Button(popup, "RetryButton", "retry", {-130, -70}, {220, 60}, P::kGreen, 26),
        [owner] {
            if (owner)
                owner->OnRetryClick();
        });
    ClickAction::Attach(
        LobbyPieces::Button(popup, "QuitButton", "lobby_quit", {130, -70}, {220, 60}, P::kRed, 26),
        [owner] {
            if (owner)
                owner->onQuit();
        });
    popup->SetActive(false);
    retry->retryPopup = popup;
    // Gives Table the finished component, with its texts and hidden pop-up already set.
    table->connectionRetry = retry;
}

} // namespace

// ---- the template

engine::Template<Table> TableView::Template() {
    // BuildView captures nothing and gets its root as an argument, so views built from it share no
    // state through this function.
    return engine::Template<Table>("TableView", &BuildView);
}

// The number comes first and neither part is padded: (2, 1) gives "card_2_1". Nothing is checked,
// so a number outside 2 to 14 or a suit outside 1 to 4 yields a name that the deck in BuildView
// does not contain.
std::string table_view::CardSprite(int number, int suit) {
    return "card_" + std::to_string(number) + "_" + std::to_string(suit);
}

} // namespace client
