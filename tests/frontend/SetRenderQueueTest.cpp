/*
 * Checks that SetRenderQueue gives the renderer beside it its own queue number at set-up and again
 * on the message "funk", leaving the font's shared material alone, and that it logs a complaint on
 * an object with no renderer.
 */
#include "frontend/SetRenderQueue.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/SceneLoader.h"
#include "engine/TextMesh.h"
#include "tests/support/EngineFixture.h"

namespace {

class RenderQueueFix : public EngineFixture {
protected:
    // Shared materials are dropped last, so the next test does not start with one left over from
    // this one.
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Material::ForgetShared();
    }
};

TEST_F(RenderQueueFix, AppliesTheQueueAtSetUpAndAgainOnFunkAfterTheMaterialChanged) {
    engine::SceneLoader::BuildFromText(
        R"(<scene><object name="title"><TextMesh text="Play"/><SetRenderQueue renderQueue="3100"/></object></scene>)",
        "queue");
    auto* text = engine::GameObject::Find("title")->GetComponent<engine::TextMesh>();
    EXPECT_EQ(text->renderQueue(), 3100);
    // The font's shared material is left as it was.
    EXPECT_EQ(engine::Material::OfFont(text->font)->renderQueue, engine::Material::kDefaultRenderQueue);

    text->font = "Fallback";
    // Assigning another shared material discards the 3100 set before, so the queue reads as the
    // default until "funk" applies it again.
    text->SetSharedMaterial(engine::Material::OfFont(text->font));
    EXPECT_EQ(text->renderQueue(), engine::Material::kDefaultRenderQueue);
    engine::SendMessage(engine::GameObject::Find("title"), "funk", {}, engine::SendMessageOptions::RequireReceiver);
    EXPECT_EQ(text->renderQueue(), 3100);
    EXPECT_FALSE(engine::Log::Contains("funk"));
}

TEST_F(RenderQueueFix, WithoutARendererItSaysSo) {
    engine::GameObject::Create("empty")->AddComponent<SetRenderQueue>();
    EXPECT_TRUE(engine::Log::Contains("empty has no renderer"));
}

}  // namespace
