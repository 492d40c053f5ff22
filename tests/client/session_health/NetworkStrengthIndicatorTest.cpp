/*
 * Checks how the signal bars turn a probe time into one visible level, and when they probe. Levels
 * are child objects of which one is active at a time, the first being the best and the last the
 * worst. The level arithmetic is tested by setting the inputs and calling test() directly; the
 * timing is tested on an active object against the live server.
 */
#include "client/session/NetworkStrengthIndicator.h"

#include "HealthFixture.h"
#include "engine/core/GameObject.h"

namespace client {
namespace {

class IndicatorTest : public HealthFixture {
protected:
    // The object is inactive while the component is added, so that indicatorsParent is in place
    // before the component starts working. With `active` false it stays that way.
    NetworkStrengthIndicator* Create(int levels, bool active = true) {
        auto* object = engine::GameObject::Create("indicator");
        object->SetActive(false);
        auto* parent = engine::GameObject::Create("levels", object);
        for (int i = 0; i < levels; ++i) {
            engine::GameObject::Create("level" + std::to_string(i), parent);
        }
        auto* indicator = object->AddComponent<NetworkStrengthIndicator>();
        indicator->indicatorsParent = parent;
        object->SetActive(active);
        return indicator;
    }
    // Gives the index of the active level, or -1 when none is, and fails the test if more than one
    // is active.
    static int Shown(const NetworkStrengthIndicator* indicator) {
        int shown = -1;
        for (int i = 0; i < indicator->indicatorsParent->childCount(); ++i) {
            if (indicator->indicatorsParent->GetChild(i)->activeSelf()) {
                EXPECT_EQ(shown, -1) << "one level at a time";
                shown = i;
            }
        }
        return shown;
    }
};

TEST_F(IndicatorTest, LevelsFollowTheProbeTime) {
    struct Case {
        int children;
        float m;
        float ping;
        int level;
    };
    // `m` is split evenly among the levels. With 4 levels and m 2 each spans 0.5, so 0.49 gives
    // level 0, 0.5 gives 1 and 1.5 gives 3. With 3 levels and m 6 the step is 2, so 5.9 gives 2.
    // Times beyond `m` stay on the last level and a negative time gives the first.
    const Case cases[] = {
        {4, 2, 0.0f, 0},  {4, 2, 0.49f, 0}, {4, 2, 0.5f, 1},  {4, 2, 0.99f, 1}, {4, 2, 1.0f, 2},
        {4, 2, 1.49f, 2}, {4, 2, 1.5f, 3},  {4, 2, 10, 3},    {4, 2, 999, 3},   {4, 2, -1, 0},
        {2, 2, 0.99f, 0}, {2, 2, 1.0f, 1},  {3, 6, 1.99f, 0}, {3, 6, 2.0f, 1},  {3, 6, 5.9f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.children) + " levels, m " + std::to_string(c.m) + ", ping " +
                     std::to_string(c.ping));
        auto* indicator = Create(c.children, false);
        indicator->m = c.m;
        indicator->testSpeed = c.ping;
        indicator->test();
        EXPECT_EQ(indicator->ci, c.level);
        EXPECT_EQ(Shown(indicator), c.level);
    }
}

TEST_F(IndicatorTest, ProbesEveryFiveSecondsAndShowsTheWorstLevelOnError) {
    auto* indicator = Create(4);
    EXPECT_EQ(Shown(indicator), 3) << "the worst level until the first answer";
    ASSERT_TRUE(WaitUntil([&] { return !indicator->lastPingTime.empty(); }));
    EXPECT_EQ(Shown(indicator), 0) << "no game time passed while waiting";
    EXPECT_NE(indicator->lastPingTime, "Error");

    StopHttp();
    // The old level stays until the next probe: 4.9 s is just short of the interval, and 0.2 s
    // more passes it at 5.1 s.
    AdvanceSeconds(4.9);
    EXPECT_EQ(Shown(indicator), 0);
    AdvanceSeconds(0.2);
    ASSERT_TRUE(WaitUntil([&] { return indicator->lastPingTime == "Error"; }));
    EXPECT_EQ(Shown(indicator), 3);
}

TEST_F(IndicatorTest, WithoutEnoughLevelsItSaysSoAndDoesNotProbe) {
    auto* object = engine::GameObject::Create("bare");
    object->AddComponent<NetworkStrengthIndicator>();
    EXPECT_TRUE(Logged("Assign Indicator's parent"));
    auto* one = Create(1);
    EXPECT_TRUE(Logged("Indicator's parent has to have at least 2 children/indicators"));
    // Ten frames of 0.5 s add up to 5 s, a full probe interval, and still no result may appear.
    StepFrames(10, 0.5);
    EXPECT_TRUE(one->lastPingTime.empty());
}

} // namespace
} // namespace client
