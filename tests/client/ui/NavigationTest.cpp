/*
 * Drives the back key, exclusive panel groups and sectioned menus through the engine fixture, and
 * checks the order of callbacks and which objects end up active. Callbacks go into one shared list
 * of strings that Record fills, so a test can compare a whole sequence at once. Shown and Active
 * turn active flags into strings such as "1100" for the same reason. The panel group and the
 * sections are built inside a BuildScope, which holds back activation until their wiring is done.
 */
#include "client/ui/BackButton.h"
#include "client/ui/BackButtonHandler.h"
#include "client/ui/MenuManager.h"
#include "client/ui/Panel.h"
#include "client/ui/PanelGroup.h"
#include "client/ui/PanelManager.h"
#include "client/ui/UI_Panel.h"
#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"

#include <memory>
#include <string>
#include <vector>

namespace client {
namespace {

using engine::GameObject;

class NavigationTest : public engine::EngineFixture {
protected:
    std::vector<std::string> calls;
    // The caller must keep the returned subscription in a variable, because destroying it ends the
    // subscription. The name is captured by value since the parameter is gone by the time the
    // event is raised.
    engine::Subscription Record(engine::Event<>& event, std::string name) {
        return event.Subscribe([this, name] { calls.push_back(name); });
    }
    // The children's active flags as "1"/"0", child 0 first.
    static std::string Shown(const GameObject* container) {
        std::string s;
        for (int i = 0; i < container->childCount(); ++i)
            s += container->GetChild(i)->activeSelf() ? '1' : '0';
        return s;
    }
};

TEST_F(NavigationTest, BackKeyWithNothingRegisteredDoesNothing) {
    PressBack();
    EXPECT_TRUE(BackButtonHandler::registeredActions.empty());
    // A back press on its own must not create the handler object.
    EXPECT_EQ(GameObject::Find("BackButtonHandler"), nullptr);
}

TEST_F(NavigationTest, BackKeyRunsTheMostRecentRegistration) {
    auto* close = GameObject::Create("Close")->AddComponent<engine::Button>();
    auto clicked = Record(close->onClick, "button");
    auto event = std::make_shared<engine::Event<>>();
    auto raised = Record(*event, "event");
    BackButtonHandler::BackFunction function =
        std::make_shared<const std::function<void()>>([this] { calls.push_back("function"); });

    // Registered oldest first, so the presses reach them in reverse: function, event, button. A
    // press leaves its registration in place, which is why each Remove is needed to uncover the
    // one below.
    BackButtonHandler::Register(close);
    BackButtonHandler::Register(event);
    BackButtonHandler::Register(function);
    PressBack();
    BackButtonHandler::Remove(function);
    PressBack();
    BackButtonHandler::Remove(event);
    PressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"function", "event", "button"}));

    // A registration whose function is gone is skipped and dropped.
    BackButtonHandler::Register(function);
    // The registration does not keep the function alive, so dropping this pointer leaves an entry
    // with nothing to run. The press passes over it, reaches the button and takes the dead entry
    // out.
    function.reset();
    PressBack();
    EXPECT_EQ(calls.back(), "button");
    // The button has been run twice by now and is still registered.
    EXPECT_EQ(BackButtonHandler::registeredActions.size(), 1u);
}

TEST_F(NavigationTest, BackButtonAnswersWhileItsPanelIsOpen) {
    GameObject* lower = GameObject::Create("Lower");
    auto* lowerButton = lower->AddComponent<engine::Button>();
    lower->AddComponent<BackButton>();
    GameObject* upper = GameObject::Create("Upper");
    auto* upperButton = upper->AddComponent<engine::Button>();
    upper->AddComponent<BackButton>();
    auto a = Record(lowerButton->onClick, "lower");
    auto b = Record(upperButton->onClick, "upper");

    PressBack();
    // Deactivating the object withdraws its answer to the back key, so the next press falls
    // through to the lower button.
    upper->SetActive(false);
    PressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"upper", "lower"}));
}

class PanelGroupTest : public NavigationTest {
protected:
    PanelGroupTest() {
        // The scope stays open over the whole loop, so each panel has its group before it becomes
        // active.
        engine::BuildScope scope;
        group = GameObject::Create("Group")->AddComponent<PanelGroup>();
        for (const char* name : {"Clubs", "Tables", "Home"}) {
            auto* panel = GameObject::Create(name, group->gameObject())->AddComponent<Panel>();
            panel->group = group;
            panels.push_back(panel);
        }
    }
    // A panel counts as "1" when its own flag and its object's flag are both set. The digits
    // follow creation order, so "001" means that Home is shown.
    std::string Active() const {
        std::string s;
        for (Panel* p : panels)
            s += p->isActive && p->gameObject()->activeSelf() ? '1' : '0';
        return s;
    }

    PanelGroup* group;
    std::vector<Panel*> panels;
};

TEST_F(PanelGroupTest, OneFrameAfterCreationOnlyTheDefaultPanelStays) {
    group->defaultPanel = panels[2];
    // All three are still active here; the group settles on its default in the next frame, which
    // leaves time to set defaultPanel after creation.
    EXPECT_EQ(Active(), "111");
    StepFrames(1);
    EXPECT_EQ(Active(), "001");
}

TEST_F(PanelGroupTest, DeactivatingThePanelShownBringsBackTheOneBefore) {
    StepFrames(1);
    // With no default panel set, the first frame turns all three off.
    EXPECT_EQ(Active(), "000");
    auto activated = Record(panels[0]->Activated, "clubs on");
    auto deactivated = Record(panels[0]->Deactivated, "clubs off");

    group->ActivatePanel(panels[0]);
    panels[1]->Activate();
    EXPECT_EQ(Active(), "010");
    // The group remembers that Clubs was shown before Tables, so closing Tables activates Clubs
    // again and raises its Activated event a second time.
    panels[1]->Deactivate();
    EXPECT_EQ(Active(), "100");
    EXPECT_EQ(calls, (std::vector<std::string>{"clubs on", "clubs off", "clubs on"}));

    // With an empty history the default panel comes back.
    group->defaultPanel = panels[2];
    // Toggling the shown panel turns it off. Nothing is left in the history, so the group falls
    // back to Home.
    panels[0]->Toggle();
    EXPECT_EQ(Active(), "001");
    panels[0]->Toggle(true);
    EXPECT_EQ(Active(), "100");
}

TEST_F(NavigationTest, PanelManagerNamesThePanelToActivate) {
    std::vector<std::string> names;
    auto sub = PanelManager::OnPanelActivate.Subscribe(
        [&](const std::string& name) { names.push_back(name); });
    PanelManager::ActivatePanel("Game");
    EXPECT_EQ(names, std::vector<std::string>{"Game"});
}

class SectionsTest : public NavigationTest {
protected:
    template <class T> T* MakeSections(int count) {
        engine::BuildScope scope;
        GameObject* container = GameObject::Create("Sections");
        for (int i = 0; i < count; ++i)
            GameObject::Create("Section" + std::to_string(i), container);
        // The component goes on last, so it finds its children in place when it becomes active.
        return container->AddComponent<T>();
    }
};

TEST_F(SectionsTest, SectionedPanelShowsOneSectionUnderItsHeader) {
    auto* panel = MakeSections<UI_Panel>(4);
    GameObject* container = panel->gameObject();
    EXPECT_EQ(Shown(container), "1100");

    // The argument is a child index: 3 shows the fourth child, and child 0 stays on as the header.
    panel->ActivateMenuItem(3);
    EXPECT_EQ(Shown(container), "1001");
    // There are four children, so 7 is out of range. The section shown before is turned off all
    // the same, leaving the header alone.
    panel->ActivateMenuItem(7);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Transform Child Out Of Bounds"));
    EXPECT_EQ(Shown(container), "1000");

    panel->ActivateMenuItem(2);
    // With false the call leaves the panel open; with true it closes it and puts the first section
    // back, ready for the next opening.
    panel->WhenBackButtonCall(false);
    EXPECT_TRUE(container->activeSelf());
    panel->WhenBackButtonCall(true);
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(Shown(container), "1100");
}

TEST_F(SectionsTest, MenuSectionsLeaveTheFixedChildAlone) {
    auto* menu = MakeSections<MenuManager>(4);
    GameObject* container = menu->gameObject();
    EXPECT_EQ(Shown(container), "1100");

    // Turned off by hand to show that switching sections does not turn child 0 back on.
    container->GetChild(0)->SetActive(false);
    menu->ActivateMenuManager(2);
    EXPECT_EQ(Shown(container), "0010");
    // Unlike the sectioned panel above, a bad index here leaves the current section showing.
    menu->ActivateMenuManager(9);
    EXPECT_EQ(Shown(container), "0010");
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no menu section 9"));

    // Becoming active again restores the starting state, child 0 included.
    container->SetActive(false);
    container->SetActive(true);
    EXPECT_EQ(Shown(container), "1100");
}

} // namespace
} // namespace client
