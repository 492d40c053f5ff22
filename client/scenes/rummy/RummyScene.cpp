/*
 * Builds the rummy table on a single canvas. The game, card manager, UI, bet panel and event
 * handler are components of that canvas; Build creates them first, then makes each widget and
 * stores a reference to it in the component that uses it. Several objects are shared on purpose,
 * such as the open pile, which is a click target, a card parent and a flight position at once.
 * When the screen starts, EnterOnStart calls the game's Testing.
 */
#include "client/scenes/rummy/RummyScene.h"

#include "client/rummy/BetPanel.h"
#include "client/rummy/CardManager.h"
#include "client/rummy/GameMessage.h"
#include "client/rummy/GameUI.h"
#include "client/rummy/PlayerSeat.h"
#include "client/rummy/SFSEventHandler.h"
#include "client/rummy/SFSGame.h"
#include "client/rummy/TableCards.h"
#include "client/scenes/Overlays.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/rummy/HandLayout.h"
#include "client/scenes/rummy/RummySceneParts.h"
#include "client/services/AudioPlayer.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "client/ui/ClickAction.h"
#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace client::rummy {

namespace {

using B = SceneBuilder;
using P = Palette;

constexpr engine::Vector2 kCard = HandLayout::kCardSize;

// Opens the table as the screen comes up.
class EnterOnStart : public engine::Component {
public:
    // Set by Build right after the component is added; while it is empty, Start does nothing.
    engine::Ref<SFSGame> game;

protected:
    void Start() override {
        if (game)
            game->Testing();
    }
};

// A caption that follows the language in use.
template <class T> T* Localized(T* widget, const std::string& key) {
    // Returns the widget it was given, so a call can wrap the creation of a button or label inside
    // a larger expression.
    LocalizedText::Attach(widget->gameObject(), key);
    return widget;
}

// Makes one button of the row at height -150. The text is looked up at once for the first caption
// and the same key is attached for later language changes, so both uses must name the same key.
engine::Ref<engine::Button> Action(engine::GameObject* canvas, const std::string& name,
                                   const std::string& key, float x, engine::Color colour,
                                   bool shown, float width = 124) {
    engine::Button* button = Localized(
        B::Button(canvas, name, Localization::GetString(key), {x, -150}, {width, 44}, colour), key);
    button->gameObject()->SetActive(shown);
    return engine::Ref<engine::Button>(button);
}

// Makes a face-down card of the hand's size for one of the piles. The two card types name their
// image member differently, and if constexpr compiles just the matching branch; a further type
// would need a cardImage member or a branch of its own.
template <class T> engine::Template<T> PileCard(const char* name) {
    return engine::Template<T>(name, [](engine::GameObject& root) {
        root.rectTransform.SetSize(kCard.x, kCard.y);
        auto* image = root.AddComponent<engine::Image>();
        image->sprite = "card_back";
        auto* card = root.AddComponent<T>();
        if constexpr (std::is_same_v<T, JokerCardItem>)
            card->jokerCardImgae = engine::Ref<engine::Image>(image);
        else
            card->cardImage = engine::Ref<engine::Image>(image);
    });
}

// A pile: a fixed slot, the cards the server puts there stacked on it.
engine::GameObject* Pile(engine::GameObject* canvas, const std::string& name,
                         const std::string& key, engine::Vector2 at) {
    // The slot is a dark rectangle of one card's size. Its caption is centred 16 below the card's
    // lower edge: for a pile at y 40 that is 40 - 59 - 16 = -35, and at 24 high it leaves a gap of
    // 4.
    engine::Image* slot = B::Image(canvas, name, "", at, kCard, B::Hex(0x000000, 0.25f));
    Localized(B::Label(canvas, name + "Caption", Localization::GetString(key),
                       {.fontSize = 18, .colour = P::kGold}, {at.x, at.y - kCard.y / 2 - 16},
                       {120, 24}),
              key);
    return slot->gameObject();
}

} // namespace

void RummyScene::Build() {
    // Declared first, so the scope lasts for the whole of Build and ends after the other locals
    // are gone.
    engine::BuildScope scope;
    AudioPlayer::Build();
    Localization::Ensure();
    engine::GameObject* canvas = B::Canvas("Canvas");
    B::Background(canvas, P::kFelt);
    auto* game = canvas->AddComponent<SFSGame>();
    auto* cards = canvas->AddComponent<CardManager>();
    cards->cardDeck = CardManager::StandardDeck();
    auto* ui = canvas->AddComponent<GameUI>();
    ui->canvas = engine::Ref<engine::Canvas>(canvas->GetComponent<engine::Canvas>());
    auto* panel = canvas->AddComponent<BetPanel>();
    auto* handler = canvas->AddComponent<SFSEventHandler>();
    // The chain of references runs from the handler to the bet panel to the game, so the three
    // must exist before this wiring.
    panel->game = engine::Ref<SFSGame>(game);
    handler->bettingPanel = engine::Ref<BetPanel>(panel);

    engine::Button* lobby =
        Localized(B::Button(canvas, "LobbyButton", Localization::GetString("rummy_lobby"),
                            {-530, 318}, {170, 46}, P::kGrey),
                  "rummy_lobby");
    // The callback keeps a Ref instead of the raw pointer and tests it at each click, so an empty
    // reference makes the click do nothing.
    ClickAction::Attach(lobby, [game = engine::Ref<SFSGame>(game)] {
        if (game)
            game->LeaveRoom();
    });
    game->statusText = engine::Ref<engine::Label>(
        B::Label(canvas, "Status", "", {.fontSize = 22, .colour = P::kPaper}, {0, 150}, {700, 32}));

    // The middle: the closed deck, the open pile, the wild joker, where chips meet.
    engine::Image* deck = B::Image(canvas, "Deck", "card_back", {-140, 40}, kCard);
    Localized(B::Label(canvas, "DeckCaption", Localization::GetString("rummy_deck"),
                       {.fontSize = 18, .colour = P::kGold}, {-140, 40 - kCard.y / 2 - 16},
                       {120, 24}),
              "rummy_deck");
    // The deck picture itself becomes the button for drawing a closed card, and the handler below
    // uses the same object as its deck position.
    panel->pickCard =
        engine::Ref<engine::Button>(deck->gameObject()->AddComponent<engine::Button>());
    // The piles stand at x -140, 0 and 140, which leaves 56 between cards 84 wide.
    engine::GameObject* open = Pile(canvas, "OpenPile", "rummy_open_card", {0, 40});
    panel->pickOpenButton = engine::Ref<engine::Button>(open->AddComponent<engine::Button>());
    engine::GameObject* joker = Pile(canvas, "Joker", "rummy_joker", {140, 40});
    // This small panel draws nothing. It marks one point that GameUI and the seats both receive,
    // so moving it moves the target for both.
    engine::GameObject* collect = B::Panel(canvas, "CollectPoint", {300, 40}, {10, 10});
    handler->openCardParent = engine::Ref<engine::GameObject>(open);
    handler->openCardPosition = engine::Ref<engine::GameObject>(open);
    handler->deckPosition = engine::Ref<engine::GameObject>(deck->gameObject());
    handler->jokerCardParent = engine::Ref<engine::GameObject>(joker);
    handler->openCardTemplate = PileCard<DeckCard>("OpenCard");
    handler->jokerCardTemplate = PileCard<JokerCardItem>("JokerCard");
    ui->collectPos = engine::Ref<engine::GameObject>(collect);
    handler->winnerText = engine::Ref<engine::Label>(
        B::Label(canvas, "Winner", "",
                 {.fontSize = 28, .colour = P::kGold, .fontStyle = engine::FontStyle::Bold},
                 {0, 190}, {600, 40}));

    // The handler keeps the seats in the order Seats returns them, so that order decides each
    // seat's index in playerSeat.
    for (PlayerSeat* seat : RummySceneParts::Seats(canvas, collect))
        handler->playerSeat.push_back(engine::Ref<PlayerSeat>(seat));

    // The hand panel's buttons, above the hand.
    panel->sortButton = Action(canvas, "SortButton", "rummy_sort", -330, P::kGrey, true);
    // Sort is shown from the start, while the other actions begin hidden and are left to be shown
    // during play. The buttons stand 135 apart at 124 wide, which leaves 11 between them.
    panel->groupButton =
        Action(canvas, "GroupButton", "rummy_group", -195, B::Hex(0x1565C0), false);
    panel->discardButton = Action(canvas, "DiscardButton", "rummy_discard", -60, P::kRed, false);
    panel->declareButton = Action(canvas, "DeclareButton", "rummy_declare", 75, P::kGreen, false);
    panel->dropButton = Action(canvas, "DropButton", "rummy_drop", 210, P::kGrey, false);
    panel->finalDeclareButton =
        Action(canvas, "FinalDeclareButton", "rummy_final_declare", 365, P::kGreen, false, 164);
    // Shares its place and size with the final declare button, both covering 283 to 447. They
    // would overlap if shown together, so whatever shows one must hide the other.
    panel->submitButton =
        Action(canvas, "SubmitButton", "rummy_submit", 365, P::kGreen, false, 164);
    panel->checkText = engine::Ref<engine::Label>(
        B::Label(canvas, "DeclarationCheck", "",
                 {.fontSize = 18, .colour = P::kGold, .alignment = engine::TextAnchor::MiddleRight},
                 {330, -106}, {560, 30}));

    // The hand, and the layer a dragged card travels on above it.
    engine::GameObject* hand = B::Panel(canvas, "Hand", {0, -262}, {1240, 150});
    // A placeholder for child 0, which HandLayout skips. Without it the first group of cards would
    // take that place and never be laid out.
    B::Panel(hand, "Fixed", {0, 0}, {0, 0});
    hand->AddComponent<HandLayout>();
    ui->mainCardParent = engine::Ref<engine::GameObject>(hand);
    ui->cardGroupParent = RummySceneParts::HandGroup();
    ui->cardTemplate = RummySceneParts::HandCard();
    // Created after the hand, so it is a later child of the canvas, and stretched over the whole
    // of it so a dragged card can go anywhere on the table.
    engine::GameObject* dragLayer = engine::GameObject::Create("DragLayer", canvas);
    dragLayer->rectTransform.Stretch();
    ui->cardDummyParent = engine::Ref<engine::GameObject>(dragLayer);

    engine::Image* flying = B::Image(canvas, "FlyingCard", "card_back", {0, 40}, kCard);
    // The flying card passes over the piles and buttons, and must not catch clicks meant for them.
    flying->raycastTarget = false;
    flying->gameObject()->SetActive(false);
    handler->flyingCard = engine::Ref<engine::GameObject>(flying->gameObject());

    engine::GameObject* box = B::Panel(canvas, "Message", {0, -40}, {640, 52});
    B::Background(box, B::Hex(0x000000, 0.6f));
    auto* message = box->AddComponent<GameMessage>();
    message->messageText = engine::Ref<engine::Label>(
        B::Label(box, "Text", "", {.fontSize = 22, .colour = P::kPaper}, {0, 0}, {620, 36}));
    // The component sits on the very box it refers to as obj, so hiding the box also deactivates
    // the object that carries GameMessage. The handler therefore needs its own reference to reach
    // it.
    message->obj = engine::Ref<engine::GameObject>(box);
    box->SetActive(false);
    handler->messagePopUp = engine::Ref<GameMessage>(message);

    RummySceneParts::ScoreboardPanel(canvas);
    // The game is assigned in the same statement that adds the component, so Start finds it set
    // once the scene runs.
    canvas->AddComponent<EnterOnStart>()->game = engine::Ref<SFSGame>(game);
    Overlays::Build();
}

} // namespace client::rummy
