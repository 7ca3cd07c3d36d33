/*
 * Checks what a credit of points does to the score, the combo multiplier, the floating numbers,
 * the connect sounds and the points meter. The tests build a small board through the fixture, set
 * up the displays or sounds they look at, call AddPoints, and then read the manager, the scene
 * objects or the list of played clips. Those displays and sounds have to be in place before the
 * first credit. The score and the sound switch are static, while the multiplier belongs to the
 * manager, so a test that needs a certain start sets it itself.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "frontend/SoundManager.h"
#include "tests/board/BoardEffectsFixture.h"
#include "tests/support/RecordingAudioDevice.h"

namespace {

// No two neighbouring pieces match, so the board holds no run of its own and the points come from
// the AddPoints calls alone.
const std::vector<std::string> kBoard = {"GR BR GR", "BR GR BR", "GR BR GR"};
constexpr GemTint kGreen{0.2f, 0.8f, 0.2f, 1};

class Scoring : public RecordingSound<BoardEffectsFixture> {
protected:
    // The score text and the points meter, as the level scene has them.
    static void AddScoreDisplays() {
        engine::GameObject::Create("scoreText")->AddComponent<engine::TextMesh>();
        // A height of 0.5 is neither empty nor full, so a meter that a credit leaves alone can be
        // told from one it sets to 1.
        engine::GameObject::Create("Energija poeniholder")->transform().localScale = {1, 0.5f, 1};
        engine::GameObject::Create("Energija poeni")->AddComponent<engine::SpriteRenderer>();
    }
    // The meter's height and its bar's texture height.
    static std::pair<float, float> Meter() {
        auto* bar = engine::GameObject::Find("Energija poeni")->GetComponent<engine::SpriteRenderer>();
        return {engine::GameObject::Find("Energija poeniholder")->transform().localScale.y,
                bar->material().mainTextureScale.y};
    }
    // Binds the six connect sounds, each playing a clip of its own name.
    static void BindConnectSounds(InGameManager& root) {
        const auto bind = [](engine::Ref<engine::AudioSource>& field, const char* clip) {
            auto* source = engine::GameObject::Create(clip)->AddComponent<engine::AudioSource>();
            source->clip = clip;
            field = source;
        };
        bind(root.soundConnect3Combo1, "combo1");
        bind(root.soundConnect3Combo1v2, "combo1v2");
        bind(root.soundConnect3Combo2, "combo2");
        bind(root.soundConnect3Combo3, "combo3");
        bind(root.soundConnect3Combo4, "combo4");
        bind(root.soundConnect3Combo5, "combo5");
    }
};

TEST_F(Scoring, EachCreditOfAMoveCountsOnceMoreThanTheOneBefore) {
    InGameManager* root = Board(kBoard);
    ASSERT_NE(root, nullptr);
    AddScoreDisplays();
    // The text mesh sits on a child of the template's root, which is why the check below searches
    // the children of each copy.
    WriteFile("templates/TestScore.xml",
              R"(<template><object name="TestScore"><object name="text"><TextMesh/></object></object></template>)");
    root->ScoreText = "TestScore";
    // A credit pays its points times the multiplier, and the last argument then raises the
    // multiplier by one: 30 x 1, 30 x 2, 30 x 3, leaving it at 4.
    for (int i = 0; i < 3; ++i) root->AddPoints(CellAt(1, 2), 30, kGreen, false, true);
    // With the last argument false the credit still pays 30 x 4 = 120, but the multiplier stays at
    // 4.
    root->AddPoints(CellAt(0, 0), 30, kGreen, false, false);
    EXPECT_EQ(InGameManager::score, 30 + 60 + 90 + 120);
    EXPECT_EQ(root->pointsInTurn, 300);
    EXPECT_EQ(root->comboMultiplier, 4);
    EXPECT_EQ(engine::GameObject::Find("scoreText")->GetComponent<engine::TextMesh>()->text, "300");
    // Each credit floats its number at its cell in front of the board, tinted like its pieces.
    std::string floating;
    // Hiding a copy at the end of the pass keeps Find from returning it again. Without that the
    // loop would not end.
    while (engine::GameObject* copy = engine::GameObject::Find("TestScore(Clone)")) {
        const auto* mesh = copy->GetComponentInChildren<engine::TextMesh>();
        const engine::Vector3 at = copy->transform().position();
        floating += mesh->text + "@" + std::to_string(static_cast<int>(at.x)) + ":" +
                    std::to_string(static_cast<int>(at.y)) + ":" + std::to_string(static_cast<int>(at.z)) + " ";
        EXPECT_EQ(mesh->color, (engine::Color{kGreen.r, kGreen.g, kGreen.b, kGreen.a}));
        copy->SetActive(false);
    }
    EXPECT_EQ(floating, "30@1:2:10 60@1:2:10 90@1:2:10 120@0:0:10 ");
}

TEST_F(Scoring, TheConnectSoundClimbsWithTheMultiplierWhileSoundIsOn) {
    InGameManager* root = Board(kBoard);
    ASSERT_NE(root, nullptr);
    BindConnectSounds(*root);
    // The clip follows the multiplier as it was before the raise: 1 to 5 pick the five steps, and
    // 6 and 7 stay on combo5.
    for (int i = 0; i < 7; ++i) root->AddPoints(CellAt(1, 1), 10, kGreen, true, true);
    // A credit without sound adds nothing to the played list, yet it still raises the multiplier
    // from 8 to 9.
    root->AddPoints(CellAt(1, 1), 10, kGreen, false, true);
    EXPECT_EQ(root->comboMultiplier, 9);
    root->comboMultiplier = 1;  // the next move
    root->AddPoints(CellAt(1, 1), 10, kGreen, true, true);
    // The last credit below shows that this muted one left the alternation alone: had it flipped,
    // the final clip would be combo1 instead of combo1v2.
    SoundManager::soundOn = false;
    root->comboMultiplier = 1;
    root->AddPoints(CellAt(1, 1), 10, kGreen, true, true);
    SoundManager::soundOn = true;
    root->comboMultiplier = 1;
    root->AddPoints(CellAt(1, 1), 10, kGreen, true, true);
    // The first step alternates its two sounds; sound off chooses none and flips nothing.
    EXPECT_EQ(played, (std::vector<std::string>{"combo1v2", "combo2", "combo3", "combo4", "combo5", "combo5", "combo5",
                                                "combo1", "combo1v2"}));
}

struct MeterCase {
    const char* name;
    const char* mission;
    // Zero stands for no cap, where the meter has to show full although score over cap would be 0
    // / 0.
    float cap;
    int scoreBefore;
    int points;
    float height;   // of the meter after the credit
    float texture;  // height of its bar's texture
};

// googletest finds this overload through the argument's namespace and prints the case name in
// place of the raw bytes.
void PrintTo(const MeterCase& c, std::ostream* out) { *out << c.name; }

class PointsMeter : public Scoring, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(PointsMeter, FillsToTheScoreOverTheCap) {
    const MeterCase& c = GetParam();
    InGameManager* root = Board(kBoard, 6, c.mission);
    ASSERT_NE(root, nullptr);
    AddScoreDisplays();
    // Set after the board is built, so the case's cap is the one in force whatever the mission
    // text led to.
    root->levelScoreCap = c.cap;
    InGameManager::score = c.scoreBefore;
    // The multiplier is still 1, so the points count as given: (200 + 100) / 1000 fills the meter
    // to 0.3.
    root->AddPoints(CellAt(1, 1), c.points, kGreen, false, true);
    const auto [height, texture] = Meter();
    EXPECT_FLOAT_EQ(height, c.height);
    EXPECT_FLOAT_EQ(texture, c.texture);
}

// A score of 1500 over 1000 is held at 1, while the mission without a points goal keeps the
// starting height of 0.5.
INSTANTIATE_TEST_SUITE_P(
    Scoring, PointsMeter,
    ::testing::Values(MeterCase{"PartlyFull", "ScoreInTurns\n100\n200\n300\n20", 1000, 200, 100, 0.3f, 0.3f},
                      MeterCase{"FullPastTheCap", "ScoreInTime\n100\n200\n300\n60", 1000, 1400, 100, 1, 1},
                      MeterCase{"FullWithoutACap", "ScoreInTurns\n100\n100\n100\n20", 0, 0, 0, 1, 1},
                      MeterCase{"UntouchedWithoutAPointsGoal", "CollectInTurns\n5\n5\n5\n20", 1000, 200, 100, 0.5f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
