#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "tests/frontend/StartSceneFixture.h"

namespace {

using engine::GameObject;

// Play pressed at frame kPlay (past the 1.2 s of the process in which it is refused).
class IntroStory : public StartSceneFixture {
protected:
    static constexpr int kPlay = 90;

    void SetUp() override {
        StartSceneFixture::SetUp();
        ASSERT_NE(Load(), nullptr);
        Run("", kPlay - 1);
    }

    // Frames after the press until the map is the loaded scene, at most `limit`; the highest
    // overlay alpha seen and the story's picture alphas at the last frame before the load.
    struct Seen {
        int loadedAfter = -1;
        float darkest = 0;
        float pictureAlpha = 1;
        bool stoppedEating = false;  // the story's stop flag, as the last frame before the map left it
    };
    Seen PlayAnd(const std::string& script, int limit = 200) {
        Seen seen;
        const int64_t press = Later();
        Run(TapOn("ButtonPlay", press) + script, limit, [&] {
            if (engine::SceneManager::ActiveSceneName() == "MAPA scena") {
                // The tap's release, one frame after its press, is the press of Play.
                seen.loadedAfter = static_cast<int>(engine::Time::frameCount - press - 1);
                return true;
            }
            if (auto* quad = GameObject::Find("Quad"))
                seen.darkest =
                    std::max(seen.darkest, quad->GetComponent<engine::Renderer>()->sharedMaterial()->color.a);
            if (auto* picture = GameObject::Find("Prica brodic"))
                seen.pictureAlpha = picture->GetComponent<engine::SpriteRenderer>()->color.a;
            seen.stoppedEating = StartScreenScript::stopJede;
            return false;
        });
        return seen;
    }
    static std::string At(int framesAfterRelease, const char* action) {
        return "at " + std::to_string(Later(2) + framesAfterRelease) + " " + action + "\n";
    }
};

TEST_F(IntroStory, WithoutATapTheMapLoadsNineteenTenthsOfASecondAfterPlay) {
    const Seen seen = PlayAnd("");
    EXPECT_NEAR(seen.loadedAfter, 114, 1);  // 1.9 s at 60 frames a second
    EXPECT_NEAR(seen.darkest, 0.76f, 1e-3f);
    // The map's set-up clears it again.
    EXPECT_TRUE(seen.stoppedEating);
    EXPECT_FALSE(StartScreenScript::stopJede);
}

TEST_F(IntroStory, ATapOrTheBackKeyInTheFirstSecondSkipsToTheMapOnceTheFadesAreDone) {
    for (const char* skip : {"tap 0 0", "key back"}) {
        engine::World::Current().Reset();
        ASSERT_NE(Load(), nullptr);
        Run("", kPlay - 1);
        const Seen seen = PlayAnd(At(18, skip));  // 0.3 s after Play
        EXPECT_GT(seen.loadedAfter, 18) << skip;
        EXPECT_LT(seen.loadedAfter, 80) << skip;
        EXPECT_FLOAT_EQ(seen.darkest, 0) << skip;  // the darkening had not begun
        EXPECT_LT(seen.pictureAlpha, 0) << skip;
    }
}

TEST_F(IntroStory, ATapAfterTheFirstSecondDoesNotSkip) {
    const Seen seen = PlayAnd(At(72, "tap 0 0"));  // 1.2 s after Play
    EXPECT_NEAR(seen.loadedAfter, 114, 1);
}

TEST_F(IntroStory, PlayIsRefusedInTheFirstMomentsOfTheProcess) {
    engine::World::Current().Reset();
    ASSERT_NE(Load(), nullptr);
    Run(TapOn("ButtonPlay", 10), 30);
    EXPECT_FALSE(Screen()->pricaAktivna);
    EXPECT_FALSE(StartScreenScript::stopJede);
}

TEST_F(IntroStory, BackFromTheMapTheOverlayIsClearAgain) {
    PlayAnd("");
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "MAPA scena");
    engine::SceneManager::LoadScene(0);
    Run("", 2);
    EXPECT_EQ(GameObject::Find("Quad")->GetComponent<engine::Renderer>()->sharedMaterial()->color.a, 0);
    EXPECT_FALSE(Screen()->pricaAktivna);
}

}  // namespace
