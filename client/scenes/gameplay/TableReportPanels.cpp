// Sections: the rules panel; the live results panel; the buttons that open them.
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/gameplay/TableViewParts.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/ScrolledList.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "client/teenpatti/ExtensionCountdown.h"
#include "client/teenpatti/RealTimeResult.h"
#include "client/teenpatti/SFSManager.h"
#include "client/teenpatti/TableRules.h"
#include "client/ui/ClickAction.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <tuple>

namespace client::table_view {

namespace {

using B = SceneBuilder;
using P = Palette;
using Pieces = lobby::LobbyPieces;

constexpr auto kLeft = engine::TextAnchor::MiddleLeft;
constexpr auto kRight = engine::TextAnchor::MiddleRight;
const TextStyle kTitle{.fontSize = 26, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold};
const TextStyle kCaption{.fontSize = 18, .colour = P::kGrey, .alignment = kLeft};
const TextStyle kValue{.fontSize = 18, .colour = P::kInk, .alignment = kLeft};

// A panel over the felt that leaves the table playable: no shade, a close button.
engine::GameObject* Box(engine::GameObject& root, const std::string& name, engine::Vector2 at,
                        engine::Vector2 size, const char* titleKey) {
    engine::GameObject* box = B::Panel(&root, name, at, size);
    B::Background(box, P::kPaper);
    // The title's place follows from the box's height: for 416 it is 208 - 35 = 173, so the title
    // keeps its distance from the top edge when a size changes.
    Pieces::Text(box, "Title", titleKey, kTitle, {0, size.y / 2 - 35}, {size.x - 40, 36});
    box->SetActive(false);
    return box;
}

void CloseButton(engine::GameObject* box, engine::Vector2 at) {
    // The box is passed twice, as the button's parent and as the panel to hide, since there is no
    // shade around it.
    engine::Button* close = B::CloseButton(box, box, Localization::GetString("close"), at);
    LocalizedText::Attach(close->gameObject(), "close");
}

// ---- the rules panel

void Rules(engine::GameObject& root, SFSManager& decoder, engine::GameObject** panel) {
    // Box returns the panel already inactive, so the component and the labels below are added to a
    // hidden object.
    engine::GameObject* box = Box(root, "RulesPanel", {-300, 22}, {480, 416}, "table_rules_title");
    auto* rules = box->AddComponent<TableRules>();
    rules->sfsManager = &decoder;
    // The third element points at the field of `rules` that the row's label belongs to; the loop
    // creates the label and stores it through that pointer. A new rule needs one entry here and
    // its field in TableRules.
    const std::tuple<const char*, const char*, engine::Ref<engine::Label>*> rows[] = {
        {"Boot", "table_rules_boot", &rules->bootText},
        {"BlindStake", "table_rules_blind_stake", &rules->blindStakeText},
        {"SeenStake", "table_rules_seen_stake", &rules->seenStakeText},
        {"MaxChaal", "table_limit_max_chaal", &rules->maxChaalText},
        {"MaxPot", "table_limit_max_pot", &rules->maxPotText},
        {"Blinds", "table_limit_blinds", &rules->blindsText},
        {"RunOrder", "table_rules_a23", &rules->runOrderText},
        {"SideShow", "table_rules_side_show", &rules->sideShowText},
        {"Variation", "table_rules_variation", &rules->variationText},
        {"TurnTime", "table_rules_turn_time", &rules->turnTimeText},
        {"TimeBank", "table_rules_time_bank", &rules->timeBankText},
    };
    // The rows go down in steps of 25, each 24 high, so the eleven of them run from 128 to -122. A
    // twelfth would be centred at -147, close to the button at -170.
    float y = 128;
    for (const auto& [name, key, label] : rows) {
        Pieces::Text(box, std::string(name) + "Caption", key, kCaption, {-125, y}, {200, 24});
        *label = B::Label(box, name, "", kValue, {100, y}, {250, 24});
        y -= 25;
    }
    CloseButton(box, {0, -170});
    *panel = box;
}

// ---- the live results panel

engine::Template<RealTimeResultItem> ResultRow() {
    // The centres and widths of the three labels repeat those of the captions in Results: -130
    // with 240, 70 with 120, 185 with 100. Change them in both places or the columns no longer
    // line up with their headings.
    return B::RowTemplate<RealTimeResultItem>(
        "ResultRow", {500, 30}, [](engine::GameObject& row, RealTimeResultItem& item) {
            row.AddComponent<engine::Image>()->color = Pieces::kRow;
            item.usernameText = B::Label(&row, "Name", "", kValue, {-130, 0}, {240, 28});
            item.winAmountText = B::Label(&row, "Won", "", {.fontSize = 18, .alignment = kRight},
                                          {70, 0}, {120, 28});
            item.buyInText = B::Label(&row, "BuyIn", "", {.fontSize = 18, .alignment = kRight},
                                      {185, 0}, {100, 28});
            // The row carries its own pair of colours for a win and a loss, which is why the
            // amount's label is created without one.
            item.winColour = P::kGreen;
            item.lossColour = P::kRed;
        });
}

engine::Template<VisitorsItemList> SpectatorRow() {
    return B::RowTemplate<VisitorsItemList>(
        "SpectatorRow", {500, 26}, [](engine::GameObject& row, VisitorsItemList& item) {
            // The avatar_0 sprite is just the starting picture; the image is kept in the item so
            // that it can be replaced.
            item.userImage = B::Image(&row, "Avatar", "avatar_0", {-228, 0}, {20, 20});
            item.usernameText = B::Label(&row, "Name", "", kValue, {-100, 0}, {240, 24});
        });
}

// Builds the panel from top to bottom: extension time, headings, players, spectators, buttons.
// Everything that changes later is stored in the RealTimeResult component on the box.
void Results(engine::GameObject& root, SFSManager& decoder, engine::GameObject** panel) {
    engine::GameObject* box =
        Box(root, "ResultsPanel", {300, 22}, {560, 416}, "table_results_title");
    auto* results = box->AddComponent<RealTimeResult>();
    results->sfsManager = &decoder;
    engine::Label* extension =
        B::Label(box, "Extension", "", {.fontSize = 20, .colour = P::kInk}, {0, 140}, {520, 28});
    // Links the label and the results: the countdown holds the label as its target, and the
    // results hold the countdown, not the label.
    auto* countdown = box->AddComponent<ExtensionCountdown>();
    countdown->target = extension;
    results->extensionTimer = countdown;
    // The entries must all deduce to the same tuple type for the braced list to compile, hence the
    // f on each number; a plain -130 would make an int of that element.
    for (const auto& [name, key, x, width] :
         {std::tuple{"Player", "table_results_player", -130.0f, 240.0f},
          std::tuple{"Won", "table_results_won", 70.0f, 120.0f},
          std::tuple{"BuyIn", "table_results_buy_in", 185.0f, 100.0f}})
        Pieces::Text(box, std::string(name) + "Caption", key, kCaption, {x, 110}, {width, 24});
    // A pitch of 32 for rows 30 high leaves 2 between them; five rows take 160 of the 164 units,
    // and more have to scroll.
    engine::GameObject* players =
        lobby::ScrolledList::Build(box, "Players", {0, 16}, {520, 164}, 32, Pieces::kWell);
    // A child of the list itself, so realTimeParent holds this label besides the result rows.
    Pieces::Text(players, "NoPlayers", "table_results_no_players", kCaption, {0, 0}, {500, 30});
    results->realTimeParent = players;
    results->resultRow = ResultRow();
    Pieces::Text(box, "SpectatorsCaption", "table_results_spectators", kCaption, {-130, -80},
                 {240, 24});
    // The well is 46 high and the pitch 28, so one row shows in full and the second only in part
    // until the list is scrolled.
    engine::GameObject* spectators =
        lobby::ScrolledList::Build(box, "Spectators", {0, -115}, {520, 46}, 28, Pieces::kWell);
    Pieces::Text(spectators, "NoSpectators", "table_results_no_spectators", kCaption, {0, 0},
                 {500, 26});
    results->spectatorParent = spectators;
    results->spectatorRow = SpectatorRow();
    results->realTimeButton = Pieces::Button(box, "RefreshButton", "table_refresh", {-110, -172},
                                             {200, 56}, P::kGrey, 24);
    CloseButton(box, {110, -172});
    *panel = box;
}

// ---- the buttons that open them, side by side over the hand history's column

void Opener(engine::GameObject& root, const char* name, const char* key, engine::Vector2 at,
            engine::GameObject* panel, engine::GameObject* other) {
    // Opening one panel closes the other, but closing one leaves the other alone. With the rules
    // open, a click on the results button shows the results and hides the rules; a second click
    // hides the results and brings nothing back.
    ClickAction::Attach(Pieces::Button(&root, name, key, at, {84, 40}, Pieces::kBlue, 18),
                        [panel = engine::Ref<engine::GameObject>(panel),
                         other = engine::Ref<engine::GameObject>(other)] {
                            if (!panel)
                                return;
                            // The state is read from the panel at the click and not remembered
                            // here, so the button stays right after the panel's own close button
                            // has hidden it.
                            const bool open = !panel->activeSelf();
                            panel->SetActive(open);
                            if (open && other)
                                other->SetActive(false);
                        });
}

} // namespace

// Both panels must exist before the first opener, since each opener takes its own panel and the
// other one, in swapped order. The two buttons span -266 to -182 and -178 to -94, together about
// the width of the hand history's button.
void BuildReports(engine::GameObject& root, SFSManager& decoder) {
    engine::GameObject* rules = nullptr;
    engine::GameObject* results = nullptr;
    Rules(root, decoder, &rules);
    Results(root, decoder, &results);
    Opener(root, "RulesButton", "table_rules", {-224, -232}, rules, results);
    Opener(root, "ResultsButton", "table_results", {-136, -232}, results, rules);
}

} // namespace client::table_view
