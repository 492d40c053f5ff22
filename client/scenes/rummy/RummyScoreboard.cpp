/*
 * Assembles the Rummy scoreboard: a dark shade over the canvas, a paper box on it, and templates
 * from which rows, card groups and cards are made. ScoreboardPanel builds the fixed parts and
 * hands the Scoreboard component its panel, row parent and row template. Placement is left to two
 * layout components, which work purely from child order and skip child 0 of their object. Whoever
 * adds children under those objects therefore has to keep that first child in place.
 */
#include "client/rummy/Scoreboard.h"
#include "client/rummy/TableCards.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/rummy/RummySceneParts.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace client::rummy {

namespace {

using B = SceneBuilder;
using P = Palette;

// Shared by the row template, the widths of the row area and header, and the row spacing in
// ScoreRows, so a change here moves them together.
constexpr engine::Vector2 kRowSize{940, 70};
constexpr engine::Vector2 kCardSize{40, 56};

// Lays a row's groups left to right, each group's cards side by side.
class RowGroups : public engine::Component {
protected:
    // Positions are worked out afresh on each LateUpdate from the current children, so groups and
    // cards may be added or removed without telling this component.
    void LateUpdate() override {
        engine::GameObject* groups = gameObject();
        float x = -groups->rectTransform.sizeDelta.x / 2;
        // Child 0 is the empty "Fixed" panel, not a group.
        for (int g = 1; g < groups->childCount(); ++g) {
            engine::GameObject* group = groups->GetChild(g);
            for (int c = 0; c < group->childCount(); ++c)
                group->GetChild(c)->anchoredPosition({x + kCardSize.x / 2 + 30.0f * c, 0});
            // Cards are 40 wide but step by 30, so neighbours overlap by 10. In a row 640 wide, a
            // first group of three has its cards at -300, -270 and -240; x then goes from -320 to
            // -208, and the next group's first card sits at -188, leaving a gap of 12.
            x += 30.0f * group->childCount() + 22;
            // The card positions above already count from the row's centre, so the group itself
            // stays at zero; any offset here would be added to them.
            group->anchoredPosition({0, 0});
        }
    }
};

// One group of a row's cards; the row's RowGroups places them.
class RowGroup : public engine::Component {};

// Stacks the rows under the header.
class ScoreRows : public engine::Component {
protected:
    // Child 0 is the header. With a height of 70 and a gap of 8, the rows land at 145, 67, -11 and
    // so on downwards.
    void LateUpdate() override {
        engine::GameObject* rows = gameObject();
        for (int r = 1; r < rows->childCount(); ++r)
            rows->GetChild(r)->anchoredPosition({0, 145 - (kRowSize.y + 8) * (r - 1)});
    }
};

engine::Template<ScoreboardItemList> Row() {
    return B::RowTemplate<ScoreboardItemList>(
        "ScoreRow", kRowSize, [](engine::GameObject& root, ScoreboardItemList& row) {
            root.AddComponent<engine::Image>()->color = B::Hex(0xE8E0D0);
            constexpr auto kLeft = engine::TextAnchor::MiddleLeft;
            row.usernameText =
                engine::Ref<engine::Label>(B::Label(&root, "Name", "",
                                                    {.fontSize = 20,
                                                     .colour = P::kInk,
                                                     .fontStyle = engine::FontStyle::Bold,
                                                     .alignment = kLeft},
                                                    {-375, 10}, {170, 32}));
            row.statusText = engine::Ref<engine::Label>(B::Label(
                &root, "Outcome", "", {.fontSize = 14, .colour = P::kRed, .alignment = kLeft},
                {-375, -20}, {170, 20}));
            row.amountText = engine::Ref<engine::Label>(B::Label(
                &root, "Points", "", {.fontSize = 22, .fontStyle = engine::FontStyle::Bold},
                {-240, 0}, {80, 40}));
            engine::GameObject* groups = B::Panel(&root, "Groups", {130, 0}, {640, 60});
            // Takes up index 0, which RowGroups passes over; without it the first real group would
            // never be placed.
            B::Panel(groups, "Fixed", {0, 0}, {0, 0});
            groups->AddComponent<RowGroups>();
            row.mainParent = engine::Ref<engine::GameObject>(groups);
            row.groupTemplate = engine::Template<engine::Component>(
                "Group", [](engine::GameObject& group) { group.AddComponent<RowGroup>(); });
            row.cardTemplate = B::RowTemplate<ScoreboardCardItem>(
                "Card", kCardSize, [](engine::GameObject& card, ScoreboardCardItem& item) {
                    item.cardImage = engine::Ref<engine::Image>(
                        B::Image(&card, "Face", "card_back", {0, 0}, kCardSize));
                });
        });
}

} // namespace

Scoreboard* RummySceneParts::ScoreboardPanel(engine::GameObject* canvas) {
    // The component sits on the holder, which stays active; only the panel below it is hidden, so
    // hiding the board does not deactivate Scoreboard.
    engine::GameObject* holder = engine::GameObject::Create("Scoreboard", canvas);
    holder->rectTransform.Stretch();
    auto* scoreboard = holder->AddComponent<Scoreboard>();
    engine::GameObject* panel = B::Shade(holder, "Panel", 0.55f);
    engine::GameObject* box = B::Panel(panel, "Box", {0, 0}, {980, 560});
    B::Background(box, P::kPaper);
    LocalizedText::Attach(
        B::Label(box, "Title", Localization::GetString("rummy_scoreboard"),
                 {.fontSize = 32, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold},
                 {0, 240}, {600, 50})
            ->gameObject(),
        "rummy_scoreboard");
    engine::GameObject* rows = B::Panel(box, "Rows", {0, -10}, {kRowSize.x, 420});
    // Created before any row so that it is child 0, as ScoreRows expects.
    LocalizedText::Attach(
        B::Label(rows, "Header", Localization::GetString("rummy_scoreboard_header"),
                 {.fontSize = 18, .colour = P::kGrey, .alignment = engine::TextAnchor::MiddleLeft},
                 {0, 195}, {kRowSize.x, 26})
            ->gameObject(),
        "rummy_scoreboard_header");
    rows->AddComponent<ScoreRows>();
    LocalizedText::Attach(
        B::CloseButton(box, panel, Localization::GetString("close"), {0, -240})->gameObject(),
        "close");
    scoreboard->panel = engine::Ref<engine::GameObject>(panel);
    scoreboard->parent = engine::Ref<engine::GameObject>(rows);
    scoreboard->rowTemplate = Row();
    panel->SetActive(false);
    return scoreboard;
}

} // namespace client::rummy
