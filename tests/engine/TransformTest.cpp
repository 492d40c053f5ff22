#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

class TransformTest : public EngineFixture {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, WorldPositionComposesParentScaleRotationAndOffset) {
    GameObject* parent = GameObject::Create("parent");
    parent->localPosition = {10, 0, 0};
    parent->localScale = {2, 2, 1};
    parent->localEulerAngles = {0, 0, 90};
    GameObject* child = GameObject::Create("child", parent);
    child->localPosition = {1, 0, 0};
    ExpectNear(child->position(), {10, 2, 0});
    child->position({0, 0, 0});
    ExpectNear(child->localPosition, {0, 5, 0});
    ExpectNear(child->position(), {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalAsAsked) {
    GameObject* a = GameObject::Create("a");
    a->localPosition = {5, 5, 0};
    GameObject* b = GameObject::Create("b");
    b->localPosition = {1, 2, 0};
    b->SetParent(a, true);
    ExpectNear(b->localPosition, {-4, -3, 0});
    ExpectNear(b->position(), {1, 2, 0});
    b->SetParent(nullptr, false);
    ExpectNear(b->position(), {-4, -3, 0});
    EXPECT_EQ(a->childCount(), 0);
}

// Where a rotation alone sends a few points, to compare rotations whatever Euler triple names them.
void ExpectSameRotation(const GameObject& a, const GameObject& b) {
    for (Vector3 v : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
        SCOPED_TRACE(std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z));
        ExpectNear(a.TransformPoint(v) - a.position(), b.TransformPoint(v) - b.position());
    }
}

TEST_F(TransformTest, WorldAnglesAboutOneAxisOrOfOneRotatedObjectArePlainSums) {
    const struct {
        Vector3 parent, child, world;
    } cases[] = {
        {{0, 0, 200}, {0, 0, 200}, {0, 0, 400}}, {{0, 0, 30}, {0, 0, -45}, {0, 0, -15}},
        {{20, 0, 0}, {30, 0, 0}, {50, 0, 0}},    {{0, 0, 0}, {10, 20, 30}, {10, 20, 30}},
        {{10, 20, 30}, {0, 0, 0}, {10, 20, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.world.x) + " " + std::to_string(c.world.z));
        GameObject* parent = GameObject::Create("parent");
        parent->localEulerAngles = c.parent;
        GameObject* child = GameObject::Create("child", parent);
        child->localEulerAngles = c.child;
        EXPECT_EQ(child->eulerAngles(), c.world);
        child->eulerAngles(c.world);
        ExpectNear(child->localEulerAngles, c.child);
        Destroy(parent);
    }
}

TEST_F(TransformTest, WorldAnglesOfMixedAxesComposeTheRotations) {
    const struct {
        Vector3 grandparent, parent, child;
    } cases[] = {
        {{0, 0, 0}, {0, 90, 0}, {90, 0, 0}},
        {{10, 0, 0}, {0, 0, 30}, {0, 45, 0}},
        {{15, 25, 35}, {-40, 50, 60}, {70, -80, 10}},
        {{0, 30, 0}, {90, 0, 0}, {0, 0, 20}}, // ends at x = 90
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.child.x) + " " + std::to_string(c.child.y));
        GameObject* grandparent = GameObject::Create("grandparent");
        grandparent->localEulerAngles = c.grandparent;
        GameObject* parent = GameObject::Create("parent", grandparent);
        parent->localEulerAngles = c.parent;
        parent->localPosition = {3, -2, 1};
        GameObject* child = GameObject::Create("child", parent);
        child->localEulerAngles = c.child;
        GameObject* alone = GameObject::Create("alone");
        const Vector3 world = child->eulerAngles();
        alone->localEulerAngles = world;
        ExpectSameRotation(*alone, *child);
        EXPECT_GE(world.x, -90.0f);
        EXPECT_LE(world.x, 90.0f);

        // Setting it back from a fresh local angle finds the same rotation again.
        child->localEulerAngles = {5, 5, 5};
        child->eulerAngles(world);
        ExpectSameRotation(*alone, *child);

        // Moving under another parent keeps it.
        child->SetParent(nullptr, true);
        ExpectSameRotation(*alone, *child);
        Destroy(grandparent);
        Destroy(alone);
        Destroy(child);
    }
}

} // namespace
