/*
 * Checks what winning a level does, first through the star rule alone and then through the played
 * level scene. The StarAwards tests write progress keys, call StarAward directly and read the keys
 * back, without loading a level. The LevelWon tests load level 7 of world 1 with the same table
 * and board, make one scripted swap and run frames until the win sequence reaches the moment they
 * look at. Loops that wait for such a moment have a frame limit, so a sequence that never gets
 * there ends in a failed expectation instead of a hang.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/PrefsStore.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "frontend/LanguageManager.h"
#include "levelflow/StarAward.h"
#include "services/ProgressString.h"
#include "services/ServerManager.h"
#include "tests/levelflow/GameSceneFixture.h"
#include "tests/support/StarPlaces.h"

using engine::PrefsStore;

namespace {

// Matches whole lines only, so the expected text must be exactly what was logged. Clearing the log
// before the call under test keeps an older line from counting.
bool Logged(const std::string& line) {
    const auto& lines = engine::Log::Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One row of the star table: the keys stored before, the award asked for, and the keys and result
// flags expected after it. The keys are spelled out for world 2, the world the test passes to
// Award. A key missing from `before` is not written at all, which is how a locked level is set up.
struct StarCase {
    const char* name;
    std::vector<std::pair<std::string, int>> before;
    int level;
    int tier;
    std::vector<std::pair<std::string, int>> after;  // -99: the key is absent
    bool pustiPrase;
    bool showNextStar;
};

class StarAwards : public GameSceneFixture, public ::testing::WithParamInterface<StarCase> {};

// The fallback -98 is neither a value used in the table nor the -99 mark, so a key that should
// exist but does not fails the comparison instead of passing as 0.
TEST_P(StarAwards, FollowTheStarRule) {
    const StarCase& c = GetParam();
    for (const auto& [key, value] : c.before) PrefsStore::SetInt(key, value);
    engine::Log::Clear();
    const StarAward::Result result = StarAward::Award(2, c.level, c.tier, false);
    for (const auto& [key, value] : c.after) {
        if (value == -99)
            EXPECT_FALSE(PrefsStore::HasKey(key)) << key;
        else
            EXPECT_EQ(PrefsStore::GetInt(key, -98), value) << key;
    }
    EXPECT_EQ(result.pustiPrase, c.pustiPrase);
    EXPECT_EQ(result.showNextStar, c.showNextStar);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarAwards,
    ::testing::Values(
        StarCase{"first win opens the next level",
                 {{"world2star5", 0}},
                 5,
                 1,
                 {{"world2star5", 1}, {"world2star6", 0}},
                 true,
                 false},
        StarCase{"first win of level 20 enters three-star mode",
                 {{"world2star20", 0}},
                 20,
                 1,
                 {{"world2star20", 1}, {"world2UnlockedMoreStars", 1}, {"world2star21", -99}},
                 true,
                 false},
        StarCase{"a first win keeps the next level's downloaded stars",
                 {{"world2star5", 0}, {"world2star6", 2}},
                 5,
                 1,
                 {{"world2star5", 1}, {"world2star6", 2}},
                 true,
                 false},
        StarCase{"single-star mode: a second win changes nothing",
                 {{"world2star5", 1}},
                 5,
                 1,
                 {{"world2star5", 1}},
                 false,
                 false},
        StarCase{"three-star mode, tier 2 earns the second star",
                 {{"world2star5", 1}, {"world2UnlockedMoreStars", 1}},
                 5,
                 2,
                 {{"world2star5", 2}},
                 true,
                 true},
        StarCase{"three-star mode, a stale tier 1 earns no second star",
                 {{"world2star5", 1}, {"world2UnlockedMoreStars", 1}},
                 5,
                 1,
                 {{"world2star5", 1}},
                 false,
                 false},
        StarCase{"three-star mode, tier 3 earns the third star",
                 {{"world2star5", 2}, {"world2UnlockedMoreStars", 1}},
                 5,
                 3,
                 {{"world2star5", 3}},
                 true,
                 false},
        StarCase{"a locked level saves nothing", {}, 5, 1, {{"world2star5", -99}, {"world2star6", -99}}, true, false},
        StarCase{"a stored -1 is kept",
                 {{"world2star5", -1}},
                 5,
                 1,
                 {{"world2star5", -1}, {"world2star6", -99}},
                 true,
                 false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "first win opens the next
        // level" becomes "first_win_opens_the_next_level". Two cases differing only in punctuation
        // would end up with the same name, which the framework rejects.
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        // The cast above matters because isalnum is undefined for a negative char.
        return name;
    });

// Shares the fixture of the table but is a plain TEST_F, so it has no parameter and must not call
// GetParam.
TEST_F(StarAwards, OutOfRangeStarsAndNegativeBestScoresAreLoggedAndKept) {
    PrefsStore::SetInt("world2star5", 7);
    PrefsStore::SetInt("HighScoreW2L5", -40);
    engine::Log::Clear();
    StarAward::Award(2, 5, 1, false);
    EXPECT_TRUE(Logged("level 2-5: world2star5 holds 7, outside 0 to 3"));
    EXPECT_EQ(PrefsStore::GetInt("world2star5"), 7);
    // The odd value stays in the store, yet it reads as no stars: 7 is kept under its key while
    // HeldStars gives 0.
    EXPECT_EQ(StarAward::HeldStars(2, 5), 0);
    // The stored -40 does not stand in the way of a new best score: 100 is saved and returned.
    EXPECT_EQ(StarAward::SaveHighScore(2, 5, 100), 100);
    EXPECT_TRUE(Logged("level 2-5: HighScoreW2L5 holds -40, below 0"));
}

// A one-move level: the swap of red (2, 3) up makes a run worth more than the cap.
class LevelWon : public GameSceneFixture {};

// The big star and the winner banner come in together: the star stands clear of the banner's words.
TEST_F(LevelWon, TheBigStarLeavesTheWinnerBannerReadable) {
    ASSERT_NE(Load(1, 7, QuietTable("ScoreInTurns\n10\n20\n30\n20")), nullptr);
    Paint(kQuietBoard);
    Play("at 150 drag cell 2 3 cell 2 4\n", 160);
    // One frame at a time, so that the wait stops on the very frame the win is set.
    for (int frame = 0; frame < 600 && !root->win; ++frame) Play("", 1);
    ASSERT_TRUE(root->win);
    const auto* banner = engine::GameObject::Find("Sweet_0")->GetComponent<engine::SpriteRenderer>();
    // Both conditions are needed: the renderer may already be enabled with another sprite, or hold
    // the right sprite while still hidden.
    for (int frame = 0; frame < 300 && !(banner->enabled && banner->sprite == "banner_winner"); ++frame) Play("", 1);
    ASSERT_EQ(banner->sprite, "banner_winner");
    Play("", 30);  // both have popped up
    ASSERT_TRUE(banner->enabled);
    const engine::Bounds star =
        engine::GameObject::Find("Interfejs Gameplay_ZVEZDA")->GetComponent<engine::SpriteRenderer>()->bounds();
    // Rules out a star that is still tiny, which could clear the banner without proving anything.
    // The check below then wants the star's lower edge at or above the banner's upper edge, y
    // growing upwards.
    ASSERT_GT(star.size.y, 2) << "the star is not shown";
    EXPECT_GE(star.min().y, banner->bounds().max().y) << "the star covers the banner";
}

// Follows one first win through everything it leaves behind: the level flags, the stored progress,
// the results held for the server and the texts of the win screen. The 4000 frames cover the swap
// at frame 150 and the whole win sequence after it.
TEST_F(LevelWon, TheFirstWinSavesStarsBestScoreAndShowsTheWinScreen) {
    PrefsStore::SetInt("world1star7", 0);
    ServerManager::userID = "7";  // signed in, the server not yet synced: results wait for it
    ASSERT_NE(Load(1, 7, QuietTable("ScoreInTurns\n10\n20\n30\n20")), nullptr);
    Paint(kQuietBoard);
    engine::Log::Clear();
    Play("at 150 drag cell 2 3 cell 2 4\n", 4000);
    EXPECT_TRUE(InGameManager::endOfGame);
    EXPECT_TRUE(root->win);
    EXPECT_TRUE(root->animiranjeDoKraja);
    EXPECT_EQ(InGameManager::movesSoFar, 0) << "the moves left became striped pieces";
    EXPECT_EQ(PrefsStore::GetInt("world1star7"), 1);
    // The fallback -1 tells a missing key from a stored 0, and the stored 0 is what marks level 8
    // as opened.
    EXPECT_EQ(PrefsStore::GetInt("world1star8", -1), 0);
    EXPECT_EQ(PrefsStore::GetInt("tutorijalNivo7"), 1);
    const int best = PrefsStore::GetInt("HighScoreW1L7");
    EXPECT_EQ(best, InGameManager::score);
    // Handed to the game server's client: pending for the signed-in account.
    const std::optional<ProgressString> pending = ProgressString::Parse(PrefsStore::GetString("oldProgress7"));
    ASSERT_TRUE(pending);
    // Each entry is level, stars, best score. The newly opened level 8 comes first with 0 and 0,
    // then level 7 with its one star and the score just saved; the comparison is order-sensitive.
    EXPECT_EQ(pending->entries, (std::vector<ProgressString::Entry>{{8, 0, 0}, {7, 1, best}}));
    // The id is static and would outlive this test, so it is put back to the signed-out value.
    ServerManager::userID = "-1";
    engine::GameObject* screen = engine::GameObject::Find("Interfejs Gameplay_Kraj win");
    ASSERT_NE(screen, nullptr);
    EXPECT_NEAR(screen->transform().position().x, 4, 0.01);
    EXPECT_EQ(engine::GameObject::Find("ScorePass")->GetComponent<engine::TextMesh>()->text,
              LanguageManager::ScoreInlineText + " " + std::to_string(InGameManager::score));
    EXPECT_EQ(engine::GameObject::Find("LEVELPass")->GetComponent<engine::TextMesh>()->text, "7");
}

// The bonus marker lands on each piece the win turns striped, and a one-star win lights the middle
// star, where its burst plays.
TEST_F(LevelWon, TheBonusMarkerLandsOnEachPickedPieceAndALoneStarIsTheMiddleOne) {
    PrefsStore::SetInt("world1star7", 0);
    ASSERT_NE(Load(1, 7, QuietTable("ScoreInTurns\n10\n20\n30\n20")), nullptr);
    Paint(kQuietBoard);
    engine::GameObject* marker = engine::GameObject::Find("Iks udara");
    ASSERT_NE(marker, nullptr);
    // Each time the marker moves, it stands on a plain piece, one the search may pick.
    int marks = 0;
    Play("at 150 drag cell 2 3 cell 2 4\n", 200);
    // Taken after the swap has been played, so only moves of the marker from here on are counted.
    engine::Vector3 last = marker->transform().position();
    for (int frame = 0; frame < 3000 && InGameManager::movesSoFar > 0; ++frame) {
        // Single frames, so that no landing is skipped and the piece is looked at in the frame the
        // marker arrives, before it can have become striped.
        Play("", 1);
        const engine::Vector3 now = marker->transform().position();
        // A marker that stays put is not a new landing; only a change in x or y counts.
        if (now.x == last.x && now.y == last.y) continue;
        last = now;
        ++marks;
        const GemScript* piece = root->PieceAt(engine::Vector2{now.x, now.y});
        ASSERT_NE(piece, nullptr) << now.x << ":" << now.y;
        const GemTypeEnum kind = piece->tipLoptice.gemType;
        EXPECT_TRUE(kind == GemTypeEnum::Regular || kind == GemTypeEnum::Chameleon)
            << "the marker at " << now.x << ":" << now.y << " is on a piece the search never picks";
    }
    // Without a minimum the loop above would also pass if the marker had never moved.
    EXPECT_GT(marks, 5);
    for (int frame = 0; frame < 3000 && !root->animiranjeDoKraja; ++frame) Play("", 1);
    ASSERT_TRUE(root->animiranjeDoKraja);
    ASSERT_EQ(PrefsStore::GetInt("world1star7"), 1);
    // Places count from 0, so of the three stars place 1 is the middle one. The lit star is
    // recognised by its sprite being the manager's Zvezde3, and PlacesOf(1) must name the same
    // place for a one-star win.
    EXPECT_EQ(LitPlaces("zvezda",
                        [&](const engine::GameObject& star) {
                            return star.GetComponent<engine::SpriteRenderer>()->sprite == root->Zvezde3;
                        }),
              std::vector<int>{1});
    EXPECT_EQ(PlacesOf(1), std::vector<int>{1});
}

}  // namespace

namespace {

// Whether the drawing puts `over` on top of `under`: by render queue, sorting order, then nearer.
bool DrawnOver(const engine::Renderer& over, const engine::Renderer& under) {
    // Each criterion decides only when the ones before it tie. With equal queues, order 5 beats
    // order 3 whatever the depths are; with equal orders too, the smaller z is nearer and wins. A
    // complete tie gives false. Both renderers need at least one material, since front() is taken
    // unchecked.
    const int overQueue = over.sharedMaterials().front()->renderQueue,
              underQueue = under.sharedMaterials().front()->renderQueue;
    if (overQueue != underQueue) return overQueue > underQueue;
    if (over.sortingOrder != under.sortingOrder) return over.sortingOrder > under.sortingOrder;
    return over.transform().position().z < under.transform().position().z;
}

// Compares x and y only. The comparisons are strict, so boxes that merely touch do not overlap:
// 0..2 and 2..4 fail on 2 < 2.
bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

// The wall doors close behind the stage at a win: the thief grabs the loot and runs off in front of
// them, never hidden by them.
TEST_F(LevelWon, TheThiefTakesTheLootInFrontOfTheClosingDoors) {
    PrefsStore::SetInt("world1star7", 0);
    ASSERT_NE(Load(1, 7, QuietTable("ScoreInTurns\n10\n20\n30\n20")), nullptr);
    Paint(kQuietBoard);
    Play("at 150 drag cell 2 3 cell 2 4\n", 152);
    int seen = 0;
    for (int frame = 0; frame < 400; ++frame) {
        Play("", 1);
        for (const char* figure : {"Lopov4", "Lopov5"}) {
            // Looked up again every frame, because a figure may be absent or hidden for part of
            // the run; such frames are skipped.
            auto* thief = Extensions::Find<engine::SpriteRenderer>(figure);
            if (!thief || !thief->enabled) continue;
            for (const char* door : {"Zidna-Vrata Leva", "Zidna-Vrata Desna"}) {
                auto* wall = Extensions::Find<engine::SpriteRenderer>(door);
                ASSERT_NE(wall, nullptr) << door;
                // Drawing order matters only where the two boxes meet, so pairs standing apart are
                // not judged.
                if (!Overlap(thief->bounds(), wall->bounds())) continue;
                ++seen;
                EXPECT_TRUE(DrawnOver(*thief, *wall)) << figure << " under " << door << " at frame " << frame;
            }
        }
    }
    EXPECT_TRUE(InGameManager::endOfGame);
    // The count is of figure and door pairs, up to four in a frame, not of frames. It makes sure
    // the order was really tested, since a thief who never crossed a door would pass otherwise.
    EXPECT_GT(seen, 20) << "the thief stood before the doors";
}

// The bonus marker comes out round the moves counter: the count stays inside its ring.
TEST_F(LevelWon, TheBonusMarkerRingsTheMovesCount) {
    PrefsStore::SetInt("world1star7", 0);
    ASSERT_NE(Load(1, 7, QuietTable("ScoreInTurns\n10\n20\n30\n20")), nullptr);
    Paint(kQuietBoard);
    Play("at 150 drag cell 2 3 cell 2 4\n", 152);
    auto* marker = Extensions::Find<engine::SpriteRenderer>("Bonus marker");
    ASSERT_NE(marker, nullptr);
    // The marker grows in, so its bounds are measured only after its scale has reached 1. The
    // further 30 frames and the exact check confirm that it has settled there.
    for (int frame = 0; frame < 900 && marker->transform().localScale.x < 1; ++frame) Play("", 1);
    Play("", 30);
    ASSERT_FLOAT_EQ(marker->transform().localScale.x, 1);
    const engine::Bounds ring = marker->bounds();
    const engine::Bounds count = Extensions::Find<engine::TextMesh>("movesText")->bounds();
    // Both boxes are upright, so two opposite corners of the count lying inside the ring's box put
    // the whole count inside it.
    EXPECT_TRUE(ring.Contains2D(count.min()) && ring.Contains2D(count.max()))
        << "count " << count.min().x << ".." << count.max().x << " ring " << ring.min().x << ".." << ring.max().x;
}

}  // namespace
