/*
 * Checks that GameRunState::Reset puts the game's static state back to what it was when the run
 * began. The first test overwrites statics directly and compares them after the reset. The second
 * plays several moves on a real level, resets the world and the statics, and expects a reload with
 * the same seed to give identical dumps. Static state is shared by everything in the process, so
 * whatever a reset misses would leak into the next play.
 */
#include "level/GameRunState.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Random.h"
#include "frontend/Input.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "frontend/SystemMessaging.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"
#include "services/LifeManager.h"
#include "tests/levelflow/GameSceneFixture.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PlayBot.h"

namespace {

class RunState : public GameFixture {};

// One static of each kind the game keeps: numbers, flags, cells, lists, events, texts.
TEST_F(RunState, ResetGivesEveryKindOfStaticTheValueTheRunStartedWith) {
    // Values that have no obvious constant are read before anything changes and compared with
    // themselves later. Flags, lists and destroyedBoja are checked against fixed defaults instead.
    const int world = InGameManager::LoadWorld;
    const int moves = InGameManager::movesSoFar;
    const std::string menu = LanguageManager::menuText;
    const std::string language = LanguageManager::chosenLanguage;
    const std::string loop = LanguageManager::loopText;
    const int lives = LifeManager::lifeLeft;
    const engine::Vector2 click = GemScript::currentClick;
    const engine::Vector3 outside = Input::outsite;

    engine::GameObject* holder = engine::GameObject::Create("piece");
    GemScript* piece = holder->AddComponent<GemScript>();
    InGameManager::LoadWorld = world + 3;
    InGameManager::movesSoFar = moves - 7;
    InGameManager::endOfGame = true;
    // The list and the event now both refer to a piece, so the reset has to empty them and not
    // just restore plain values.
    InGameManager::brojLopticaKojeSeKrecu.emplace_back(piece);
    InGameManager::EndOfMove.Subscribe(piece, &GemScript::KrajPoteza);
    InGameManager::destroyedBoja = GemColorEnum::Pink;
    GemScript::currentClick = {2, 3};
    GemScript::moveEnd = true;
    SoundManager::soundOn = false;
    LanguageManager::menuText = "Izbornik";
    LanguageManager::chosenLanguage = "_srb";
    LanguageManager::loopText = "-";
    LifeManager::lifeLeft = lives - 2;
    Input::outsite = {1, 2, 3};
    Input::touches.reset();

    GameRunState::Reset();

    EXPECT_EQ(InGameManager::LoadWorld, world);
    EXPECT_EQ(InGameManager::movesSoFar, moves);
    EXPECT_FALSE(InGameManager::endOfGame);
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
    EXPECT_EQ(InGameManager::EndOfMove.size(), 0u);
    EXPECT_EQ(InGameManager::destroyedBoja, GemColorEnum::Red);
    EXPECT_EQ(GemScript::currentClick, click);
    EXPECT_FALSE(GemScript::moveEnd);
    EXPECT_TRUE(SoundManager::soundOn);
    EXPECT_EQ(LanguageManager::menuText, menu);
    EXPECT_EQ(LanguageManager::chosenLanguage, language);
    EXPECT_EQ(LanguageManager::loopText, loop);
    EXPECT_EQ(LifeManager::lifeLeft, lives);
    EXPECT_EQ(Input::outsite, outside);
}

class RunStateOfAPlay : public GameSceneFixture {};

// A play after a reset starts as the first play of the run did, whatever the first play left.
TEST_F(RunStateOfAPlay, ALevelLoadedAfterAResetStartsAsInAFreshRun) {
    const std::string table = Table(5, {"RGBYO", "GBYOR", "BYORG", "YORGB", "ORGBY"});
    const auto start = [&] {
        // Seeding inside the lambda gives both loads the same random sequence, so any difference
        // in the dumps comes from leftover state.
        engine::Random::InitState(5);
        EXPECT_NE(Load(3, 3, table), nullptr);
        return root ? root->BoardDump() + root->StateDump() : std::string();
    };
    const std::string first = start();
    // start returns an empty string if the load fails; without this check two failed loads would
    // compare as equal.
    ASSERT_NE(root, nullptr);
    for (int move = 0; move < 3; ++move) {
        // Waits until moves are allowed, but for 300 frames at most, so a stuck level cannot hang
        // the test.
        for (int frame = 0; frame < 300 && !InGameManager::potezDozvoljen; ++frame) PlayBot::Frame();
        // Tries each cell with its right neighbour, stopping one column early to stay on the
        // board. Permission to move is tested again for every pair, so once a swap withdraws it
        // the rest of the scan selects nothing.
        for (int c = 0; c + 1 < root->brojKolona; ++c)
            for (int r = 0; r < root->brojVrsta; ++r)
                if (const InGameManager::Cell a = InGameManager::CellAt(c, r), b = InGameManager::CellAt(c + 1, r);
                    InGameManager::potezDozvoljen && root->checkLanac(a, b)) {
                    root->selektujemLopticu(a, true);
                    root->selektujemLopticu(b, false);
                }
    }
    // Gives the last move time to finish and score before the state is judged.
    for (int frame = 0; frame < 300; ++frame) PlayBot::Frame();
    // Proves that the play really changed something; otherwise the final comparison would show
    // nothing.
    ASSERT_NE(InGameManager::score, 0);
    // Left by a play that was paused and then given up after a colour bomb met a bomb.
    InGameManager::paused = true;
    InGameManager::destroyedBoja = GemColorEnum::Pink;
    // The scene goes first, so that anything its teardown still writes to a static is reset as
    // well.
    engine::World::Current().Reset();
    GameRunState::Reset();
    EXPECT_EQ(start(), first);
}

}  // namespace
