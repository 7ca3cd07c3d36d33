/*
 * Turns the argument strings into an Options value in one pass from left to right, stopping at the
 * first that does not read. Options::Parse moves an ArgumentReader from name to name, and
 * ReadOption picks a handler by that name, which takes the value through Flag, Value, Text or
 * Number. The reader writes its reasons into the caller's error string, held by reference, so only
 * false or an empty optional has to travel back. CheckCombination comes last because it compares
 * options that may stand in either order.
 */
#include "app/Options.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "engine/Http.h"
#include "engine/headless/Dumps.h"

namespace {

// The whole text has to be the number: from_chars skips no leading space and takes no plus sign,
// so " 12", "+12" and "12x" all give empty. A number too large for T is an error as well, so
// 4294967296 does not wrap to 0 as a uint32_t.
template <typename T>
std::optional<T> ToNumber(std::string_view text, T lowest) {
    T value{};
    auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The lowest value itself passes: with lowest 1, "1" is read and "0" is not.
    if (failed != std::errc() || end != text.data() + text.size() || std::cmp_less(value, lowest)) return std::nullopt;
    return value;
}

// One argument at a time, with the value it takes: "--name value" or "--name=value".
class ArgumentReader {
public:
    ArgumentReader(const std::vector<std::string>& arguments, std::string& error)
        : arguments_(arguments), error_(error) {}

    // Moves to the next option name; false when the arguments are used up.
    bool Next() {
        // The first call wraps at_ from the largest size_t to 0. Values taken by Value() have
        // already moved at_, so this step lands on the next name.
        if (++at_ >= arguments_.size()) return false;
        name_ = arguments_[at_];
        // Without the reset, a value from an earlier "--name=value" would be taken for this
        // option.
        inlineValue_.reset();
        if (const size_t equals = name_.find('='); name_.starts_with("--") && equals != std::string::npos) {
            inlineValue_ = name_.substr(equals + 1);
            name_.resize(equals);
        }
        return true;
    }
    const std::string& name() const { return name_; }

    // An option without a value.
    bool Flag() {
        // "--headless=" counts as having a value, though an empty one, and is turned down.
        if (!inlineValue_) return true;
        error_ = "option " + name_ + " takes no value";
        return false;
    }
    // An inline value leaves the position alone; otherwise the following argument is consumed
    // whatever it looks like, so a value may begin with a dash.
    std::optional<std::string> Value() {
        if (inlineValue_) return inlineValue_;
        if (at_ + 1 >= arguments_.size()) {
            error_ = "option " + name_ + " needs a value";
            return std::nullopt;
        }
        return arguments_[++at_];
    }
    // `what` completes the message, as in "option --world needs a world number from 1, not 'x'".
    // When the value is absent, Value() has already written the reason.
    template <typename T>
    std::optional<T> Number(T lowest, const char* what) {
        const std::optional<std::string> text = Value();
        if (!text) return std::nullopt;
        std::optional<T> parsed = ToNumber<T>(*text, lowest);
        if (!parsed) error_ = "option " + name_ + " needs " + what + ", not '" + *text + "'";
        return parsed;
    }
    // A value that may not be empty.
    bool Text(std::string& into) {
        std::optional<std::string> given = Value();
        // Covers "--prefs=" and an empty argument; for a value that is absent Value() has set the
        // same message. In both cases `into` keeps what it held.
        if (given && given->empty()) error_ = "option " + name_ + " needs a value";
        if (!given || given->empty()) return false;
        into = std::move(*given);
        return true;
    }
    void Fail(std::string reason) { error_ = std::move(reason); }

private:
    // Both references belong to the caller and must outlive the reader.
    const std::vector<std::string>& arguments_;
    std::string& error_;
    // One before index 0, so that Next() can step first and then read; unsigned wrap-around is
    // well defined.
    size_t at_ = static_cast<size_t>(-1);
    std::string name_;
    std::optional<std::string> inlineValue_;
};

// Stores a number option; false when it does not read.
template <typename T>
bool ReadNumber(ArgumentReader& reader, std::optional<T>& into, T lowest, const char* what) {
    // A repeated option replaces the earlier number, so the last one counts.
    into = reader.Number(lowest, what);
    return into.has_value();
}

// The name is checked while parsing, so a misspelt dump stops the program before the game starts
// rather than at exit.
bool ReadDump(ArgumentReader& reader, std::vector<std::string>& dumps) {
    std::string what;
    if (!reader.Text(what)) return false;
    if (!engine::Dumps::Known(what)) {
        reader.Fail("unknown dump '" + what +
                    "' (board, state, pressed, prefs, objects, components, looks, cameras, log or host)");
        return false;
    }
    // Unlike the other options, a repeated --dump adds to the list, keeping order and duplicates.
    dumps.push_back(std::move(what));
    return true;
}

// The address is stored before it is checked; on false Parse drops the whole Options, so a
// rejected address reaches no caller.
bool ReadServer(ArgumentReader& reader, std::string& server) {
    if (!reader.Text(server)) return false;
    if (engine::Http::IsWebAddress(server)) return true;
    reader.Fail("--server needs an http:// or https:// address");
    return false;
}

// Reads the option the reader stands on into options; false, with the reason, when it does not read.
bool ReadOption(ArgumentReader& reader, Options& options) {
    // This refers to the reader's own string, which changes only in Next(), so it holds while the
    // handlers below take their values.
    const std::string& name = reader.name();
    if (name == "--headless") {
        options.headless = true;
        return reader.Flag();
    }
    if (name == "--help" || name == "-h") {
        options.help = true;
        return reader.Flag();
    }
    if (name == "--version") {
        options.version = true;
        return reader.Flag();
    }
    if (name == "--assets") return reader.Text(options.assets);
    if (name == "--prefs") return reader.Text(options.prefs);
    // The type of the lowest value has to match the option's: both deduce the same T, and a plain
    // 0 would be an int.
    if (name == "--seed") return ReadNumber(reader, options.seed, uint32_t{0}, "a number from 0 to 4294967295");
    if (name == "--scene") return reader.Text(options.scene);
    if (name == "--world") return ReadNumber(reader, options.world, 1, "a world number from 1");
    if (name == "--level") return ReadNumber(reader, options.level, 1, "a level number from 1");
    if (name == "--frames") return ReadNumber(reader, options.frames, int64_t{0}, "a frame count from 0");
    if (name == "--script") return reader.Text(options.script);
    if (name == "--dump") return ReadDump(reader, options.dumps);
    if (name == "--screenshot") return reader.Text(options.screenshot);
    if (name == "--server") return ReadServer(reader, options.server);
    if (name == "--stop-after-saves") return ReadNumber(reader, options.stopAfterSaves, 1, "a save count from 1");
    // Nothing matched. A leading dash makes it an unknown option; a bare word such as "level1" is
    // an unexpected argument.
    reader.Fail(name.starts_with("-") ? "unknown option " + name : "unexpected argument '" + name + "'");
    return false;
}

// Options that only make sense together, or not together; the default first scene.
bool CheckCombination(Options& options, std::string& error) {
    // True when exactly one of the two is given. Run() relies on this, as it reads the level
    // whenever a world is set.
    if (options.world.has_value() != options.level.has_value()) {
        error = "--world and --level go together";
        return false;
    }
    if (options.headless && !options.screenshot.empty()) {
        error = "--screenshot needs the window; it cannot be used with --headless";
        return false;
    }
    // A scene named on the command line wins even with a world given. Testing the world alone is
    // enough, since the level is known to come with it.
    if (options.scene.empty()) options.scene = options.world ? "GameScene" : "Intro";
    return true;
}

}  // namespace

// Points to a string literal, so there is nothing to free. The text is separate from ReadOption
// and has to be changed along with it.
const char* Options::Usage() {
    return "Usage: gemfall [--headless] [options]\n"
           "\n"
           "Without --headless the game opens its window; with it the engine runs with no window at\n"
           "a fixed 1/60 s frame, its input from a script and its state written as dumps on stdout.\n"
           "\n"
           "  --assets DIR         a folder overlaid on the shipped assets (its files win)\n"
           "  --prefs FILE         the saved settings file (headless default: settings kept in memory)\n"
           "  --seed N             seed of the random generator (default: a fresh seed each run)\n"
           "  --scene NAME         the first scene (default \"Intro\"; \"GameScene\" with --world and --level)\n"
           "  --world W --level L  the level to play, as the map hands it over\n"
           "  --frames N           stop after N frames (headless default: the script's last frame,\n"
           "                       or a single frame without a script)\n"
           "  --script FILE        scripted input and dumps, one 'at FRAME ACTION' a line\n"
           "  --dump WHAT          at exit, write a dump: board, state, pressed, prefs, objects,\n"
           "                       components, looks, cameras, log or host (repeatable)\n"
           "  --screenshot FILE    after the last frame, save the window as a PNG (window only)\n"
           "  --server URL         the game server's host (http or https), kept as the setting \"serverHost\"\n"
           "  --stop-after-saves N for kill tests: end the process (exit code 86) right after its\n"
           "                       N-th save of the settings file, as if it were killed there\n"
           "  --help               show this text\n"
           "  --version            show the game's name and version\n";
}

std::optional<Options> Options::Parse(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    ArgumentReader reader(arguments, error);
    while (reader.Next())
        if (!ReadOption(reader, options)) return std::nullopt;
    // Help and version skip the combination check, so "--help --world 3" still shows the help. An
    // argument that does not read fails even then, and the scene may be left empty here.
    if (options.help || options.version) return options;
    if (!CheckCombination(options, error)) return std::nullopt;
    return options;
}
