/*
 * Follows the tutorials from the panel's arrival to its closing: on the shipped first levels, on
 * the goals that have a tutorial of their own, and for the jumper. A test loads a level, plays
 * enough frames for the panel to come in, then feeds drags and taps as text scripts and reads back
 * texts, clips, flags and the overlay's alpha. Script lines carry absolute frame numbers, so they
 * are built from engine::Time::frameCount just before they are played. One-time tutorials leave a
 * key in PrefsStore; the fixture deletes those keys before each test, and within a test a stored
 * key is what keeps a tutorial from showing twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/PrefsStore.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

using Cell = InGameManager::Cell;

// The number is a frame of engine::Time::frameCount, not a delay, so an event for the next frame
// is given frameCount + 1.
std::string Frames(int64_t frame) { return "at " + std::to_string(frame) + " "; }

// Cell coordinates are floats, and the casts make the script carry whole numbers. A drag from (1,
// 4) to (2, 4) at frame 101 becomes "at 101 drag cell 1 4 cell 2 4" and a line end.
std::string DragLine(int64_t frame, Cell a, Cell b) {
    return Frames(frame) + "drag cell " + std::to_string(static_cast<int>(a.x)) + " " +
           std::to_string(static_cast<int>(a.y)) + " cell " + std::to_string(static_cast<int>(b.x)) + " " +
           std::to_string(static_cast<int>(b.y)) + "\n";
}

// False both for a missing object and for one that plays something else, so it suits positive
// checks.
bool Playing(const char* objectName, const char* clip) {
    auto* animation = Extensions::Find<engine::Animation>(objectName);
    return animation && animation->IsPlaying(clip);
}

// What a text object shows, its fitted line breaks read as blanks.
std::string Shown(const char* name) {
    auto* mesh = Extensions::Find<engine::TextMesh>(name);
    // A missing object gives a text of its own, so a check for an empty panel cannot pass just
    // because the panel was not found.
    if (!mesh) return "<missing>";
    std::string text = mesh->text;
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// Reads the shared material, so no overlay tile has to be found and the value can be read while
// the overlay is switched off.
float OverlayAlpha() { return engine::Material::Shared("tutorialOverlay")->color.a; }

class Tutorial : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // Without this, a tutorial recorded by an earlier test would not show again. It has to
        // come before any load, since loading a level can already write such a key.
        for (const char* key : kOneTimeTutorialKeys) engine::PrefsStore::DeleteKey(key);
    }

    // World 1's shipped level, first played at tier 1.
    InGameManager* LoadShipped(int level) {
        const auto table = engine::Resources::LoadText("Tables/TableLevel" + std::to_string(level));
        // A table that cannot be read gives null, which the ASSERT_NE in the tests turns into a
        // stop before root is used.
        return table ? Load(1, level, *table) : nullptr;
    }

    // The path starts below tutorijalHolder. Parts that are switched off are looked up this way
    // too, as the checks on the closed overlay do.
    engine::Transform* Part(const char* path) const { return root->tutorijalHolder->transform().Find(path); }

    // Every pair of neighbours that would make a chain, apart from the one given.
    std::vector<std::pair<Cell, Cell>> OtherMoves(Cell a, Cell b) const {
        // Each cell is paired only with its right and upper neighbour, so a pair is met once: (1,
        // 4) with (2, 4) comes up from (1, 4) alone. In the last column or row that neighbour lies
        // off the board, and it is left to checkLanac to refuse it.
        std::vector<std::pair<Cell, Cell>> moves;
        for (int c = 0; c < root->brojKolona; ++c)
            for (int r = 0; r < root->brojVrsta; ++r)
                for (const Cell other : {Cell(c + 1.0f, r), Cell(c, r + 1.0f)}) {
                    const Cell cell(c, r);
                    // Both directions are compared, because the scan may meet the guided pair the
                    // other way round: level 3 guides (7, 6) to (6, 6), while the scan reaches (6,
                    // 6) first.
                    const bool guided = (cell == a && other == b) || (cell == b && other == a);
                    if (!guided && root->checkLanac(cell, other)) moves.emplace_back(cell, other);
                }
        return moves;
    }

    // The world position of a cell's piece.
    engine::Vector3 CellAt(Cell cell) const {
        return At(static_cast<int>(cell.x), static_cast<int>(cell.y))->transform().position();
    }
};

struct FirstStepCase {
    int level;
    Cell from, to;  // the guided swap
    // A pointer, because the cases are built before the tests run; the string is read only inside
    // the test and so has the value LanguageManager holds then.
    const std::string* text;
    const char* handClip;
};

class ScriptedTutorial : public Tutorial, public testing::WithParamInterface<FirstStepCase> {};

// Checks the presentation first and the input after it. The swaps to be refused come before the
// guided one, because that one completes the step and would change the board they are compared on.
TEST_P(ScriptedTutorial, ShowsItsTextAndHandAndTakesOnlyTheGuidedSwap) {
    const FirstStepCase& c = GetParam();
    ASSERT_NE(LoadShipped(c.level), nullptr);
    Play("", 100);  // the panel comes in 1.3 s after the set-up
    EXPECT_TRUE(root->tutorijalActive);
    EXPECT_TRUE(root->tutorijalOnThisLevel);
    // The guided levels begin with 10 moves, the base for the 9 expected after the guided swap.
    EXPECT_EQ(InGameManager::movesSoFar, 10);
    EXPECT_EQ(Shown("tutText"), *c.text);
    EXPECT_EQ(Shown("timeText"), LanguageManager::tutorialText);
    EXPECT_TRUE(root->tutorijalHolder->activeSelf());
    EXPECT_TRUE(Playing("Tutorial tekst", "Tutorijal"));
    auto* hand = Part("Tutorial mali holder/Interfejs dodaci_1")->gameObject().GetComponent<engine::Animation>();
    // After 100 frames the hand may still be arriving or already be in its loop, so either clip is
    // accepted.
    EXPECT_TRUE(hand->IsPlaying("Tutorial mali dolazi") || hand->IsPlaying(c.handClip));
    EXPECT_GT(OverlayAlpha(), 0.0f);
    // The hand stands between the two cells of the swap.
    const engine::Vector3 handAt = Part("Tutorial mali holder")->position();
    // For level 1 the cells (1, 4) and (2, 4) put the hand halfway between columns 1 and 2 in row
    // 4; a tenth of a unit is allowed for.
    const engine::Vector3 middle = (CellAt(c.from) + CellAt(c.to)) * 0.5f;
    EXPECT_NEAR(handAt.x, middle.x, 0.1f);
    EXPECT_NEAR(handAt.y, middle.y, 0.1f);

    // Every other swap that would make a chain is refused by the overlay; the moves stay.
    const std::string board = root->BoardDump();
    std::string script;
    int64_t frame = engine::Time::frameCount + 1;
    const auto others = OtherMoves(c.from, c.to);
    // With no other chain-making swap on the board, the refusal below would pass without anything
    // having been tried.
    ASSERT_FALSE(others.empty());
    for (const auto& [a, b] : others) {
        script += DragLine(frame, a, b);
        // The gap keeps one drag from running into the next.
        frame += 4;
    }
    // Plays past the last drag and 30 frames more, time for a swap wrongly taken to show. With two
    // drags, frame ends at now + 9, so 39 frames are played.
    Play(script, static_cast<int>(frame - engine::Time::frameCount) + 30);
    EXPECT_EQ(InGameManager::movesSoFar, 10);
    EXPECT_EQ(root->BoardDump(), board);

    // The guided swap is taken.
    Play(DragLine(engine::Time::frameCount + 1, c.from, c.to), 10);
    EXPECT_EQ(InGameManager::movesSoFar, 9);
}

// The order of the cells is the direction of the drag: levels 3 and 4 go towards lower
// coordinates, (7, 6) to (6, 6) and (2, 7) to (2, 6). Only level 4 swaps within a column, hence
// its vertical hand clip.
INSTANTIATE_TEST_SUITE_P(
    FirstLevels, ScriptedTutorial,
    testing::Values(FirstStepCase{1, {1, 4}, {2, 4}, &LanguageManager::swipeLRText, "Tutorial mali horizontala"},
                    FirstStepCase{2, {3, 4}, {4, 4}, &LanguageManager::swipe4Text, "Tutorial mali horizontala"},
                    FirstStepCase{3, {7, 6}, {6, 6}, &LanguageManager::swipeLText, "Tutorial mali horizontala"},
                    FirstStepCase{4, {2, 7}, {2, 6}, &LanguageManager::swipe5Text, "Tutorial mali vertikala"},
                    FirstStepCase{5, {3, 4}, {4, 4}, &LanguageManager::combine2Text, "Tutorial mali horizontala"}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Takes the three stages through their inputs: the row swap (1, 4) to (2, 4), the column swap (4,
// 6) to (4, 5), then a tap. Each swap is given 240 frames, so that its chain can settle and the
// next text come in before anything is read; the two swaps bring the moves from 10 to 8.
TEST_F(Tutorial, LevelOneGoesFromTheFirstSwapToTheSecondHintToThePraiseAndClosesOnATap) {
    ASSERT_NE(LoadShipped(1), nullptr);
    Play("", 100);
    Play(DragLine(engine::Time::frameCount + 1, {1, 4}, {2, 4}), 240);
    EXPECT_EQ(Shown("tutText"), LanguageManager::swipeUDText);
    EXPECT_TRUE(root->tutorijalActive);
    // The second hint: the overlay's cut-out is on the column swap, whose cells are open again.
    const engine::Vector3 overlay = Part("Tutorial zatamljenje holder")->localPosition;
    EXPECT_FLOAT_EQ(overlay.x, -5.107f);
    EXPECT_FLOAT_EQ(overlay.y, -4.432f);
    // A tile whose collider is off lets a drag through to the cells beneath it. Tile 6 is open for
    // the column swap, tile 1 stays closed.
    EXPECT_FALSE(
        Part("Tutorial zatamljenje holder/Tamni lejer6")->gameObject().GetComponent<engine::BoxCollider>()->enabled);
    EXPECT_TRUE(
        Part("Tutorial zatamljenje holder/Tamni lejer1")->gameObject().GetComponent<engine::BoxCollider>()->enabled);
    EXPECT_NEAR(OverlayAlpha(), 0.7f, 0.02f);

    Play(DragLine(engine::Time::frameCount + 1, {4, 6}, {4, 5}), 240);
    EXPECT_EQ(InGameManager::movesSoFar, 8);
    EXPECT_EQ(Shown("tutText"), LanguageManager::GJKeepText);
    // At the praise the overlay is already gone, yet the tutorial flag stays up until the tap has
    // closed the panel.
    EXPECT_FALSE(Part("Tutorial zatamljenje holder")->gameObject().activeSelf());
    EXPECT_TRUE(root->tutorijalActive);

    // A tap closes the panel 1.5 s later; then pause answers again.
    Play(Frames(engine::Time::frameCount + 1) + "tap 4 12\n" + Frames(engine::Time::frameCount + 4) + "tap 4 12\n", 60);
    // The 1.5 s are 90 frames: after 60 the panel must still count as active, after 120 it must
    // not.
    EXPECT_TRUE(root->tutorijalActive);
    Play("", 60);
    EXPECT_FALSE(root->tutorijalActive);
    EXPECT_TRUE(Playing("Tutorial tekst", "Tutorijal odlazi"));
}

// One tap on the praise closes it whichever frame it lands on: the routine looks only every
// other frame, and a press and release between two looks must still count.
class PraiseTap : public Tutorial, public testing::WithParamInterface<int> {};

TEST_P(PraiseTap, OneTapClosesThePanelOnAnyFrame) {
    ASSERT_NE(LoadShipped(5), nullptr);
    Play("", 100);
    Play(DragLine(engine::Time::frameCount + 1, {3, 4}, {4, 4}), 300);
    ASSERT_EQ(Shown("tutText"), LanguageManager::GJComText);
    // The 150 frames outlast the 90 that the closing takes, whichever frame the tap falls on.
    Play(Frames(engine::Time::frameCount + GetParam()) + "tap 4 12\n", 150);
    EXPECT_FALSE(root->tutorijalActive);
    EXPECT_TRUE(Playing("Tutorial tekst", "Tutorijal odlazi"));
}

// Offsets 1 and 3 fall on frames of one parity and 2 on the other, so a tap lands both on a frame
// the routine looks at and on one it skips.
INSTANTIATE_TEST_SUITE_P(EitherFrame, PraiseTap, testing::Values(1, 2, 3),
                         [](const auto& info) { return "TapAfter" + std::to_string(info.param) + "Frames"; });

TEST_F(Tutorial, ASwapThatMakesNoMatchDoesNotAdvanceIt) {
    ASSERT_NE(LoadShipped(1), nullptr);
    Play("", 100);
    // (2, 4) down onto (2, 3) is open but makes no chain: it goes there and back.
    ASSERT_FALSE(root->checkLanac({2, 4}, {2, 3}));
    Play(DragLine(engine::Time::frameCount + 1, {2, 4}, {2, 3}), 60);
    EXPECT_EQ(Shown("tutText"), LanguageManager::swipeLRText);
    // A swap that goes back costs no move, and moves must be allowed again afterwards, or the
    // guided swap could no longer be made.
    EXPECT_EQ(InGameManager::movesSoFar, 10);
    EXPECT_TRUE(InGameManager::potezDozvoljen);
}

TEST_F(Tutorial, LevelSixKeepsItsMovesAndPraisesTheJellyAfterTheFirstMatch) {
    ASSERT_NE(LoadShipped(6), nullptr);
    // Read from the level itself, because level 6 keeps its own count; the single match at the end
    // must lower it by exactly one.
    const int moves = InGameManager::movesSoFar;
    Play("", 100);
    EXPECT_NE(moves, 10);
    // Panel and text are shown without either tutorial flag being raised, which is what sets this
    // level apart from the first five.
    EXPECT_FALSE(root->tutorijalActive);
    EXPECT_FALSE(root->tutorijalOnThisLevel);
    EXPECT_EQ(Shown("tutText"), LanguageManager::destroyJText);
    EXPECT_TRUE(Playing("Tutorial tekst", "Tutorijal"));
    Play("", 60);  // the match is waited for once the overlay's fade is over
    Play(DragLine(engine::Time::frameCount + 1, {1, 4}, {2, 4}), 240);
    EXPECT_EQ(InGameManager::movesSoFar, moves - 1);
    EXPECT_EQ(Shown("tutText"), LanguageManager::GJJellyText);
}

// The dark overlay keeps taps off the board's other cells, not off the switches in the corner: the
// pause answers there while no tutorial flag holds it back (level 6), the sound switch always.
struct CornerTapCase {
    int level;
    const char* button;
    // The state expected after the tap, not the one before it.
    bool paused, soundOn;
};

class TutorialCornerTap : public Tutorial, public testing::WithParamInterface<CornerTapCase> {};

TEST_P(TutorialCornerTap, ReachesTheSwitchesOverTheOverlay) {
    ASSERT_NE(LoadShipped(GetParam().level), nullptr);
    // Switched on beforehand, so a false afterwards shows that the tap reached the sound switch.
    SoundManager::soundOn = true;
    Play("", 160);
    ASSERT_GT(OverlayAlpha(), 0.6f) << "the overlay is up";
    // Taps take world coordinates, unlike the drags, which name cells; the button's own position
    // is therefore written into the script.
    const engine::Vector3 at = engine::GameObject::Find(GetParam().button)->transform().position();
    Play(Frames(engine::Time::frameCount + 1) + "tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n", 5);
    EXPECT_EQ(InGameManager::paused, GetParam().paused);
    EXPECT_EQ(SoundManager::soundOn, GetParam().soundOn);
}

INSTANTIATE_TEST_SUITE_P(Corner, TutorialCornerTap,
                         testing::Values(CornerTapCase{6, "ButtonPause", true, true},
                                         CornerTapCase{1, "ButtonPause", false, true},
                                         CornerTapCase{1, "ButtonSound", false, false},
                                         CornerTapCase{6, "ButtonSound", false, false}));

TEST_F(Tutorial, AWonLevelIsNotGuidedAgain) {
    // Stored before the load, so the level's set-up already finds it.
    engine::PrefsStore::SetInt("tutorijalNivo2", 1);
    ASSERT_NE(LoadShipped(2), nullptr);
    Play("", 100);
    EXPECT_FALSE(root->tutorijalActive);
    EXPECT_FALSE(root->tutorijalHolder->activeSelf());
    EXPECT_EQ(Shown("tutText"), "");
}

// The special-piece goal on a clock in world 1: the panel alone, closed by the first match.
TEST_F(Tutorial, TheSpecialPieceTutorialGivesPauseAndBoostersBackWhenItCloses) {
    ASSERT_NE(Load(1, 7, QuietTable("CollectInTime\n5;2B\n5;2B\n5;2B\n120")), nullptr);
    // Puts a known board in place, on which the drag from (2, 3) to (2, 4) below makes the match
    // that closes the panel.
    Paint(kQuietBoard);
    // The key is there right after the load, before the panel has come in, so the tutorial counts
    // as shown even if the level is left early.
    EXPECT_TRUE(engine::PrefsStore::HasKey("tutorijalSpecijalne"));
    EXPECT_EQ(root->tutorijalNededOverride, 1);
    Play("", 100);
    EXPECT_TRUE(root->tutorijalActive);
    // The holder with the hand and overlay stays off here, whereas the same kind of goal in world
    // 2 switches it on for its dark board.
    EXPECT_FALSE(root->tutorijalHolder->activeSelf());
    EXPECT_EQ(Shown("tutText"), LanguageManager::collectStuffText);
    Play("", 60);  // the match is waited for once the overlay's fade is over
    Play(DragLine(engine::Time::frameCount + 1, {2, 3}, {2, 4}), 200);
    EXPECT_TRUE(Playing("Tutorial tekst", "Tutorijal odlazi"));
    EXPECT_FALSE(root->tutorijalActive);
    // The pause button is answered (by the pause, or by its stand-in until the pause is built).
    engine::Log::Clear();
    const engine::Vector3 pause = engine::GameObject::Find("ButtonPause")->transform().position();
    Play(Frames(engine::Time::frameCount + 1) + "tap " + std::to_string(pause.x) + " " + std::to_string(pause.y) + "\n",
         5);
    EXPECT_TRUE(InGameManager::paused || engine::Log::Contains("InGameManager::ButtonPause"));
}

// One kind of goal with the key that marks its tutorial as shown, the value it leaves in
// tutorijalNededOverride, and its text, held by pointer for the reason given at FirstStepCase.
struct MissionCase {
    const char* missions;
    const char* key;
    int kind;
    const std::string* text;
};

class MissionTutorial : public Tutorial, public testing::WithParamInterface<MissionCase> {};

// The panel has to survive the wait for the darkness and a held press, and go only on the release.
// A second level with the same goal then checks that the key stored by the first load holds the
// tutorial back.
TEST_P(MissionTutorial, ShowsOnceOverTheDarkBoardAndLeavesOnTheRelease) {
    const MissionCase& c = GetParam();
    ASSERT_NE(Load(2, 3, QuietTable(c.missions)), nullptr);
    EXPECT_TRUE(engine::PrefsStore::HasKey(c.key));
    EXPECT_EQ(root->tutorijalNededOverride, c.kind);
    EXPECT_TRUE(engine::Log::Contains("TutorialHandler2 "));
    Play("", 110);
    EXPECT_TRUE(root->tutorijalActive);
    EXPECT_TRUE(root->tutorijalHolder->activeSelf());
    EXPECT_EQ(Shown("tutText"), *c.text);
    EXPECT_TRUE(Playing("Tutorial tekst", "Tutorijal2"));
    Play("", 60);  // the release is waited for once the darkness is in
    EXPECT_NEAR(OverlayAlpha(), 0.7f, 0.02f);
    for (int tile : {2, 3, 4, 6}) {
        auto& object = Part(("Tutorial zatamljenje holder/Tamni lejer" + std::to_string(tile)).c_str())->gameObject();
        // Drawing and catching input are separate: a tile with only its renderer on would look
        // dark but let drags through to the board.
        EXPECT_TRUE(object.GetComponent<engine::Renderer>()->enabled) << tile;
        EXPECT_TRUE(object.GetComponent<engine::BoxCollider>()->enabled) << tile;
    }
    // A press held keeps the panel; the release takes it away.
    Play(Frames(engine::Time::frameCount + 1) + "press 4 12\n", 30);
    EXPECT_TRUE(root->tutorijalActive);
    Play(Frames(engine::Time::frameCount + 1) + "release 4 12\n", 60);
    // The flag is down within 60 frames of the release, sooner than the 90 that the praise of
    // level 1 takes after its tap.
    EXPECT_FALSE(root->tutorijalActive);
    EXPECT_TRUE(Playing("Tutorial tekst", "Tutorijal odlazi 2"));
    EXPECT_FALSE(Part("Tutorial zatamljenje holder")->gameObject().activeSelf());
    // Compared exactly, so the fade has to finish on 0 and not stop just above it.
    EXPECT_EQ(OverlayAlpha(), 0.0f);

    // The next level of that kind shows none.
    engine::Log::Clear();
    // The preferences are kept between the two loads while the log is emptied, so a
    // TutorialHandler2 line found below could come only from this second level.
    ASSERT_NE(Load(2, 4, QuietTable(c.missions)), nullptr);
    Play("", 110);
    EXPECT_FALSE(engine::Log::Contains("TutorialHandler2 "));
    EXPECT_FALSE(root->tutorijalActive);
}

// The keys double as test names, so they must be unique and hold nothing but letters, digits and
// underscores. The kinds here run from 1 to 4; the jumper's tutorial uses 5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MissionTutorial,
    testing::Values(MissionCase{"CollectInTurns\n5;2B\n5;2B\n5;2B\n20", "tutorijalSpecijalne", 1,
                                &LanguageManager::collectStuffText},
                    MissionCase{"RocketInTurns\n2\n3\n4\n20", "tutorijalRakete", 2, &LanguageManager::stopRocketText},
                    MissionCase{"BalanceInTurns\n2/4\n2/4\n2/4\n20\n3", "tutorijalBalance", 3,
                                &LanguageManager::balanceTutorialText},
                    MissionCase{"DigInTurns\n3\n3\n3\n20\n1", "tutorijalDig", 4, &LanguageManager::digTutText}),
    [](const auto& info) { return std::string(info.param.key); });

// This tutorial is started by a direct call instead of by the level's goal. It sets no text of its
// own, which the marker "earlier" shows by still standing there once the panel is active.
TEST_F(Tutorial, TheJumperTutorialRunsOnceAndKeepsThePanelsText) {
    ASSERT_NE(Load(2, 3, QuietTable()), nullptr);
    Play("", 5);
    // The pointer is used again after the panel has come in, which holds because the level is not
    // loaded a second time in this test.
    engine::TextMesh* text = Extensions::Find<engine::TextMesh>("tutText");
    text->text = "earlier";
    root->JumperTutorial();
    EXPECT_TRUE(engine::PrefsStore::HasKey("tutorijalJump"));
    EXPECT_EQ(root->tutorijalNededOverride, 5);
    Play("", 100);
    EXPECT_TRUE(root->tutorijalActive);
    EXPECT_EQ(text->text, "earlier");
    Play("", 60);
    Play(Frames(engine::Time::frameCount + 1) + "tap 4 12\n", 60);
    EXPECT_FALSE(root->tutorijalActive);
    engine::Log::Clear();
    // The key stored by the first call must stop this one; with the log emptied, the first call's
    // line cannot be mistaken for a second start.
    root->JumperTutorial();
    EXPECT_FALSE(engine::Log::Contains("TutorialHandler2 jump"));
}

}  // namespace
