#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A point of a script line: world coordinates, or `cell C R`, a board cell the game maps to the world.
struct ScriptPoint {
    bool isCell = false;
    float x = 0, y = 0;
    int column = 0, row = 0;
    friend bool operator==(const ScriptPoint&, const ScriptPoint&) = default;
};

// One action at one frame. Taps and drags are spelled out as presses, pointer moves and releases.
struct ScriptAction {
    enum class Kind { Press, Move, Release, Key, Dump, Pause, Resume, Clock, Set, Message, Command };
    int64_t frame = 0;
    Kind kind = Kind::Press;
    int line = 0;                    // in the script file
    ScriptPoint point;               // Press, Move, Release
    std::string name;                // Key: "back"; Dump: what; Set: the key; Message: the object; Command: the verb
    std::string value;               // Set: the value as the prefs dump writes it ("int:5"); Message: the method
    double seconds = 0;              // Clock: how far the wall clock moves
    std::vector<std::string> words;  // Command: the words after the verb; Message: the argument, when given
};

// A headless run's script: one `at FRAME ACTION ...` a line; blank lines and lines starting with '#'
// are skipped. A malformed line is logged with the script's label and its line number and left out.
class Script {
public:
    static Script Parse(std::string_view text, std::string label);
    // Empty when the file cannot be read.
    static std::optional<Script> Load(const std::string& path);

    const std::string& label() const { return label_; }
    // By frame; in file order within a frame.
    const std::vector<ScriptAction>& actions() const { return actions_; }
    int errorCount() const { return errorCount_; }
    // The frame of the last action, -1 when there is none.
    int64_t lastFrame() const;

private:
    std::string label_;
    std::vector<ScriptAction> actions_;
    int errorCount_ = 0;
};

}  // namespace engine
