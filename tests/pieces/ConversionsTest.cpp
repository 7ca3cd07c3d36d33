/*
 * Turns pieces on small boards into other kinds by calling the conversion methods directly, then
 * compares the board's dump, the cells' orders, the piece's flags and the level's counters with
 * what should be left. Boards are written as rows of two-letter cells, top row first, and the
 * piece under test stands in the centre at (1, 1). Letters and counters change within the call,
 * while routines and removals need Step or Settle before they can be checked. The end-of-move
 * events and the list of moving pieces are static on InGameManager, so the tests that use them
 * first put them into a known state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "tests/board/BoardEffectsFixture.h"

namespace {

// The centre piece is converted; the stone above it shows whether its neighbours were hit.
const std::vector<std::string> kBoard = {"GR L2 GR", "BR RR BR", "GR BR GR"};
// One goal: five red pieces.
const char* const kCollectRed = "CollectInTurns\n5\n5\n5\n20";

class Conversions : public BoardEffectsFixture {
protected:
    InGameManager* CollectBoard(const std::vector<std::string>& rows) {
        InGameManager* root = Board(rows, 6, kCollectRed);
        if (!root) return nullptr;
        // Replaces the first goal, so that it counts red pieces of any kind; totalSoFar is set to
        // the same 5 to keep the two in step.
        root->collectCandyRegular.at(0) = {5, GemColorEnum::Red, CollectTypeEnum::All};
        root->totalSoFar = 5;
        return root;
    }
    // The clips sit on the piece's first child, not on the piece itself. The child and its
    // Animation must exist, as neither is checked.
    static engine::Animation& ClipsOf(const GemScript& piece) {
        return *piece.transform().GetChild(0)->gameObject().GetComponent<engine::Animation>();
    }
};

// One conversion and everything it should leave behind when applied to the red centre piece of
// kBoard.
struct MemberCase {
    const char* name;
    std::function<void(GemScript&)> convert;
    const char* made;  // the centre's letters afterwards
    bool neighboursHit;
    bool counted;  // for the goal, as the red piece it was
    bool protectedThisPass;
    bool keptFromShuffle;
    int pointValue;
    int colourBombs;     // numberOfSpecial afterwards
    // Red's sprites lie six apart by kind: s6 for the column stripe, s12 for the row stripe, s18
    // for the bomb. The colour bomb has s36 in all of its modes.
    const char* sprite;  // of the 45 "s0" to "s44"
    const char* clip;    // played on layer 2; none for a colour bomb
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// MemberCase; without it a failing case would be printed as raw bytes.
void PrintTo(const MemberCase& c, std::ostream* out) { *out << c.name; }

// The rows follow their mode. Made in a chain, a conversion hits the neighbours, counts for the
// goal and is protected for the pass. Painted, it spares the stone, still counts and is kept from
// the shuffle; of the painted ones only the bomb is protected too. In a tutorial it acts as in a
// chain but does not count. The booster's colour bomb is protected and nothing else.
const MemberCase kMembers[] = {
    {"BombOfAChain", [](GemScript& g) { g.switchToBomb(); }, "RB", true, true, true, false, 50, 0, "s18",
     "SlatkisBombaKuca"},
    {"BombPainted", [](GemScript& g) { g.switchToBomb(2); }, "RB", false, true, true, true, 50, 0, "s18",
     "SlatkisBombaKuca"},
    {"BombOfATutorial", [](GemScript& g) { g.switchToBomb(3); }, "RB", true, false, true, false, 50, 0, "s18",
     "SlatkisBombaKuca"},
    {"ColourBombOfAChain", [](GemScript& g) { g.switchToSpecial(); }, "WS", true, true, true, false, 100, 1, "s36",
     nullptr},
    {"ColourBombOfTheBooster", [](GemScript& g) { g.switchToSpecial2(); }, "WS", false, false, true, false, 100, 1,
     "s36", nullptr},
    {"ColourBombPainted", [](GemScript& g) { g.switchToSpecial3(); }, "WS", false, true, false, true, 100, 1, "s36",
     nullptr},
    {"RowStripeOfAChain", [](GemScript& g) { g.switchToSpecialHorizontal(); }, "RH", true, true, true, false, 50, 0,
     "s12", "SlatkisHorizontalnoKuca"},
    {"RowStripeOfTheSwap", [](GemScript& g) { g.switchToSpecialHorizontal(1); }, "RH", true, true, true, false, 50, 0,
     "s12", "SlatkisHorizontalnoKuca"},
    {"RowStripePainted", [](GemScript& g) { g.switchToSpecialHorizontal(2); }, "RH", false, true, false, true, 50, 0,
     "s12", "SlatkisHorizontalnoKuca"},
    {"RowStripeOfATutorial", [](GemScript& g) { g.switchToSpecialHorizontal(3); }, "RH", true, false, true, false, 50,
     0, "s12", "SlatkisHorizontalnoKuca"},
    {"ColumnStripeOfAChain", [](GemScript& g) { g.switchToSpecialVertical(); }, "RV", true, true, true, false, 50, 0,
     "s6", "SlatkisVertikalnoKuca"},
    {"ColumnStripePainted", [](GemScript& g) { g.switchToSpecialVertical(2); }, "RV", false, true, false, true, 50, 0,
     "s6", "SlatkisVertikalnoKuca"},
};

class ConversionMembers : public Conversions, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(ConversionMembers, TakeTheStepsOfTheirMode) {
    const MemberCase& c = GetParam();
    InGameManager* root = CollectBoard(kBoard);
    ASSERT_NE(root, nullptr);
    GemScript& piece = At(*root, 1, 1);
    // All three flags are raised by hand, so that a conversion which clears vecProverena can be
    // told from one that leaves it alone.
    piece.vecProverena = piece.krecemSe = piece.lanacUspesan = true;
    c.convert(piece);
    // A hit costs the stone one layer: L2 becomes L1 when the mode strikes its neighbours and
    // stays L2 when it does not.
    EXPECT_EQ(root->BoardDump(), Lines({"GR " + std::string(c.neighboursHit ? "L1" : "L2") + " GR",
                                        "BR " + std::string(c.made) + " BR", "GR BR GR"}));
    // The goal starts at five red pieces, so one piece counted leaves 4.
    EXPECT_EQ(root->collectCandyRegular[0].number, c.counted ? 4 : 5);
    EXPECT_EQ(piece.dontDestroyThisTurn, c.protectedThisPass);
    EXPECT_EQ(piece.dontShuffle, c.keptFromShuffle);
    EXPECT_EQ(piece.pointValue, c.pointValue);
    EXPECT_EQ(root->numberOfSpecial, c.colourBombs);
    // A fresh bomb holds 1 here; the routine test at the end sets 0 by hand to get a bomb in its
    // second stage.
    EXPECT_EQ(piece.bombCounter, piece.tipLoptice.gemType == GemTypeEnum::Bomb ? 1 : 0);
    // Only the bomb of a chain stops being a chain member; the others keep what they had.
    EXPECT_EQ(piece.vecProverena, c.name != std::string("BombOfAChain"));
    EXPECT_EQ(piece.sprtRenderer->sprite, c.sprite);
    // Rows for colour bombs have a null clip, which must not be passed on as a name.
    if (c.clip) {
        EXPECT_TRUE(ClipsOf(piece).IsPlaying(c.clip));
        EXPECT_EQ(ClipsOf(piece)[c.clip].layer, 2);
    }
}

// The row names become test names, so they must be unique and contain no blanks.
INSTANTIATE_TEST_SUITE_P(Piece, ConversionMembers, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param.name); });

// The column stripe covers column 1, so the cells above and below the centre get order 00 while
// the centre, already WS, gets none. The dump still shows both neighbours: at this point they are
// marked but not yet removed.
TEST_F(Conversions, AStripedPieceTurnedIntoAColourBombFiresItsColumnFirst) {
    InGameManager* root = Board({"GR BR GR", "BR RV BR", "GR YR GR"});
    ASSERT_NE(root, nullptr);
    At(*root, 1, 1).switchToSpecial();
    EXPECT_EQ(root->BoardDump(), Lines({"GR BR GR", "BR WS BR", "GR YR GR"}));
    EXPECT_EQ(Orders(*root), Lines({".. 00 ..", ".. .. ..", ".. 00 .."}));
}

TEST_F(Conversions, ANewColourBombCarriesTheShineOfTheLevelScene) {
    InGameManager* root = Board(kBoard);
    ASSERT_NE(root, nullptr);
    // Gives the name of the template for the shine; its instance is found below under the piece as
    // that name with "(Clone)" added.
    root->SpecialAnimation = "SpecialAnimation";
    GemScript& piece = At(*root, 1, 1);
    piece.switchToSpecial();
    Step(3);
    engine::Transform* shine = piece.transform().Find("SpecialAnimation(Clone)");
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->position(), piece.transform().position());
    auto* animation = shine->gameObject().GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsPlaying("SpecijalnaSjaj"));
    // The streamed front() is evaluated only when the check fails, and then the log holds at least
    // one line.
    EXPECT_FALSE(engine::Log::Contains("SpecijalnaSjaj")) << engine::Log::Lines().front();
}

TEST_F(Conversions, ARocketTurnedIntoAStripeLosesItsVisualAndItsClimb) {
    InGameManager* root = Board(kBoard);
    ASSERT_NE(root, nullptr);
    // Painting the rocket needs a template for its visual, so a minimal one with just a sprite
    // renderer is written first.
    WriteFile("templates/TestRocket.xml",
              R"(<template><object name="TestRocket"><SpriteRenderer/></object></template>)");
    root->rocketPrefab = "TestRocket";
    root->PaintCell(1, 1, 'R', 'O');
    GemScript& rocket = At(*root, 1, 1);
    // Emptied before subscribing, so that the size checked at the end speaks of this rocket alone:
    // one entry before the conversion, none after it.
    InGameManager::EndOfMoveRocket.Clear();
    InGameManager::EndOfMoveRocket.Subscribe(&rocket, &GemScript::KrajPotezaRocket);
    // The piece's own sprite is hidden while it is a rocket. If it were visible already, finding
    // it enabled at the end would prove nothing.
    ASSERT_FALSE(rocket.sprtRenderer->enabled);
    rocket.switchToSpecialHorizontal();
    Step();
    EXPECT_EQ(root->BoardDump(), Lines({"GR L1 GR", "BR RH BR", "GR BR GR"}));
    EXPECT_EQ(rocket.transform().GetChild(0)->childCount(), 0);
    EXPECT_EQ(InGameManager::EndOfMoveRocket.size(), 0u);
    EXPECT_TRUE(rocket.sprtRenderer->enabled);
}

TEST_F(Conversions, AFrozenCountdownBombTurnedBlackStopsCountingAndIdlesAsABlocker) {
    InGameManager* root = Board({"GR BR GR", "BR GU BR", "GR BR GR"});
    ASSERT_NE(root, nullptr);
    GemScript& bomb = At(*root, 1, 1);
    // Counter and subscription are both set by hand to exactly one, so the conversion has to bring
    // each of them to zero.
    root->bombOnScreen = 1;
    InGameManager::EndOfMove.Clear();
    InGameManager::EndOfMove.Subscribe(&bomb, &GemScript::KrajPoteza);
    bomb.switchToContagiuos();
    // Colour, ice and countdown all go in a single call: GU reads LC straight away, without a thaw
    // in between.
    EXPECT_EQ(root->BoardDump(), Lines({"GR BR GR", "BR LC BR", "GR BR GR"}));
    EXPECT_EQ(root->bombOnScreen, 0);
    EXPECT_EQ(InGameManager::EndOfMove.size(), 0u);
    EXPECT_EQ(bomb.pointValue, 50);
    EXPECT_EQ(bomb.sprtRenderer->sprite, "s37");  // the blocker's: 45 - 8
    Step(19);
    EXPECT_TRUE(ClipsOf(bomb).IsPlaying("Cokolada idle"));
    EXPECT_EQ(ClipsOf(bomb)["Cokolada idle"].layer, 2);
}

// The last layer does not vanish inside BreakStone. Starting from L3, the dumps after the three
// hits read L2, L1 and L1: the third hit leaves the letters alone and gives the cell an order
// instead, and only Settle then empties it.
TEST_F(Conversions, EachHitTakesOneStoneLayerAndTheLastLeavesNothing) {
    InGameManager* root = Board({"GR BR GR", "BR L3 BR", "GR BR GR"});
    ASSERT_NE(root, nullptr);
    GemScript& stone = At(*root, 1, 1);
    std::vector<std::string> boards;
    for (int hit = 0; hit < 3; ++hit) {
        stone.BreakStone();
        boards.push_back(root->BoardDump());
        EXPECT_TRUE(stone.canDrop);
        EXPECT_EQ(stone.pointValue, 10);
        // Each hit adds one position, the last one included, although that one changes no letters.
        EXPECT_EQ(root->pozicijeZaKamenPartikle.size(), static_cast<size_t>(hit + 1));
    }
    EXPECT_EQ(boards, (std::vector<std::string>{Lines({"GR BR GR", "BR L2 BR", "GR BR GR"}),
                                                Lines({"GR BR GR", "BR L1 BR", "GR BR GR"}),
                                                Lines({"GR BR GR", "BR L1 BR", "GR BR GR"})}));
    EXPECT_EQ(Orders(*root), Lines({".. .. ..", ".. 01 ..", ".. .. .."}));
    Settle();
    EXPECT_EQ(root->BoardDump(), Lines({"GR BR GR", "BR .. BR", "GR BR GR"}));
}

struct IceCase {
    const char* name;
    const char* piece;
    // Chosen independently of the piece, so that a thaw can also be tried on the wrong kind of
    // ice.
    bool countdown;  // UnFreezeBomb, else UnFreeze
    const char* after;
    int pointValue;
    bool flashed;
};

void PrintTo(const IceCase& c, std::ostream* out) { *out << c.name; }

class IceBreaking : public Conversions, public ::testing::WithParamInterface<IceCase> {};

TEST_P(IceBreaking, ThawsOnlyItsOwnKindOfIce) {
    const IceCase& c = GetParam();
    InGameManager* root = Board({"GR BR GR", std::string("BR ") + c.piece + " BR", "GR BR GR"});
    ASSERT_NE(root, nullptr);
    GemScript& piece = At(*root, 1, 1);
    // 7 is neither of the values a thaw sets, 10 and 100, so finding it afterwards shows that the
    // piece was left untouched.
    piece.pointValue = 7;
    if (c.countdown)
        piece.UnFreezeBomb();
    else
        piece.UnFreeze();
    EXPECT_EQ(root->BoardDump(), Lines({"GR BR GR", std::string("BR ") + c.after + " BR", "GR BR GR"}));
    EXPECT_EQ(piece.pointValue, c.pointValue);
    // A thaw that takes effect adds one position to the same list the stone hits use; one that
    // does not apply adds none.
    EXPECT_EQ(root->pozicijeZaKamenPartikle.size(), c.flashed ? 1u : 0u);
    if (c.flashed) {
        EXPECT_EQ(piece.sprtRenderer->sprite, "s4");  // the plain sprite of orange
    }
}

// The first two rows pair a piece with its own thaw. The other three must change nothing: a piece
// without ice, an iced countdown bomb under UnFreeze, and an ordinary iced piece under
// UnFreezeBomb.
INSTANTIATE_TEST_SUITE_P(Piece, IceBreaking,
                         ::testing::Values(IceCase{"IceOffAPiece", "OF", false, "OR", 10, true},
                                           IceCase{"IceOffACountdownBomb", "OU", true, "OK", 100, true},
                                           IceCase{"APlainPieceIsLeftAlone", "OR", false, "OR", 7, false},
                                           IceCase{"ACountdownBombIceIsNotPlainIce", "OU", false, "OU", 7, false},
                                           IceCase{"ACountdownBombThawLeavesPlainIce", "OF", true, "OF", 7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Conversions, TheHintPulsesOnItsOwnLayerUntilStopped) {
    InGameManager* root = Board(kBoard);
    ASSERT_NE(root, nullptr);
    GemScript& piece = At(*root, 1, 1);
    piece.AnimateTip();
    Step(10);
    EXPECT_TRUE(ClipsOf(piece).IsPlaying("animirajTip"));
    // One layer above the 2 that the conversion clips use, so the hint has a layer to itself.
    EXPECT_EQ(ClipsOf(piece)["animirajTip"].layer, 3);
    // Tinted before the stop, so that the white checked below shows StopAnimTip resetting the
    // colour too.
    piece.sprtRenderer->color = GemScript::kSelectedTint;
    piece.StopAnimTip();
    // Checked without a Step, so the stop has to work within the call. The pulse can be cut off at
    // any size, which is why the scales of both the child and the piece must be back at one.
    EXPECT_FALSE(ClipsOf(piece).IsPlaying("animirajTip"));
    EXPECT_EQ(piece.transform().GetChild(0)->localScale, engine::Vector3::one());
    EXPECT_EQ(piece.transform().localScale, engine::Vector3::one());
    EXPECT_EQ(piece.sprtRenderer->color, engine::Color::white());
}

TEST_F(Conversions, ALandedSecondStageBombWaitsForAStillBoardThenRejoins) {
    InGameManager* root = Board(kBoard);
    ASSERT_NE(root, nullptr);
    root->PaintCell(1, 1, 'R', 'B');
    GemScript& bomb = At(*root, 1, 1);
    GemScript& other = At(*root, 0, 0);
    // Puts the bomb in its second stage; a newly made one would hold 1.
    bomb.bombCounter = 0;
    bomb.vecProverena = true;
    InGameManager::killBomb = true;
    root->destroyBombAgain = true;
    // Both pieces are listed as moving. The routine takes the landed bomb off the list, which
    // leaves one entry, and then waits for as long as the other piece is still on it.
    InGameManager::brojLopticaKojeSeKrecu = {&bomb, &other};
    bomb.StartRoutine("WaitToBomb");
    Step(6);
    EXPECT_EQ(InGameManager::brojLopticaKojeSeKrecu.size(), 1u);
    EXPECT_FALSE(bomb.lanacUspesan);
    // killBomb has to stay up during the wait; it drops only once the bomb has rejoined.
    EXPECT_TRUE(InGameManager::killBomb);
    // Emptying the list plays the part of the other piece coming to rest. Two steps later the
    // routine has put the bomb back as the only entry, with its chain flags raised,
    // redniBrojUlancu at 0 and proveriRupe set, and has lowered killBomb and destroyBombAgain.
    InGameManager::brojLopticaKojeSeKrecu.clear();
    Step(2);
    ASSERT_EQ(InGameManager::brojLopticaKojeSeKrecu.size(), 1u);
    EXPECT_EQ(InGameManager::brojLopticaKojeSeKrecu[0].get(), &bomb);
    EXPECT_TRUE(bomb.lanacUspesan && bomb.krecemSe && bomb.vecProverena);
    EXPECT_EQ(bomb.redniBrojUlancu, 0);
    EXPECT_TRUE(root->proveriRupe);
    EXPECT_FALSE(InGameManager::killBomb);
    EXPECT_FALSE(root->destroyBombAgain);
}

}  // namespace
