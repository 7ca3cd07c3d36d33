#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ShippedGame.h"

namespace {

namespace fs = std::filesystem;

// The game program tells the player, in the window, when saved settings cannot be read or kept,
// and never writes them over an unreadable file or into the folder it was started from.
class SettingsNoticeTest : public ShippedGame {
protected:
    // The notice's text as the objects dump shows it, its lines joined by blanks.
    static std::string Notice(const std::vector<Line>& lines) {
        std::string text = TextOf(lines, "settingsNoticeText");
        for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) text.replace(at, 2, " ");
        return text;
    }
};

TEST_F(SettingsNoticeTest, AnUnreadableSettingsFileIsToldUntilDismissedAndNeverWrittenOver) {
    // What stands where the settings file should be cannot be read (the game's own run writes the
    // saved settings to it, and fails: it is a folder).
    fs::create_directories(dir / "prefs.txt");
    road = "at 5 set coins int:4321\n";
    const std::vector<Line> told = ObjectsAt(40);
    EXPECT_NE(Notice(told).find("Saved progress cannot be read (it is not a file): " + (dir / "prefs.txt").string()),
              std::string::npos)
        << Notice(told);
    EXPECT_NE(Log().find("Prefs: Saved progress cannot be read"), std::string::npos);

    const int64_t after = TapOn(told, "settingsNoticeOk", 41);
    const std::vector<Line> dismissed = ObjectsAt(after + 20);
    EXPECT_EQ(Shown(dismissed, "settingsNoticePanel"), nullptr) << "OK closes the notice";
    EXPECT_NE(Shown(dismissed, "ButtonPlay"), nullptr) << "and the start screen is still there";

    EXPECT_TRUE(fs::is_directory(dir / "prefs.txt")) << "the unreadable original is left as it is";
    EXPECT_NE(ReadFile(dir / "prefs.txt.fallback").find("coins=int:4321\n"), std::string::npos)
        << "the settings are kept beside it";
}

// Without a folder for user data (a read-only home), nothing is saved, the working folder least of
// all, and the window says so.
TEST_F(SettingsNoticeTest, WithoutADataFolderTheWindowSaysProgressWillNotBeKept) {
    fs::create_directories(dir / "started here");
    std::ofstream(dir / "home") << "a file, so no folder can be made in it";
    const std::string environment =
        "cd " + Quote((dir / "started here").string()) + " && HOME=" + Quote((dir / "home").string()) +
        " XDG_DATA_HOME=" + Quote((dir / "home" / "data").string()) + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
    const RunResult run = RunGame("--frames 30 --dump objects", dir / "err.txt", environment);
    ASSERT_EQ(run.exitCode, 0) << ReadFile(dir / "err.txt");
    const std::vector<Line> lines = Objects(Block(run.out, "objects", 29));
    EXPECT_NE(Notice(lines).find("Progress will not be kept: there is no folder for it"), std::string::npos)
        << Notice(lines);
    EXPECT_NE(Shown(lines, "settingsNoticeOk"), nullptr);
    EXPECT_TRUE(fs::is_empty(dir / "started here")) << "nothing is written into the working folder";
}

// A settings file every read of which fails (here a link to the game's own memory file) is told in
// the window, and the game plays on with the fallback, or in memory when the fallback fails too.
TEST_F(SettingsNoticeTest, ReadErrorsOnTheSettingsFileAreToldAndTheGamePlaysOn) {
    const fs::path file = dir / "prefs.txt";
    const std::string fallback = file.string() + ".fallback";
    struct Case {
        const char* what;
        bool fallbackFails;
        std::string told;
    };
    const Case cases[] = {
        {"the file", false,
         "Saved progress cannot be read (Input/output error): " + file.string() + " The game goes on and saves to " +
             fallback},
        {"the file and its fallback", true,
         "Saved progress cannot be read (Input/output error): " + file.string() +
             " Nor can (Input/output error): " + fallback + " Progress will not be kept."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        fs::remove(fallback);
        fs::create_symlink("/proc/self/mem", file);
        if (c.fallbackFails) fs::create_symlink("/proc/self/mem", fallback);
        const RunResult run = RunGame(
            "--headless --seed 1 --prefs " + Quote(file.string()) + " --frames 30 --dump objects", dir / "err.txt");
        ASSERT_EQ(run.exitCode, 0) << ReadFile(dir / "err.txt");
        const std::vector<Line> lines = Objects(Block(run.out, "objects", 29));
        EXPECT_NE(Notice(lines).find(c.told), std::string::npos) << Notice(lines);
        EXPECT_NE(Shown(lines, "settingsNoticeOk"), nullptr);
        EXPECT_EQ(fs::read_symlink(file), "/proc/self/mem") << "the link is left as it is";
        if (!c.fallbackFails) {
            EXPECT_NE(ReadFile(fallback).find("coins=int:300\n"), std::string::npos) << "the game saves there";
        }
    }
}

// Progress the fallback kept while the file could not be read is told once the file reads again.
TEST_F(SettingsNoticeTest, ProgressInANewerFallbackIsTold) {
    const fs::path file = dir / "prefs.txt";
    const std::string fallback = file.string() + ".fallback";
    std::ofstream(file) << "coins=int:5\nchoosenLanguage=string:_en\n";
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const std::string kept = "coins=int:900\nchoosenLanguage=string:_en\n";
    std::ofstream(fallback) << kept;
    const RunResult run =
        RunGame("--headless --seed 1 --prefs " + Quote(file.string()) + " --frames 30 --dump objects --dump prefs",
                dir / "err.txt");
    ASSERT_EQ(run.exitCode, 0) << ReadFile(dir / "err.txt");
    const std::vector<Line> lines = Objects(Block(run.out, "objects", 29));
    const std::string told = "Newer progress was saved to " + fallback + " while " + file.string() +
                             " could not be read. The game goes on with the older file.";
    EXPECT_NE(Notice(lines).find(told), std::string::npos) << Notice(lines);
    EXPECT_NE(Log().find("Prefs: Newer progress was saved to"), std::string::npos) << Log();
    EXPECT_NE(Block(run.out, "prefs", 29).find("coins=int:5\n"), std::string::npos);
    EXPECT_EQ(ReadFile(fallback), kept);
}

}  // namespace
