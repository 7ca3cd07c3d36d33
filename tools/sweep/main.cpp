// Plays shipped levels with the greedy and the random play-through bot over a range of seeds, in
// worker processes across the cores, and checks the board after every move that comes to rest.
// Each fault names the bot, level, seed and move, so that the one play can be replayed alone.
//   gemfall_sweep [--world W] [--level L] [--seeds A[-B]] [--bot greedy|random|both] [--jobs N]
//                 [--dumps]
//   (default: every level, seeds 1-100, both bots, one worker a core); exits 1 on any fault.
//   --dumps adds the board and the level's state to each fault.
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Invariant.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TextParse.h"
#include "services/ProgressKeys.h"
#include "tests/support/PlayBot.h"

namespace {

// Every shipped level ends within this many moves (a clock level takes the most).
constexpr int kMoveBound = 400;
// 30 s of play at the headless frame time.
constexpr int kSettleBound = 1800;
constexpr int kIdleBound = 3600;

using Strategy = PlayBot::Strategy;

struct Play {
    int world;
    int level;
    int seed;
    Strategy strategy;
};

struct Options {
    int world = 0;  // 0: every world
    int level = 0;  // 0: every level
    int firstSeed = 1;
    int lastSeed = 100;
    std::vector<Strategy> strategies = {Strategy::Greedy, Strategy::Random};
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool dumps = false;  // each fault with the board and the level's state where it was found
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--dumps") {
            options.dumps = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const std::string_view value = argv[++i];
        if (option == "--world") {
            options.world = engine::ParseInt(value, 1, ProgressKeys::kWorlds).value_or(-1);
        } else if (option == "--level") {
            options.level = engine::ParseInt(value, 1, ProgressKeys::kLevelsPerWorld).value_or(-1);
        } else if (option == "--seeds") {
            const std::vector<std::string_view> range = engine::SplitViews(value, '-');
            const auto first = engine::ParseInt(range.front(), 1, 1000000);
            const auto last = engine::ParseInt(range.back(), 1, 1000000);
            if (range.size() > 2 || !first || !last || *last < *first) return std::nullopt;
            options.firstSeed = *first;
            options.lastSeed = *last;
        } else if (option == "--bot") {
            if (value == "greedy")
                options.strategies = {Strategy::Greedy};
            else if (value == "random")
                options.strategies = {Strategy::Random};
            else if (value != "both")
                return std::nullopt;
        } else if (option == "--jobs") {
            options.jobs = engine::ParseInt(value, 1, 1024).value_or(0);
        } else {
            return std::nullopt;
        }
    }
    if (options.world < 0 || options.level < 0 || options.jobs < 1) return std::nullopt;
    return options;
}

std::vector<Play> PlaysOf(const Options& options) {
    std::vector<Play> plays;
    for (int world = 1; world <= ProgressKeys::kWorlds; ++world) {
        if (options.world != 0 && world != options.world) continue;
        for (int level = 1; level <= ProgressKeys::kLevelsPerWorld; ++level) {
            if (options.level != 0 && level != options.level) continue;
            for (int seed = options.firstSeed; seed <= options.lastSeed; ++seed)
                for (const Strategy strategy : options.strategies) plays.push_back({world, level, seed, strategy});
        }
    }
    return plays;
}

std::string BotName(Strategy strategy) { return strategy == Strategy::Greedy ? "greedy" : "random"; }

// The invariants a play broke, as the game logged them.
std::vector<std::string>& BrokenInvariants() {
    static std::vector<std::string> messages;
    return messages;
}

// What went wrong in one play; empty when nothing did.
std::string Fault(const Play& play, bool dumps) {
    PlayBot::FreshRun(play.world, play.level);
    BrokenInvariants().clear();
    PlayBot bot(static_cast<uint32_t>(play.seed), play.strategy);
    if (!bot.Load(play.world, play.level)) return "the level does not load";
    const PlayBot::Outcome outcome = bot.PlayToEnd(kMoveBound, kSettleBound, kIdleBound, true);
    std::string fault = outcome.problem;
    if (fault.empty() && !outcome.ended)
        fault = "the play has not ended after " + std::to_string(outcome.moves) + " moves";
    if (fault.empty() && PlayBot::DrainMovingList(kSettleBound) < 0)
        fault = "the moving list never emptied after the end, move " + std::to_string(outcome.moves);
    // The out-of-moves fail shows its screen over a whole board.
    if (fault.empty() && bot.root().killedByNoMoves)
        if (const std::string board = bot.Check(); !board.empty()) fault = "behind the out-of-moves fail:" + board;
    for (const std::string& message : BrokenInvariants()) fault += "\n    " + message;
    if (dumps && !fault.empty()) fault += "\n" + bot.root().BoardDump() + bot.root().StateDump();
    return fault;
}

// One worker: takes the next play from the shared counter until none is left, and writes a line
// for each fault and one with its count of plays.
void Work(const std::vector<Play>& plays, bool dumps, std::atomic<size_t>& next, int out) {
    engine::Log::SetEcho(false);
    engine::Invariant::SetHandler([](std::string_view message) { BrokenInvariants().emplace_back(message); });
    engine::SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});
    size_t done = 0;
    std::string lines;
    for (size_t index = next++; index < plays.size(); index = next++) {
        const Play& play = plays[index];
        const std::string fault = Fault(play, dumps);
        ++done;
        if (fault.empty()) continue;
        lines = "fault " + std::to_string(index) + " " + BotName(play.strategy) + " " + std::to_string(play.world) +
                "-" + std::to_string(play.level) + " seed " + std::to_string(play.seed) + ": " + fault + "\n";
        // One line of the replay command, for the one play.
        lines += "    replay: gemfall_sweep --world " + std::to_string(play.world) + " --level " +
                 std::to_string(play.level) + " --seeds " + std::to_string(play.seed) + " --bot " +
                 BotName(play.strategy) + "\n";
        (void)!write(out, lines.data(), lines.size());
    }
    lines = "done " + std::to_string(done) + "\n";
    (void)!write(out, lines.data(), lines.size());
}

// Reads every worker's lines until each pipe closes: the faults by play, the plays done.
size_t Collect(const std::vector<int>& pipes, std::map<size_t, std::string>& faults) {
    std::vector<pollfd> open;
    open.reserve(pipes.size());
    for (const int fd : pipes) open.push_back({fd, POLLIN, 0});
    std::vector<std::string> pending(pipes.size());
    size_t done = 0;
    while (std::any_of(open.begin(), open.end(), [](const pollfd& p) { return p.fd >= 0; })) {
        if (poll(open.data(), open.size(), -1) < 0) break;
        for (size_t i = 0; i < open.size(); ++i) {
            if (open[i].fd < 0 || open[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(open[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(open[i].fd);
                open[i].fd = -1;
                continue;
            }
            pending[i].append(buffer, static_cast<size_t>(got));
        }
    }
    for (const std::string& text : pending) {
        size_t current = SIZE_MAX;
        for (const std::string_view line : engine::SplitViews(text, '\n')) {
            if (line.starts_with("done ")) {
                done += static_cast<size_t>(engine::ParseInt(line.substr(5), 0, 1 << 30).value_or(0));
            } else if (line.starts_with("fault ")) {
                const size_t space = line.find(' ', 6);
                current = static_cast<size_t>(engine::ParseInt(line.substr(6, space - 6), 0, 1 << 30).value_or(0));
                faults[current] = std::string(line.substr(space + 1));
            } else if (!line.empty() && current != SIZE_MAX) {
                faults[current] += "\n" + std::string(line);
            }
        }
    }
    return done;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: gemfall_sweep [--world 1..11] [--level 1..20] [--seeds A[-B]] "
                     "[--bot greedy|random|both] [--jobs N] [--dumps]\n";
        return 2;
    }
    const std::vector<Play> plays = PlaysOf(*options);
    const int jobs = static_cast<int>(std::min<size_t>(static_cast<size_t>(options->jobs), plays.size()));
    // The next play to take, shared by the workers.
    void* shared =
        mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::perror("gemfall_sweep: mmap");
        return 2;
    }
    auto* next = new (shared) std::atomic<size_t>(0);
    const auto started = std::chrono::steady_clock::now();
    std::vector<int> pipes;
    std::vector<pid_t> workers;
    for (int job = 0; job < jobs; ++job) {
        int ends[2];
        if (pipe(ends) != 0) {
            std::perror("gemfall_sweep: pipe");
            return 2;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("gemfall_sweep: fork");
            return 2;
        }
        if (pid == 0) {
            close(ends[0]);
            for (const int fd : pipes) close(fd);
            Work(plays, options->dumps, *next, ends[1]);
            close(ends[1]);
            _exit(0);
        }
        close(ends[1]);
        pipes.push_back(ends[0]);
        workers.push_back(pid);
    }
    std::map<size_t, std::string> faults;
    const size_t done = Collect(pipes, faults);
    int crashed = 0;
    for (const pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
        crashed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (const auto& [index, fault] : faults) std::cout << fault << '\n';
    std::cout << "sweep: " << done << " of " << plays.size() << " plays, " << faults.size() << " faults, "
              << std::lround(seconds) << " s on " << jobs << " workers, "
              << std::lround(static_cast<double>(done) / seconds) << " plays/s\n";
    if (crashed > 0 || done != plays.size())
        std::cout << "sweep: " << crashed << " workers died, " << plays.size() - done << " plays not reported\n";
    return faults.empty() && crashed == 0 && done == plays.size() ? 0 : 1;
}
