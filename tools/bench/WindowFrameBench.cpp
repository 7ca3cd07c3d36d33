#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// The CPU cost of a frame in the game's window, the program run as a player starts it: each
// iteration runs it for a number of frames and reads the frame times it writes at exit. The
// time shown is the median CPU time of the whole process per frame (the renderer's threads
// too); the counters give the main thread's 99th percentile and the peak resident memory.
namespace {

constexpr int kFrames = 1200;
constexpr int kSettleFrames = 60;  // loading and first drawings are left out of the figures

struct FrameTimes {
    std::vector<double> thread, process;
};

FrameTimes ReadFrameTimes(const std::filesystem::path& path) {
    FrameTimes times;
    std::ifstream in(path);
    std::string header;
    std::getline(in, header);
    int frame = 0;
    double thread = 0, process = 0;
    while (in >> frame >> thread >> process) {
        if (frame < kSettleFrames) continue;
        times.thread.push_back(thread);
        times.process.push_back(process);
    }
    return times;
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))];
}

// Swaps across the board every few frames, so that pieces fall and matches burst.
std::string BusyBoardScript() {
    std::ostringstream script;
    for (int frame = 90, step = 0; frame < kFrames; frame += 45, ++step) {
        const int column = 1 + step * 5 % 7, row = 1 + step * 3 % 7;
        if (step % 2 == 0)
            script << "at " << frame << " drag cell " << column << ' ' << row << " cell " << column + 1 << ' ' << row
                   << '\n';
        else
            script << "at " << frame << " drag cell " << column << ' ' << row << " cell " << column << ' ' << row + 1
                   << '\n';
    }
    return script.str();
}

// Runs the program with `arguments`; false when it fails. `peakKb` is its peak resident memory.
bool RunProgram(std::vector<std::string> arguments, const std::filesystem::path& frameTimes, long& peakKb) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    environment.push_back("GEMFALL_FRAME_TIMES=" + frameTimes.string());
    environment.push_back("SDL_AUDIODRIVER=dummy");
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) environment.push_back("SDL_VIDEODRIVER=offscreen");
    arguments.insert(arguments.begin(), GEMFALL_BINARY);
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> list;
        list.reserve(strings.size() + 1);
        for (std::string& s : strings) list.push_back(s.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<char*> argv = pointers(arguments), envp = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunWindow(benchmark::State& state, std::vector<std::string> arguments) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gemfall_window_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / "busy.txt") << BusyBoardScript(); }
    for (std::string& argument : arguments)
        if (argument == "BUSY_SCRIPT") argument = (folder / "busy.txt").string();
    arguments.insert(arguments.end(),
                     {"--frames", std::to_string(kFrames), "--seed", "5", "--prefs", (folder / "prefs").string()});
    std::vector<double> threadP99, peakMb;
    for (auto _ : state) {
        std::filesystem::remove(folder / "prefs");
        long peakKb = 0;
        if (!RunProgram(arguments, folder / "frames.txt", peakKb)) {
            state.SkipWithError("the game program failed");
            break;
        }
        const FrameTimes times = ReadFrameTimes(folder / "frames.txt");
        if (times.process.empty()) {
            state.SkipWithError("no frame times written");
            break;
        }
        state.SetIterationTime(Quantile(times.process, 0.5) / 1e3);
        threadP99.push_back(Quantile(times.thread, 0.99));
        peakMb.push_back(static_cast<double>(peakKb) / 1024);
    }
    state.counters["thread_p99_ms"] = Quantile(threadP99, 0.5);
    state.counters["peak_MB"] = Quantile(peakMb, 0.5);
    std::filesystem::remove_all(folder);
}

void BM_WindowLevelFrame(benchmark::State& state) {
    RunWindow(state, {"--world", "2", "--level", "2", "--script", "BUSY_SCRIPT"});
}
BENCHMARK(BM_WindowLevelFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WindowMapFrame(benchmark::State& state) { RunWindow(state, {"--scene", "MAPA scena"}); }
BENCHMARK(BM_WindowMapFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WindowStartSceneFrame(benchmark::State& state) { RunWindow(state, {"--scene", "Intro"}); }
BENCHMARK(BM_WindowStartSceneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
