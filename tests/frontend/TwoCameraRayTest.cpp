#include "frontend/TwoCameraRay.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

constexpr int kOverlayLayers = (1 << 0) | (1 << 13);
constexpr int kMainLayers = Physics::kDefaultRaycastLayers;

class TwoCameraTap : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name : {"Camera", "Main Camera"}) {
            GameObject* eye = GameObject::Create(name);
            eye->transform().localPosition = {0, 0, -10};
            eye->AddComponent<Camera>();
        }
    }

    // A unit box at (x, 0) on the layer.
    static void Box(const std::string& name, float x, int layer) {
        GameObject* object = GameObject::Create(name);
        object->transform().localPosition = {x, 0, 0};
        object->layer = layer;
        object->AddComponent<BoxCollider>();
    }

    static TwoCameraRay::Tap TapAt(float x) {
        const Camera* camera = GameObject::Find("Main Camera")->GetComponent<Camera>();
        return TwoCameraRay::CastTap(camera->WorldToScreenPoint({x, 0, 0}), 500, kOverlayLayers, kMainLayers);
    }
};

// The backdrops of the coin shop and the busy screen swallow a tap only through the overlay, the
// unreachable layer through either camera; only a tap that reaches "buyLife" keeps the heart shop.
TEST_F(TwoCameraTap, ScreensWhatATapReachesAndWhetherItLeavesTheHeartShop) {
    Box("inAppScreen", 0, 0);
    Box("busyScreen", 2, 13);
    Box("inAppScreen", 4, 5);
    Box("wall", 6, 12);
    Box("buyLife", 8, 0);
    Box("ButtonPlay", 10, 5);
    struct Case {
        float x;
        const char* reached;  // "" for nothing
        bool leavesHeartShop;
    };
    const Case cases[] = {
        {0, "", false},        {2, "", false},           {4, "inAppScreen", true}, {6, "", false},
        {8, "buyLife", false}, {10, "ButtonPlay", true}, {20, "", true},
    };
    for (const Case& c : cases) {
        const TwoCameraRay::Tap tap = TapAt(c.x);
        EXPECT_EQ(tap.object ? tap.object->name() : "", c.reached) << "x " << c.x;
        EXPECT_EQ(tap.leavesHeartShop, c.leavesHeartShop) << "x " << c.x;
    }
}

// An overlay camera that is off (the start scene keeps the curtain's camera so) takes no ray: the
// backdrop it would have swallowed the tap on is reached through the scene's camera.
TEST_F(TwoCameraTap, AnOverlayCameraThatIsOffLeavesTheTapToTheScenesCamera) {
    Box("inAppScreen", 0, 0);
    GameObject::Find("Camera")->GetComponent<Camera>()->enabled = false;
    const TwoCameraRay::Tap tap = TapAt(0);
    EXPECT_EQ(tap.object ? tap.object->name() : "", "inAppScreen");
}

}  // namespace
