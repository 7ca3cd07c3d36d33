#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Transforms : public EngineFixture {};

struct ParentCase {
    const char* name;
    Vector3 grandparentPosition;  // the parent sits at the top when this is not set
    bool hasGrandparent;
    Vector3 position, angles, scale;
    Vector3 expectedLocal;  // of a child set to kWorld
};

constexpr Vector3 kWorld{5, -3, 2};

// A child set to a world position takes the local position its parents give, and reads that world
// position back, whichever of the parent's values differ from a plain top object's.
TEST_F(Transforms, SettingAWorldPositionUndoesEveryParentValue) {
    const std::vector<ParentCase> cases = {
        {"plain top", {}, false, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {5, -3, 2}},
        {"moved top", {}, false, {2, 1, -1}, {0, 0, 0}, {1, 1, 1}, {3, -4, 3}},
        {"scaled top", {}, false, {1, 1, 0}, {0, 0, 0}, {2, 4, 1}, {2, -1, 2}},
        {"scaled in depth only", {}, false, {0, 0, 0}, {0, 0, 0}, {1, 1, 2}, {5, -3, 1}},
        {"flat top", {}, false, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {5, -3, 0}},
        {"turned top", {}, false, {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {-3, -5, 2}},
        {"plain under a moved one", {1, 2, 3}, true, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {4, -5, -1}},
    };
    for (const ParentCase& c : cases) {
        GameObject* top = c.hasGrandparent ? GameObject::Create("grandparent") : nullptr;
        if (top) top->transform().localPosition = c.grandparentPosition;
        GameObject* parent = GameObject::Create("parent", top);
        parent->transform().localPosition = c.position;
        parent->transform().localEulerAngles = c.angles;
        parent->transform().localScale = c.scale;
        GameObject* child = GameObject::Create("child", parent);
        child->transform().SetPosition(kWorld);
        const Vector3 local = child->transform().localPosition;
        EXPECT_NEAR(local.x, c.expectedLocal.x, 1e-5f) << c.name;
        EXPECT_NEAR(local.y, c.expectedLocal.y, 1e-5f) << c.name;
        EXPECT_NEAR(local.z, c.expectedLocal.z, 1e-5f) << c.name;
        if (c.scale.z != 0) {
            const Vector3 back = child->transform().position();
            EXPECT_NEAR(back.x, kWorld.x, 1e-5f) << c.name;
            EXPECT_NEAR(back.y, kWorld.y, 1e-5f) << c.name;
            EXPECT_NEAR(back.z, kWorld.z, 1e-5f) << c.name;
        }
        Destroy(top ? top : parent);
        Step();
    }
}

// A parent's values written between two reads are seen by the next read.
TEST_F(Transforms, AParentChangedInPlaceMovesItsChild) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    child->transform().localPosition = {1, 1, 0};
    EXPECT_EQ(child->transform().position(), Vector3(1, 1, 0));
    parent->transform().localScale = {3, 3, 1};
    EXPECT_EQ(child->transform().position(), Vector3(3, 3, 0));
    child->transform().SetPosition({6, 0, 0});
    EXPECT_EQ(child->transform().localPosition, Vector3(2, 0, 0));
    parent->transform().localScale = {1, 1, 1};
    parent->transform().localPosition = {1, 0, 0};
    child->transform().SetPosition({6, 0, 0});
    EXPECT_EQ(child->transform().localPosition, Vector3(5, 0, 0));
}

}  // namespace
