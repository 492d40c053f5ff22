// A Teen Patti table view fits small and large windows as every scene does: each of its objects
// (hidden pop-ups and every seat layout too) stays inside the window by the screen margin and
// inside the panel holding it by the panel margin, unless it fills its parent; and the objects
// that face each other on the felt (the top bar, seats, card holders, the pot and its chip
// stacks, the betting and limits panels) do not overlap.
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/gameplay/TableView.h"
#include "client/teenpatti/BettingPanel.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/Player.h"
#include "client/teenpatti/Table.h"
#include "client/teenpatti/TakeSeat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>
#include <sstream>

namespace client {
namespace {

using engine::GameObject;
using engine::Rect;

// Measures a table view in screen pixels at several window sizes. One pass walks down the object
// tree, handing each object the area it must stay in and narrowing that area at every panel that
// does not fill its parent. A second pass gathers the pieces on the felt for each seat layout and
// compares them pair by pair. Both passes work on plain rectangles and share a tolerance of half a
// pixel, so rounding in the layout does not count as a fault.
constexpr float kTolerance = 0.5f;

// Position and size must each differ by less than the tolerance: a shift of 0.3 still counts as
// the same rectangle, one of 0.5 does not.
bool Same(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance &&
           std::abs(a.width - b.width) < kTolerance && std::abs(a.height - b.height) < kTolerance;
}

// An edge may stick out by up to the tolerance: with a bound starting at x = 16, a rectangle at
// 15.5 passes and one at 15.4 does not.
bool Inside(const Rect& r, const Rect& bound) {
    return r.x >= bound.x - kTolerance && r.y >= bound.y - kTolerance &&
           r.xMax() <= bound.xMax() + kTolerance && r.yMax() <= bound.yMax() + kTolerance;
}

// Rectangles must share more than the tolerance on both axes, so neighbours that merely touch do
// not overlap. If a ends at x = 100, a b starting at 99.6 is clear of it, while one starting at 99
// overlaps if they also meet vertically.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() - kTolerance && b.x < a.xMax() - kTolerance &&
           a.y < b.yMax() - kTolerance && b.y < a.yMax() - kTolerance;
}

// The margin comes off both sides: 800 x 600 inset by 10 starts at (10, 10) and measures 780 x
// 580.
Rect Inset(const Rect& r, float by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
    return out.str();
}

// An object counts as a panel if it has an Image itself or if a direct child with an Image covers
// the same rectangle, as a background child does. Deeper descendants are not looked at.
bool IsPanel(const GameObject& o, const Rect& rect) {
    if (o.GetComponent<engine::Image>() != nullptr)
        return true;
    for (int i = 0; i < o.childCount(); ++i)
        if (o.GetChild(i)->GetComponent<engine::Image>() != nullptr &&
            Same(engine::Layout::ScreenRect(*o.GetChild(i)), rect))
            return true;
    return false;
}

class TableViewLayoutTest : public engine::EngineFixture,
                            public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Checks one object and then its children. parent is the rectangle of the direct parent and
    // only decides whether the object fills it; bound is the area left by the nearest enclosing
    // panel, which may be several levels up. The walk does not ask whether objects are active, so
    // hidden ones are measured too.
    void Check(GameObject& o, const Rect& parent, const Rect& bound, const std::string& path) {
        const Rect rect = engine::Layout::ScreenRect(o);
        const std::string name = path + "/" + o.name;
        const bool fills = Same(rect, parent);
        // Objects without width or height draw no area of their own and are exempt, but their
        // children are still checked. ADD_FAILURE lets the walk go on, so one run lists every
        // object that leaves its bound.
        if (!fills && rect.width > 0 && rect.height > 0 && !Inside(rect, bound))
            ADD_FAILURE() << name << " at " << Describe(rect) << " leaves " << Describe(bound);
        // An object that fills its parent passes the bound on unchanged, even if it has an Image;
        // otherwise a background stretched over a panel would take the margin off a second time.
        // The margins are in canvas units and are multiplied by the scale to match the pixel
        // rectangles.
        Rect inner = bound;
        if (!fills && IsPanel(o, rect))
            inner = Inset(rect, (Same(rect, screen) ? SceneBuilder::kScreenMargin
                                                    : SceneBuilder::kPanelMargin) *
                                    scale);
        for (int i = 0; i < o.childCount(); ++i)
            Check(*o.GetChild(i), rect, inner, name);
    }

    // The test must set both before calling Check, which reads them at every level to choose and
    // scale the margin.
    Rect screen;
    float scale = 1;
};

TEST_P(TableViewLayoutTest, EveryObjectKeepsItsMarginsAndTheFeltsPiecesDoNotOverlap) {
    const auto [width, height] = GetParam();
    engine::Screen::SetSize(width, height);
    Table* table = TableView::Template().Instantiate(nullptr);
    // The copy is switched on before the frame is stepped, so the layout is measured on a live
    // table.
    table->gameObject()->SetActive(true);
    StepFrames(1);
    GameObject& root = *table->gameObject();
    screen = {0, 0, float(width), float(height)};
    scale = root.GetComponent<engine::Canvas>()->ScaleFor(screen.width, screen.height);
    const Rect window = Inset(screen, SceneBuilder::kScreenMargin * scale);
    // The walk starts at the root's children with the whole screen as their parent, so a child as
    // large as the window counts as filling it and may ignore the margin.
    for (int k = 0; k < root.childCount(); ++k)
        Check(*root.GetChild(k), screen, window, root.name);

    GameManager& game = *root.GetComponent<GameManager>();
    const Rect betting = engine::Layout::ScreenRect(*game.bettingPanel->gameObject());
    const Rect limits = engine::Layout::ScreenRect(*game.bettingInfoPanel);
    const Rect topBar = engine::Layout::ScreenRect(*root.FindChild("TopBar"));
    const Rect pot = engine::Layout::ScreenRect(*game.centerPoint);
    for (const auto* layout :
         {&game.fourPlayerPlayerPos, &game.fivePlayerPlayerPos, &game.sixPlayerPlayerPos}) {
        // The list starts afresh for each layout, so places of the four-seat table are never
        // compared with those of the five-seat or six-seat one.
        std::vector<std::pair<std::string, Rect>> pieces = {
            {"betting panel", betting}, {"limits", limits}, {"top bar", topBar}, {"pot", pot}};
        for (const auto& stacks : game.coinStackParent)
            pieces.push_back({"chip stacks", engine::Layout::ScreenRect(*stacks)});
        // The layout's address picks the matching card holders, so seats and cards in one round
        // belong to the same table size.
        const auto& holders = layout == &game.fourPlayerPlayerPos   ? game.fourPlayerCards
                              : layout == &game.fivePlayerPlayerPos ? game.fivePlayerCards
                                                                    : game.sixPlayerCards;
        // Each seat moved to each place of the layout, as the rotation may put it there.
        Player& seat = *game.seats[0];
        for (const LoadPlayerPos& place : *layout) {
            // One seat stands in for all of them. Its rectangle is stored right after each move,
            // because the next turn of the loop moves the same object on.
            seat.gameObject()->position(place.pos);
            pieces.push_back({"seat at " + std::to_string(place.index),
                              engine::Layout::ScreenRect(*seat.gameObject())});
        }
        for (const LoadPlayerCard& holder : holders)
            pieces.push_back({"cards at " + std::to_string(holder.index),
                              engine::Layout::ScreenRect(*holder.cards)});
        // Starting j after i compares each pair once and no piece with itself; five pieces would
        // give ten comparisons. Seats are therefore also compared with each other.
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(Overlap(pieces[i].second, pieces[j].second))
                    << layout->size() << " seats: " << pieces[i].first << " "
                    << Describe(pieces[i].second) << " overlaps " << pieces[j].first << " "
                    << Describe(pieces[j].second);
    }
}

// The sizes cover a 4:3 window as well as two 16:9 ones, so the canvas scale is tried with
// different proportions.
INSTANTIATE_TEST_SUITE_P(Screens, TableViewLayoutTest,
                         ::testing::Values(std::pair{800, 600}, std::pair{1280, 720},
                                           std::pair{1920, 1080}),
                         [](const auto& info) {
                             // Builds names such as At800x600, made of letters and digits only
                             // because googletest does not accept other punctuation in them.
                             return "At" + std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
} // namespace client
