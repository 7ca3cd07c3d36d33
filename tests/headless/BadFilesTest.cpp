// Bad files given to the game binary in an asset overlay (or as its settings or script): one row
// per reader and kind of damage. Each run ends within its bound without a crash, logs the line
// that names the fault, and wins nothing it did not play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// One row of the table: a damaged file and the log line that must name the damage. It is an
// aggregate filled by position, so a row that needs a later field also spells out the ones before
// it: the scenes that end the run pass an empty list for more just to reach exitCode.
struct BadFile {
    // Also the tail of the test's name and of its temporary folder, so it must be unique and made
    // of letters, digits or underscores, as GoogleTest demands of parameter names.
    const char* name;
    std::string path;  // in the overlay; "prefs" is the settings file and "script" the script
    std::string text;
    // A part of the log, matched anywhere in it; an empty text would match any log and check
    // nothing.
    std::string logged;
    // World 2, level 1 is what makes the game read TableLevel21, so this default and kTable belong
    // together. A row that starts another scene replaces the whole text.
    std::string arguments = "--scene GameScene --world 2 --level 1";
    std::vector<std::pair<std::string, std::string>> more = {};  // further overlay files
    // A start scene that does not read ends the run at once with a clear error (exit code 1).
    int exitCode = 0;
};

// GoogleTest finds this by argument lookup and prints the parameter with it; without it a failure
// would show the bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

std::string Repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// A level table of a 9x9 board and one block; the trailer holds nothing.
std::string Table(const std::string& block, const std::string& header = "9\n9\n5\n",
                  const std::string& magicWeight = "0", const std::string& rocketLine = "") {
    return header + Repeat("RRRRRRRRR\n", 9) + block + "\n" + magicWeight + "\n0\n0\n" +
           Repeat("000000000000000000\n", 9) + rocketLine + "\n0\n0\n" + Repeat(std::string(27, 'N') + "\n", 8) +
           std::string(27, 'N');
}

std::string Nested(const std::string& open, const std::string& close, int depth) {
    return Repeat(open, depth) + Repeat(close, depth);
}

std::string Scene(const std::string& body) {
    // The main camera and the holder are valid, so the body is the one damaged part and the run
    // can go on to exit code 0. The holder is itself one level of nesting above the body.
    return "<scene><object name=\"Main Camera\"><Camera orthographicSize=\"5\" isMain=\"true\"/></object>"
           "<object name=\"Holder\">" +
           body + "</object></scene>";
}

std::string Template(const std::string& body) {
    return "<template><object name=\"T\">" + body + "</object></template>";
}

const std::string kTable = "Tables/TableLevel21.txt";
const std::string kIntro = "scenes/Intro.xml";
// Has no GameScene in it, which also switches off the checks of the final state in the test below.
const std::string kIntroRun = "--scene Intro";

// Each row gets a folder of its own, with the overlay in assets and the settings, the script and
// the captured log beside it.
class BadFiles : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("gemfall-bad-" + std::to_string(getpid()) + "-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + GetParam().name);
        // A killed run leaves its folder behind and process ids come round again; a stale overlay
        // file would damage a second reader in this run.
        fs::remove_all(dir_);
        // Made even for the settings and script rows, which put nothing in it, because --assets is
        // passed in each run.
        fs::create_directories(dir_ / "assets");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& relative, const std::string& text) const {
        fs::path path = dir_ / relative;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path goes to another process. Binary mode keeps the garbage bytes as they
        // are.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path dir_;
};

TEST_P(BadFiles, AreLoggedAndTheGameRunsOnWinningNothing) {
    const BadFile& c = GetParam();
    // The fixed seed makes the run repeatable. Frames count from 0, so 240 of them end on frame
    // 239, where the state dump is looked for.
    std::string arguments =
        "--headless --seed 3 --frames 240 --dump state --assets " + Quote((dir_ / "assets").string());
    if (c.path == "prefs")
        arguments += " --prefs " + Quote(Write("prefs.txt", c.text).string());
    else if (c.path == "script")
        arguments += " --script " + Quote(Write("script.txt", c.text).string());
    else
        Write("assets/" + c.path, c.text);
    for (const auto& [path, text] : c.more) Write("assets/" + path, text);
    // Bounded: a hang ends as exit code 124.
    const RunResult run = RunGame(arguments + " " + c.arguments, dir_ / "err.txt", "timeout 60 ");
    const std::string log = ReadFile(dir_ / "err.txt");
    // A wrong exit code, a timeout included, stops the test here, since the checks below would
    // then add only noise.
    ASSERT_EQ(run.exitCode, c.exitCode) << log.substr(0, 4000);
    EXPECT_NE(log.find(c.logged), std::string::npos) << log.substr(0, 4000);
    if (c.arguments.find("GameScene") != std::string::npos) {
        EXPECT_NE(run.out.find("== state @239\n"), std::string::npos) << run.out.substr(0, 2000);
        // The line breaks on both sides make this match the whole line. A refused level must get
        // here too: it runs to the last frame unwon.
        EXPECT_NE(run.out.find("\nwin=false\n"), std::string::npos) << run.out;
    }
}

// Rows without an exit code expect 0: the damage is logged, the value is replaced or dropped or
// the level refused, and the run goes on. Only a start scene that is not readable XML expects 1;
// one that is too deep, or has 30000 objects against a limit of 20000, loses the surplus and still
// runs. The lambda at the end names each test after its row in place of a bare index.
INSTANTIATE_TEST_SUITE_P(
    Readers, BadFiles,
    testing::Values(
        // Level tables: a level with no valid moves, seconds or goals is refused, never won.
        BadFile{"TableEmpty", kTable, "", "TableLevel21: the level cannot be played (line 1: a board of 0x0 cells)"},
        BadFile{"TableCutShort", kTable, "9\n9\n5\n" + Repeat("RRRRRRRRR\n", 4),
                "the table ends after 0 of its 1 mission blocks; the level cannot be played"},
        BadFile{"TableGarbage", kTable, "\x01\xfe garbage\n\x7f\n#\n%%%", "the level cannot be played"},
        BadFile{"TableZeroByZeroBoard", kTable, "0\n0\n5\nScoreInTurns\n100\n200\n300\n20\n0",
                "line 1: a board of 0x0 cells; the level cannot be played"},
        BadFile{"TableNegativeMoves", kTable, Table("ScoreInTurns\n100\n200\n300\n-5"),
                "TableLevel21 line 17: moves -5 is out of 1..999; the level cannot be played"},
        BadFile{"TableZeroSeconds", kTable, Table("ScoreInTime\n100\n200\n300\n0"),
                "line 17: seconds 0 is out of 1..3600"},
        BadFile{"TableMovesAtTheIntLimit", kTable, Table("ScoreInTurns\n100\n200\n300\n2147483647"),
                "line 17: moves 2147483647 is out of 1..999"},
        BadFile{"TableMovesPastTheIntLimit", kTable, Table("ScoreInTurns\n100\n200\n300\n99999999999"),
                "line 17: moves is not a whole number, read as 0"},
        BadFile{"TableZeroScore", kTable, Table("ScoreInTurns\n0\n0\n0\n20"),
                "line 14: score to reach 0 is out of 1..9999999"},
        BadFile{"TableGoalOfZero", kTable, Table("CollectInTurns\n0;5\n5\n5\n20"),
                "line 14: count 0 in the goal list is out of 1..999"},
        BadFile{"TableGoalNearTheIntLimit", kTable, Table("CollectInTurns\n2147483647;2147483647\n5\n5\n20"),
                "line 14: count 2147483647 in the goal list is out of 1..999"},
        BadFile{"TableNegativeRockets", kTable, Table("RocketInTurns\n-3\n3\n3\n20"),
                "line 14: count -3 in the rocket list is out of 1..999"},
        BadFile{"TableJellyWithoutJelly", kTable,
                Table("JellyInTurns\n20\n20\n20\n" + Repeat("000000000\n", 8) + "000000000"),
                "line 17: the jelly layer holds no jelly; the level cannot be played"},
        BadFile{"TableMissionCountOutOfRange", kTable, Table("ScoreInTurns\n100\n200\n300\n20", "9\n9\n5\n#99999\n"),
                "line 4: number of missions 99999 is out of 1..14; the level cannot be played"},
        // Values the level can play with once brought into range: logged, and the level plays.
        BadFile{"TableMagicWeightNotANumber", kTable, Table("ScoreInTurns\n100\n200\n300\n20", "9\n9\n5\n", "abc"),
                "line 18: magic breaker weight is not a number, read as 0"},
        BadFile{"TableMagicWeightOutOfRange", kTable, Table("ScoreInTurns\n100\n200\n300\n20", "9\n9\n5\n", "1e9"),
                "line 18: magic breaker weight 1000000000 is out of 0..100, read as 100"},
        BadFile{"TableRocketLineNotEnded", kTable,
                Table("ScoreInTurns\n100\n200\n300\n20", "9\n9\n5\n", "0", "nonsense"),
                "line 30: rocket starts \"nonsense\" are not ended by '$', not read"},
        // Scenes and the templates they reach.
        BadFile{"SceneEmpty", kIntro, "", "scenes/Intro.xml:1: No document element found", kIntroRun, {}, 1},
        BadFile{
            "SceneCutShort", kIntro, "<scene><object name=\"A\">\n<Camera", "scenes/Intro.xml:2:", kIntroRun, {}, 1},
        BadFile{"SceneGarbage", kIntro, "\x01\x02\x03 not xml", "scenes/Intro.xml:1:", kIntroRun, {}, 1},
        BadFile{"SceneDeepNesting", kIntro, Scene(Nested("<object>", "</object>", 100000)),
                "is nested deeper than 32 levels; it is left out with what it holds", kIntroRun},
        BadFile{"SceneTooManyObjects", kIntro, Scene(Repeat("<object/>", 30000)),
                "more than 20000 objects; the rest is left out", kIntroRun},
        BadFile{"SceneNaN", kIntro,
                "<scene><object name=\"Main Camera\"><Camera orthographicSize=\"nan\"/></object></scene>",
                "bad value for Camera.orthographicSize: \"nan\"; the field keeps its value", kIntroRun},
        BadFile{"SceneInfinityPosition", kIntro, Scene("<object name=\"A\" position=\"inf 0 0\"/>"),
                "bad position \"inf 0 0\"", kIntroRun},
        BadFile{"SceneLayerOutOfRange", kIntro, Scene("<object name=\"A\" layer=\"4000\"/>"),
                "layer \"4000\" is out of 0..31, kept 0", kIntroRun},
        BadFile{"TemplateCycleThroughAScene",
                "templates/Cycle1.xml",
                Template("<instance template=\"Cycle2\"/>"),
                "template \"Cycle1\" instances itself (Cycle1 > Cycle2 > Cycle1)",
                kIntroRun,
                {{"templates/Cycle2.xml", Template("<instance template=\"Cycle1\"/>")},
                 {kIntro, Scene("<instance template=\"Cycle1\"/>")}}},
        BadFile{"TemplateDeepNesting",
                "templates/Deep.xml",
                Template(Nested("<object>", "</object>", 5000)),
                "templates/Deep.xml:1: object \"GameObject\" is nested deeper than 32 levels",
                kIntroRun,
                {{kIntro, Scene("<instance template=\"Deep\"/>")}}},
        // The piece template itself instances itself: every piece of the board meets the cycle.
        BadFile{"PieceTemplateInstancesItself", "templates/Loptica.xml",
                "<template><object name=\"Loptica\"><GemScript/><BoxCollider size=\"1 1 0\"/>"
                "<object name=\"Sprite\"><SpriteRenderer sprite=\"gem_red\"/><Animation/></object>"
                "<instance template=\"Loptica\"/></object></template>",
                "template \"Loptica\" instances itself (Loptica > Loptica)"},
        // Fonts: a negative face index crashed inside the font library.
        BadFile{"FontNegativeIndex", "fonts.xml",
                "<fonts default=\"DejaVuSans\">\n<font name=\"DejaVuSans\" "
                "file=\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\" index=\"-1\" boldIndex=\"-7\"/>\n</fonts>",
                "fonts.xml:2: index \"-1\" is out of 0..65535, read as 0"},
        BadFile{"FontsCutShort", "fonts.xml", "<fonts default=\"DejaVuSans\">\n<font name=", "fonts.xml:2:"},
        // Sprites, clips and language texts.
        BadFile{"SpritesGarbage", "sprites.xml", "\xff\xfe<<<", "sprites.xml:1:"},
        BadFile{"SpriteSizeOutOfRange", "sprites.xml",
                "<sprites>\n<sprite name=\"gem_red\" shape=\"circle\" size=\"1e30 1\"/>\n</sprites>",
                "bad size \"1e30 1\""},
        BadFile{"ClipNaN", "clips/Idle.xml", "<clip length=\"nan\"/>", "clips/Idle.xml:1: bad length \"nan\""},
        BadFile{"LanguageFileCutShort", "xmls/inGameText/Language_en.xml", "<texts><t>Play</t>",
                "Language file xmls/inGameText/Language_en does not parse"},
        // Saved settings: a huge star count no longer overflows the star tier.
        BadFile{"PrefsStarCountAtTheIntLimit", "prefs", "world2star1=int:2147483647\nworld2UnlockedMoreStars=int:1\n",
                "key world2star1 = 2147483647 is out of 0..3, read as 3"},
        BadFile{"PrefsGarbage", "prefs", "coins=int:40\n\x01garbage\n",
                "did not read fully; it is rewritten with the 1 settings that could be read"},
        // Scripts: a frame past the bound would keep the run going for ever.
        BadFile{"ScriptFrameOutOfRange", "script", "at 99999999999 tap 0 0\nat 5 dump state\n",
                "frame 99999999999 is out of 0..10000000", "--scene Intro"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
