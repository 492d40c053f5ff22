// The builder helpers bigger scenes lean on: tab strips and row templates.
#include "client/scenes/SceneBuilder.h"

#include "client/ui/ListContainer.h"
#include "client/ui/TabStrip.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"

#include <string>

namespace client {
namespace {

using engine::GameObject;

// Builds small pieces of interface directly with the builder, without loading a scene, and checks
// the objects that come out. One test measures a tab strip on screen and clicks through it; the
// other makes a row template, has ListContainer add a row from it and inspects that copy.
class SceneBuilderTest : public engine::EngineFixture {};

// The titles passed in become object names under both Buttons and Panels, which is how the test
// finds each pair. The first panel starts open, and clicking the second button swaps the two and
// moves the zero-based index to 1.
TEST_F(SceneBuilderTest, TabsLaysButtonsAboveTheirPanelsAndShowsOneAtATime) {
    GameObject* canvas = SceneBuilder::Canvas("Canvas");
    TabStrip* strip = SceneBuilder::Tabs(canvas, "Members", {"All", "New"}, {0, 0},
                                         {{200, 56}, {600, 400}, SceneBuilder::Hex(0x5A5A5A)});
    GameObject* all = canvas->FindChild("Members/Panels/All");
    GameObject* fresh = canvas->FindChild("Members/Panels/New");
    ASSERT_NE(all, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(all->activeSelf());
    EXPECT_FALSE(fresh->activeSelf());

    const engine::Rect left = engine::Layout::ScreenRect(*canvas->FindChild("Members/Buttons/All"));
    const engine::Rect right =
        engine::Layout::ScreenRect(*canvas->FindChild("Members/Buttons/New"));
    const engine::Rect body = engine::Layout::ScreenRect(*canvas->FindChild("Members/Panels"));
    // The buttons touch without a gap and start at the body's left edge. Screen y grows downwards,
    // so a button's y plus its height is its lower edge, which must meet the body's top.
    EXPECT_FLOAT_EQ(left.xMax(), right.x);
    EXPECT_FLOAT_EQ(left.x, body.x);
    EXPECT_FLOAT_EQ(left.y + left.height, body.y) << "the buttons sit right above the body";

    ASSERT_TRUE(Click(canvas->FindChild("Members/Buttons/New")));
    EXPECT_FALSE(all->activeSelf());
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(strip->selectedIndex(), 1);
}

// A minimal row: tableName is what the search compares, and nameText is set by the template's
// build function.
struct TableRow : engine::Component {
    std::string tableName;
    engine::Ref<engine::Label> nameText;
};

TEST_F(SceneBuilderTest, ARowTemplateMakesSizedInactiveRowsFilledByTheScene) {
    const engine::Template<TableRow> row = SceneBuilder::RowTemplate<
        TableRow>("TableRow", {560, 64}, [](GameObject& root, TableRow& item) {
        item.nameText = SceneBuilder::Label(&root, "Name", "", {.fontSize = 22}, {0, 0}, {400, 40});
    });
    GameObject* list = GameObject::Create("Tables");
    // The header is a child without a TableRow, so the search has to pass over it. It also takes
    // index 0, which puts the added row at index 1.
    GameObject::Create("Header", list);
    // No row is called "Gold", so the call has to make one from the template and report added as
    // true.
    auto [copy, added] = ListContainer::FindOrAdd(
        list, row, [](const TableRow& r) { return r.tableName == "Gold"; });
    ASSERT_TRUE(added);
    EXPECT_EQ(copy->gameObject()->GetSiblingIndex(), 1);
    // The new row is still inactive, so a scene can fill it in before it shows.
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(copy->gameObject()->rectTransform.sizeDelta.x, 560);
    EXPECT_FLOAT_EQ(copy->gameObject()->rectTransform.sizeDelta.y, 64);
    // The label was stored in the component by the build function; the copy must have that
    // reference set too, with the font size it was built with.
    ASSERT_TRUE(copy->nameText);
    EXPECT_EQ(copy->nameText->fontSize, 22);
}

} // namespace
} // namespace client
