/*
 * Checks how an orthographic camera maps screen pixels to world points and back, where its rays
 * start, and which camera counts as the main one. The expected numbers rest on a few rules:
 * orthographicSize is half the view's height, half the width is that times the aspect, pixels
 * count from the bottom left, and a screen point's z is the distance in front of the camera.
 */
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class CameraView : public EngineFixture {
protected:
    static Camera* MakeCamera(const char* name, Vector3 position, float size = 5) {
        GameObject* object = GameObject::Create(name);
        object->transform().localPosition = position;
        auto* camera = object->AddComponent<Camera>();
        camera->orthographicSize = size;
        return camera;
    }
};

TEST_F(CameraView, ScreenCornersSpanTheOrthographicView) {
    Screen::SetSize(720, 1280);
    Camera* camera = MakeCamera("Main Camera", {1, 2, -10});
    EXPECT_FLOAT_EQ(camera->aspect(), 720.0f / 1280.0f);
    // The aspect is 720 / 1280 = 0.5625, so the right edge lies at 1 + 5 * 0.5625 = 3.8125 and the
    // top at 2 + 5 = 7. Ten units ahead of z = -10 is z = 0.
    const Vector3 topRight = camera->ScreenToWorldPoint({720, 1280, 10});
    EXPECT_NEAR(topRight.x, 1 + 5 * camera->aspect(), 1e-4);
    EXPECT_NEAR(topRight.y, 2 + 5, 1e-4);
    EXPECT_NEAR(topRight.z, 0, 1e-4);
    const Vector3 bottomLeft = camera->ScreenToWorldPoint({0, 0, 0});
    EXPECT_NEAR(bottomLeft.x, 1 - 5 * camera->aspect(), 1e-4);
    EXPECT_NEAR(bottomLeft.y, 2 - 5, 1e-4);
}

TEST_F(CameraView, ScreenAndWorldRoundTrip) {
    struct Case {
        int width, height;
        float size;
        Vector3 world;
    };
    const Case cases[] = {
        {720, 1280, 5, {0.25f, -3.5f, 4}},
        {1080, 2160, 9.5f, {-4, 8, -2}},
        {1280, 720, 3, {6, 0, 0}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Camera* camera = MakeCamera("eye", {3, -1, -10}, c.size);
        const Vector3 screen = camera->WorldToScreenPoint(c.world);
        const Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-3);
        EXPECT_NEAR(back.y, c.world.y, 1e-3);
        EXPECT_NEAR(back.z, c.world.z, 1e-3);
        EXPECT_NEAR(screen.z, c.world.z + 10, 1e-4);  // distance along the view
        // Removed before the next case, so one camera exists at a time.
        Destroy(&camera->gameObject());
        Step();
    }
}

TEST_F(CameraView, RayStartsOnTheNearPlaneAndLooksAlongZ) {
    Camera* camera = MakeCamera("eye", {0, 0, -10});
    // Pixel (360, 640) is the middle of a 720 by 1280 screen. The z of 42 has no effect on the
    // ray's origin.
    const Ray ray = camera->ScreenPointToRay({360, 640, 42});
    EXPECT_NEAR(ray.origin.z, -10 + camera->nearClipPlane, 1e-5);
    EXPECT_NEAR(ray.origin.x, 0, 1e-5);
    EXPECT_EQ(ray.direction, Vector3(0, 0, 1));
}

TEST_F(CameraView, MainIsTheFirstActiveMarkedCameraElseTheFirstActive) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* overlay = MakeCamera("Camera", {});
    Camera* marked = MakeCamera("Main Camera", {});
    // The object's name does not count: "Main Camera" is chosen only once isMain is set.
    EXPECT_EQ(Camera::main(), overlay);
    marked->isMain = true;
    EXPECT_EQ(Camera::main(), marked);
    marked->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), overlay);
    overlay->enabled = false;
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
