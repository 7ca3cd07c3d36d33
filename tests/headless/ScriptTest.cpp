/*
 * Tests the input scripts that drive a run. The first half parses text and compares the actions as
 * short strings: their frames, their order and the errors logged for bad lines. The second half
 * plays scripts in a world with one camera, frame by frame: the player sets the input before the
 * frame's update and prints dumps after it, while board cells and extra commands go through
 * functions registered with ScriptCommands. The cell mapper is shared state, so the fixture saves
 * it and puts it back.
 */
#include <sstream>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/PrefsStore.h"
#include "engine/headless/Dumps.h"
#include "engine/headless/Script.h"
#include "engine/headless/ScriptCommands.h"
#include "engine/headless/ScriptPlayer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Kind = ScriptAction::Kind;

namespace {

// One action as a short text, so a whole parse compares as a list.
std::string Describe(const ScriptAction& a) {
    // The frame comes first, then the kind with what it carries; the pointer kinds get their point
    // after the switch, since the three share it.
    std::ostringstream out;
    out << a.frame << ' ';
    switch (a.kind) {
        case Kind::Press: out << "press"; break;
        case Kind::Move: out << "move"; break;
        case Kind::Release: out << "release"; break;
        case Kind::Key: out << "key " << a.name; break;
        case Kind::Dump: out << "dump " << a.name; break;
        case Kind::Pause: out << "pause"; break;
        case Kind::Resume: out << "resume"; break;
        case Kind::Clock: out << "clock " << a.seconds; break;
        case Kind::Set: out << "set " << a.name << " " << a.value; break;
        case Kind::Message:
            // Each word goes in brackets, so a text with spaces inside shows as one word and not
            // as several.
            out << "message " << a.name << " " << a.value;
            for (const auto& word : a.words) out << " [" << word << "]";
            break;
        case Kind::Command:
            out << a.name;
            for (const auto& word : a.words) out << ' ' << word;
            break;
    }
    if (a.kind == Kind::Press || a.kind == Kind::Move || a.kind == Kind::Release) {
        if (a.point.isCell)
            out << " cell " << a.point.column << ' ' << a.point.row;
        else
            out << ' ' << a.point.x << ' ' << a.point.y;
    }
    return out.str();
}

std::vector<std::string> Parsed(const std::string& text) {
    std::vector<std::string> described;
    // Has a name so that it outlives the loop over its actions. The file name t.txt starts the log
    // line a bad script line would give, which the test below looks for.
    const Script script = Script::Parse(text, "t.txt");
    for (const ScriptAction& action : script.actions()) described.push_back(Describe(action));
    return described;
}

class ScriptParse : public EngineFixture {};

TEST_F(ScriptParse, EveryLineFormReadsIntoItsActions) {
    struct Case {
        const char* line;
        std::vector<std::string> actions;
    };
    // A tap becomes a press and, one frame later, a release; a drag is a press, a move and a
    // release on three frames in a row, so "at 2" gives 2, 3 and 4. Escapes in a set value stay as
    // written, a message's text keeps its inner spaces but loses those at the end, and quotes let
    // an object's name hold a space. Blank lines and comments give no action and no error.
    const Case cases[] = {
        {"at 3 press 1.5 -2", {"3 press 1.5 -2"}},
        {"at 3 release cell 4 7", {"3 release cell 4 7"}},
        {"at 5 tap 0 1", {"5 press 0 1", "6 release 0 1"}},
        {"at 2 drag cell 1 1 cell 1 2", {"2 press cell 1 1", "3 move cell 1 2", "4 release cell 1 2"}},
        {"at 9 drag 0 0 1 0", {"9 press 0 0", "10 move 1 0", "11 release 1 0"}},
        {"at 0 key back", {"0 key back"}},
        {"at 4 dump objects", {"4 dump objects"}},
        {"at 4 dump board", {"4 dump board"}},
        {"at 4 dump state", {"4 dump state"}},
        {"at 7 pause", {"7 pause"}},
        {"at 8 resume", {"8 resume"}},
        {"at 1 clock +3600", {"1 clock 3600"}},
        {"at 1 clock -1.5", {"1 clock -1.5"}},
        {"at 2 set coins int:500", {"2 set coins int:500"}},
        {"at 2 set name string:two words\\n", {"2 set name string:two words\\n"}},
        {"at 6 paint cell 3 4 RN", {"6 paint cell 3 4 RN"}},
        {"at 6 paintboard boards/start.txt", {"6 paintboard boards/start.txt"}},
        {"at 4 dump host", {"4 dump host"}},
        {"at 3 message ServerManager ClosedOfferWall", {"3 message ServerManager ClosedOfferWall"}},
        {"at 3 message KestrovaBinding FacebookLoggedIn 12345|Ann Lee  ",
         {"3 message KestrovaBinding FacebookLoggedIn [12345|Ann Lee]"}},
        {"at 3 message \"Main Camera\" AnimInApp vrellsmall", {"3 message Main Camera AnimInApp [vrellsmall]"}},
        {"  at\t10   tap  2 2  \r", {"10 press 2 2", "11 release 2 2"}},
        {"# a comment", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parsed(c.line), c.actions) << c.line;
        EXPECT_FALSE(Log::Contains("t.txt:")) << c.line;
    }
}

TEST_F(ScriptParse, MalformedLinesAreReportedWithFileAndLineAndSkipped) {
    // One mistake a line, and a bad line must leave no part of its actions behind: a drag with a
    // broken second point must not still press.
    const char* bad[] = {
        "tap 1 1",                  // no 'at'
        "at x tap 1 1",             // frame not a number
        "at -1 tap 1 1",            // negative frame
        "at 1",                     // no action
        "at 1 jump 1 1",            // unknown action
        "at 1 tap 1",               // half a point
        "at 1 tap 1 y",             // not a number
        "at 1 tap 1 1 1",           // one number too many
        "at 1 tap cell 1",          // half a cell
        "at 1 tap cell 1.5 2",      // a cell is whole
        "at 1 drag 0 0 1",          // half a second point
        "at 1 key home",            // only the back key
        "at 1 dump everything",     // unknown dump
        "at 1 dump",                // nothing to dump
        "at 1 pause now",           // pause takes nothing
        "at 1 clock soon",          // not seconds
        "at 1 clock nan",           // not a number of seconds
        "at 1 set coins",           // no value
        "at 1 set coins 5",         // untyped value
        "at 1 paint cell 1 1",      // no piece letters
        "at 1 paint cell 1 1 RNX",  // three letters
        "at 1 paintboard",          // no file
        "at 1 message Only",        // no method
        "at 1 message \"Main",      // unclosed quote
    };
    std::string text = "at 0 dump objects\n";
    for (const char* line : bad) text += std::string(line) + "\n";
    text += "at 50 dump prefs\n";
    const Script script = Script::Parse(text, "scripts/bad.txt");
    EXPECT_EQ(script.errorCount(), static_cast<int>(std::size(bad)));
    for (size_t i = 0; i < std::size(bad); ++i)
        EXPECT_TRUE(Log::Contains("scripts/bad.txt:" + std::to_string(i + 2) + ": ")) << bad[i];
    ASSERT_EQ(script.actions().size(), 2u);  // the good lines around them stay
    EXPECT_EQ(script.lastFrame(), 50);
}

TEST_F(ScriptParse, ActionsComeOutByFrameKeepingFileOrderWithinAFrame) {
    // The tap on the second line releases on frame 3 and so meets the key of the third line; the
    // tap stands first in the file and stays first.
    EXPECT_EQ(Parsed("at 5 dump log\nat 2 tap 0 0\nat 3 key back\n"),
              (std::vector<std::string>{"2 press 0 0", "3 release 0 0", "3 key back", "5 dump log"}));
}

TEST_F(ScriptParse, RegisteredCommandsAreActions) {
    // The name is unknown until it is registered, so this check has to come before the call below.
    EXPECT_TRUE(Parsed("at 1 wiggle a b").empty());
    // No value returned means the command went well; a string would be its fault, logged with the
    // script line.
    ScriptCommands::Register("wiggle", [](const std::vector<std::string>&) { return std::nullopt; });
    EXPECT_EQ(Parsed("at 1 wiggle a b"), (std::vector<std::string>{"1 wiggle a b"}));
}

class ScriptPlay : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* eye = GameObject::Create("Main Camera");
        eye->transform().localPosition = {0, 0, -10};
        eye->AddComponent<Camera>()->isMain = true;
        // The call returns the mapper it replaces, which TearDown hands back. With none set, a
        // test starts from the state in which cells cannot be mapped.
        gameMapper_ = ScriptCommands::SetCellMapper(nullptr);  // the game registers its own at start
    }
    void TearDown() override {
        ScriptCommands::SetCellMapper(std::move(gameMapper_));
        EngineFixture::TearDown();
    }
    // Runs the script's frames as the app does, recording what the input looked like after each.
    std::vector<std::string> Play(const std::string& text, int frames) {
        // Entry i of the result is frame i, because each test starts at frame 0 and calls this
        // once.
        ScriptPlayer player(Script::Parse(text, "play.txt"));
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            // BeginFrame comes before the script's actions, so the down and up marks read after
            // the frame are the ones the script made in it. The dumps wait for AfterFrame and so
            // show the frame's outcome.
            World::Current().RunFrame(1.0f / 60.0f, {[&] {
                                                         InputState::BeginFrame();
                                                         player.BeforeFrame(Time::frameCount);
                                                     },
                                                     {}});
            player.AfterFrame(Time::frameCount, out);
            std::ostringstream line;
            const Vector3 p = InputState::mousePosition();
            line << (InputState::GetMouseButtonDown(0) ? "down " : "") << (InputState::GetMouseButton(0) ? "held " : "")
                 << (InputState::GetMouseButtonUp(0) ? "up " : "")
                 << (InputState::GetKeyUp(InputState::kBackKey) ? "back " : "") << p.x << "," << p.y;
            seen.push_back(line.str());
        }
        return seen;
    }
    std::ostringstream out;
    ScriptCommands::CellMapper gameMapper_;
};

TEST_F(ScriptPlay, PointsBecomePixelsThroughTheMainCameraOnTheirFrames) {
    // 720 x 1280 with size 5: 128 pixels a unit, the centre at (360, 640).
    EXPECT_EQ(Play("at 1 drag 0 0 1 -1\nat 5 tap 0.5 0.5\nat 7 key back\n", 8),
              (std::vector<std::string>{"0,0", "down held 360,640", "held 488,512", "up 488,512", "488,512",
                                        "down held 424,704", "up 424,704", "back 424,704"}));
}

TEST_F(ScriptPlay, CellsWithoutAMapperAreReportedAndSkipped) {
    // The press is dropped whole: no button goes down and the pointer stays at 0,0.
    EXPECT_EQ(Play("at 0 press cell 2 3\n", 1), (std::vector<std::string>{"0,0"}));
    EXPECT_TRUE(Log::Contains("play.txt:1: cell 2 3: nothing is registered to map board cells"));
}

TEST_F(ScriptPlay, CellsGoThroughTheRegisteredMapper) {
    // Cell 2 3 becomes the point 2,-3, which is pixel 360 + 256 = 616 and 640 - 384 = 256. Cell 9
    // 9 is refused for its column, so its release is skipped and the button is still held on frame
    // 1.
    ScriptCommands::SetCellMapper([](int column, int row) -> std::optional<Vector3> {
        if (column > 5) return std::nullopt;
        return Vector3{static_cast<float>(column), static_cast<float>(-row), 0};
    });
    EXPECT_EQ(Play("at 0 press cell 2 3\nat 1 release cell 9 9\n", 2),
              (std::vector<std::string>{"down held 616,256", "held 616,256"}));
    EXPECT_TRUE(Log::Contains("play.txt:2: cell 9 9 is not on the board"));
}

TEST_F(ScriptPlay, SettingsCommandsAndDumpsApply) {
    std::vector<std::string> stamped;
    ScriptCommands::Register("stamp", [&](const std::vector<std::string>& words) -> std::optional<std::string> {
        // The words are stored before the verdict, so the refused XX is in the list too. The call
        // to back() needs at least one word, which both script lines give.
        stamped.insert(stamped.end(), words.begin(), words.end());
        return words.back() == "XX" ? std::optional<std::string>("no such piece") : std::nullopt;
    });
    Play("at 0 set coins int:40\nat 0 set bad float:x\nat 1 stamp 1 RN\nat 2 stamp XX\nat 2 dump prefs\n", 3);
    EXPECT_EQ(PrefsStore::GetInt("coins"), 40);
    EXPECT_TRUE(Log::Contains("play.txt:2: cannot set bad to float:x"));
    EXPECT_EQ(stamped, (std::vector<std::string>{"1", "RN", "XX"}));
    EXPECT_TRUE(Log::Contains("play.txt:4: stamp: no such piece"));
    // The refused float left no key behind.
    EXPECT_EQ(out.str(), "== prefs @2\ncoins=int:40\n");
}

// A receiver of host messages, as the game's are.
class Listener : public Component {
    GEMFALL_COMPONENT(Listener)
public:
    // Messages find a method by the name given here; Shout is not listed, so sending it is logged
    // and calls nothing.
    static void Describe(TypeBuilder<Listener>& type) { type.Method("Hear", &Listener::Hear); }
    void Hear(const std::string& text) { heard.push_back(text); }
    std::vector<std::string> heard;
};

TEST_F(ScriptPlay, MessagesReachNamedObjectsAndStrayOnesAreLogged) {
    Listener* listener = GameObject::Create("Shop Window")->AddComponent<Listener>();
    Play("at 0 message \"Shop Window\" Hear two  words\nat 1 message \"Shop Window\" Hear\n"
         "at 1 message Nobody Hear x\nat 2 message \"Shop Window\" Shout x\n",
         3);
    // The double space survives, and a message without a text calls the method with an empty
    // string.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"two  words", ""}));
    EXPECT_TRUE(Log::Contains("play.txt:3: message Hear: no active object \"Nobody\""));
    EXPECT_TRUE(Log::Contains("play.txt:4: message: \"Shop Window\" has no method Shout"));
}

TEST_F(ScriptPlay, ClockMovesTheWallClock) {
    const LocalTime start = *Clock::Make({2024, 5, 3, 12, 0, 0, 0});
    Clock::Set(start);
    // Two frames are needed, as frames count from 0 and the command is on frame 1.
    Play("at 1 clock +90\n", 2);
    const LocalTime now = Clock::Now();
    EXPECT_EQ(now - start, std::chrono::seconds(90));
}

}  // namespace
