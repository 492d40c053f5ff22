// Sections: the rows; the two games; the tabs.
#include "client/scenes/lobby/HowToPlaySection.h"

#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/scenes/lobby/TabLook.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "client/ui/TabStrip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <string>
#include <vector>

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;

// A card as the app's pictures name it: number 2 to 14 (ace), suit 1 to 4 (spades, hearts,
// clubs, diamonds).
struct Card {
    int number;
    int suit;
};

// One row of a tab. `name` becomes the row's object name, while the words come from the two
// language keys. `cards` may be empty, as in "Declare"; the row then keeps its title and text in
// their usual places.
struct Hand {
    const char* name;
    // Language keys of the hand's name and of what it is.
    const char* titleKey;
    const char* textKey;
    std::vector<Card> cards;
};

// ---- the rows

void Row(engine::GameObject* panel, const Hand& hand, float y) {
    engine::GameObject* row = B::Panel(panel, hand.name, {0, y}, {876, 70});
    B::Background(row, L::kRow);
    // Centre of the first card. Cards are 38 wide and step by 42, so four of them sit at -408,
    // -366, -324 and -282 and end at -263, just short of the title's left edge at -250. A fifth,
    // centred at -240, would run into the title.
    float x = -408;
    for (const Card& card : hand.cards) {
        // The picture's name is built from both numbers: {14, 2}, the ace of hearts, gives
        // "card_14_2". A pair outside the ranges given at Card names no card picture.
        B::Image(row, "Card",
                 "card_" + std::to_string(card.number) + "_" + std::to_string(card.suit), {x, 0},
                 {38, 54});
        x += 42;
    }
    L::Text(row, "Name", hand.titleKey,
            {.fontSize = 21,
             .colour = Palette::kRed,
             .fontStyle = engine::FontStyle::Bold,
             .alignment = engine::TextAnchor::MiddleLeft},
            {-150, 0}, {200, 54});
    L::Text(row, "Text", hand.textKey,
            {.fontSize = 17, .colour = Palette::kInk, .alignment = engine::TextAnchor::MiddleLeft},
            {195, 0}, {470, 54});
}

void Rows(engine::GameObject* panel, const std::vector<Hand>& hands) {
    // Six rows fill a tab: the centres run 190, 114, 38, -38, -114, -190, with 6 units between
    // rows 70 high. The last ends at -225, inside the 470-high tab body (-235); a seventh would
    // fall outside it.
    float y = 190;
    for (const Hand& hand : hands) {
        Row(panel, hand, y);
        y -= 76;
    }
}

// ---- the two games

const std::vector<Hand>& TeenPattiHands() {
    // Made on the first call and kept for the whole run, so the returned reference stays valid.
    // Rows places the entries from the top down in this order, which makes the order part of what
    // the player reads.
    static const std::vector<Hand> hands = {
        {"Trail", "howto_tp_trail", "howto_tp_trail_text", {{14, 1}, {14, 2}, {14, 4}}},
        {"PureSequence",
         "howto_tp_pure_sequence",
         "howto_tp_pure_sequence_text",
         {{12, 2}, {13, 2}, {14, 2}}},
        {"Sequence", "howto_tp_sequence", "howto_tp_sequence_text", {{4, 3}, {5, 4}, {6, 1}}},
        {"Color", "howto_tp_color", "howto_tp_color_text", {{2, 4}, {7, 4}, {11, 4}}},
        {"Pair", "howto_tp_pair", "howto_tp_pair_text", {{13, 1}, {13, 3}, {5, 2}}},
        {"HighCard", "howto_tp_high_card", "howto_tp_high_card_text", {{14, 3}, {9, 4}, {4, 1}}},
    };
    return hands;
}

const std::vector<Hand>& RummyGroups() {
    // In "Sequence" the 3 of diamonds fills the jack's place between the 10 and queen of clubs, as
    // a joker does in rummy.
    static const std::vector<Hand> hands = {
        {"PureSequence",
         "howto_rummy_pure_sequence",
         "howto_rummy_pure_sequence_text",
         {{5, 2}, {6, 2}, {7, 2}, {8, 2}}},
        {"Sequence",
         "howto_rummy_sequence",
         "howto_rummy_sequence_text",
         {{9, 3}, {10, 3}, {3, 4}, {12, 3}}},
        {"Set", "howto_rummy_set", "howto_rummy_set_text", {{7, 1}, {7, 2}, {7, 4}}},
        {"Declare", "howto_rummy_declare", "howto_rummy_declare_text", {}},
        {"Points", "howto_rummy_points", "howto_rummy_points_text", {{14, 1}, {13, 2}}},
    };
    return hands;
}

} // namespace

// ---- the tabs

void HowToPlaySection::Build(MenuManager& menu) {
    engine::GameObject* body = LobbySections::Body(menu, LobbySection::HowToPlay);
    const std::vector<std::pair<std::string, std::string>> games = {
        {"TeenPatti", "howto_teen_patti"}, {"Rummy", "howto_rummy"}};
    // The tabs get their object names from here in the order of `games`, which lets the loop below
    // pair tabs[i] with games[i].
    std::vector<std::string> names;
    for (const auto& [name, key] : games)
        names.push_back(name);
    TabStrip* tabs =
        B::Tabs(body, "Games", names, {0, 0},
                {.buttonSize = {220, 48}, .bodySize = {892, 470}, .buttonColour = L::kBlue});
    auto* look = tabs->gameObject()->AddComponent<TabLook>();
    look->selected = L::kBlue;
    look->idle = L::kMuted;
    for (std::size_t i = 0; i < games.size(); ++i) {
        engine::GameObject* button = tabs->tabs[i].button->gameObject();
        // Hidden until the section opens, so the caption starts in the current language.
        button->FindChild("Text")->GetComponent<engine::Label>()->text =
            Localization::GetString(games[i].second);
        LocalizedText::Attach(button, games[i].second);
    }
    // Panels are picked by position, so reordering `games` means reordering these two calls as
    // well.
    Rows(tabs->tabs[0].panel.get(), TeenPattiHands());
    Rows(tabs->tabs[1].panel.get(), RummyGroups());
}

} // namespace client::lobby
