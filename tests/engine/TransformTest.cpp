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

} // namespace
