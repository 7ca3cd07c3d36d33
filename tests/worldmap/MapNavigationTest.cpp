/*
 * Plays the world map frame by frame with simulated taps, drags and flings, and checks where the
 * planet strip and the level strip come to rest. Progress is written to PrefsStore before LoadMap,
 * and the fixture's `map` is used only after that load has succeeded. Slots count from 0 and
 * worlds from 1, so world W sits at slot W - 1 with the strip at -6 * (W - 1). Snaps and entrances
 * take time, which is why the tests let a number of frames run before they read positions and
 * flags.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Animation.h"
#include "engine/AnimationState.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Renderer.h"
#include "frontend/Extensions.h"
#include "tests/worldmap/MapFixture.h"

using engine::GameObject;
using engine::PrefsStore;

// The strip moves by pointer pixels divided by map->aspectRatio, so PixelsFor multiplies to go the
// other way. It reads `map`, so it may be called only once the map is loaded.
class MapNavigationTest : public MapFixture {
protected:
    // Pixels the pointer moves for the strip to move by `units`.
    float PixelsFor(float units) const { return units * map->aspectRatio; }
    static constexpr engine::Vector2 kEmptySky{360, 330};  // below the planets, above the dots
    // Shown means drawn and tappable at once: a disabled renderer or a disabled collider is enough
    // for false. A name that finds no object gives false too.
    static bool Shown(std::string_view button) {
        GameObject* object = GameObject::Find(button);
        auto* renderer = object ? object->GetComponent<engine::Renderer>() : nullptr;
        auto* collider = object ? object->GetComponent<engine::BoxCollider>() : nullptr;
        return renderer && renderer->enabled && collider && collider->enabled;
    }
    // Worlds 1 and 2 open: twenty stars in world 1.
    static void OpenWorldTwo() {
        // Levels 1 to 20 with one star each make the twenty.
        Won(1, 1, 20, 1);
        PrefsStore::SetInt("world2Unlocked", 2);
        // Marks the unlock animation as already played, so that it does not run at load and hold
        // up the test's taps.
        PrefsStore::SetInt("world2UnlockedAnim", 1);
    }
};

TEST_F(MapNavigationTest, ADragMovesThePlanetStripAndTheBackgroundAtTheirRates) {
    ASSERT_NE(LoadMap(), nullptr);
    const float spaceStart = map->SpaceHolder->transform().localPosition.x;
    PressAt(kEmptySky);
    HoldAt({kEmptySky.x - 120, kEmptySky.y});
    // The same drag is checked at three rates: the strip moves the full -120 / aspectRatio, the
    // background a sixteenth of that, and forceX keeps 0.92 of the raw pixels, -110.4.
    const float d = -120 / map->aspectRatio;
    EXPECT_NEAR(StripX(), d, 1e-4f);
    EXPECT_NEAR(map->SpaceHolder->transform().localPosition.x - spaceStart, d / 16, 1e-4f);
    EXPECT_NEAR(map->forceX, -120 * 0.92f, 1e-3f);
}

TEST_F(MapNavigationTest, ReleasingSettlesOnTheSlotTheDragOrFlingPoints) {
    struct Case {
        int from;
        float units;  // strip movement; negative towards higher slots
        bool fling;
        int slot;
    };
    // A slow drag of 0.5 units falls back to its slot while 0.8 reaches the neighbour; a fling
    // needs no more than 0.5 to change slot. The last two cases fling outwards at slots 0 and 11,
    // where there is no further slot, and must stay.
    for (const Case& c : {Case{3, 0.5f, false, 3}, Case{3, -0.8f, false, 4}, Case{3, 0.8f, false, 2},
                          Case{5, 0.5f, true, 4}, Case{0, 1.5f, true, 0}, Case{11, -1.5f, true, 11}}) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.units << (c.fling ? " fling" : ""));
        // Each case starts from an emptied world and loads the map again, so no strip position
        // carries over from the case before.
        engine::World::Current().Reset();
        ASSERT_NE(LoadMap(), nullptr);
        RestOn(c.from);
        if (c.fling) {
            PressAt(kEmptySky);
            // The whole distance is covered in one step and the release repeats the same point, so
            // the release adds no movement of its own and the pointer lifts with speed left.
            // SlowDrag covers the cases decided by position.
            HoldAt({kEmptySky.x + PixelsFor(c.units), kEmptySky.y});
            ReleaseAt({kEmptySky.x + PixelsFor(c.units), kEmptySky.y});
        } else {
            SlowDrag(kEmptySky, PixelsFor(c.units));
        }
        Frames(120);
        EXPECT_EQ(map->currentWorld, c.slot);
        EXPECT_FLOAT_EQ(StripX(), -6.0f * static_cast<float>(c.slot));
        // A snap gives scroll control back when it ends, so true here also shows that 120 frames
        // were enough for it.
        EXPECT_TRUE(map->userScrolControl);
        EXPECT_EQ(SpriteOf(GameObject::Find("LevelIndicator" + std::to_string(c.slot))), map->selectedIndicator);
    }
}

TEST_F(MapNavigationTest, ArrowsStepOnePlanetAndStopAtTheEnds) {
    ASSERT_NE(LoadMap(), nullptr);
    // At slot 0 there is nothing to the left, so this tap must change nothing.
    Tap("ButtonLeft");
    Frames(90);
    EXPECT_EQ(map->currentWorld, 0);
    Tap("ButtonRight");
    Frames(90);
    EXPECT_EQ(map->currentWorld, 1);
    EXPECT_FLOAT_EQ(StripX(), -6);
    EXPECT_EQ(SpriteOf(GameObject::Find("LevelIndicator0")), map->notSelectedIndicator);
    // The saucer is parked over the planet the strip arrived at.
    EXPECT_FLOAT_EQ(map->leteciTanjir->transform().parent()->localPosition.x, 6);
    // Slot 11 is the right end, so the next tap on the right arrow must leave the strip where it
    // is.
    RestOn(11);
    Tap("ButtonRight");
    Frames(90);
    EXPECT_EQ(map->currentWorld, 11);
}

TEST_F(MapNavigationTest, ASecondSnapTakesTheStripOverInsteadOfLockingIt) {
    ASSERT_NE(LoadMap(), nullptr);
    // The argument is a step relative to the current slot, not a slot number.
    map->StartRoutine("SnapToWorldButton", 1);
    // One frame lets the first snap get under way, so that the second one meets it in progress.
    Frame();
    map->StartRoutine("SnapToWorldButton", -1);  // from slot 0: back to 0
    Frames(120);
    // A snap that was interrupted without handing over would leave this flag false, and the drag
    // below would then move nothing.
    EXPECT_TRUE(map->userScrolControl);
    EXPECT_EQ(map->currentWorld, 0);
    EXPECT_FLOAT_EQ(StripX(), 0);
    // The strip takes drags again.
    SlowDrag(kEmptySky, PixelsFor(-1));
    Frames(120);
    EXPECT_EQ(map->currentWorld, 1);
}

TEST_F(MapNavigationTest, EnteringAPlanetShowsItsTwentyLevelButtons) {
    Won(1, 1, 2, 3);
    // A stored 0 means open but not yet won. Levels 1 and 2 hold three stars, level 3 is open, and
    // level 4 has no key at all, which shows as locked.
    PrefsStore::SetInt("world1star3", 0);
    ASSERT_NE(LoadMap(), nullptr);
    Tap(LevelSelectionScript::Planet(1));
    Frames(40);
    EXPECT_TRUE(map->InsideWorld);
    EXPECT_EQ(map->numberOfWorld, 1);
    EXPECT_FALSE(PlanetTakesTaps(1));
    // The level strip stands at x 0 inside a world and returns to kLevelStripRest on leaving.
    EXPECT_FLOAT_EQ(map->NivoiHolder->transform().localPosition.x, 0);
    EXPECT_EQ(SpriteOf(LevelButton(1)), "map_level_star3");
    EXPECT_EQ(SpriteOf(LevelButton(3)), "map_level_open");
    EXPECT_EQ(SpriteOf(LevelButton(4)), "map_level_locked");
    for (int level = 1; level <= 20; ++level) {
        engine::Transform* button = &LevelButton(level)->transform();
        EXPECT_EQ(Extensions::TextMesh(button->Find("textnivo"))->text, std::to_string(level));
        // The mission sign belongs to open levels: it is on for levels 1 to 3 and off for 4 to 20.
        EXPECT_EQ(Extensions::SpriteRenderer(button->Find("signGame"))->enabled, level <= 3) << level;
    }
    // Back out: the planet takes taps again and the strip settles on it.
    Tap("ButtonBack");
    Frames(60);
    EXPECT_FALSE(map->InsideWorld);
    EXPECT_TRUE(PlanetTakesTaps(1));
    EXPECT_FLOAT_EQ(map->NivoiHolder->transform().localPosition.x, LevelSelectionScript::kLevelStripRest.x);
}

TEST_F(MapNavigationTest, InsideAWorldTheLevelStripCoastsAndBouncesAtItsEdges) {
    ASSERT_NE(LoadMap(), nullptr);
    Tap(LevelSelectionScript::Planet(1));
    Frames(40);
    PressAt(kEmptySky);
    HoldAt({kEmptySky.x - 40, kEmptySky.y});
    ReleaseAt({kEmptySky.x - 40, kEmptySky.y});
    // Taken after the pointer has lifted, so any further movement to the left can only come from
    // the strip's own speed.
    const float released = map->NivoiHolder->transform().localPosition.x;
    Frame();
    EXPECT_LT(map->NivoiHolder->transform().localPosition.x, released);  // coasting on
    // A fling past the right end reverses at a tenth of its speed; the strip stays inside.
    PressAt(kEmptySky);
    HoldAt({kEmptySky.x + 2000, kEmptySky.y});
    // No release has been sent: the strip ends the drag itself when it hits the edge.
    EXPECT_FALSE(map->isClicked);
    // Of the two bounds rightEdge is the smaller x and leftEdge the larger. Both comparisons are
    // strict, so the strip must not even rest on an edge.
    EXPECT_GT(map->NivoiHolder->transform().localPosition.x, map->rightEdge);
    EXPECT_LT(map->NivoiHolder->transform().localPosition.x, map->leftEdge);
}

TEST_F(MapNavigationTest, LeavingByTappingAnotherPlanetLetsTheFirstBeEnteredAgain) {
    OpenWorldTwo();
    ASSERT_NE(LoadMap(), nullptr);
    Tap(LevelSelectionScript::Planet(1));
    Frames(40);
    ASSERT_TRUE(map->InsideWorld);
    Tap(LevelSelectionScript::Planet(2));
    Frames(40);
    // Tapping planet 2 from inside world 1 only leaves world 1; it does not enter world 2. The
    // next tap therefore enters a world from outside.
    EXPECT_FALSE(map->InsideWorld);
    EXPECT_TRUE(PlanetTakesTaps(1));
    Tap(LevelSelectionScript::Planet(1));
    Frames(40);
    EXPECT_TRUE(map->InsideWorld);
    EXPECT_EQ(map->numberOfWorld, 1);
}

TEST_F(MapNavigationTest, AReEntryHidesTheArrowsAndLeavingShowsThemAgain) {
    Won(1, 1, 3, 9);  // garbage stars: read as three
    // Naming a world here before the load makes the map start inside it. The request is used once:
    // the map sets it back to -1.
    LevelSelectionScript::loadSvetUcitavanje = 1;
    ASSERT_NE(LoadMap(), nullptr);
    Frames(5);
    EXPECT_TRUE(map->InsideWorld);
    EXPECT_EQ(LevelSelectionScript::loadSvetUcitavanje, -1);
    EXPECT_EQ(SpriteOf(LevelButton(2)), "map_level_star3");
    EXPECT_FALSE(Shown("ButtonLeft"));
    EXPECT_FALSE(Shown("ButtonRight"));
    BackKey();
    Frames(60);
    EXPECT_FALSE(map->InsideWorld);
    // The same lookups succeed here, so the false results above came from hidden buttons and not
    // from names that were not found.
    EXPECT_TRUE(Shown("ButtonLeft"));
    EXPECT_TRUE(Shown("ButtonRight"));
    EXPECT_TRUE(PlanetTakesTaps(1));
}

TEST_F(MapNavigationTest, AStarsSpriteListShorterThanTheStarsShowsItsLastSprite) {
    Won(1, 1, 1, 1);
    // The value 3 puts world 1 into three-star mode, where a one-star level takes the "_more"
    // sprite.
    PrefsStore::SetInt("world1UnlockedMoreStars", 3);
    LevelSelectionScript::loadSvetUcitavanje = 1;
    ASSERT_NE(LoadMap(), nullptr);
    EXPECT_EQ(SpriteOf(LevelButton(1)), "map_level_star1_more");
    // Cuts the list to indices 0 to 2, which drops the "_more" sprites. Sprites are picked while
    // the buttons are filled, so FillLevelButtons has to run again; it then settles for index 2,
    // the plain one-star sprite.
    map->starsSprites.resize(3);
    map->FillLevelButtons(1);
    EXPECT_EQ(SpriteOf(LevelButton(1)), "map_level_star1");
}

TEST_F(MapNavigationTest, ALockedPlanetPlaysItsHintWhichWaitsHalfWayForTheNextTap) {
    ASSERT_NE(LoadMap(), nullptr);
    RestOn(1);
    // A planet that takes taps before it is lit white (as during its unlock) is still locked.
    Extensions::EnableCollider(LevelSelectionScript::Planet(2), true);
    const engine::Vector2 body =
        Pixels(LevelSelectionScript::Planet(2)->transform().position() + engine::Vector3{0, 1.2f, 0});
    PressAt(body);
    ReleaseAt(body);
    EXPECT_TRUE(map->nastavi2);
    // The planet bounces, and the bounce's end puts it back to its idle clip at its own size.
    auto* planet = Extensions::Get<engine::Animation>(LevelSelectionScript::Planet(2));
    ASSERT_NE(planet, nullptr);
    EXPECT_TRUE(planet->IsPlaying("Planet klik"));
    Frames(12);
    // The planet's size at rest is 1.25, so more than 1.3 after twelve frames shows that the clip
    // really scales it. The 78 frames that follow make 90 in all, by which time the idle clip must
    // be back.
    EXPECT_GT(LevelSelectionScript::Planet(2)->transform().localScale.x, 1.3f);
    Frames(78);
    EXPECT_TRUE(planet->IsPlaying("Planet idle"));
    EXPECT_FALSE(planet->IsPlaying("Planet klik"));
    EXPECT_FLOAT_EQ(LevelSelectionScript::Planet(2)->transform().localScale.x, 1.25f);
    auto* hint = Extensions::Find<engine::Animation>("dodaci novi_4");
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(LevelSelectionScript::aktivanNastavi);
    // Speed 0 holds the hint's clip where it is without stopping it, so that it can go on from the
    // same point.
    EXPECT_FLOAT_EQ(hint->State("Help za unlock")->speed, 0);
    // The press alone resumes the hint, with no release needed: both flags fall and the clip's
    // speed goes from 0 to 1.
    PressAt(kEmptySky);
    EXPECT_FALSE(LevelSelectionScript::aktivanNastavi);
    EXPECT_FALSE(map->nastavi2);
    EXPECT_FLOAT_EQ(hint->State("Help za unlock")->speed, 1);
}
