#include "engine/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Random;

// What is only shown draws from its own generator: the game's draws come out the same whatever
// effects drew in between, and an effect's int draw stays in its range.
TEST(RandomDraws, EffectDrawsLeaveTheGamesDrawsAsTheyWere) {
    const auto gameDraws = [](int effectDrawsBetween) {
        Random::InitState(7);
        std::vector<int> draws;
        for (int i = 0; i < 20; ++i) {
            draws.push_back(Random::Range(0, 100));
            for (int e = 0; e < effectDrawsBetween; ++e) {
                const int look = Random::EffectRange(0, 100);
                EXPECT_GE(look, 0);
                EXPECT_LT(look, 100);
                EXPECT_EQ(Random::EffectRange(3, 3), 3);
                Random::EffectRange(0.0f, 1.0f);
            }
        }
        return draws;
    };
    const std::vector<int> alone = gameDraws(0);
    for (int between : {1, 3}) EXPECT_EQ(gameDraws(between), alone) << between;
    Random::InitState(Random::kDefaultSeed);
}

}  // namespace
