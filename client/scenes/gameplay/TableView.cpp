// Sections: the root and its top bar; the pot; the template.
#include "client/scenes/gameplay/TableView.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/gameplay/TableViewParts.h"
#include "client/session/ConnectionRetry.h"
#include "client/teenpatti/GameManager.h"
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

// A button of the top bar, whose captions are smaller than a form's.
engine::Button* Small(engine::Button* button) {
    if (auto* caption = button->gameObject()->FindChild("Text")->GetComponent<engine::Label>())
        caption->fontSize = 20;
    return button;
}

void TopBar(engine::GameObject& root, Table& table, GameManager& game) {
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
    game.gpsObject =
        B::Label(bar, "Gps", "GPS", {.fontSize = 18, .colour = P::kGold}, {-120, 10}, {50, 26})
            ->gameObject();
    game.ipObject =
        B::Label(bar, "Ip", "IP", {.fontSize = 18, .colour = P::kGold}, {-120, -16}, {50, 26})
            ->gameObject();
    game.gpsObject->SetActive(false);
    game.ipObject->SetActive(false);

    const engine::Ref<Table> view(&table);
    const engine::Ref<GameManager> controller(&game);
    ClickAction::Attach(Small(B::Button(bar, "LeaveButton", "Leave", {563, 0}, {104, 48}, P::kRed)),
                        [view] {
                            if (view)
                                view->OnLeave();
                        });
    engine::Button* remove =
        Small(B::Button(bar, "RemoveButton", "Remove", {451, 0}, {104, 48}, P::kGrey));
    ClickAction::Attach(remove, [view] {
        if (view)
            view->OnRemoveRoom();
    });
    table.disbandButton = remove;

    // What a seated player may do besides playing; a watcher sees the hint to pick a seat.
    engine::GameObject* seated = B::Panel(bar, "SeatedControls", {243, 0}, {296, 48});
    const auto control = [&](const char* name, const char* caption, float x, auto action) {
        ClickAction::Attach(Small(B::Button(seated, name, caption, {x, 0}, {96, 44}, P::kGrey)),
                            [controller, action] {
                                if (controller)
                                    (controller.get()->*action)();
                            });
    };
    control("StandUpButton", "Stand up", -100, &GameManager::OnStandUp);
    control("SitOutButton", "Sit out", 0, &GameManager::SitOut);
    control("TopUpButton", "Top up", 100, &GameManager::OpenTopUp);
    seated->SetActive(false);
    game.fourPlayerEmptySeat = seated;
    game.fivePlayerEmptySeat = seated;
    game.sixPlayerEmptySeat = seated;
    game.seatObject = B::Label(bar, "PickASeat", "Watching: pick an empty seat to play",
                               {.fontSize = 18, .colour = P::kPaper}, {243, 0}, {296, 44})
                          ->gameObject();
}

// ---- the pot

// Beside and below the pot, clear of every layout's cards.
constexpr engine::Vector2 kChipStackPlaces[] = {{-158, -40}, {0, -115}, {158, -40}};

void Pot(engine::GameObject& root, GameManager& game) {
    game.centerPos = B::Panel(&root, "PotHome", {0, -36}, {10, 10});
    engine::GameObject* pot = B::Panel(&root, "Pot", {0, -36}, {200, 96});
    B::Image(pot, "Chip", "chip_100", {0, 14}, {64, 64});
    game.centerPoint = pot;
    game.centerText =
        B::Label(pot, "Amount", "",
                 {.fontSize = 24, .colour = P::kGold, .fontStyle = engine::FontStyle::Bold},
                 {0, -34}, {200, 30});
    pot->SetActive(false);
    for (int i = 0; i < 3; ++i)
        game.coinStackParent.emplace_back(
            B::Panel(&root, "ChipStacks" + std::to_string(i), kChipStackPlaces[i], {90, 40}));
    game.coinStack = engine::Template<engine::Image>("ChipStack", [](engine::GameObject& stack) {
        stack.rectTransform.SetSize(34, 34);
        stack.AddComponent<engine::Image>("chip_10");
    });
    game.variationText =
        B::Label(&root, "Variation", "",
                 {.fontSize = 26, .colour = P::kGold, .fontStyle = engine::FontStyle::Bold},
                 {0, 262}, {180, 30});
}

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
    table->canvas = canvas;
    table->sfsManager = decoder;
    decoder->gameManger = game;
    game->sfsManager = decoder;
    for (int suit = 1; suit <= 4; ++suit) {
        Cards cards{std::to_string(suit), {}};
        for (int number = 2; number <= 14; ++number)
            cards.cardsNumber.push_back(table_view::CardSprite(number, suit));
        game->cardsDeck.push_back(std::move(cards));
    }
    game->backCard = "card_back";

    TopBar(root, *table, *game);
    Pot(root, *game);
    table_view::BuildSeats(root, *game, *decoder);
    table_view::BuildBetting(root, *game, *decoder);
    table_view::BuildPopUps(root, *game, *decoder);

    auto* retry = root.AddComponent<ConnectionRetry>();
    retry->rejoin = ConnectionRetry::Rejoin::TableRoom;
    engine::GameObject* popup = B::Shade(&root, "RetryPopup", 0.5f);
    B::Image(popup, "Box", "", {0, 0}, {600, 280}, B::Hex(0x1B1B1B, 0.94f));
    retry->messageText = B::Label(popup, "Message", "The connection to the game server was lost.",
                                  {.fontSize = 26, .colour = P::kPaper}, {0, 55}, {560, 110});
    const engine::Ref<ConnectionRetry> owner(retry);
    ClickAction::Attach(B::Button(popup, "RetryButton", "Retry", {-130, -70}, {220, 60}, P::kGreen),
                        [owner] {
                            if (owner)
                                owner->OnRetryClick();
                        });
    ClickAction::Attach(B::Button(popup, "QuitButton", "Quit", {130, -70}, {220, 60}, P::kRed),
                        [owner] {
                            if (owner)
                                owner->onQuit();
                        });
    popup->SetActive(false);
    retry->retryPopup = popup;
    table->connectionRetry = retry;
}

} // namespace

// ---- the template

engine::Template<Table> TableView::Template() {
    return engine::Template<Table>("TableView", &BuildView);
}

std::string table_view::CardSprite(int number, int suit) {
    return "card_" + std::to_string(number) + "_" + std::to_string(suit);
}

} // namespace client
