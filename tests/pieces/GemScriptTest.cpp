/*
 * Checks how a single piece is painted, selected and dragged, against a level controller that
 * stays inactive. Piece() instantiates the shipped template, ties it to the controller, paints it
 * through OfarbajSe and enters it in the grid; the tests then repaint it or send it touch messages
 * by name and read the outcome from its renderer, the controller's fields and the log. The press
 * lives in the statics clickStarted and currentClick, and the permission to move in statics of
 * InGameManager, so they are shared by all pieces of a test. Values that a painting reads have to
 * be set before it, and delayed effects need Step to run the frames.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "frontend/Input.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"
#include "tests/support/ExpectBrokenInvariants.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using engine::Log;
using engine::Vector2;
using Kind = GemTypeEnum;

namespace {

// Entries counted from the end of the table depend on this size: with 45 names the last one is
// s44, which several kinds below expect.
constexpr int kSpriteCount = 45;
// What currentClick holds when no press is remembered; real cells start at 0, so it can't be
// mistaken for one.
constexpr Vector2 kNone{-1, -1};

// The name carries its index, so an expected sprite such as "s26" tells directly which table entry
// was chosen.
std::string SpriteName(int index) { return "s" + std::to_string(index); }

// A level controller on an inactive "_Root_" (its own set-up stays out of the way), a sprite
// table s0..s44, kind-visual templates from the fixtures, and pieces made from the shipped
// piece template.
class GemScriptTest : public GameFixture {
protected:
    // The base set-up runs first. The search paths are saved before they are replaced, because
    // TearDown has to put the old ones back.
    void SetUp() override {
        GameFixture::SetUp();
        savedPaths_ = engine::Resources::SearchPaths();
        engine::Resources::SetSearchPaths(
            {std::string(GEMFALL_FIXTURE_DIR) + "/pieces", engine::Resources::ShippedFolder()});
        // Templates loaded under other search paths must not be reused once the paths change, so
        // they are dropped here and again after the paths are restored.
        engine::SceneLoader::ForgetTemplates();
        engine::InputState::Reset();
        // A static, so it is set for each test; with false a press selects nothing and the drag
        // tests could not begin.
        InGameManager::potezDozvoljen = true;

        GameObject* root = GameObject::Create("_Root_");
        // The object is switched off before the controller is added; in the other order the
        // controller's own set-up could run at once.
        root->SetActive(false);
        manager = root->AddComponent<InGameManager>();
        for (int i = 0; i < kSpriteCount; ++i) manager->Sprites.push_back(SpriteName(i));
        manager->jelly = "jelly1";
        manager->jelly2 = "jelly2";
        manager->dropDownAlien = "TestAlien";
        manager->jumperPrefab = "TestJumper";
        manager->rocketPrefab = "TestRocket";
        manager->killerBomb = "TestBomb";
        manager->chameleonMarkPrefab = "TestChameleon";
        // Five columns of five empty entries, indexed [column][row]. Piece() writes without a
        // range check, so its column and row must lie in 0 to 4.
        manager->glavnaMatrica.assign(5, std::vector<engine::Ref<GemScript>>(5));
    }
    // Undoes SetUp before the base class cleans up, so that the held button and the fixture folder
    // don't leak into tests of other classes.
    void TearDown() override {
        engine::InputState::Reset();
        engine::Resources::SetSearchPaths(savedPaths_);
        engine::SceneLoader::ForgetTemplates();
        GameFixture::TearDown();
    }

    // A piece of the shipped template standing in its cell, held by the grid.
    GemScript* Piece(int column, int row, int colour = 2, Kind kind = Kind::Regular) {
        // World position and cell use the same numbers: column 3, row 2 stands at (3, 2, 0) until
        // painting shifts its z.
        GameObject* object = engine::Instantiate("Loptica", {static_cast<float>(column), static_cast<float>(row), 0});
        EXPECT_NE(object, nullptr);
        // ASSERT_ macros need a function returning void, so the failure is recorded above and the
        // caller gets null.
        if (!object) return nullptr;
        auto* gem = object->GetComponent<GemScript>();
        // Set before painting, which takes the sprite table, the visual templates and the counters
        // from the controller; without it a painting keeps the kind but logs an error.
        gem->_root_ = manager;
        gem->polozajUmatrici = gem->targetPolozajUmatrici = {static_cast<float>(column), static_cast<float>(row)};
        gem->OfarbajSe(colour, static_cast<int>(kind));
        // A second piece made for the same cell replaces the grid entry, while the earlier object
        // stays in the world until it is destroyed.
        manager->glavnaMatrica[static_cast<size_t>(column)][static_cast<size_t>(row)] = gem;
        return gem;
    }

    static engine::SpriteRenderer& Renderer(GemScript* gem) { return *gem->sprtRenderer; }
    // An exact colour comparison, so a partly blended tint would count as untinted.
    static bool Tinted(GemScript* gem) { return Renderer(gem).color == GemScript::kSelectedTint; }
    // Child 0 of a piece is its sprite holder, and a kind visual hangs below that holder. Null
    // means the kind brought no visual; with several, the first is returned.
    static GameObject* KindVisual(GemScript* gem) {
        engine::Transform& holder = *gem->transform().GetChild(0);
        return holder.childCount() > 0 ? &holder.GetChild(0)->gameObject() : nullptr;
    }

    InGameManager* manager = nullptr;

private:
    std::vector<std::string> savedPaths_;
};

// Other tests lean on this layout: Renderer() and KindVisual() both assume that child 0 is the
// sprite holder and that sprtRenderer sits on it.
TEST_F(GemScriptTest, ThePieceTemplateIsSetUpWithItsSpriteHolderAndCollider) {
    GemScript* gem = Piece(1, 1);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->gameObject().name(), "Loptica(Clone)");
    EXPECT_NE(gem->GetComponent<engine::BoxCollider>(), nullptr);
    ASSERT_TRUE(gem->sprtRenderer);
    EXPECT_EQ(&gem->sprtRenderer->gameObject(), &gem->transform().GetChild(0)->gameObject());
    EXPECT_EQ(gem->myTransform.get(), &gem->transform());
    EXPECT_EQ(gem->pointValue, 10);
    EXPECT_TRUE(gem->Path.empty());
}

TEST_F(GemScriptTest, ThePieceClipsLoadCleanlyOnItsSpriteHolder) {
    GemScript* gem = Piece(1, 1);
    auto* animation = gem->transform().GetChild(0)->gameObject().GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    // The clips are looked up by these exact names, so renaming one in the template makes State
    // return null here.
    for (const char* name : {"Slatkis pad1", "Slatkis pad2", "teleportCandy", "chameleoneColor", "animirajTip",
                             "SlatkisBombaKuca", "SlatkisHorizontalnoKuca", "SlatkisVertikalnoKuca", "Cokolada idle"}) {
        const engine::AnimationState* state = animation->State(name);
        ASSERT_NE(state, nullptr) << name;
        EXPECT_GT(state->length(), 0) << name;
        EXPECT_FALSE(state->clip().bindings.empty()) << name;
    }
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty log.
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

// ---- Sprite index rule ----

struct IndexCase {
    Kind kind;
    int colour;
    int count;
    // -1 means that the kind has no entry in the sprite table.
    int index;
};

// SpriteIndex is called without a piece, so these cases use no game fixture.
class SpriteIndexRule : public ::testing::TestWithParam<IndexCase> {};

TEST_P(SpriteIndexRule, PicksTheEntryOfTheKindAndColour) {
    const IndexCase& c = GetParam();
    EXPECT_EQ(GemScript::SpriteIndex(c.kind, c.colour, c.count), c.index) << ToString(c.kind);
}

// Coloured kinds sit in blocks of six: Regular from 0, vertical from 6, horizontal from 12, Bomb
// from 18, frozen from 24, Rocket from 30, so Frozen with colour 5 gives 24 + 5 = 29. Others count
// back from the end: Dead takes the last entry, 49 of 50 and Stone the seventh from last, 50 - 7 =
// 43. The two rows with 50 names tell such a rule from a fixed index.
INSTANTIATE_TEST_SUITE_P(
    GemScript, SpriteIndexRule,
    ::testing::Values(IndexCase{Kind::Regular, 0, 45, 0}, IndexCase{Kind::Regular, 5, 45, 5},
                      IndexCase{Kind::SpecialVertical, 3, 45, 9}, IndexCase{Kind::SpecialHorizontal, 3, 45, 15},
                      IndexCase{Kind::Bomb, 1, 45, 19}, IndexCase{Kind::Frozen, 5, 45, 29},
                      IndexCase{Kind::FrozenKillerBomb, 4, 45, 28}, IndexCase{Kind::KillerBomb, 4, 45, 4},
                      IndexCase{Kind::Chameleon, 3, 45, 3}, IndexCase{Kind::Rocket, 2, 45, 32},
                      IndexCase{Kind::MagicBreaker, 0, 45, 44}, IndexCase{Kind::Dead, 0, 50, 49},
                      IndexCase{Kind::DeadMoveThrough, 0, 45, 44}, IndexCase{Kind::DropDown, 0, 45, 44},
                      IndexCase{Kind::Stone3, 0, 45, 40}, IndexCase{Kind::Stone2, 0, 45, 39},
                      IndexCase{Kind::Stone, 0, 50, 43}, IndexCase{Kind::Contagious, 0, 45, 37},
                      IndexCase{Kind::SpecialSuper, 6, 45, 36}, IndexCase{Kind::Jelly, 0, 45, -1},
                      IndexCase{Kind::Jelly2, 0, 45, -1}, IndexCase{Kind::Jumper, 0, 45, -1},
                      IndexCase{Kind::None, 0, 45, -1}));

// ---- Painting: the dress of each kind ----

struct DressCase {
    Kind kind;
    const char* sprite;  // of the piece's own renderer; "gem_red" is the template's, left alone
    // Whether the piece's own renderer is enabled. A sprite can be assigned and still be hidden,
    // as with the dead kinds.
    bool shown;
    GemColorEnum colour;
    bool canDrop;
    const char* visual;  // kind visual under child 0, or none
    // Includes the piece's own shift, since the visual hangs below it: 16 - 0.1 = 15.9 for
    // DropDown, 16 + 0 = 16 for KillerBomb.
    float visualZ;       // its world z once painting is done
    // Jelly lies at 0.1 and the dead cells, DropDown and Jumper at -0.1; the other kinds stay at
    // 0.
    float pieceZ;
};

class PaintDress : public GemScriptTest, public ::testing::WithParamInterface<DressCase> {};

TEST_P(PaintDress, ChoosesTheSpriteVisualAndColour) {
    const DressCase& c = GetParam();
    // Each kind is painted with colour 2, hence s2 for a plain piece, 24 + 2 = s26 for a frozen
    // one, and Green wherever the kind keeps its colour.
    GemScript* gem = Piece(3, 2, 2, c.kind);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->tipLoptice.gemType, c.kind);
    EXPECT_EQ(gem->tipLoptice.gemColor, c.colour);
    EXPECT_EQ(gem->canDrop, c.canDrop);
    EXPECT_EQ(Renderer(gem).sprite, c.sprite);
    EXPECT_EQ(Renderer(gem).enabled, c.shown);
    EXPECT_NEAR(gem->transform().position().z, c.pieceZ, 1e-5);
    GameObject* visual = KindVisual(gem);
    if (!c.visual) {
        EXPECT_EQ(visual, nullptr);
        // Leaves before the visual is dereferenced; this kind is not meant to have one.
        return;
    }
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->name(), std::string(c.visual) + "(Clone)");
    const engine::Vector3 at = visual->transform().position();
    // The visual has to be centred on the piece's cell, column 3 and row 2, so only its z may
    // differ.
    EXPECT_NEAR(at.x, 3, 1e-5);
    EXPECT_NEAR(at.y, 2, 1e-5);
    EXPECT_NEAR(at.z, c.visualZ, 1e-5);
}

constexpr GemColorEnum kGreen = GemColorEnum::Green;
// The colour reported for kinds that ignore the colour number they are painted with.
constexpr GemColorEnum kBlack = GemColorEnum::Black;

// The kind serves as the test name, and such names must be unique, so a kind can be listed just
// once. Jumper and Rocket keep the template's "gem_red" on a disabled renderer because their
// visual is shown instead.
INSTANTIATE_TEST_SUITE_P(
    GemScript, PaintDress,
    ::testing::Values(DressCase{Kind::Regular, "s2", true, kGreen, true, nullptr, 0, 0},
                      DressCase{Kind::Frozen, "s26", true, kGreen, true, nullptr, 0, 0},
                      DressCase{Kind::MagicBreaker, "s44", true, kBlack, true, nullptr, 0, 0},
                      DressCase{Kind::Stone, "s38", true, kBlack, false, nullptr, 0, 0},
                      DressCase{Kind::Stone2, "s39", true, kBlack, false, nullptr, 0, 0},
                      DressCase{Kind::Stone3, "s40", true, kBlack, false, nullptr, 0, 0},
                      DressCase{Kind::Contagious, "s37", true, kBlack, true, nullptr, 0, 0},
                      DressCase{Kind::Dead, "s44", false, kBlack, false, nullptr, 0, -0.1f},
                      DressCase{Kind::DeadMoveThrough, "s44", false, kBlack, true, nullptr, 0, -0.1f},
                      DressCase{Kind::DropDown, "s44", false, kBlack, true, "TestAlien", 15.9f, -0.1f},
                      DressCase{Kind::Jumper, "gem_red", false, kBlack, true, "TestJumper", 19.9f, -0.1f},
                      DressCase{Kind::KillerBomb, "s2", true, kGreen, true, "TestBomb", 16, 0},
                      DressCase{Kind::FrozenKillerBomb, "s26", true, kGreen, true, "TestBomb", 16, 0},
                      DressCase{Kind::Rocket, "gem_red", false, kGreen, true, "TestRocket", 16, 0},
                      DressCase{Kind::Chameleon, "s2", true, kGreen, true, "TestChameleon", -1, 0},
                      DressCase{Kind::Jelly, "jelly1", true, kGreen, true, nullptr, 0, 0.1f},
                      DressCase{Kind::Jelly2, "jelly2", true, kGreen, true, nullptr, 0, 0.1f}),
    [](const ::testing::TestParamInfo<DressCase>& info) { return std::string(ToString(info.param.kind)); });

TEST_F(GemScriptTest, PaintingByLetterDecodesTheKind) {
    GemScript* gem = Piece(0, 0);
    gem->OfarbajSe(1, std::string("2"));
    EXPECT_EQ(gem->tipLoptice.gemType, Kind::Stone2);
    EXPECT_EQ(Renderer(gem).sprite, "s39");
    EXPECT_FALSE(gem->canDrop);
    gem->OfarbajSe(4, std::string("x"));  // not a letter of the table: a plain piece
    EXPECT_EQ(gem->tipLoptice.gemType, Kind::Regular);
    EXPECT_EQ(gem->tipLoptice.gemColor, GemColorEnum::Orange);
    EXPECT_EQ(Renderer(gem).sprite, "s4");
    // The stone had set this to false. A repaint must set it both ways, or a piece that was once a
    // stone would never fall again.
    EXPECT_TRUE(gem->canDrop);
}

TEST_F(GemScriptTest, PaintingABombLogsIt) {
    GemScript* gem = Piece(0, 0, 1, Kind::Bomb);
    EXPECT_EQ(gem->tipLoptice.gemType, Kind::Bomb);
    EXPECT_TRUE(Log::Contains("napravljenaBombaOfarbaj"));
}

TEST_F(GemScriptTest, PaintingAContagiousPieceWorthFiftyStartsItsIdleClipSoon) {
    GemScript* gem = Piece(0, 0, 1, Kind::Contagious);
    EXPECT_EQ(gem->pointValue, 50);
    // The clip is started by a delayed call, so right after painting it is still pending.
    EXPECT_TRUE(gem->IsInvoking("PlayContagious"));
    // At 60 frames a second 0.3 s is 18 frames; the extra one makes sure the call has come due.
    Step(19);  // 0.3 s and a frame
    EXPECT_FALSE(gem->IsInvoking("PlayContagious"));
}

TEST_F(GemScriptTest, DeadCellsAreDrawnBehindThePieces) {
    EXPECT_EQ(Renderer(Piece(0, 0, 1, Kind::Dead)).sortingOrder, -2);
    EXPECT_EQ(Renderer(Piece(1, 0, 1, Kind::DeadMoveThrough)).sortingOrder, -2);
    EXPECT_EQ(Renderer(Piece(2, 0, 1, Kind::Regular)).sortingOrder, 0);
}

// Each painting moves one item from the number still to spawn to the number on screen: 3 and 1
// become 2 and 2, then 1 and 3. The second item uses the letter form, so both forms must count;
// its first, plain painting changes neither number.
TEST_F(GemScriptTest, PaintingABringDownItemCountsIt) {
    manager->bringDownNumberToSpawn = 3;
    manager->bringDownOnScreen = 1;
    Piece(0, 0, 1, Kind::DropDown);
    EXPECT_EQ(manager->bringDownNumberToSpawn, 2);
    EXPECT_EQ(manager->bringDownOnScreen, 2);
    Piece(1, 0, 1)->OfarbajSe(0, std::string("A"));
    EXPECT_EQ(manager->bringDownNumberToSpawn, 1);
    EXPECT_EQ(manager->bringDownOnScreen, 3);
}

TEST_F(GemScriptTest, ACountdownBombShowsItsNumberOnlyWhenSet) {
    GemScript* unset = Piece(0, 0, 1, Kind::KillerBomb);
    ASSERT_TRUE(unset->bombChild);
    EXPECT_EQ(unset->bombChild.get(), KindVisual(unset));
    // The argument true makes the search include inactive children. With no bombValue set, the
    // label reads "?".
    EXPECT_EQ(unset->bombChild->GetComponentInChildren<engine::TextMesh>(true)->text, "?");

    GemScript* set = Piece(1, 0, 1);
    // Set before the painting, which writes the number into the label of the new visual.
    set->bombValue = 7;
    set->OfarbajSe(3, static_cast<int>(Kind::FrozenKillerBomb));
    ASSERT_TRUE(set->bombChild);
    EXPECT_EQ(set->bombChild->GetComponentInChildren<engine::TextMesh>(true)->text, "7");
}

TEST_F(GemScriptTest, ARocketsVisualShowsTheRocketOfItsColour) {
    // Both overloads of OfarbajSe are tried, each on its own piece in its own column.
    for (const bool byLetter : {false, true}) {
        GemScript* gem = Piece(byLetter ? 1 : 0, 0, 0);
        if (byLetter)
            gem->OfarbajSe(4, std::string("O"));
        else
            gem->OfarbajSe(4, static_cast<int>(Kind::Rocket));
        GameObject* visual = KindVisual(gem);
        ASSERT_NE(visual, nullptr);
        // The sprite goes to the visual's renderer, not to the piece's: the rocket block starts at
        // 30, so colour 4 gives s34.
        EXPECT_EQ(visual->GetComponent<engine::SpriteRenderer>()->sprite, "s34");
        EXPECT_FALSE(Renderer(gem).enabled);
    }
}

TEST_F(GemScriptTest, AJumperListensToTheSettleEventOnceHoweverOftenItIsPainted) {
    GemScript* gem = Piece(0, 0, 1, Kind::Jumper);
    // The event is a static list of listeners. A second registration on repainting would call the
    // same jumper twice for one settle.
    EXPECT_EQ(InGameManager::EndOfMoveRocket.size(), 1u);
    gem->OfarbajSe(1, std::string("J"));
    EXPECT_EQ(InGameManager::EndOfMoveRocket.size(), 1u);
}

TEST_F(GemScriptTest, OnlyADigitJumperTakesItsColourFromAGoalAfterAMoment) {
    using Entry = InGameManager::CandyForCollecting;
    struct Case {
        GameTypes mission;
        const char* letter;
        GemColorEnum colour;
    };
    // A digit picks a goal, with "4" as the first. "5" is entry 5 - 4 = 1 of collectCandyRegular,
    // Green. For BalanceTurns the count runs through collectCandy and on into collectCandy2, so
    // "6" is entry 2, Yellow, and "9" is entry 5, past the three goals, which leaves Black. "J"
    // and a points mission leave Black as well.
    for (const Case c : {Case{GameTypes::CollectTurns, "5", GemColorEnum::Green},
                         Case{GameTypes::CollectTurns, "J", GemColorEnum::Black},
                         Case{GameTypes::BalanceTurns, "6", GemColorEnum::Yellow},
                         Case{GameTypes::BalanceTurns, "9", GemColorEnum::Black},
                         Case{GameTypes::PointsTurns, "4", GemColorEnum::Black}}) {
        manager->tipNivoa = {c.mission};
        manager->collectCandyRegular = {Entry{3, GemColorEnum::Red}, Entry{3, GemColorEnum::Green}};
        manager->collectCandy = {Entry{3, GemColorEnum::Blue}, Entry{3, GemColorEnum::Pink}};
        manager->collectCandy2 = {Entry{3, GemColorEnum::Yellow}};
        GemScript* gem = Piece(0, 0);
        gem->OfarbajSe(0, std::string(c.letter));
        // The colour arrives with a delay, so directly after painting even a digit jumper is still
        // Black.
        EXPECT_EQ(gem->tipLoptice.gemColor, GemColorEnum::Black) << c.letter;
        // 0.2 s is 12 frames at 60 a second, plus one to be past the moment.
        Step(13);  // 0.2 s and a frame
        EXPECT_EQ(gem->tipLoptice.gemColor, c.colour) << c.letter;
        engine::Destroy(&gem->gameObject());
        // Lets the destruction take effect before the next case puts a new jumper into the same
        // cell.
        Step();
    }
}

struct JumperSkipCase {
    bool byLetter;
    bool restarting;
    bool ended;
    bool skips;
};

class JumperFirstTurn : public GemScriptTest, public ::testing::WithParamInterface<JumperSkipCase> {};

TEST_P(JumperFirstTurn, SitsOutTheFirstSettleAsItsFormSays) {
    const JumperSkipCase& c = GetParam();
    // Both flags are set ahead of the painting, because that is when the jumper decides whether to
    // sit out.
    manager->restarting = c.restarting;
    InGameManager::endOfGame = c.ended;
    GemScript* gem = Piece(0, 0);
    if (c.byLetter)
        gem->OfarbajSe(0, std::string("J"));
    else
        gem->OfarbajSe(0, static_cast<int>(Kind::Jumper));
    // Here true stands for sitting out the coming settle, whatever the name may suggest.
    EXPECT_EQ(gem->jumpThisTurn, c.skips);
}

// A table jumper (the letter form) sits out the first settled frame, which a restart has as well
// as the set-up; the number form of a new piece does only in a running level.
INSTANTIATE_TEST_SUITE_P(
    GemScript, JumperFirstTurn,
    ::testing::Values(JumperSkipCase{false, false, false, true}, JumperSkipCase{false, true, false, false},
                      JumperSkipCase{false, false, true, false}, JumperSkipCase{false, true, true, false},
                      JumperSkipCase{true, false, false, true}, JumperSkipCase{true, true, false, true},
                      JumperSkipCase{true, false, true, true}, JumperSkipCase{true, true, true, true}));

TEST_F(GemScriptTest, ASpriteTableTooShortIsLoggedNotReadPast) {
    // Ten names still cover the plain colours, but not the frozen block, which starts at 24.
    manager->Sprites.resize(10);
    GemScript* gem = nullptr;
    {
        // Collects the broken invariant reported while the piece is painted. The block ends before
        // the next painting, which must not report any.
        ExpectBrokenInvariants expected;
        gem = Piece(0, 0, 5, Kind::Frozen);  // entry 29
        EXPECT_EQ(expected.messages().size(), 1u);
    }
    // The refused painting leaves the template's own sprite in place.
    EXPECT_EQ(Renderer(gem).sprite, "gem_red");
    EXPECT_TRUE(Log::Contains("sprite 29 is not among the 10"));
    // Stone counts from the end, so it fits even the short table: 10 - 7 = 3.
    gem->OfarbajSe(0, static_cast<int>(Kind::Stone));  // entry 3
    EXPECT_EQ(Renderer(gem).sprite, "s3");
}

TEST_F(GemScriptTest, PaintingWithoutAControllerKeepsTheKindAndLogs) {
    GemScript* gem = Piece(0, 0);
    // The piece was first painted with a controller, so what is checked next comes from the second
    // painting alone.
    gem->_root_ = nullptr;
    gem->OfarbajSe(1, static_cast<int>(Kind::Stone3));
    EXPECT_EQ(gem->tipLoptice.gemType, Kind::Stone3);
    EXPECT_FALSE(gem->canDrop);
    EXPECT_TRUE(Log::Contains("no level controller"));
}

// ---- Selection and the touch messages ----

TEST_F(GemScriptTest, SelectionTintsAllButFrozenStoneAndDeadKinds) {
    struct Case {
        Kind kind;
        bool tints;
    };
    for (const Case c : {Case{Kind::Regular, true}, Case{Kind::Bomb, true}, Case{Kind::Stone2, true},
                         Case{Kind::Dead, false}, Case{Kind::DeadMoveThrough, false}, Case{Kind::Frozen, false},
                         Case{Kind::FrozenKillerBomb, false}, Case{Kind::Stone, false}}) {
        GemScript* gem = Piece(0, 0);
        // The kind is written directly, without painting, so the outcome depends on gemType and
        // not on the sprite or canDrop.
        gem->tipLoptice.gemType = c.kind;
        gem->SelektujSe(true);
        EXPECT_EQ(Tinted(gem), c.tints) << ToString(c.kind);
        // The tint is forced on, so that the kinds which refuse it can show that deselecting them
        // leaves the colour alone too.
        Renderer(gem).color = GemScript::kSelectedTint;
        gem->SelektujSe(false);
        EXPECT_EQ(Renderer(gem).color == engine::Color::white(), c.tints) << ToString(c.kind);
    }
}

TEST_F(GemScriptTest, APressOnASelectablePieceStartsADrag) {
    GemScript* gem = Piece(2, 3);
    engine::SendMessage(&gem->gameObject(), "MouseDownClick");
    EXPECT_TRUE(Tinted(gem));
    EXPECT_TRUE(GemScript::clickStarted);
    // The press remembers the cell of the piece, not the piece itself.
    EXPECT_EQ(GemScript::currentClick, Vector2(2, 3));
}

struct RefusedPress {
    const char* why;
    Kind kind;
    bool movesAllowed;
    bool ended;
    bool readyToFinish;
};

class PressRefused : public GemScriptTest, public ::testing::WithParamInterface<RefusedPress> {};

// Each case breaks a single condition and keeps the others good, so a failure points at one check.
// Stone2 can take the tint in SelektujSe, so its refusal has to come from the press handler.
TEST_P(PressRefused, SelectsNothing) {
    const RefusedPress& c = GetParam();
    InGameManager::potezDozvoljen = c.movesAllowed;
    InGameManager::endOfGame = c.ended;
    manager->readyToFinish = c.readyToFinish;
    GemScript* gem = Piece(2, 3);
    gem->tipLoptice.gemType = c.kind;
    engine::SendMessage(&gem->gameObject(), "MouseDownClick");
    EXPECT_FALSE(Tinted(gem));
    EXPECT_FALSE(GemScript::clickStarted);
    EXPECT_EQ(GemScript::currentClick, kNone);
}

INSTANTIATE_TEST_SUITE_P(GemScript, PressRefused,
                         ::testing::Values(RefusedPress{"Frozen", Kind::Frozen, true, false, false},
                                           RefusedPress{"Stone2", Kind::Stone2, true, false, false},
                                           RefusedPress{"Contagious", Kind::Contagious, true, false, false},
                                           RefusedPress{"FrozenKillerBomb", Kind::FrozenKillerBomb, true, false, false},
                                           RefusedPress{"Settling", Kind::Regular, false, false, false},
                                           RefusedPress{"Ended", Kind::Regular, true, true, false},
                                           RefusedPress{"ReadyToFinish", Kind::Regular, true, false, true}),
                         [](const ::testing::TestParamInfo<RefusedPress>& info) {
                             // Becomes part of the test name, so each reason must be unique and
                             // hold just letters, digits or underscores.
                             return std::string(info.param.why);
                         });

// Presses (2, 3) and holds the button.
class GemScriptDrag : public GemScriptTest {
protected:
    void SetUp() override {
        GemScriptTest::SetUp();
        pressed = Piece(2, 3);
        // The press message works without this, but the enter handler looks at the button, so it
        // stays held for the drag.
        engine::InputState::PressButton(0);
        engine::SendMessage(&pressed->gameObject(), "MouseDownClick");
        // A fatal failure in SetUp keeps the test body from running on a press that never took
        // hold.
        ASSERT_TRUE(Tinted(pressed));
    }
    static void Enter(GemScript* gem) { engine::SendMessage(&gem->gameObject(), "MouseEnterClick"); }
    GemScript* pressed = nullptr;
};

TEST_F(GemScriptDrag, OntoANeighbourEndsTheDrag) {
    // One row above the pressed cell (2, 3), and the top row of the grid.
    GemScript* above = Piece(2, 4);
    Enter(above);
    EXPECT_FALSE(GemScript::clickStarted);
    EXPECT_EQ(GemScript::currentClick, kNone);
    EXPECT_FALSE(Tinted(above));
}

TEST_F(GemScriptDrag, OntoADiagonalPieceForgetsThePressButKeepsTheDrag) {
    // One column and one row away, so it shares no side with (2, 3) and cannot be a swap partner.
    GemScript* diagonal = Piece(3, 4);
    GemScript* above = Piece(2, 4);
    Enter(diagonal);
    EXPECT_FALSE(Tinted(pressed));
    EXPECT_EQ(GemScript::currentClick, kNone);
    // The two statics part ways here: the drag is still on, but no cell is remembered for it.
    EXPECT_TRUE(GemScript::clickStarted);
    // The pressed cell is forgotten: its neighbour no longer swaps with it.
    Enter(above);
    // Had (2, 3) still been remembered, entering (2, 4) would have ended the drag, as it does in
    // OntoANeighbourEndsTheDrag.
    EXPECT_TRUE(GemScript::clickStarted);
    EXPECT_EQ(GemScript::currentClick, kNone);
}

TEST_F(GemScriptDrag, OntoANeighbourThatCannotMoveOnlyForgetsThePress) {
    // The cell is adjacent, so it is the kind that rules out the swap, with the same result as for
    // a diagonal piece.
    GemScript* stone = Piece(2, 4, 1, Kind::Stone);
    Enter(stone);
    EXPECT_FALSE(Tinted(pressed));
    EXPECT_EQ(GemScript::currentClick, kNone);
    EXPECT_TRUE(GemScript::clickStarted);
}

TEST_F(GemScriptDrag, EnteringDoesNothingWithoutTheButtonHeldOrWhileTheBoardSettles) {
    GemScript* above = Piece(2, 4);
    engine::InputState::ReleaseButton(0);
    Enter(above);
    EXPECT_TRUE(GemScript::clickStarted);
    EXPECT_EQ(GemScript::currentClick, Vector2(2, 3));
    // The button is held again, so that potezDozvoljen is the one thing left to refuse the entry.
    engine::InputState::PressButton(0);
    InGameManager::potezDozvoljen = false;
    Enter(above);
    EXPECT_EQ(GemScript::currentClick, Vector2(2, 3));
    EXPECT_TRUE(Tinted(pressed));
}

TEST_F(GemScriptDrag, ReleaseOnThePressedPieceUntintsItAndEndsTheDrag) {
    engine::SendMessage(&pressed->gameObject(), "MouseUpClick");
    EXPECT_FALSE(Tinted(pressed));
    EXPECT_FALSE(GemScript::clickStarted);
    EXPECT_EQ(GemScript::currentClick, kNone);
    engine::SendMessage(&pressed->gameObject(), "MouseUpClick");  // a second release changes nothing
    EXPECT_FALSE(GemScript::clickStarted);
}

TEST_F(GemScriptDrag, ReleaseOnAnotherPieceEndsTheDragWithoutUntinting) {
    GemScript* other = Piece(0, 0);
    engine::SendMessage(&other->gameObject(), "MouseUpClick");
    // A release untints the piece that receives it, not the one that was pressed, while the shared
    // press state is cleared either way.
    EXPECT_TRUE(Tinted(pressed));
    EXPECT_FALSE(GemScript::clickStarted);
    EXPECT_EQ(GemScript::currentClick, kNone);
}

TEST_F(GemScriptTest, HahaAsksForARefill) {
    GemScript* gem = Piece(0, 0);
    engine::SendMessage(&gem->gameObject(), "Haha");
    // No frame is stepped after the message, so the flag is read just as the piece left it on its
    // controller.
    EXPECT_TRUE(manager->proveriRupe);
}

}  // namespace
