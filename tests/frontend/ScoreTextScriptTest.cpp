#include "frontend/ScoreTextScript.h"

#include "engine/GameObject.h"
#include "engine/TextMesh.h"
#include "tests/support/EngineFixture.h"

namespace {

using ScoreTextFade = EngineFixture;

TEST_F(ScoreTextFade, StaysThenFadesThenItsHolderGoes) {
    engine::GameObject* holder = engine::GameObject::Create("ScoreText(Clone)");
    engine::GameObject* text = engine::GameObject::Create("ScoreText tekst", holder);
    auto* mesh = text->AddComponent<engine::TextMesh>();
    mesh->color = {0.8f, 0.2f, 0.2f, 1};
    auto* script = text->AddComponent<ScoreTextScript>();
    script->enabled = false;
    Step(5);
    script->enabled = true;  // the scoring enables it on the copy
    const engine::Ref<engine::GameObject> held(holder);
    Step(42);  // shown for 0.7 s
    EXPECT_FLOAT_EQ(mesh->color.a, 1);
    int fading = 0;
    while (mesh->color.a > 0 && fading < 20) {
        Step();
        ++fading;
    }
    EXPECT_GE(fading, 10);  // a tenth a frame
    EXPECT_LE(fading, 12);
    EXPECT_FLOAT_EQ(mesh->color.r, 0.8f);
    Step(28);
    EXPECT_TRUE(held);
    Step(3);
    EXPECT_FALSE(held);
}

// The shipped pop-up has a dark rim, so that points of the board's own colours read on it.
TEST_F(ScoreTextFade, TheShippedPopUpHasADarkOutline) {
    engine::GameObject* popUp = engine::Instantiate("ScoreText");
    ASSERT_NE(popUp, nullptr);
    engine::Transform* text = popUp->transform().Find("ScoreText tekst");
    ASSERT_NE(text, nullptr);
    const engine::Color rim = text->gameObject().GetComponent<engine::TextMesh>()->outline;
    EXPECT_GT(rim.a, 0.5f);
    EXPECT_LT(rim.r + rim.g + rim.b, 0.6f);
}

}  // namespace
