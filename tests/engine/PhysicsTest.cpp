#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Raycast : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* eye = GameObject::Create("Main Camera");
        eye->transform().localPosition = {0, 0, -10};
        camera = eye->AddComponent<Camera>();
    }

    static BoxCollider* Box(const std::string& name, Vector3 position, int layer = 0, Vector3 size = Vector3::one()) {
        GameObject* object = GameObject::Create(name);
        object->transform().localPosition = position;
        object->layer = layer;
        auto* collider = object->AddComponent<BoxCollider>();
        collider->size = size;
        return collider;
    }

    // The name of what a ray through the world point (x, y) hits, "" for nothing.
    std::string HitAt(float x, float y, int layerMask = Physics::kAllLayers, float length = 500) const {
        const auto hit = Physics::Raycast(*camera, camera->WorldToScreenPoint({x, y, 0}), length, layerMask);
        return hit ? hit->gameObject->name() : "";
    }

    Camera* camera = nullptr;
};

TEST_F(Raycast, NearestBoxAlongTheViewWinsWithinTheLayerMask) {
    Box("far", {0, 0, 5}, 0);
    Box("near", {0, 0, -2}, 13);
    Box("ignored", {0, 0, -4}, 2);
    struct Case {
        int mask;
        const char* expected;
    };
    const Case cases[] = {
        {Physics::kAllLayers, "ignored"},
        {Physics::kDefaultRaycastLayers, "near"},
        {1 << 0, "far"},
        {8193, "near"},  // layers 0 and 13
        {1 << 5, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HitAt(0, 0, c.mask), c.expected) << "mask " << c.mask;
}

TEST_F(Raycast, HitReportsLayerPointAndDistanceFromTheNearPlane) {
    Box("target", {1, 2, 0}, 7, {2, 2, 2});
    const auto hit = Physics::Raycast(*camera, camera->WorldToScreenPoint({1.5f, 2.5f, 0}), 500, Physics::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->layer, 7);
    EXPECT_NEAR(hit->point.x, 1.5f, 1e-4);
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-4);
    EXPECT_NEAR(hit->point.z, -1.0f, 1e-4);
    EXPECT_NEAR(hit->distance, 10 - camera->nearClipPlane - 1, 1e-4);
    EXPECT_EQ(HitAt(1, 2, Physics::kAllLayers, 8.0f), "");  // too short to reach it
}

TEST_F(Raycast, DisabledCollidersAndInactiveObjectsAreNotHit) {
    BoxCollider* front = Box("front", {0, 0, -1});
    Box("back", {0, 0, 1});
    front->enabled = false;
    EXPECT_EQ(HitAt(0, 0), "back");
    front->enabled = true;
    GameObject* parent = GameObject::Create("parent");
    front->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    EXPECT_EQ(HitAt(0, 0), "back");
    parent->SetActive(true);
    EXPECT_EQ(HitAt(0, 0), "front");
}

TEST_F(Raycast, BoundsFollowPositionCentreAndLossyScale) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().localScale = {2, -3, 1};
    BoxCollider* box = Box("box", {0, 0, 0}, 0, {1, 1, 0});  // flat, as a 2D collider
    box->transform().SetParent(&parent->transform(), false);
    box->transform().localPosition = {1, 0, 0};
    box->center = {0.5f, 0, 0};
    const Bounds bounds = box->bounds();
    EXPECT_NEAR(bounds.center.x, 3, 1e-5);
    EXPECT_NEAR(bounds.size.x, 2, 1e-5);
    EXPECT_NEAR(bounds.size.y, 3, 1e-5);
    EXPECT_EQ(HitAt(3.9f, 1.4f), "box");
    EXPECT_EQ(HitAt(4.1f, 0), "");
    EXPECT_EQ(HitAt(3, 1.6f), "");
}

TEST_F(Raycast, DestroyedColliderLeavesTheListAndCopiesJoinIt) {
    BoxCollider* original = Box("original", {0, 0, 1});
    GameObject* copy = Instantiate(original->gameObject(), Vector3{0, 0, -1});
    EXPECT_EQ(HitAt(0, 0), "original(Clone)");
    Destroy(copy);
    Step();
    EXPECT_EQ(HitAt(0, 0), "original");
}

}  // namespace
