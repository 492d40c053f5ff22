/*
 * Exercises hit-testing, clicks, drags, keys and text entry against a canvas on an 800 x 600
 * screen. Tests place panels by hand, then ask InputModule what lies under a point, or send it
 * presses, moves, releases and text, and read the outcome from click counters, a journal or the
 * state of a field. A panel left at the centre covers x 300 to 500 and y 250 to 350, so (400, 300)
 * falls inside it. Screen y grows downwards while local and anchored y grow upwards, which matters
 * for every expected coordinate with a vertical offset.
 */
#include "engine/input/Input.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputModule.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <stdexcept>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// A 200 x 100 image centred on the screen (canvas centre = screen centre).
GameObject* Panel(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->rectTransform.SetSize(200, 100);
    go->AddComponent<Image>();
    return go;
}

class InputTest : public EngineFixture {
protected:
    GameObject* canvas = nullptr;

    InputTest() {
        // Fixes the screen centre at (400, 300); the expected coordinates in the tests are worked
        // out from this size.
        Screen::SetSize(800, 600);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
};

// One arrangement of two overlapping panels. Before arrange runs, a and b cover the same area and
// b is the later sibling, so b is hit unless arrange changes something.
struct HitCase {
    const char* name;
    std::function<void(GameObject* canvas, GameObject* a, GameObject* b)> arrange;
    const char* expected; // name of the object hit, or "" for none
};

class HitTest : public InputTest, public ::testing::WithParamInterface<HitCase> {};

// Probes the screen centre after the case has rearranged the panels. Raycast gives null for a
// miss, which is turned into an empty name so that hits and misses go through the same comparison.
TEST_P(HitTest, PicksTheTopmostObjectThatTakesPointers) {
    GameObject* a = Panel("a", canvas);
    GameObject* b = Panel("b", canvas);
    GetParam().arrange(canvas, a, b);
    GameObject* hit = InputModule::Raycast({400, 300});
    EXPECT_EQ(hit != nullptr ? hit->name : std::string(), GetParam().expected);
}

// The name of a case becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique within this list.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(
        HitCase{"LaterSiblingIsOnTop", [](GameObject*, GameObject*, GameObject*) {}, "b"},
        HitCase{"SiblingOrderChangesIt",
                [](GameObject*, GameObject*, GameObject* b) { b->SetAsFirstSibling(); }, "a"},
        HitCase{"ChildIsAboveItsParent",
                [](GameObject*, GameObject*, GameObject* b) { Panel("child", b); }, "child"},
        HitCase{"InactiveObjectIsSkipped",
                [](GameObject*, GameObject*, GameObject* b) { b->SetActive(false); }, "a"},
        HitCase{"GroupNotBlockingRaycastsIsSkipped",
                [](GameObject*, GameObject*, GameObject* b) {
                    // The flag takes b out of the search without hiding it, so the hit falls
                    // through to a behind it.
                    b->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                },
                "a"},
        HitCase{"NonTargetGraphicIsSkipped",
                [](GameObject*, GameObject*, GameObject* b) {
                    b->GetComponent<Image>()->raycastTarget = false;
                },
                "a"},
        HitCase{"HigherCanvasSortingOrderWins",
                [](GameObject*, GameObject* a, GameObject*) {
                    // b stays on the first canvas, where it would beat a as the later sibling. The
                    // order of the canvases is compared before the order of siblings, so a wins
                    // from the canvas with order 5.
                    GameObject* top = GameObject::Create("Top");
                    top->AddComponent<Canvas>()->sortingOrder = 5;
                    // After the move a must still cover the centre of the screen, or the probe
                    // would miss it whatever the sorting order.
                    a->SetParent(top, false);
                },
                "a"},
        HitCase{"OutsideTheRectHitsNothing",
                [](GameObject*, GameObject* a, GameObject* b) {
                    // The centres move to x 700 and x 100, so the panels cover x 600 to 800 and x
                    // 0 to 200, and the probe at x 400 lies between them.
                    a->localPosition = {300, 0, 0};
                    b->localPosition = {-300, 0, 0};
                },
                ""},
        HitCase{"ScaledToNothingIsMissed",
                [](GameObject*, GameObject* a, GameObject* b) {
                    // Both panels shrink onto the very point that is probed, so this also checks
                    // that an empty area does not count as containing its own position.
                    a->localScale = {0, 0, 0};
                    b->localScale = {0, 0, 0};
                },
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Screen rects are in pixels from the top-left corner, so canvas units are multiplied by the scale
// factor and y is flipped.
TEST_F(InputTest, ScreenRectFollowsAnchorsPivotAndCanvasScale) {
    canvas->GetComponent<Canvas>()->scaleFactor = 2;
    GameObject* corner = GameObject::Create("corner", canvas);
    corner->rectTransform.AnchorAt({0, 1}); // top-left
    corner->rectTransform.SetSize(50, 20);
    // Ten units right and five down from the top-left corner, at scale 2, gives (20, 10), and the
    // 50 x 20 size becomes 100 x 40. The offset is measured to the rect's own top-left corner, so
    // AnchorAt has to move the pivot along with the anchor.
    corner->anchoredPosition({10, -5});
    EXPECT_EQ(Layout::ScreenRect(*corner), (Rect{20, 10, 100, 40}));
    GameObject* fill = GameObject::Create("fill", canvas);
    // A stretched child takes the size of its parent, so the scale factor cancels out and it
    // covers the whole screen.
    fill->rectTransform.Stretch();
    EXPECT_EQ(Layout::ScreenRect(*fill), (Rect{0, 0, 800, 600}));
}

// A draw item keeps its unturned screenRect and a separate rotation. Turn maps a point of that
// rect to where it is seen, and Unturn maps it back. A child inherits its parent's angle and is
// carried around the parent's pivot.
TEST_F(InputTest, ZAnglesTurnItemsAboutTheirPivotsAfterTheirParents) {
    GameObject* card = Panel("card", canvas); // 200 x 100 about (400, 300)
    card->localEulerAngles = {0, 0, 90};
    GameObject* pip = Panel("pip", card);
    pip->rectTransform.SetSize(20, 20);
    pip->anchoredPosition({60, 0});
    std::vector<DrawItem> items;
    Layout::CollectDrawList(items);
    const auto find = [&](GameObject* o) {
        return *std::find_if(items.begin(), items.end(),
                             [&](const DrawItem& i) { return i.object == o; });
    };
    // Turned points come from floating-point trigonometry, so they are compared within a small
    // distance and not for equality.
    const auto near = [](Vector2 a, Vector2 b) { return (a - b).magnitude() < 1e-3f; };
    const DrawItem drawnCard = find(card);
    // A quarter turn counterclockwise takes an offset (x, y) from the pivot to (y, -x) in screen
    // coordinates. The corner at (300, 250) is offset by (-100, -50), which becomes (-50, 100), so
    // it lands on (350, 400).
    EXPECT_FLOAT_EQ(drawnCard.rotation, 90);
    // Counterclockwise as seen: the top-left corner goes to the bottom left.
    EXPECT_TRUE(near(drawnCard.corners()[0], {350, 400}));
    const DrawItem drawnPip = find(pip);
    // The pip has no angle of its own; the 90 degrees come from the card. Its unturned centre is
    // (460, 300), an offset of (60, 0), which becomes (0, -60) and so (400, 240).
    EXPECT_FLOAT_EQ(drawnPip.rotation, 90);
    // Right of the card's centre before the turn, above it after.
    EXPECT_TRUE(near(drawnPip.Turn(drawnPip.screenRect.center()), {400, 240}));
    EXPECT_TRUE(near(drawnPip.Unturn({400, 240}), drawnPip.screenRect.center()));

    const auto hit = [](Vector2 p) {
        GameObject* o = InputModule::Raycast(p);
        return o != nullptr ? o->name : std::string();
    };
    // Hits follow the turned shapes. The card now covers x 350 to 450 and y 200 to 400, so (400,
    // 390) is on it although its unturned rect ends at y 350, and (480, 300) misses although the
    // unturned rect contains it.
    EXPECT_EQ(hit({400, 240}), "pip");
    EXPECT_EQ(hit({400, 390}), "card");
    EXPECT_EQ(hit({480, 300}), "");
}

TEST_F(InputTest, ClickAtAPointRaisesTheButtonUnderIt) {
    GameObject* go = Panel("button", canvas);
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    auto sub = button->onClick.Subscribe([&] { ++clicks; });
    ClickAt({400, 300});
    // This point is outside the panel, so the count must stay at one.
    ClickAt({10, 10});
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    ClickAt({400, 300});
    EXPECT_EQ(clicks, 1);
}

// The counter goes up before the throw, so both clicks are counted. The exception must not leave
// ClickAt, and the press has to be cleared even though the handler failed, or the next click would
// start from a stale pressed object.
TEST_F(InputTest, AThrowingClickHandlerIsLoggedAndTheNextClickWorks) {
    GameObject* go = Panel("button", canvas);
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    auto sub = button->onClick.Subscribe([&] {
        if (++clicks == 1)
            throw std::runtime_error("bad row");
    });
    ClickAt({400, 300});
    ClickAt({400, 300});
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(Logged("OnPointerClick handler threw: bad row"));
    EXPECT_EQ(InputModule::pressedObject(), nullptr);
}

TEST_F(InputTest, ClickOnALabelReachesTheButtonAbove) {
    GameObject* go = Panel("button", canvas);
    auto* button = go->AddComponent<Button>();
    GameObject* text = GameObject::Create("text", go);
    // Makes the label itself the topmost hit. It has no click handler, so the click has to climb
    // from the label to the button on its parent.
    text->AddComponent<Label>("OK")->raycastTarget = true;
    int clicks = 0;
    auto sub = button->onClick.Subscribe([&] { ++clicks; });
    ClickAt({400, 300});
    EXPECT_EQ(clicks, 1);
}

// Click addresses an object directly instead of a point. Its result is checked for an active
// target and for an inactive one; for the blocked group only the unchanged click count matters.
TEST_F(InputTest, ClickObjectNeedsAnActiveInteractableTarget) {
    GameObject* go = Panel("button", canvas);
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    auto sub = button->onClick.Subscribe([&] { ++clicks; });
    EXPECT_TRUE(Click(go));
    go->AddComponent<CanvasGroup>()->interactable = false;
    Click(go);
    go->SetActive(false);
    EXPECT_FALSE(Click(go));
    EXPECT_EQ(clicks, 1);
}

// Records the drag events it receives.
struct DragProbe : Component, IBeginDragHandler, IDragHandler, IEndDragHandler, IDropHandler {
    std::vector<std::string>* journal;
    explicit DragProbe(std::vector<std::string>* j) : journal(j) {}
    void OnBeginDrag(PointerEventData&) override { journal->push_back(name() + ".begin"); }
    void OnDrag(PointerEventData&) override {
        // Folds a run of drag events into one entry, because the number of moves sent during a
        // drag is not what the tests check.
        if (journal->empty() || journal->back() != name() + ".drag")
            journal->push_back(name() + ".drag");
    }
    void OnEndDrag(PointerEventData&) override { journal->push_back(name() + ".end"); }
    void OnDrop(PointerEventData& d) override {
        // Names the object being dragged, which differs from the object that receives the drop.
        journal->push_back(name() + ".drop from " + d.pointerDrag->name);
    }
};

// The same gesture is made twice, first through the Drag helper and then with raw pointer events.
// The drop must reach the target before the source hears that the drag has ended.
TEST_F(InputTest, DragFromOneObjectToAnotherDeliversBeginDragDropEnd) {
    std::vector<std::string> journal;
    GameObject* card = Panel("card", canvas);
    card->localPosition = {-200, 0, 0};
    card->AddComponent<DragProbe>(&journal);
    GameObject* slot = Panel("slot", canvas);
    slot->localPosition = {200, 0, 0};
    slot->AddComponent<DragProbe>(&journal);
    EXPECT_TRUE(Drag(card, slot));
    EXPECT_THAT(journal, ElementsAre("card.begin", "card.drag", "slot.drop from card", "card.end"));

    journal.clear();
    // Presses the card's centre, moves to the empty gap between the panels and releases over the
    // slot's centre. No separate move is sent over the slot, so the release position alone decides
    // the drop target.
    InputModule::PointerDown({200, 300});
    InputModule::PointerMove({400, 300});
    InputModule::PointerUp({600, 300});
    EXPECT_THAT(journal, ElementsAre("card.begin", "card.drag", "slot.drop from card", "card.end"));
}

TEST_F(InputTest, SmallMovementIsAClickNotADrag) {
    std::vector<std::string> journal;
    GameObject* card = Panel("card", canvas);
    card->AddComponent<DragProbe>(&journal);
    auto* button = card->AddComponent<Button>();
    int clicks = 0;
    auto sub = button->onClick.Subscribe([&] { ++clicks; });
    InputModule::PointerDown({400, 300});
    // A move of 4 right and 2 down, about 4.5 pixels, is too short to start a drag, so the card
    // stays pressed and the release still counts as a click.
    InputModule::PointerMove({404, 302});
    EXPECT_EQ(InputModule::pressedObject(), card);
    EXPECT_EQ(InputModule::hoveredObject(), card);
    InputModule::PointerUp({404, 302});
    EXPECT_EQ(InputModule::pressedObject(), nullptr);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, BackKeyReadsDownForExactlyOneFrame) {
    struct BackPoller : Component {
        int downs = 0;
        void Update() override {
            if (Input::GetKeyDown(KeyCode::Escape))
                ++downs;
        }
    };
    auto* poller = GameObject::Create("poller")->AddComponent<BackPoller>();
    StepFrames(1);
    PressBack();
    // The key is reported down in the first of these frames and no longer in the second. A key
    // state that was never cleared would give a count of two.
    StepFrames(2);
    EXPECT_EQ(poller->downs, 1);
}

TEST_F(InputTest, TypingGoesToTheFocusedFieldAndClickingElsewhereEndsTheEdit) {
    GameObject* go = Panel("field", canvas);
    // Raises the field by 200, so its centre is at (400, 100) on the screen.
    go->localPosition = {0, 200, 0};
    auto* field = go->AddComponent<InputField>();
    std::vector<std::string> ended;
    auto sub = field->onEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });
    ClickAt(Layout::ScreenRect(*go).center());
    EXPECT_TRUE(field->isFocused());
    // The text goes from "ab" to "a" after the backspace and to "ac" after the last input.
    InputModule::TextInput("ab");
    InputModule::KeyDown(KeyCode::Backspace);
    InputModule::TextInput("c");
    // Nothing lies under this point, yet the press takes the focus away, which ends the edit and
    // reports the final text once.
    ClickAt({5, 5});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "ac");
    EXPECT_THAT(ended, ElementsAre("ac"));
}

} // namespace
