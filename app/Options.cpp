#include "app/Options.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "engine/Http.h"
#include "engine/headless/Dumps.h"

namespace {

template <typename T>
std::optional<T> ToNumber(std::string_view text, T lowest) {
    T value{};
    auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failed != std::errc() || end != text.data() + text.size() || std::cmp_less(value, lowest)) return std::nullopt;
    return value;
}

}  // namespace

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
           "  --dump WHAT          at exit, write a dump: board, prefs, objects, log or state (repeatable)\n"
           "  --screenshot FILE    after the last frame, save the window as a PNG (window only)\n"
           "  --server URL         the game server's host (http or https), kept as the setting \"serverHost\"\n"
           "  --help               show this text\n";
}

std::optional<Options> Options::Parse(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        if (const size_t equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        auto flag = [&]() {
            if (!inlineValue) return true;
            error = "option " + name + " takes no value";
            return false;
        };
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 >= arguments.size()) {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            return arguments[++i];
        };
        auto number = [&]<typename T>(T lowest, const char* what) -> std::optional<T> {
            const std::optional<std::string> text = value();
            if (!text) return std::nullopt;
            std::optional<T> parsed = ToNumber<T>(*text, lowest);
            if (!parsed) error = "option " + name + " needs " + what + ", not '" + *text + "'";
            return parsed;
        };
        auto text = [&](std::string& into) {
            std::optional<std::string> given = value();
            if (given && given->empty()) error = "option " + name + " needs a value";
            if (!given || given->empty()) return false;
            into = std::move(*given);
            return true;
        };

        bool ok = true;
        if (name == "--headless") {
            ok = flag();
            options.headless = true;
        } else if (name == "--help" || name == "-h") {
            ok = flag();
            options.help = true;
        } else if (name == "--assets") {
            ok = text(options.assets);
        } else if (name == "--prefs") {
            ok = text(options.prefs);
        } else if (name == "--seed") {
            options.seed = number(uint32_t{0}, "a number from 0 to 4294967295");
            ok = options.seed.has_value();
        } else if (name == "--scene") {
            ok = text(options.scene);
        } else if (name == "--world") {
            options.world = number(1, "a world number from 1");
            ok = options.world.has_value();
        } else if (name == "--level") {
            options.level = number(1, "a level number from 1");
            ok = options.level.has_value();
        } else if (name == "--frames") {
            options.frames = number(int64_t{0}, "a frame count from 0");
            ok = options.frames.has_value();
        } else if (name == "--script") {
            ok = text(options.script);
        } else if (name == "--dump") {
            std::string what;
            ok = text(what);
            if (ok && !engine::Dumps::Known(what)) {
                error = "unknown dump '" + what + "' (board, prefs, objects, log, state or host)";
                ok = false;
            }
            if (ok) options.dumps.push_back(std::move(what));
        } else if (name == "--screenshot") {
            ok = text(options.screenshot);
        } else if (name == "--server") {
            ok = text(options.server);
            if (ok && !engine::Http::IsWebAddress(options.server)) {
                error = "--server needs an http:// or https:// address";
                ok = false;
            }
        } else {
            error = name.starts_with("-") ? "unknown option " + name : "unexpected argument '" + name + "'";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    if (options.help) return options;
    if (options.world.has_value() != options.level.has_value()) {
        error = "--world and --level go together";
        return std::nullopt;
    }
    if (options.headless && !options.screenshot.empty()) {
        error = "--screenshot needs the window; it cannot be used with --headless";
        return std::nullopt;
    }
    if (options.scene.empty()) options.scene = options.world ? "GameScene" : "Intro";
    return options;
}
