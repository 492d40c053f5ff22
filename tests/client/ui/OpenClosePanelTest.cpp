/*
 * Checks panels that open and close with or without animation: a pop-up that scales its elements
 * and a slide-out that moves them. Make builds either kind and records its open and close events
 * in one list. The tests then advance time and compare the elements' active flag, scale or
 * position both during and after an animation.
 */
#include "client/ui/UIPopUp.h"
#include "client/ui/UISlideOut.h"
#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"

#include <string>
#include <vector>

namespace client {
namespace {

using engine::GameObject;
using engine::Vector3;

class OpenClosePanelTest : public engine::EngineFixture {
protected:
    template <class T> T* Make(const char* name, OnEnableBehaviour behaviour) {
        // Activation waits until the scope closes, on return. By then the elements, the behaviour
        // and both subscriptions are set, so events raised on becoming active are recorded too.
        engine::BuildScope scope;
        auto* panel = GameObject::Create(name)->AddComponent<T>();
        panel->elements = GameObject::Create("Elements", panel->gameObject());
        panel->onEnable = behaviour;
        // Held in members because a local subscription would end when this function returns.
        opened = panel->OnOpen.Subscribe([this] { events.push_back("open"); });
        closed = panel->OnClose.Subscribe([this] { events.push_back("close"); });
        return panel;
    }

    std::vector<std::string> events;
    engine::Subscription opened;
    engine::Subscription closed;
};

struct BehaviourCase {
    const char* name;
    OnEnableBehaviour behaviour;
    // The panel's own open flag, which can differ from what is visible: under None the elements
    // show while the flag stays false.
    bool open;
    // Elements shown, and scale x, at once and after the animation.
    bool shownAtOnce;
    float scaleAtOnce;
    bool shownAfter;
    float scaleAfter;
    std::vector<std::string> events;
    bool logsOpen;
};

TEST_F(OpenClosePanelTest, ScalePopUpAppliesItsBehaviourWhenItBecomesActive) {
    // An animated behaviour first jumps to the opposite state, then animates, so it reports two
    // events. OpenWithAnimation closes to scale 0 and grows to 1; CloseWithAnimation opens at
    // scale 1, which also logs the open line, and shrinks to 0. Its elements stay shown until the
    // shrinking ends.
    const BehaviourCase cases[] = {
        {"None", OnEnableBehaviour::None, false, true, 1, true, 1, {}, false},
        {"Open", OnEnableBehaviour::Open, true, true, 1, true, 1, {"open"}, true},
        {"OpenWithAnimation",
         OnEnableBehaviour::OpenWithAnimation,
         true,
         true,
         0,
         true,
         1,
         {"close", "open"},
         true},
        {"Close", OnEnableBehaviour::Close, false, false, 0, false, 0, {"close"}, false},
        {"CloseWithAnimation",
         OnEnableBehaviour::CloseWithAnimation,
         false,
         true,
         1,
         false,
         0,
         {"open", "close"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The event list and the log are shared by all cases, so both are emptied before the next
        // panel is built.
        events.clear();
        log().Clear();
        auto* popup = Make<UIPopUp>(c.name, c.behaviour);
        GameObject* shown = popup->elements.get();
        EXPECT_EQ(popup->open, c.open);
        EXPECT_EQ(shown->activeSelf(), c.shownAtOnce);
        EXPECT_EQ(shown->localScale.x, c.scaleAtOnce);
        // Long enough for either animation to finish.
        AdvanceSeconds(0.35);
        EXPECT_EQ(shown->activeSelf(), c.shownAfter);
        EXPECT_EQ(shown->localScale.x, c.scaleAfter);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(Logged(std::string("Popup open: ") + c.name), c.logsOpen);
    }
}

TEST_F(OpenClosePanelTest, OpeningDuringACloseKeepsTheElementsShown) {
    auto* popup = Make<UIPopUp>("Menu", OnEnableBehaviour::Open);
    popup->Close(true);
    AdvanceSeconds(0.1);
    // The close is still running here, so this toggle opens the panel again.
    popup->Toggle(true);
    // Waits past the time when the interrupted close would have ended. If it were still pending,
    // it would hide the elements or leave them scaled down.
    AdvanceSeconds(0.5);
    EXPECT_TRUE(popup->open);
    EXPECT_TRUE(popup->elements->activeSelf());
    EXPECT_EQ(popup->elements->localScale, Vector3::one());
}

TEST_F(OpenClosePanelTest, SlideOutMovesFromWhereItIsAndFollowsItsReferences) {
    auto* slide = Make<UISlideOut>("Drawer", OnEnableBehaviour::None);
    slide->closePos = {-400, 0, 0};
    GameObject* openMark = GameObject::Create("OpenMark", slide->gameObject());
    openMark->localPosition = {120, 10, 0};
    slide->openPosRef = openMark;
    GameObject* shown = slide->elements.get();
    shown->localPosition = {-200, 0, 0};

    slide->Open(true);
    // Opening copies the mark's position into openPos. The elements have not moved yet and start
    // from where they are, -200, and not from closePos at -400.
    EXPECT_EQ(slide->openPos, (Vector3{120, 10, 0}));
    EXPECT_EQ(shown->localPosition, (Vector3{-200, 0, 0}));
    AdvanceSeconds(0.15);
    // Partway through, x lies strictly between the start and the target.
    EXPECT_GT(shown->localPosition.x, -200);
    EXPECT_LT(shown->localPosition.x, 120);
    AdvanceSeconds(0.2);
    EXPECT_EQ(shown->localPosition, (Vector3{120, 10, 0}));

    // Without animation the elements are hidden and placed at closePos within the call. No
    // reference was set for that end, so the value given above is used.
    slide->Close(false);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(shown->localPosition, (Vector3{-400, 0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"open", "close"}));
    EXPECT_FALSE(Logged("Popup open: Drawer"));
}

} // namespace
} // namespace client
