// Click wiring (ClickAction) and tabs (TabStrip): the pieces scene builders bind buttons with.
#include "client/ui/ClickAction.h"
#include "client/ui/TabStrip.h"
#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace client {
namespace {

using engine::GameObject;

class ClickWiringTest : public engine::EngineFixture {
protected:
    // With no parent given, the button becomes a root object.
    static engine::Button* MakeButton(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<engine::Button>();
    }
    // The panels' active flags as "1"/"0", first tab first.
    static std::string Shown(const TabStrip* strip) {
        // Reads each panel's own flag (activeSelf), so the result does not depend on whether the
        // strip above the panels is active.
        std::string s;
        for (const TabStrip::Tab& tab : strip->tabs)
            s += tab.panel->activeSelf() ? '1' : '0';
        return s;
    }
    // Three tabs, listed inside a build scope as a scene builder lists them.
    TabStrip* MakeStrip() {
        // The scope stays open until the return, so all three tabs are listed before it closes.
        // The tests then expect "100" at once, with the first panel alone active and no frame
        // stepped.
        engine::BuildScope scope;
        GameObject* root = GameObject::Create("Tabs");
        auto* strip = root->AddComponent<TabStrip>();
        // Button and panel share a name and are siblings under the root, so hiding a panel leaves
        // its button clickable.
        for (const char* name : {"Members", "Requests", "Trades"})
            strip->tabs.push_back({MakeButton(name, root), GameObject::Create(name, root)});
        return strip;
    }
};

TEST_F(ClickWiringTest, AttachedActionRunsOncePerClickOnlyWhileActive) {
    engine::Button* button = MakeButton("Close");
    int clicks = 0;
    ClickAction* action = ClickAction::Attach(button, [&] { ++clicks; });
    ASSERT_TRUE(Click(button->gameObject()));
    EXPECT_EQ(clicks, 1);

    // Invoking onClick directly leaves the button itself out of the question: a count still at 1
    // shows that the disabled action is what ignored the click.
    action->enabled(false);
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
    // The action is enabled again in two ways, by its own flag and through its object. If either
    // added a second subscription, the one Invoke below would take the count past 2.
    action->enabled(true);
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 2) << "re-enabling wires the click exactly once";
}

TEST_F(ClickWiringTest, ClickingATabShowsItsPanelAloneAndTellsOnce) {
    TabStrip* strip = MakeStrip();
    EXPECT_EQ(Shown(strip), "100");
    // Subscribed after the strip is built, so the first tab's initial selection cannot appear in
    // this list.
    std::vector<int> selected;
    auto sub = strip->onTabSelected.Subscribe([&](int i) { selected.push_back(i); });

    ASSERT_TRUE(Click(strip->tabs[2].button->gameObject()));
    EXPECT_EQ(Shown(strip), "001");
    // A second click on the selected tab must not notify: three requests (2, 2, 1) leave just {2,
    // 1}.
    ASSERT_TRUE(Click(strip->tabs[2].button->gameObject()));
    strip->Select(1);
    EXPECT_EQ(Shown(strip), "010");
    EXPECT_EQ(strip->selectedIndex(), 1);
    EXPECT_EQ(selected, (std::vector<int>{2, 1}));
}

TEST_F(ClickWiringTest, TheSelectedTabComesBackWhenTheStripIsShownAgain) {
    TabStrip* strip = MakeStrip();
    strip->Select(2);
    strip->gameObject()->SetActive(false);
    // Makes the flags "101" while the strip is hidden. Showing the strip must therefore apply the
    // selection again, not merely leave the panels as they were.
    strip->tabs[0].panel->SetActive(true);
    strip->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(strip), "001");
}

TEST_F(ClickWiringTest, SelectingAMissingTabIsLoggedAndChangesNothing) {
    TabStrip* strip = MakeStrip();
    // The indexes just outside the valid range 0 to 2, one on each side.
    for (int index : {-1, 3}) {
        strip->Select(index);
        EXPECT_EQ(strip->selectedIndex(), 0);
        EXPECT_EQ(Shown(strip), "100");
    }
    EXPECT_TRUE(Logged("TabStrip on 'Tabs' has no tab 3"));
}

} // namespace
} // namespace client
