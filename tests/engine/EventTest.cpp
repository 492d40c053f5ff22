/*
 * Pins down what an event does when its handlers interfere with the raise: throwing,
 * unsubscribing, subscribing, raising again or destroying the event itself. Most tests log calls
 * into a list or a counter and compare the result after one or two raises. A subscription lives as
 * long as its Subscription object, so the tests hold each one in a variable. The last two tests
 * tie subscriptions to components, whose enabling and disabling start and end them.
 */
#include "engine/core/Event.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"
#include "engine/testing/EngineFixture.h"

#include <gmock/gmock.h>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace engine;
using ::testing::ElementsAre;

namespace {

TEST(EventTest, RaisesInSubscriptionOrderWithArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> seen;
    auto a = e.Subscribe(
        [&](int n, const std::string& s) { seen.push_back("a" + s + std::to_string(n)); });
    auto b = e.Subscribe(
        [&](int n, const std::string& s) { seen.push_back("b" + s + std::to_string(n)); });
    e.Invoke(1, "x");
    EXPECT_THAT(seen, ElementsAre("ax1", "bx1"));
}

TEST(EventTest, AGuardedRaiseReportsEachThrowAndRunsTheRest) {
    Event<int> e;
    std::vector<std::string> seen;
    auto a = e.Subscribe([&](int) { throw std::runtime_error("bad key"); });
    auto b =
        e.Subscribe([&](int n) { seen.push_back(std::string(1, 'b').append(std::to_string(n))); });
    auto c = e.Subscribe([&](int) { throw 42; });
    auto d =
        e.Subscribe([&](int n) { seen.push_back(std::string(1, 'd').append(std::to_string(n))); });
    // The reporter runs at the point of the throw, before the next handler, so "threw bad key"
    // comes ahead of "b7".
    e.InvokeGuarded(
        [&](std::exception_ptr thrown) {
            // An exception_ptr shows its type only when rethrown. The int thrown by the third
            // handler is not a std::exception and ends up in the catch-all.
            try {
                std::rethrow_exception(thrown);
            } catch (const std::runtime_error& error) {
                seen.push_back(std::string("threw ") + error.what());
            } catch (...) {
                seen.push_back("threw something else");
            }
        },
        7);
    EXPECT_THAT(seen, ElementsAre("threw bad key", "b7", "threw something else", "d7"));
}

TEST(EventTest, UnsubscribingDuringARaiseSkipsThatHandler) {
    Event<> e;
    std::vector<std::string> seen;
    // Declared before the first handler, which captures it by reference, and filled in afterwards.
    Subscription b;
    auto a = e.Subscribe([&] {
        seen.push_back("a");
        b.Reset();
    });
    b = e.Subscribe([&] { seen.push_back("b"); });
    auto c = e.Subscribe([&] { seen.push_back("c"); });
    e.Invoke();
    // On this second raise the first handler resets an already empty subscription, which has no
    // effect.
    e.Invoke();
    EXPECT_THAT(seen, ElementsAre("a", "c", "a", "c"));
    EXPECT_EQ(e.subscriberCount(), 2u);
}

TEST(EventTest, HandlerMayUnsubscribeItselfAndSubscribersAddedDuringARaiseWaitForTheNext) {
    Event<> e;
    int first = 0, added = 0;
    std::vector<Subscription> extra;
    std::optional<Subscription> self;
    self = e.Subscribe([&] {
        ++first;
        // Ends the subscription of the handler that is running. The lines after it still use the
        // captures, so the event has to keep the handler alive until it returns.
        self.reset();
        // Kept in the outer vector, or the new subscription would end at once. The handler added
        // here first runs on the second raise.
        extra.push_back(e.Subscribe([&] { ++added; }));
    });
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 0);
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 1);
}

TEST(EventTest, SubscriptionOutlivingItsEventIsInert) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
        EXPECT_TRUE(s.active());
    }
    // The subscription notices that its event is gone, and Reset then has nothing to undo.
    EXPECT_FALSE(s.active());
    s.Reset();
}

TEST(EventTest, EventDestroyedDuringItsOwnRaiseStopsSafely) {
    auto e = std::make_unique<Event<>>();
    int later = 0;
    // The event is destroyed while Invoke is still on the stack, so the raise must not touch it
    // again or go on to the second handler.
    auto a = e->Subscribe([&] { e.reset(); });
    auto b = e->Subscribe([&] { ++later; });
    e->Invoke();
    EXPECT_EQ(later, 0);
}

TEST(EventTest, NestedRaiseSeesTheSameHandlers) {
    Event<int> e;
    std::vector<int> seen;
    auto a = e.Subscribe([&](int depth) {
        seen.push_back(depth);
        // Stops the recursion after one level. The inner raise runs to its end first, giving 1 and
        // 11, and then the outer one continues with 10.
        if (depth == 0)
            e.Invoke(1);
    });
    auto b = e.Subscribe([&](int depth) { seen.push_back(10 + depth); });
    e.Invoke(0);
    EXPECT_THAT(seen, ElementsAre(0, 1, 11, 10));
}

TEST(EventTest, ResetDropsEveryHandler) {
    Event<> e;
    int calls = 0;
    auto a = e.Subscribe([&] { ++calls; });
    e.Reset();
    e.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(a.active());
}

StaticEvent<int> processWide;

TEST(EventTest, StaticEventsStartEmptyWithEveryEngine) {
    int calls = 0;
    auto leftover = processWide.Subscribe([&](int) { ++calls; });
    // Creating an engine clears the static events, so a handler left from before is never called.
    // Without this, subscribers could leak from one test into the next.
    Engine engine;
    processWide.Invoke(1);
    EXPECT_EQ(calls, 0);
}

// A subscriber whose object is destroyed by an earlier handler of the same raise.
struct Receiver : Component {
    Receiver(Event<>* s, int* c) : source(s), calls(c) {}
    // Both pointers are borrowed from the test, which owns the event and the counter.
    Event<>* source;
    int* calls;
    Subscription sub;
    void OnEnable() override {
        sub = source->Subscribe([this] { ++*calls; });
    }
    void OnDisable() override { sub.Reset(); }
};

class EventWithObjectsTest : public EngineFixture {};

TEST_F(EventWithObjectsTest, DestroyingASubscriberDuringARaiseDropsItsLaterEvents) {
    Event<> e;
    int calls = 0;
    GameObject* victim = GameObject::Create("victim");
    // The killer runs again on the second raise, when the victim is gone. A plain pointer would be
    // dangling by then.
    Ref<GameObject> target = victim;
    auto killer = e.Subscribe([&] { Destroy(target.get()); });
    // Added after the killer subscribed, so the receiver comes second in the raise.
    victim->AddComponent<Receiver>(&e, &calls);
    e.Invoke();
    EXPECT_EQ(calls, 1); // still alive until the end of the frame
    StepFrames(1);
    e.Invoke();
    EXPECT_EQ(calls, 1);
    // The receiver's subscription went with its component, leaving the killer's.
    EXPECT_EQ(e.subscriberCount(), 1u);
}

TEST_F(EventWithObjectsTest, DeactivatingASubscriberDuringARaiseSkipsItAtOnce) {
    Event<> e;
    int calls = 0;
    GameObject* victim = GameObject::Create("victim");
    // Deactivating runs OnDisable within the call, so the receiver unsubscribes before its turn.
    // Destroying, as in the test above, still lets it run once.
    auto first = e.Subscribe([&] { victim->SetActive(false); });
    victim->AddComponent<Receiver>(&e, &calls);
    e.Invoke();
    EXPECT_EQ(calls, 0);
}

} // namespace
