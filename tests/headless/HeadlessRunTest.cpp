/*
 * Starts the built game as a separate process and judges it from outside: by its exit code, its
 * standard output, its error log and the files it leaves. The tests cover scripted and seeded
 * runs, the asset overlay and search, wrong command lines, saved settings and runs with a window
 * on SDL's dummy driver. Each works in a temporary folder of its own: scripts and settings are
 * written there first, the program is run with them, and the dumps it prints are compared as text.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

class GameBinary : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gemfall-headless-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes with this statement, so the game finds the full
        // text. The folder must exist already; a test that writes deeper creates it first.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // An asset overlay whose start scene holds only the input gate and the camera, so that a run's
    // dumps show what the runner does and nothing of the start screen.
    std::string BareIntro() const {
        fs::create_directories(dir / "bare" / "scenes");
        std::ofstream(dir / "bare" / "scenes" / "Intro.xml")
            << "<scene><object name=\"Input\"><Input/></object>"
               "<object name=\"Main Camera\" position=\"0 0 -10\"><Camera isMain=\"true\"/></object></scene>";
        // Starts with a space, so callers can append it to their arguments.
        return " --assets " + Quote((dir / "bare").string());
    }
    fs::path dir;
};

TEST_F(GameBinary, SameSeedAndScriptPrintTheSameDumps) {
    // The key on frame 6 is the last action, so with no --frames the run ends there. The dumps
    // asked for on the command line are printed at that point, in the order of their options,
    // after those the script made on frames 0 and 4.
    const fs::path script = Write("run.txt", "at 0 dump objects\n"
                                             "at 2 tap 0 0\n"
                                             "at 3 set coins int:25\n"
                                             "at 3 jump\n"
                                             "at 4 dump prefs\n"
                                             "at 6 key back\n");
    const std::string arguments =
        "--headless --seed 7 --script " + Quote(script.string()) + " --dump objects --dump prefs" + BareIntro();
    const RunResult first = RunGame(arguments, dir / "err1.txt");
    const RunResult second = RunGame(arguments, dir / "err2.txt");
    ASSERT_EQ(first.exitCode, 0) << ReadFile(dir / "err1.txt");
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.out, "== objects @0\nInput active=1 pos=0,0,0\nMain Camera active=1 pos=0,0,-10\n"
                         "== prefs @4\ncoins=int:25\n"
                         "== objects @6\nInput active=1 pos=0,0,0\nMain Camera active=1 pos=0,0,-10\n"
                         "== prefs @6\ncoins=int:25\n");
    // The bad action is on the script's fourth line; it is logged and skipped, and the exit code
    // stays 0.
    EXPECT_NE(ReadFile(dir / "err1.txt").find(script.string() + ":4: unknown action 'jump'"), std::string::npos);
}

TEST_F(GameBinary, FramesAndSceneChooseWhatRuns) {
    // The scene's name holds a space, hence the inner quotes for the shell.
    const RunResult run = RunGame("--headless --frames 30 --scene 'MAPA scena' --dump objects", dir / "err.txt");
    ASSERT_EQ(run.exitCode, 0) << ReadFile(dir / "err.txt");
    // rfind at position 0 is a starts-with test. Thirty frames counted from 0 end at 29.
    EXPECT_EQ(run.out.rfind("== objects @29\nInput active=1 pos=0,0,0\n", 0), 0u) << run.out;
    // The box is centred on the position: (-1.1 + 1.9) / 2 = 0.4 and (6.6 + 7.4) / 2 = 7.
    EXPECT_NE(run.out.find("zvezdceUkupnoL active=1 pos=0.4,7,0 box=-1.1,6.6,1.9,7.4 text=\"0/660\""),
              std::string::npos);
}

TEST_F(GameBinary, AssetOverlayWinsOverTheShippedScene) {
    fs::create_directories(dir / "assets" / "scenes");
    Write("assets/scenes/Intro.xml", "<scene><object name=\"Overlay\"><Camera/></object></scene>");
    const RunResult run =
        RunGame("--headless --assets " + Quote((dir / "assets").string()) + " --dump objects", dir / "err.txt");
    ASSERT_EQ(run.exitCode, 0) << ReadFile(dir / "err.txt");
    // Without --frames or a script the run is one frame long, so the dump is from frame 0.
    EXPECT_EQ(run.out, "== objects @0\nOverlay active=1 pos=0,0,0\n");
}

TEST_F(GameBinary, BadCommandLinesExitWithTwo) {
    const char* bad[] = {
        "--headless --bogus",
        "--headless --frames",
        "--headless --frames ten",
        "--headless --seed -1",
        "--headless --world 1",
        "--headless --dump everything",
        "--headless --screenshot shot.png",
        "--headless --script /nonexistent/script.txt",
        "--headless stray",
    };
    for (const char* arguments : bad) {
        const RunResult run = RunGame(arguments, dir / "err.txt");
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(ReadFile(dir / "err.txt").find("gemfall: "), std::string::npos) << arguments;
        // The reason goes to the error log and standard output stays empty, so a reader of the
        // dumps does not get a partial result.
        EXPECT_EQ(run.out, "") << arguments;
    }
}

TEST_F(GameBinary, HelpListsEveryOption) {
    const RunResult run = RunGame("--help", dir / "err.txt");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--headless", "--assets", "--prefs", "--seed", "--scene", "--world", "--level",
                               "--frames", "--script", "--dump", "--screenshot", "--version"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST_F(GameBinary, VersionPrintsTheNameAndVersion) {
    for (const char* arguments : {"--version", "--headless --version"}) {
        const RunResult run = RunGame(arguments, dir / "err.txt");
        EXPECT_EQ(run.exitCode, 0) << arguments;
        EXPECT_EQ(run.out, "gemfall " GEMFALL_VERSION "\n") << arguments;
    }
    // A flag that takes no value makes a bad command line when given one.
    EXPECT_EQ(RunGame("--version=1", dir / "err.txt").exitCode, 2);
}

TEST_F(GameBinary, FindsItsAssetsUnderTheInstallPrefixFromAnyFolder) {
    fs::create_directories(dir / "prefix/bin");
    fs::create_directories(dir / "prefix/share/gemfall");
    // A copy rather than a link, so the program's own location is inside the prefix, from which it
    // must find ../share/gemfall/assets.
    fs::copy_file(GEMFALL_BINARY, dir / "prefix/bin/gemfall");
    fs::create_directory_symlink(GEMFALL_ASSET_DIR, dir / "prefix/share/gemfall/assets");
    const std::string arguments = "--headless --frames 2 --scene 'MAPA scena' --dump objects";
    // Started from the root folder, so that the current folder gives no help in finding the
    // assets.
    const RunResult run = RunProgram(dir / "prefix/bin/gemfall", arguments, dir / "err.txt", "cd / && ");
    ASSERT_EQ(run.exitCode, 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(run.out, RunGame(arguments, dir / "built.txt").out);
    EXPECT_NE(run.out.find("Main Camera"), std::string::npos) << run.out;
}

TEST_F(GameBinary, NoAssetFolderIsOneClearLineAndExitCodeThree) {
    fs::create_directories(dir / "alone");
    fs::copy_file(GEMFALL_BINARY, dir / "alone/gemfall");
    const RunResult run = RunProgram(dir / "alone/gemfall", "--headless --dump objects", dir / "err.txt", "cd / && ");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    const std::string err = ReadFile(dir / "err.txt");
    // Compared whole: a single line naming the two places looked at, one beside the program and
    // one in the share folder next to the program's own.
    EXPECT_EQ(err, "gemfall: cannot find the game's assets: no folder " + (dir / "alone/assets").string() + " or " +
                       (dir / "share/gemfall/assets").string() + "\n");
}

TEST_F(GameBinary, WindowRunSavesTheLastFrameAsAPicture) {
    const fs::path shot = dir / "shot.png";
    // The dummy video driver lets a run with a window work without a display.
    const RunResult run = RunGame("--frames 3 --prefs " + Quote((dir / "prefs.txt").string()) + " --screenshot " +
                                      Quote(shot.string()) + " --dump objects" + BareIntro(),
                                  dir / "err.txt", "SDL_VIDEODRIVER=dummy ");
    ASSERT_EQ(run.exitCode, 0) << ReadFile(dir / "err.txt");
    EXPECT_EQ(run.out, "== objects @2\nInput active=1 pos=0,0,0\nMain Camera active=1 pos=0,0,-10\n");
    // The first eight bytes of a PNG file are its fixed signature.
    EXPECT_EQ(ReadFile(shot).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// A scripted window steps at the fixed frame time, however long its frames take: a level won by
// a script ends as it does headless.
TEST_F(GameBinary, AScriptedWindowRunRepeatsTheHeadlessRun) {
    // The board is painted on frame 110 and the drag takes frames 170 to 172, which leaves the
    // level until frame 399 to be won.
    const fs::path script = Write("play.txt", "at 110 paintboard " GEMFALL_FIXTURE_DIR
                                              "/worldmap/level1-7-colour-bomb.txt\nat 170 drag cell 4 5 cell 4 4\n");
    const std::string arguments = "--seed 5 --scene GameScene --world 1 --level 7 --frames 400 --script " +
                                  Quote(script.string()) + " --dump state";
    const RunResult headless = RunGame("--headless " + arguments, dir / "err0.txt");
    ASSERT_EQ(headless.exitCode, 0) << ReadFile(dir / "err0.txt");
    // Must hold first: two runs that both failed to win could also print equal dumps.
    ASSERT_NE(headless.out.find("\nwin=true\n"), std::string::npos) << headless.out;
    const RunResult window = RunGame(arguments, dir / "err1.txt", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ");
    ASSERT_EQ(window.exitCode, 0) << ReadFile(dir / "err1.txt");
    EXPECT_EQ(window.out, headless.out);
}

TEST_F(GameBinary, PrefsFileIsReadAndSavedAtExit) {
    const fs::path prefs = Write("prefs.txt", "coins=int:3\n");
    const fs::path script = Write("set.txt", "at 1 set soundOn int:0\n");
    const RunResult run = RunGame("--headless --prefs " + Quote(prefs.string()) + " --script " +
                                      Quote(script.string()) + " --dump prefs" + BareIntro(),
                                  dir / "err.txt");
    ASSERT_EQ(run.exitCode, 0) << ReadFile(dir / "err.txt");
    // The key from the file and the key from the script are both there on frame 1, the last one.
    // Saving then writes the same lines without the dump's heading.
    EXPECT_EQ(run.out, "== prefs @1\ncoins=int:3\nsoundOn=int:0\n");
    EXPECT_EQ(ReadFile(prefs), "coins=int:3\nsoundOn=int:0\n");
}

}  // namespace
