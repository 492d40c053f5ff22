/*
 * Checks timed moves, scalings, turns and colour fades of an object. Constructing an Interpolate
 * object sets the start value and begins the run, frames carry it along an ease-in-out curve, and
 * the end value is set exactly. The handle tells whether the run goes on and can stop it early.
 * Runs follow real time, and end by themselves when their target is destroyed.
 */
#include "client/ui/Interpolate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Image.h"

namespace client {
namespace {

using engine::Vector3;

class InterpolateTest : public engine::EngineFixture {
protected:
    // Base classes are constructed before members, so the engine fixture is ready when this object
    // is created.
    engine::GameObject* target = engine::GameObject::Create("Target");
};

TEST_F(InterpolateTest, FollowsTheEaseInOutCurveAndEndsExactlyOnTarget) {
    const Vector3 from{0.1f, 0.2f, 0.3f};
    const Vector3 to{0.7f, -0.9f, 1.3f};
    // The final true makes the move work on localPosition; without it the positions are in world
    // space.
    Interpolate::Position move(target, from, to, 1.0f, true);
    EXPECT_TRUE(move.isRunning());
    EXPECT_EQ(target->localPosition, from);

    AdvanceSeconds(0.25);
    // The curve is t * t * (3 - 2t). At t = 0.25 that is 0.0625 * 2.5 = 0.15625, so x is 0.1 + 0.6
    // * 0.15625 = 0.19375.
    const float blend = 0.25f * 0.25f * (3 - 2 * 0.25f);
    EXPECT_NEAR(target->localPosition.x, from.x + (to.x - from.x) * blend, 1e-4);

    AdvanceSeconds(0.8);
    // An exact comparison: the last step must assign the target itself, since blending these
    // fractions could leave a rounding error.
    EXPECT_EQ(target->localPosition, to);
    EXPECT_FALSE(move.isRunning());
}

TEST_F(InterpolateTest, RunsOnRealTimeWhateverTheTimeScale) {
    // Scaled time stands still here, so a run that used it would never leave zero.
    engine::Time::timeScale(0);
    Interpolate::Scale grow(target, Vector3::zero(), Vector3{2, 2, 2}, 0.5f);
    AdvanceSeconds(0.55);
    EXPECT_EQ(target->localScale, (Vector3{2, 2, 2}));
    EXPECT_FALSE(grow.isRunning());
}

TEST_F(InterpolateTest, DurationZeroLandsOnTheTargetAtOnce) {
    // No frame is stepped, so the constructor itself must place the object, without dividing by
    // the duration.
    Interpolate::Position move(target, Vector3::zero(), Vector3{5, 6, 7}, 0.0f, true);
    EXPECT_EQ(target->localPosition, (Vector3{5, 6, 7}));
    EXPECT_FALSE(move.isRunning());
}

TEST_F(InterpolateTest, StopLeavesTheTargetWhereItIs) {
    Interpolate::Position move(target, Vector3::zero(), Vector3{100, 0, 0}, 1.0f, true);
    AdvanceSeconds(0.5);
    move.Stop();
    const Vector3 stopped = target->localPosition;
    EXPECT_GT(stopped.x, 0);
    EXPECT_LT(stopped.x, 100);
    AdvanceSeconds(1);
    EXPECT_EQ(target->localPosition, stopped);
    EXPECT_FALSE(move.isRunning());
    // Stopping a run that has already stopped must be harmless.
    move.Stop();
}

TEST_F(InterpolateTest, WorldPositionAndAnglesAccountForTheParent) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->localPosition = {100, 0, 0};
    parent->localEulerAngles = {0, 0, 30};
    target->SetParent(parent, false);
    // Puts the target on the parent's origin, which is x = 100 in world space.
    target->localPosition = {};

    // World x goes from 100 to 110 with y at 0. The parent is turned by 30 degrees, so treating
    // the values as local would miss both.
    Interpolate::Position move(target, parent->position(), Vector3{110, 0, 0}, 0.2f);
    Interpolate::Eulers turn(target, Vector3{0, 0, 30}, Vector3{0, 0, 90}, 0.2f);
    AdvanceSeconds(0.3);
    EXPECT_NEAR(target->position().x, 110, 1e-3);
    EXPECT_NEAR(target->position().y, 0, 1e-3);
    // World angle 90 less the parent's 30 leaves 60 locally.
    EXPECT_NEAR(target->localEulerAngles.z, 60, 1e-4);
}

TEST_F(InterpolateTest, ColourEndsOnTargetAndADestroyedTargetEndsTheRun) {
    auto* image = target->AddComponent<engine::Image>();
    Interpolate::UIGraphicColor fade(image, engine::Color::black(), engine::Color::clear(), 0.2f);
    AdvanceSeconds(0.3);
    EXPECT_EQ(image->color, engine::Color::clear());

    Interpolate::UIGraphicColor again(image, engine::Color::clear(), engine::Color::white(), 1);
    // The image goes with its object, so the next frames must notice the loss and end the run
    // instead of writing a colour.
    engine::Destroy(target);
    StepFrames(2);
    EXPECT_FALSE(again.isRunning());
}

} // namespace
} // namespace client
