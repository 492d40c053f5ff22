/*
 * Pins down when component hooks run and when objects come and go. Objects carry a Recorder that
 * appends each hook to the fixture's journal, and a test changes the hierarchy, steps frames and
 * compares the journal with an exact sequence. Adding a component runs Awake and OnEnable at once
 * unless a BuildScope is open, Start waits for the first frame in which the component is enabled,
 * and Destroy takes effect at the end of a frame. Tests clear the journal after their setup, so
 * that only the hooks of the step under test are compared.
 */
#include "Recorder.h"
#include "engine/core/Application.h"
#include "engine/core/BuildScope.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/testing/EngineFixture.h"

#include <gmock/gmock.h>
#include <stdexcept>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class LifecycleTest : public EngineFixture {
protected:
    // The engine is shut down here and not left to the base class, because journal is destroyed
    // before the base destructor runs and the recorders still write to it from OnDisable and
    // OnDestroy.
    ~LifecycleTest() override { ShutdownEngine(); }
    std::vector<std::string> journal;

    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<Recorder>(&journal);
        return go;
    }
};

TEST_F(LifecycleTest, HooksRunInOrderFromAddToDestroy) {
    GameObject* a = Make("a");
    StepFrames(2);
    // Destroy only marks the object, so it still gets a full frame. That is why there are three
    // updates: two from the first call to StepFrames and one before the object goes away.
    Destroy(a);
    StepFrames(1);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update",
                                     "a.Update", "a.OnDisable", "a.OnDestroy"));
}

// Enabling visits a parent before its children, so a child can count on an active parent;
// disabling visits the children first. Siblings keep their order both ways, so child comes before
// sibling in either list.
TEST_F(LifecycleTest, EnableRunsParentFirstAndDisableRunsChildrenFirst) {
    GameObject* root = Make("root");
    GameObject* child = Make("child", root);
    Make("grandchild", child);
    Make("sibling", root);
    root->SetActive(false);
    journal.clear();

    root->SetActive(true);
    // Repeating the current state must not run any hook again.
    root->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("root.OnEnable", "child.OnEnable", "grandchild.OnEnable",
                                     "sibling.OnEnable"));
    journal.clear();
    root->SetActive(false);
    root->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("grandchild.OnDisable", "child.OnDisable", "sibling.OnDisable",
                                     "root.OnDisable"));
}

// An object's own active flag is kept apart from the state it inherits. The child was switched off
// by itself, so switching the root off and on again leaves it off.
TEST_F(LifecycleTest, InactiveChildStaysDisabledWhenParentActivates) {
    GameObject* root = Make("root");
    GameObject* child = Make("child", root);
    child->SetActive(false);
    root->SetActive(false);
    journal.clear();
    root->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("root.OnEnable"));
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartWaitsForEnable) {
    GameObject* a = GameObject::Create("a");
    auto* r = a->AddComponent<Recorder>(&journal);
    // Awake and OnEnable have already run inside AddComponent, so disabling adds OnDisable. Start
    // has not run, since no frame has passed, and stays pending until the component is enabled
    // again.
    r->enabled(false);
    StepFrames(2);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
    journal.clear();
    r->enabled(true);
    StepFrames(1);
    EXPECT_THAT(journal, ElementsAre("a.OnEnable", "a.Start", "a.Update"));
}

// Lets a builder fill in fields after AddComponent and still have Awake see them.
TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilItCloses) {
    struct Reads : Component {
        int value = 0;
        // Starts at -1 to tell an Awake that has not run from one that ran too early, which would
        // store the 0 that value starts with.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Reads* reads;
    {
        BuildScope scope;
        reads = GameObject::Create("x")->AddComponent<Reads>();
        reads->value = 7;
        EXPECT_EQ(reads->seenInAwake, -1);
    }
    EXPECT_EQ(reads->seenInAwake, 7);
    EXPECT_TRUE(reads->isActiveAndEnabled());
}

// A Suspend inside an open scope brings back the immediate behaviour for as long as it lives,
// without waking what the outer scope already holds back. A scope opened under it wakes just its
// own objects when it closes.
TEST_F(LifecycleTest, SuspendingTheBuildScopeWakesOnlyWhatIsAddedMeanwhile) {
    {
        BuildScope scope;
        Make("built");
        {
            BuildScope::Suspend awake;
            Make("host");
            EXPECT_THAT(journal, ElementsAre("host.Awake", "host.OnEnable"));
            {
                BuildScope inner;
                Make("inner");
            }
            EXPECT_THAT(journal, ElementsAre("host.Awake", "host.OnEnable", "inner.Awake",
                                             "inner.OnEnable"));
        }
        Make("later");
        // Still the four entries of host and inner: once the Suspend is gone, the outer scope
        // defers again. When it closes, built and later wake in the order they were created, each
        // getting both hooks before the next.
        EXPECT_EQ(journal.size(), 4u);
    }
    EXPECT_THAT(journal,
                ElementsAre("host.Awake", "host.OnEnable", "inner.Awake", "inner.OnEnable",
                            "built.Awake", "built.OnEnable", "later.Awake", "later.OnEnable"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* a = Make("a");
    Make("b", a);
    // A Ref does not keep its object alive. It stays valid while the destruction is pending and
    // reads as null afterwards, where a raw pointer would dangle.
    Ref<GameObject> ref = a;
    Destroy(a);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->destroyRequested());
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, DetachThenDestroyLeavesTheParentAtOnce) {
    GameObject* list = GameObject::Create("list");
    GameObject* row = GameObject::Create("row", list);
    GameObject::Create("keep", list);
    // Detaching takes effect at once while Destroy waits for the end of the frame. Without this
    // line the parent would still count the row right after Destroy, which matters to code that
    // refills a list in one go.
    row->SetParent(nullptr);
    Destroy(row);
    EXPECT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->GetChild(0)->name, "keep");
    StepFrames(1);
    EXPECT_EQ(GameObject::Find("row"), nullptr);
}

TEST_F(LifecycleTest, RefToDestroyedComponentReadsEmptyAndSlotReuseDoesNotRevive) {
    GameObject* a = GameObject::Create("a");
    Ref<Recorder> ref = a->AddComponent<Recorder>(&journal);
    Destroy(a);
    StepFrames(1);
    EXPECT_FALSE(ref);
    // Creates enough new components that one may well take over the freed slot. The old Ref must
    // stay empty and not point at the newcomer.
    for (int i = 0; i < 10; ++i)
        GameObject::Create("new")->AddComponent<Recorder>(&journal);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* a = Make("a");
    // The component is also destroyed at the end of the frame, so it still gets Start and one
    // Update first.
    Destroy(a->GetComponent<Recorder>());
    StepFrames(1);
    EXPECT_EQ(a->componentCount(), 0);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable",
                                     "a.OnDestroy"));
}

// Subscribes in OnEnable and drops it in OnDisable, as every screen component does.
struct Listener : Component {
    explicit Listener(Event<>* s) : source(s) {}
    Event<>* source;
    Subscription sub;
    int calls = 0;
    void OnEnable() override {
        // The handler captures this, so it must be dropped before the component goes away;
        // OnDisable runs before OnDestroy and does that.
        sub = source->Subscribe([this] { ++calls; });
    }
    void OnDisable() override { sub.Reset(); }
};

// OnEnable runs five times here: on adding, on re-enabling the component and three times through
// the object. OnDisable runs four times in between, so one subscription is left and one Invoke
// gives one call.
TEST_F(LifecycleTest, ReEnablingLeavesExactlyOneHandler) {
    Event<> event;
    GameObject* a = GameObject::Create("a");
    auto* l = a->AddComponent<Listener>(&event);
    l->enabled(false);
    l->enabled(true);
    for (int i = 0; i < 3; ++i) {
        a->SetActive(false);
        a->SetActive(true);
    }
    event.Invoke();
    EXPECT_EQ(event.subscriberCount(), 1u);
    EXPECT_EQ(l->calls, 1);
}

TEST_F(LifecycleTest, ApplicationNotificationsReachActiveComponents) {
    Make("on");
    GameObject* off = Make("off");
    off->SetActive(false);
    journal.clear();
    // The notifications reach the hooks inside these calls, with no frame stepped. The inactive
    // object gets none of them.
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    Application::NotifyFocus(false);
    EXPECT_THAT(journal, ElementsAre("on.Pause", "on.Resume", "on.Blur"));
    EXPECT_TRUE(Application::isPaused() == false);
}

// Uses a plain TEST with its own Engine, because the engine has to be destroyed in the middle of
// the test. The journal is declared outside the block so that it outlives the engine.
TEST(EngineShutdown, QuitReachesActiveComponentsBeforeEverythingIsDestroyed) {
    std::vector<std::string> journal;
    {
        Engine engine;
        GameObject::Create("a")->AddComponent<Recorder>(&journal);
        GameObject* off = GameObject::Create("off");
        off->AddComponent<Recorder>(&journal);
        // This object is already disabled at shutdown, so it gets neither Quit nor a second
        // OnDisable, but OnDestroy still reaches it.
        off->SetActive(false);
        engine.Step(1);
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("a.Quit", "a.OnDisable", "a.OnDestroy", "off.OnDestroy"));
}

TEST_F(LifecycleTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Faulty : Component {
        // Throws in every frame. The object created after it must still get its Update in both
        // frames.
        void Update() override { throw std::runtime_error("bad data"); }
    };
    GameObject::Create("faulty")->AddComponent<Faulty>();
    Make("after");
    StepFrames(2);
    EXPECT_TRUE(
        log().Contains(LogLevel::Error, "Update of a component on 'faulty' threw: bad data"));
    EXPECT_THAT(journal, ElementsAre("after.Awake", "after.OnEnable", "after.Start", "after.Update",
                                     "after.Update"));
}

TEST_F(LifecycleTest, FindSkipsInactiveObjectsAndFindsByPath) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas);
    GameObject::Create("Button", panel);
    EXPECT_EQ(GameObject::Find("Button"), panel->GetChild(0));
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), panel->GetChild(0));
    // The button's own flag stays on; it is hidden through its parent. Find skips it for that
    // reason, while FindChild, whose path starts below the object it is called on, still reaches
    // it.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_EQ(canvas->FindChild("Panel/Button"), panel->GetChild(0));
}

// The searches leave out inactive objects unless true is passed, both below a given root and
// across the whole scene.
TEST_F(LifecycleTest, GetComponentInChildrenHonoursInactive) {
    GameObject* root = GameObject::Create("root");
    GameObject* hidden = GameObject::Create("hidden", root);
    auto* r = hidden->AddComponent<Recorder>(&journal);
    hidden->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(true), r);
}

TEST_F(LifecycleTest, SiblingIndexMovesWithinTheParent) {
    GameObject* p = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", p);
    GameObject* b = GameObject::Create("b", p);
    GameObject* c = GameObject::Create("c", p);
    // The order goes from a, b, c to c, a, b, and moving a to the end then gives c, b, a, which
    // leaves b at index 1.
    c->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(p->GetChild(1), a);
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
}

TEST_F(LifecycleTest, ParentingUnderADescendantIsRefused) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    // Accepting this would close a loop in the hierarchy. The call leaves the parent as it was and
    // writes a log line.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(Logged("cannot become a child of its own descendant"));
}

} // namespace
