// Plays the shipped levels at tier 1 with the play-through bot and reports its win rate per
// world, with the levels that need a look: those the greedy bot (the swap that clears the most)
// never wins, and those the random bot wins within its first three moves.
//   gemfall_botreport [--seeds N] [--world W]    (default: 20 seeds, every world)
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/ResetEngine.h"
#include "engine/SceneManager.h"
#include "level/GameRunState.h"
#include "levelflow/StarAward.h"
#include "tests/support/PlayBot.h"

namespace {

constexpr int kMoveBound = 400;
constexpr int kSettleBound = 1800;
constexpr int kIdleBound = 3600;
constexpr int kQuickWin = 3;

struct LevelResult {
    int greedyWins = 0;
    int randomWins = 0;
    int randomQuickWins = 0;  // within kQuickWin moves
    int unfinished = 0;       // plays that stalled or ran past the move bound
};

PlayBot::Outcome PlayOnce(int world, int level, uint32_t seed, PlayBot::Strategy strategy) {
    engine::ResetEngine();
    engine::Log::SetEcho(false);
    GameRunState::Reset();
    engine::PrefsStore::Open("");
    engine::PrefsStore::DeleteAll();
    engine::PrefsStore::SetInt(StarAward::StarKey(world, level), 0);
    PlayBot bot(seed, strategy);
    if (!bot.Load(world, level)) return {};
    PlayBot::Outcome outcome = bot.PlayToEnd(kMoveBound, kSettleBound, kIdleBound, false);
    engine::Log::Clear();
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 20;
    int onlyWorld = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--seeds")
            seeds = std::atoi(argv[i + 1]);
        else if (option == "--world")
            onlyWorld = std::atoi(argv[i + 1]);
    }
    if (seeds < 1) seeds = 1;
    engine::Log::SetEcho(false);
    engine::SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});
    std::vector<std::string> neverWon, quickWins;
    for (int world = 1; world <= 11; ++world) {
        if (onlyWorld != 0 && world != onlyWorld) continue;
        int greedyWins = 0, randomWins = 0, plays = 0;
        for (int level = 1; level <= 20; ++level) {
            LevelResult result;
            for (int seed = 1; seed <= seeds; ++seed) {
                const auto greedy = PlayOnce(world, level, static_cast<uint32_t>(seed), PlayBot::Strategy::Greedy);
                const auto random = PlayOnce(world, level, static_cast<uint32_t>(seed), PlayBot::Strategy::Random);
                result.greedyWins += greedy.won;
                result.randomWins += random.won;
                result.randomQuickWins += random.won && random.moves <= kQuickWin;
                result.unfinished += !greedy.ended + !random.ended;
            }
            const std::string name = std::to_string(world) + "-" + std::to_string(level);
            std::cout << "level " << name << ": greedy " << result.greedyWins << "/" << seeds << ", random "
                      << result.randomWins << "/" << seeds;
            if (result.randomQuickWins)
                std::cout << ", random within " << kQuickWin << " moves " << result.randomQuickWins;
            if (result.unfinished) std::cout << ", unfinished " << result.unfinished;
            std::cout << '\n';
            if (result.greedyWins == 0) neverWon.push_back(name);
            if (result.randomQuickWins > 0) quickWins.push_back(name);
            greedyWins += result.greedyWins;
            randomWins += result.randomWins;
            plays += seeds;
        }
        std::cout << std::fixed << std::setprecision(1) << "world " << world << ": greedy wins "
                  << 100.0 * greedyWins / plays << " %, random wins " << 100.0 * randomWins / plays << " %\n";
    }
    std::cout << "never won by the greedy bot:";
    for (const auto& name : neverWon) std::cout << ' ' << name;
    std::cout << "\nwon by the random bot within " << kQuickWin << " moves:";
    for (const auto& name : quickWins) std::cout << ' ' << name;
    std::cout << '\n';
    return neverWon.empty() && quickWins.empty() ? 0 : 1;
}
