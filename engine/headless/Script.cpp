/*
 * Turns script text into a list of actions sorted by frame. Script::Load reads a file into memory
 * and hands it to Script::Parse, which gives each line that is neither blank nor a comment to a
 * LineReader of its own. The reader splits the line into words, checks the frame, picks a method
 * by verb and appends one or more actions to the script's list. Every method checks its whole line
 * before it appends, so a line with an error adds nothing. Verbs registered by the game are
 * recognised only if ScriptCommands has them before parsing.
 */
#include "engine/headless/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/headless/Dumps.h"
#include "engine/headless/ScriptCommands.h"

namespace engine {

namespace {
using Kind = ScriptAction::Kind;

// The text points into the line and does not own it. The offset is kept so that ReadSet and
// ReadMessage can go back to the raw line and take the rest of it, blanks included.
struct Token {
    std::string_view text;
    size_t offset = 0;
};

// 16 shifted left by 20 is 16,777,216 bytes.
constexpr uintmax_t kMostScriptFileBytes = 16u << 20;

// A carriage return counts as a blank, so files with Windows line ends parse the same as others.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Runs of blanks separate words and make no empty ones: "at  5 tap" gives "at" at offset 0, "5" at
// 4 and "tap" at 6.
std::vector<Token> Split(std::string_view line) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // With blanks at the end of the line the last round finds no word, and this keeps an empty
        // token out.
        if (i > start) tokens.push_back({line.substr(start, i - start), start});
    }
    return tokens;
}

// Reads a number only if it takes up the whole text, so "12x" and, for a whole number, "1.5" give
// nothing. A value out of the type's range gives nothing either.
template <typename T>
std::optional<T> ToNumber(std::string_view text) {
    // from_chars does not accept a leading plus, which scripts may write, as in "clock +60". Only
    // one is removed, so "++60" still fails.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars also reads "inf" and "nan", which would otherwise pass as coordinates or seconds.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('\'');
    quoted.append(text);
    quoted.push_back('\'');
    return quoted;
}

// Reads the words of one line into actions; each method answers an error text, or nothing.
class LineReader {
public:
    // The reader keeps views into the line and a reference to the output list, so both must
    // outlive it. base_ is the template for every action of this line: the line number is set
    // here, the frame in Read.
    LineReader(std::string_view line, int number, std::vector<ScriptAction>& out)
        : line_(line), tokens_(Split(line)), out_(out) {
        base_.line = number;
    }

    // Picks the reading method by verb. The built-in verbs are compared first, so a handler
    // registered under one of their names does not change how such a line is read.
    std::optional<std::string> Read() {
        if (tokens_.size() < 3 || tokens_[0].text != "at") return "expected 'at FRAME ACTION ...'";
        const std::optional<int64_t> frame = ToNumber<int64_t>(tokens_[1].text);
        if (!frame || *frame < 0) return Quoted(tokens_[1].text) + " is not a frame number";
        // At the backend's 60 frames a second, 10,000,000 frames are about 46 hours. The check is
        // on the frame as written; a tap or drag on the last one still ends a frame or two later.
        if (*frame > kLastFrame)
            return "frame " + std::string(tokens_[1].text) + " is out of 0.." + std::to_string(kLastFrame) +
                   " (two days of play); the line is left out";
        base_.frame = *frame;
        verb_ = tokens_[2].text;
        // Words 0 to 2 are "at", the frame and the verb. ReadPoint moves this index on past what
        // it takes, and ExpectEnd complains about whatever is left.
        next_ = 3;
        if (verb_ == "press" || verb_ == "release" || verb_ == "tap") return ReadPointAction();
        if (verb_ == "drag") return ReadDrag();
        if (verb_ == "key") return ReadKey();
        if (verb_ == "dump") return ReadDump();
        if (verb_ == "pause" || verb_ == "resume") {
            if (auto error = ExpectEnd()) return error;
            Add(verb_ == "pause" ? Kind::Pause : Kind::Resume, 0);
            return std::nullopt;
        }
        if (verb_ == "clock") return ReadClock();
        if (verb_ == "set") return ReadSet();
        if (verb_ == "paint") return ReadPaint();
        if (verb_ == "message") return ReadMessage();
        if (verb_ == "paintboard") {
            // The file name has to be a single word, so a path with blanks is refused here.
            if (tokens_.size() != 4) return "expected 'paintboard FILE'";
            AddCommand();
            return std::nullopt;
        }
        // An unknown verb is an error at parse time, while "paint" and "paintboard" above pass
        // without a handler and are reported only when played.
        if (ScriptCommands::Find(verb_)) {
            AddCommand();
            return std::nullopt;
        }
        return "unknown action " + Quoted(verb_);
    }

private:
    // A run lasts until the script's last frame: later ones would never end.
    static constexpr int64_t kLastFrame = 10'000'000;

    // The returned reference points into the list, and the next Add may move its elements, so
    // callers fill in the action before adding another.
    ScriptAction& Add(Kind kind, int64_t frameOffset) {
        ScriptAction action = base_;
        action.kind = kind;
        action.frame += frameOffset;
        out_.push_back(std::move(action));
        return out_.back();
    }

    // The words are copied into strings because the action outlives the line they were cut from.
    void AddCommand() {
        ScriptAction& action = Add(Kind::Command, 0);
        action.name = std::string(verb_);
        for (size_t i = 3; i < tokens_.size(); ++i) action.words.emplace_back(tokens_[i].text);
    }

    std::optional<std::string> ExpectEnd() const {
        if (next_ < tokens_.size()) return "unexpected " + Quoted(tokens_[next_].text) + " after " + std::string(verb_);
        return std::nullopt;
    }

    // X Y in world units, or `cell C R`.
    std::optional<std::string> ReadPoint(ScriptPoint& point) {
        // On success next_ stands after the point, which lets ReadDrag call this twice in a row.
        // The two points of a drag may be of different forms.
        if (next_ < tokens_.size() && tokens_[next_].text == "cell") {
            if (next_ + 2 >= tokens_.size()) return "expected 'cell COLUMN ROW'";
            const auto column = ToNumber<int>(tokens_[next_ + 1].text);
            const auto row = ToNumber<int>(tokens_[next_ + 2].text);
            if (!column || !row) return "'cell' needs a whole column and row";
            point = {true, 0, 0, *column, *row};
            next_ += 3;
        } else {
            if (next_ + 1 >= tokens_.size()) return std::string(verb_) + " needs a point: X Y or cell COLUMN ROW";
            const auto x = ToNumber<float>(tokens_[next_].text);
            const auto y = ToNumber<float>(tokens_[next_ + 1].text);
            if (!x || !y) return "a point is two numbers X Y, or cell COLUMN ROW";
            point = {false, *x, *y, 0, 0};
            next_ += 2;
        }
        return std::nullopt;
    }

    std::optional<std::string> ReadPointAction() {
        ScriptPoint point;
        if (auto error = ReadPoint(point)) return error;
        if (auto error = ExpectEnd()) return error;
        if (verb_ == "release") {
            Add(Kind::Release, 0).point = point;
        } else {
            Add(Kind::Press, 0).point = point;
            // A tap at frame 5 is a press at 5 and a release at 6, so the button is down for one
            // whole frame.
            if (verb_ == "tap") Add(Kind::Release, 1).point = point;
        }
        return std::nullopt;
    }

    std::optional<std::string> ReadDrag() {
        ScriptPoint from, to;
        if (auto error = ReadPoint(from)) return error;
        if (auto error = ReadPoint(to)) return error;
        if (auto error = ExpectEnd()) return error;
        // A drag at frame 10 presses at 10, moves at 11 and releases at 12. The move has a frame
        // of its own, so the pointer is at the target with the button still down before it is let
        // go.
        Add(Kind::Press, 0).point = from;
        Add(Kind::Move, 1).point = to;
        Add(Kind::Release, 2).point = to;
        return std::nullopt;
    }

    std::optional<std::string> ReadKey() {
        if (tokens_.size() != 4 || tokens_[3].text != "back") return "expected 'key back'";
        Add(Kind::Key, 0).name = "back";
        return std::nullopt;
    }

    std::optional<std::string> ReadDump() {
        if (tokens_.size() != 4) return "expected 'dump WHAT'";
        const std::string_view what = tokens_[3].text;
        if (!Dumps::Known(what))
            return "unknown dump " + Quoted(what) +
                   " (board, state, pressed, prefs, objects, components, looks, cameras, log or host)";
        Add(Kind::Dump, 0).name = std::string(what);
        return std::nullopt;
    }

    std::optional<std::string> ReadClock() {
        // The sign is optional: "60" and "+60" read the same, and a fraction is allowed.
        const std::optional<double> seconds = tokens_.size() == 4 ? ToNumber<double>(tokens_[3].text) : std::nullopt;
        if (!seconds) return "expected 'clock +SECONDS'";
        Add(Kind::Clock, 0).seconds = *seconds;
        return std::nullopt;
    }

    // The value is the rest of the line, as the prefs dump writes it: int:5, float:1.5, string:text.
    std::optional<std::string> ReadSet() {
        if (tokens_.size() < 5) return "expected 'set KEY VALUE'";
        // Taken from the raw line and not from the words, so "string:two  words" keeps both inner
        // blanks. Only blanks at the end are cut.
        std::string_view value = line_.substr(tokens_[4].offset);
        while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
        // Checks the prefix alone; what follows it is judged when the action is played and the
        // prefs store takes the text.
        if (!value.starts_with("int:") && !value.starts_with("float:") && !value.starts_with("string:"))
            return "a setting's value is int:N, float:N or string:TEXT, not " + Quoted(value);
        ScriptAction& action = Add(Kind::Set, 0);
        action.name = std::string(tokens_[3].text);
        action.value = std::string(value);
        return std::nullopt;
    }

    // message OBJECT METHOD [ARG]: ARG is the rest of the line, blanks inside it kept. An object name
    // with blanks is written in double quotes.
    std::optional<std::string> ReadMessage() {
        // Scans the raw line, since the word list would cut a quoted name at its blanks: message
        // "Main Menu" Open a b gives object Main Menu, method Open and argument "a b". With no
        // words after the verb the scan starts at the end of the line and ends in the error below.
        size_t at = tokens_.size() > 3 ? tokens_[3].offset : line_.size();
        std::string object;
        if (at < line_.size() && line_[at] == '"') {
            const size_t close = line_.find('"', at + 1);
            if (close == std::string_view::npos) return "an object name opened with '\"' is not closed";
            object = std::string(line_.substr(at + 1, close - at - 1));
            at = close + 1;
        } else {
            while (at < line_.size() && !IsBlank(line_[at])) object += line_[at++];
        }
        while (at < line_.size() && IsBlank(line_[at])) ++at;
        const size_t methodStart = at;
        while (at < line_.size() && !IsBlank(line_[at])) ++at;
        const std::string_view method = line_.substr(methodStart, at - methodStart);
        // Also catches an object name written as two quotes with nothing between them.
        if (object.empty() || method.empty()) return "expected 'message OBJECT METHOD [ARG]'";
        while (at < line_.size() && IsBlank(line_[at])) ++at;
        std::string_view argument = line_.substr(at);
        while (!argument.empty() && IsBlank(argument.back())) argument.remove_suffix(1);
        ScriptAction& action = Add(Kind::Message, 0);
        action.name = std::move(object);
        action.value = std::string(method);
        // No argument leaves the words empty, which the player takes to mean a message sent
        // without one.
        if (!argument.empty()) action.words.emplace_back(argument);
        return std::nullopt;
    }

    // paint X Y CODE or paint cell C R CODE, CODE a colour letter and a kind letter.
    std::optional<std::string> ReadPaint() {
        ScriptPoint point;
        // The point is read only to check it and to move past it. The handler gets the words as
        // written, for example "cell", "3", "4" and the code.
        if (auto error = ReadPoint(point)) return error;
        if (next_ + 1 != tokens_.size() || tokens_[next_].text.size() != 2)
            return "expected 'paint cell COLUMN ROW XY' with XY a colour and a kind letter";
        AddCommand();
        return std::nullopt;
    }

    std::string_view line_;
    std::vector<Token> tokens_;
    std::vector<ScriptAction>& out_;
    ScriptAction base_;
    std::string_view verb_;
    size_t next_ = 0;
};
}  // namespace

// Comment and blank lines are counted too, so the number in a message is the one an editor shows.
Script Script::Parse(std::string_view text, std::string label) {
    Script script;
    script.label_ = std::move(label);
    int number = 0;
    size_t start = 0;
    // The last line needs no line break: the search then finds none, the end is the text's size
    // and start moves one past it, which stops the loop. After a final line break there is one
    // more empty line, which is skipped.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') continue;
        if (auto error = LineReader(line, number, script.actions_).Read()) {
            ++script.errorCount_;
            Log::Write(script.label_, ":", number, ": ", *error);
        }
    }
    // Needed even for a script written in order: a tap at 5 adds its release at 6 before a
    // following line's action at 5. A stable sort keeps the file's order within a frame, and the
    // player's cursors count on frames never going down.
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
    return script;
}

std::optional<Script> Script::Load(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    // Scripts are some kilobytes; one of many megabytes is a wrong file.
    if (std::filesystem::file_size(path, error) > kMostScriptFileBytes) {
        Log::Write(path, ": more than ", kMostScriptFileBytes, " bytes, not a script");
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    // The text is a temporary that lasts until Parse returns, which is enough because the actions
    // hold their own strings.
    return Parse(text.str(), path);
}

// The last element has the highest frame only because Parse has sorted the list.
int64_t Script::lastFrame() const { return actions_.empty() ? -1 : actions_.back().frame; }

}  // namespace engine
