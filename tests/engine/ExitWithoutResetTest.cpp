#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/SceneManager.h"
#include "engine/World.h"
#include "tests/support/EngineFixture.h"

namespace {

using ExitWithoutReset = EngineFixture;

// The world is made before its first object here, as in the game: at exit its objects still
// unregister from the object table, which must outlive it.
TEST_F(ExitWithoutReset, AProgramThatEndsWithASceneAliveExitsCleanly) {
    EXPECT_EXIT(
        {
            engine::SceneManager::LoadSceneNow("GameScene");
            Step(30);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
