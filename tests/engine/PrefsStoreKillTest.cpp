// A process killed with SIGKILL at random moments while it saves settings, and while it repairs an
// unreadable settings file: every time, the file left behind holds the old or the new values whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/PrefsStore.h"

using engine::Log;
using engine::PrefsStore;
namespace fs = std::filesystem;

namespace {

constexpr int kKills = 120;
const char* const kKeys[] = {"coins", "lives", "world2star7", "HighScoreW1L3"};

void WriteFile(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

pid_t Start(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    return child;
}

void KillAfter(pid_t child, std::chrono::microseconds delay) {
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

class PrefsStoreKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In memory where the system has it: a flush there costs nothing, so many kills fit in a second.
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        folder_ = base / ("gemfall-kill-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "check");
        file_ = folder_ / "prefs.txt";
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        PrefsStore::Open("");
        Log::SetEcho(true);
        fs::remove_all(folder_);
    }

    // Opens a copy of what a next start would find, leaving the file itself as it is; false when
    // there is no file or it does not read whole.
    bool OpenWhatIsLeft() {
        const fs::path copy = folder_ / "check" / "prefs.txt";
        fs::remove(copy);
        if (!fs::exists(file_)) return false;
        fs::copy_file(file_, copy);
        Log::Clear();
        PrefsStore::Open(copy.string());
        return !Log::Contains("did not read fully");
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(PrefsStoreKillTest, KilledWhileSavingLeavesTheOldOrTheNewValues) {
    PrefsStore::Open(file_.string());
    for (const char* key : kKeys) PrefsStore::SetInt(key, 0);
    ASSERT_TRUE(PrefsStore::Save());

    std::mt19937 random(7);
    int generation = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        // The child says when its first save is on disk, so that a slow start on a busy machine
        // cannot use up the delay before any save has begun.
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        const pid_t child = Start([&] {
            Log::SetEcho(false);
            PrefsStore::Open(file_.string());
            for (int next = PrefsStore::GetInt("coins") + 1;; ++next) {
                for (const char* key : kKeys) PrefsStore::SetInt(key, next);
                PrefsStore::SetString("note", std::string(2000, static_cast<char>('a' + next % 26)));
                PrefsStore::Save();
                if (saved[1] >= 0) {
                    const char done = 1;
                    (void)!::write(saved[1], &done, 1);
                    ::close(saved[1]);
                    saved[1] = -1;
                }
            }
        });
        ASSERT_GT(child, 0);
        ::close(saved[1]);
        char done = 0;
        ASSERT_EQ(::read(saved[0], &done, 1), 1) << "kill " << kill << ": the child never saved";
        ::close(saved[0]);
        KillAfter(child, std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));

        ASSERT_TRUE(OpenWhatIsLeft()) << "kill " << kill;
        const int left = PrefsStore::GetInt("coins", -1);
        for (const char* key : kKeys) ASSERT_EQ(PrefsStore::GetInt(key, -1), left) << key << ", kill " << kill;
        if (left > 0) {
            ASSERT_EQ(PrefsStore::GetString("note"), std::string(2000, static_cast<char>('a' + left % 26)));
        }
        ASSERT_GT(left, generation) << "kill " << kill << " lost a finished save";
        generation = left;
    }
}

TEST_F(PrefsStoreKillTest, KilledWhileRepairingLeavesEverythingThatCouldBeRead) {
    const std::string unreadable =
        "coins=int:300\nlives=int:4\ngarbage without equals\nworld2star7=int:2\nbig=int:99999999999\n"
        "HighScoreW1L3=int:5100\nname=string:bad \\q escape\n";
    // How long a whole repair takes, start to end, so that the kills spread over it.
    auto longest = std::chrono::microseconds(0);
    for (int run = 0; run < 5; ++run) {
        WriteFile(file_, unreadable);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = Start([&] { PrefsStore::Open(file_.string()); });
        int status = 0;
        ::waitpid(child, &status, 0);
        longest = std::max(
            longest, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
        for (int n = 1; n <= 5; ++n) fs::remove(file_.string() + ".bad-" + std::to_string(n));
    }

    std::mt19937 random(11);
    int repaired = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        WriteFile(file_, unreadable);
        fs::remove(file_.string() + ".bad-1");
        const pid_t child = Start([&] {
            Log::SetEcho(false);
            PrefsStore::Open(file_.string());
        });
        ASSERT_GT(child, 0);
        const auto delay = std::uniform_int_distribution<long>(0, longest.count() * 3 / 2)(random);
        KillAfter(child, std::chrono::microseconds(delay));

        // The original, still unreadable in part, or the repaired file: either holds every value.
        repaired += OpenWhatIsLeft();
        ASSERT_TRUE(fs::exists(file_)) << "kill " << kill << " left no settings file";
        EXPECT_EQ(PrefsStore::GetInt("coins"), 300) << "kill " << kill;
        EXPECT_EQ(PrefsStore::GetInt("lives"), 4) << "kill " << kill;
        EXPECT_EQ(PrefsStore::GetInt("world2star7"), 2) << "kill " << kill;
        EXPECT_EQ(PrefsStore::GetInt("HighScoreW1L3"), 5100) << "kill " << kill;
    }
    EXPECT_GT(repaired, 0);
}

}  // namespace
