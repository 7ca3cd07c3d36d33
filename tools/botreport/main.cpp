// Plays the shipped levels at tier 1 with the play-through bot and reports its win rate per
// world, with the levels that need a look: those the greedy bot (the swap that clears the most)
// never wins, and those the random bot wins within its first three moves. With --why, each level
// also tells how the greedy bot's plays ended and how much of the goal they left.
//   gemfall_botreport [--seeds N] [--world W] [--why]    (default: 20 seeds, every world)
#include <algorithm>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TextParse.h"
#include "level/InGameManager.h"
#include "level/LevelTable.h"
#include "services/ProgressKeys.h"
#include "tests/support/PlayBot.h"

namespace {

constexpr int kMoveBound = 400;
constexpr int kSettleBound = 1800;
constexpr int kIdleBound = 3600;
constexpr int kQuickWin = 3;

struct LevelResult {
    int greedyWins = 0;
    int randomWins = 0;
    int randomQuickWins = 0;                 // within kQuickWin moves
    int unfinished = 0;                      // plays that stalled or ran past the move bound
    std::map<std::string, int> greedyEnds;   // how the greedy plays ended, by cause
    std::map<std::string, double> goalLeft;  // share of each mission's goal the greedy plays left, summed
    int greedyMoves = 0;                     // moves the greedy plays made, summed
};

// The end a finished play came to.
std::string EndOf(const InGameManager& root, const PlayBot::Outcome& outcome) {
    if (!outcome.ended) return "unfinished";
    if (outcome.won) return "won";
    if (root.vagicaFail) return "balance";
    if (root.killedByLoop) return "loop";
    if (root.killedByNoMoves) return "no moves";
    if (root.IsTurnMission() ? InGameManager::movesSoFar <= 0 : InGameManager::secondsSoFar <= 0) return "out of moves";
    return "blast";  // a countdown bomb, or a rocket that met a dead cell
}

double Share(int left, int start) { return start > 0 ? std::clamp(static_cast<double>(left) / start, 0.0, 1.0) : 0.0; }

// The share of each mission's goal still open, by mission family.
std::map<std::string, double> GoalLeft(const InGameManager& root) {
    std::map<std::string, double> left;
    for (int i = 0; i < root.numberOfMissions && i < static_cast<int>(root.tipNivoa.size()); ++i) {
        const std::string_view family = LevelTable::FamilyOf(root.tipNivoa[i]);
        double share = 0;
        if (family == "Score")
            share = Share(static_cast<int>(root.levelScoreCap) - InGameManager::score,
                          static_cast<int>(root.levelScoreCap));
        else if (family == "BringDown")
            share = Share(root.bringDownNumber, root.startBringDown);
        else if (family == "Collect" || family == "Balance")
            share = Share(root.totalSoFar, root.totalCollect);
        else if (family == "Jelly")
            share = Share(root.totalJelly, root.startJelly);
        else if (family == "Rocket")
            share = Share(root.totalSoFarRocket, root.totalRocket);
        else if (family == "Dig")
            share = Share(root.currentDigLevel, root.digLevel);
        left[std::string(family)] = share;
    }
    return left;
}

// Nothing when the level does not load (no assets found, a table that does not build).
std::optional<PlayBot::Outcome> PlayOnce(int world, int level, uint32_t seed, PlayBot::Strategy strategy,
                                         LevelResult* why = nullptr) {
    PlayBot::FreshRun(world, level);
    PlayBot bot(seed, strategy);
    if (!bot.Load(world, level)) return std::nullopt;
    PlayBot::Outcome outcome = bot.PlayToEnd(kMoveBound, kSettleBound, kIdleBound, false);
    if (why) {
        ++why->greedyEnds[EndOf(bot.root(), outcome)];
        for (const auto& [family, share] : GoalLeft(bot.root())) why->goalLeft[family] += share;
        why->greedyMoves += outcome.moves;
    }
    engine::Log::Clear();
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 20;
    int onlyWorld = 0;
    bool why = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--why")
            why = true;
        else if (option == "--seeds" && i + 1 < argc)
            seeds = engine::ParseInt(argv[++i], 1, 1000).value_or(0);
        else if (option == "--world" && i + 1 < argc)
            onlyWorld = engine::ParseInt(argv[++i], 1, ProgressKeys::kWorlds).value_or(-1);
    }
    if (seeds < 1 || onlyWorld < 0) {
        std::cerr << "usage: gemfall_botreport [--seeds 1..1000] [--world 1..11] [--why]\n";
        return 2;
    }
    engine::Log::SetEcho(false);
    engine::SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});
    std::vector<std::string> neverWon, quickWins;
    for (int world = 1; world <= ProgressKeys::kWorlds; ++world) {
        if (onlyWorld != 0 && world != onlyWorld) continue;
        int greedyWins = 0, randomWins = 0, plays = 0;
        for (int level = 1; level <= ProgressKeys::kLevelsPerWorld; ++level) {
            LevelResult result;
            for (int seed = 1; seed <= seeds; ++seed) {
                const auto greedyPlay = PlayOnce(world, level, static_cast<uint32_t>(seed), PlayBot::Strategy::Greedy,
                                                 why ? &result : nullptr);
                const auto randomPlay = PlayOnce(world, level, static_cast<uint32_t>(seed), PlayBot::Strategy::Random);
                if (!greedyPlay || !randomPlay) {
                    std::cerr << "level " << world << "-" << level << " does not load\n";
                    return 2;
                }
                const PlayBot::Outcome& greedy = *greedyPlay;
                const PlayBot::Outcome& random = *randomPlay;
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
            if (why) {
                std::cout << std::fixed << std::setprecision(2) << "; greedy ends:";
                for (const auto& [end, count] : result.greedyEnds) std::cout << ' ' << end << ' ' << count;
                std::cout << ", goal left";
                for (const auto& [family, share] : result.goalLeft) std::cout << ' ' << family << ' ' << share / seeds;
                std::cout << ", moves " << static_cast<double>(result.greedyMoves) / seeds;
            }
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
