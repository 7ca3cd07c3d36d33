#include "engine/PrefsStore.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <variant>

namespace engine {

namespace {
namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;
using SettingValues = std::map<std::string, Value, std::less<>>;

struct PrefsState {
    std::string path;
    std::string defaultFolder;
    SettingValues values;
    bool dirty = false;
    int batches = 0;    // Batches alive
    bool held = false;  // a Save waits for the outermost Batch to end
    int writes = 0;     // of the file, since the process started
    int stopAfterWrites = 0;
    std::string readProblem;  // the file, or the folder for it, as Open or the app found it
    std::string saveProblem;  // the last Save failed
    std::string problem;      // both, a line each
    uint64_t problemVersion = 0;
};
PrefsState& SharedPrefsState() {
    static PrefsState state;
    return state;
}

constexpr std::string_view kFileName = "prefs.txt";
constexpr int kMostAsideFiles = 1000;
// A settings file is a few kilobytes; one far larger is not read at all.
constexpr std::uintmax_t kMostPrefsFileBytes = 16u << 20;
// As many links as the system follows in one path.
constexpr int kMostLinkHops = 40;

void AppendEscaped(std::string& out, std::string_view text, bool isKey) {
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '=': out += isKey ? "\\=" : "="; break;
            default: out += c;
        }
    }
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '=': out += '='; break;
            default: return std::nullopt;
        }
    }
    return out;
}

// How a typed value read: as written, held at the nearer end of its type, or not at all.
enum class Reading { kExact, kHeld, kUnreadable };

// A whole number; one beyond an int is held at the nearer end, with why.
Reading ReadInt(std::string_view text, int& number, std::string& why) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || stop != end || (error != std::errc{} && error != std::errc::result_out_of_range)) {
        why = "not a whole number";
        return Reading::kUnreadable;
    }
    if (error == std::errc{}) return Reading::kExact;
    number = text.front() == '-' ? INT_MIN : INT_MAX;
    why = "a whole number beyond an int, held at " + std::to_string(number);
    return Reading::kHeld;
}

// Reads "int:5", "float:1.5" or "string:text" into `value`; `why` tells a value not read or held.
Reading ReadValue(std::string_view typed, Value& value, std::string& why) {
    const size_t colon = typed.find(':');
    const std::string_view type = typed.substr(0, colon);
    const std::string_view text = colon == std::string_view::npos ? "" : typed.substr(colon + 1);
    if (colon == std::string_view::npos) {
        why = "no type before the value";
    } else if (type == "int") {
        int number = 0;
        const Reading reading = ReadInt(text, number, why);
        if (reading != Reading::kUnreadable) value = number;
        return reading;
    } else if (type == "float") {
        float number = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, number);
        if (!text.empty() && error == std::errc{} && stop == end) {
            value = number;
            return Reading::kExact;
        }
        why = "not a number in range";
    } else if (type == "string") {
        if (auto unescaped = Unescape(text)) {
            value = std::move(*unescaped);
            return Reading::kExact;
        }
        why = "a backslash that starts no known escape";
    } else {
        why = "unknown type (int, float or string)";
    }
    return Reading::kUnreadable;
}

// Reads one `key=type:value` line; `why` tells a line not read or a value held.
Reading ReadLine(std::string_view line, std::string& key, Value& value, std::string& why) {
    size_t equals = std::string_view::npos;
    for (size_t i = 0; i < line.size() && equals == std::string_view::npos; ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
            equals = i;
    }
    if (equals == std::string_view::npos) {
        why = "no '=' after the key";
        return Reading::kUnreadable;
    }
    auto unescaped = Unescape(line.substr(0, equals));
    if (!unescaped) {
        why = "a backslash in the key that starts no known escape";
        return Reading::kUnreadable;
    }
    key = std::move(*unescaped);
    return ReadValue(line.substr(equals + 1), value, why);
}

void AppendLine(std::string& out, const std::string& key, const Value& value) {
    AppendEscaped(out, key, true);
    if (const int* number = std::get_if<int>(&value)) {
        out += "=int:" + std::to_string(*number);
    } else if (const float* real = std::get_if<float>(&value)) {
        char digits[64];
        // The shortest text that reads back as the same float.
        const auto written = std::to_chars(digits, digits + sizeof digits, *real);
        out += "=float:";
        out.append(digits, written.ptr);
    } else {
        out += "=string:";
        AppendEscaped(out, std::get<std::string>(value), false);
    }
    out += '\n';
}

// The file `path` names: itself, or the end of the links it starts (a relative link is read from
// its own folder); nothing, with why, for a link to nothing or links that lead round in a loop.
// A path that is no link is given back as it is, whether or not there is a file.
std::optional<std::string> LinkTarget(const std::string& path, std::string& why) {
    std::string at = path;
    for (int hop = 0; hop <= kMostLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(at.c_str(), &status) != 0) {
            if (hop == 0) return at;
            why = errno == ENOENT ? "it is a link to " + at + ", which does not exist"
                                  : "it is a link to " + at + ", which cannot be reached: " + std::strerror(errno);
            return std::nullopt;
        }
        if (!S_ISLNK(status.st_mode)) return at;
        std::error_code error;
        const fs::path target = fs::read_symlink(at, error);
        if (error) {
            why = "it is a link that cannot be read: " + error.message();
            return std::nullopt;
        }
        at = (target.is_absolute() ? target : fs::path(at).parent_path() / target).string();
    }
    why = "it is a link that leads round in a loop of links";
    return std::nullopt;
}

// A file or a link, to something or not.
bool Present(const std::string& path) {
    struct stat status {};
    return !path.empty() && ::lstat(path.c_str(), &status) == 0;
}

// The bytes of a settings file, or why they cannot be read.
std::optional<std::string> ReadSettingsFile(const std::string& path, const ReadSome& readSome, std::string& why) {
    const std::optional<std::string> target = LinkTarget(path, why);
    if (!target) return std::nullopt;
    return ReadWholeFile(*target, kMostPrefsFileBytes, readSome, why);
}

void UpdateProblem(PrefsState& state) {
    std::string problem = state.readProblem;
    if (!problem.empty() && !state.saveProblem.empty()) problem += '\n';
    problem += state.saveProblem;
    if (problem == state.problem) return;
    state.problem = std::move(problem);
    ++state.problemVersion;
}

void SetSaveProblem(PrefsState& state, std::string text) {
    if (text == state.saveProblem) return;
    if (!text.empty()) Log::Write("Prefs: ", text);
    state.saveProblem = std::move(text);
    UpdateProblem(state);
}

// Reads the settings text of the file `path` into `values`; false when some of it could not be read
// as written.
bool Load(const std::string& path, const std::string& text, SettingValues& values) {
    bool whole = true;
    size_t lineNumber = 0;
    for (size_t from = 0; from < text.size();) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + from, end - from);
        from = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::string key;
        Value value;
        std::string why;
        const Reading reading = ReadLine(line, key, value, why);
        if (reading != Reading::kExact) {
            Log::Write("Prefs: ", path, " line ", lineNumber, ": ", why);
            whole = false;
        }
        if (reading != Reading::kUnreadable) values.insert_or_assign(std::move(key), std::move(value));
    }
    return whole;
}

bool WriteAll(int file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(file, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Writes a temporary file beside the file `path` names (through its links, which stay links),
// flushes it to disk and renames it over that file; why it failed, or nothing.
std::string WriteReplacing(const std::string& path, std::string_view text) {
    std::string why;
    const std::optional<std::string> target = LinkTarget(path, why);
    if (!target) {
        Log::Write("Prefs: could not save ", path, ": ", why);
        return why;
    }
    const std::string temporary = *target + ".tmp";
    const fs::path folder = fs::path(*target).parent_path();
    std::error_code ignored;
    if (!folder.empty()) fs::create_directories(folder, ignored);

    int error = 0;
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        error = errno;
    } else {
        if (!WriteAll(file, text) || ::fsync(file) != 0) error = errno;
        if (::close(file) != 0 && error == 0) error = errno;
        if (error == 0 && ::rename(temporary.c_str(), target->c_str()) != 0) error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        Log::Write("Prefs: could not save ", path, ": ", std::strerror(error));
        return std::strerror(error);
    }
    // The rename itself lasts only once the folder is flushed too.
    const int folderFile = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFile >= 0) {
        ::fsync(folderFile);
        ::close(folderFile);
    }
    return {};
}

// Keeps the unreadable original beside the file as "<file>.bad-<n>", written whole or not at all.
void KeepAside(const std::string& path, std::string_view original) {
    std::error_code error;
    for (int n = 1; n <= kMostAsideFiles; ++n) {
        const std::string aside = path + ".bad-" + std::to_string(n);
        if (fs::exists(aside, error) || error) continue;
        if (WriteReplacing(aside, original).empty()) Log::Write("Prefs: the unreadable original is kept as ", aside);
        return;
    }
    Log::Write("Prefs: could not keep the unreadable original of ", path, ": no free name");
}

template <typename T>
const T* Find(std::string_view key) {
    const auto& values = SharedPrefsState().values;
    const auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

void Store(std::string_view key, Value value) {
    auto& state = SharedPrefsState();
    state.values.insert_or_assign(std::string(key), std::move(value));
    state.dirty = true;
}

// The settings of an unreadable file come from its fallback, which saves go to; the file is left
// as it is.
void UseFallback(PrefsState& state, const std::string& path, const std::string& why, const ReadSome& readSome) {
    const std::string fallback = PrefsStore::FallbackPath(path);
    std::string fallbackWhy;
    std::optional<std::string> kept;
    if (Present(fallback)) kept = ReadSettingsFile(fallback, readSome, fallbackWhy);
    state.readProblem = "Saved progress cannot be read (" + why + "):\n" + path;
    if (!fallbackWhy.empty()) {
        state.path.clear();
        state.readProblem += "\nNor can (" + fallbackWhy + "):\n" + fallback + "\nProgress will not be kept.";
    } else {
        state.path = fallback;
        if (kept) Load(fallback, *kept, state.values);
        state.readProblem += "\nThe game goes on and saves to\n" + fallback + "\nand leaves that file as it is.";
    }
    Log::Write("Prefs: ", state.readProblem);
}

// Progress saved to the fallback while the file could not be read is not taken back by itself, so
// the player is told of it. The fallback is newer when it was written after the file last was (or
// there is no file): only saves write the fallback, and only while the file cannot be read, which
// a change of access or a remount ends without touching the file's time.
void TellNewerFallback(PrefsState& state, const std::string& path, const ReadSome& readSome) {
    const std::string fallback = PrefsStore::FallbackPath(path);
    if (!Present(fallback)) return;
    std::error_code error;
    const fs::file_time_type fallbackWritten = fs::last_write_time(fallback, error);
    if (error) return;
    const fs::file_time_type fileWritten = fs::last_write_time(path, error);
    const bool noFile = static_cast<bool>(error);
    if (!noFile && fallbackWritten <= fileWritten) return;
    std::string why;
    const std::optional<std::string> text = ReadSettingsFile(fallback, readSome, why);
    if (!text) return;
    SettingValues kept;
    Load(fallback, *text, kept);
    if (kept == state.values) return;
    state.readProblem = "Newer progress was saved to\n" + fallback + "\nwhile\n" + path +
                        "\ncould not be read.\nThe game goes on with " + (noFile ? "a new file" : "the older file") +
                        ".\nTo keep the newer, close the game,\ncopy the fallback over that file\n(or what you want "
                        "of it, by hand),\nthen delete the fallback.";
    Log::Write("Prefs: ", state.readProblem);
}

// A folder the file cannot be written in is told before the first save fails.
void CheckFolder(PrefsState& state) {
    std::string why;
    const std::optional<std::string> target = LinkTarget(state.path, why);
    if (state.path.empty() || !target) return;
    const fs::path folder = fs::path(*target).parent_path();
    std::error_code error;
    if (!fs::is_directory(folder.empty() ? "." : folder, error)) return;
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
        SetSaveProblem(state, "Progress will not be kept: this folder cannot be written (" +
                                  std::string(std::strerror(errno)) + "):\n" +
                                  (folder.empty() ? std::string(".") : folder.string()));
}
}  // namespace

void PrefsStore::Open(const std::string& path, const ReadSome& readSome) {
    auto& state = SharedPrefsState();
    state.path = path;
    state.values.clear();
    state.dirty = false;
    state.readProblem.clear();
    state.saveProblem.clear();
    std::string why;
    const bool exists = Present(path);
    const std::optional<std::string> original = exists ? ReadSettingsFile(path, readSome, why) : std::nullopt;
    const bool whole = !original || Load(path, *original, state.values);
    if (exists && !original)
        UseFallback(state, path, why, readSome);
    else if (!path.empty())
        TellNewerFallback(state, path, readSome);
    CheckFolder(state);
    UpdateProblem(state);
    if (whole) return;
    // What could be read replaces the file first, so that a kill at any moment leaves a file that
    // holds it; only then is the original kept aside.
    Log::Write("Prefs: ", path, " did not read fully; it is rewritten with the ", state.values.size(),
               " settings that could be read");
    state.dirty = true;
    if (Save()) KeepAside(path, *original);
}

const std::string& PrefsStore::Path() { return SharedPrefsState().path; }

std::string PrefsStore::FallbackPath(const std::string& path) { return path + ".fallback"; }

const std::string& PrefsStore::Problem() { return SharedPrefsState().problem; }

uint64_t PrefsStore::ProblemVersion() { return SharedPrefsState().problemVersion; }

void PrefsStore::ReportProblem(const std::string& text) {
    auto& state = SharedPrefsState();
    Log::Write("Prefs: ", text);
    state.readProblem = text;
    UpdateProblem(state);
}

void PrefsStore::SetDefaultFolder(const std::string& folder) { SharedPrefsState().defaultFolder = folder; }

std::string PrefsStore::DefaultPath() {
    if (SharedPrefsState().defaultFolder.empty()) return {};
    return (fs::path(SharedPrefsState().defaultFolder) / kFileName).string();
}

void PrefsStore::SetInt(std::string_view key, int value) { Store(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Store(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool PrefsStore::SetFromText(std::string_view key, std::string_view typedValue) {
    Value value;
    std::string why;
    const Reading reading = ReadValue(typedValue, value, why);
    if (reading == Reading::kUnreadable) {
        Log::Write("Prefs: cannot set ", key, ": ", why);
        return false;
    }
    if (reading == Reading::kHeld) Log::Write("Prefs: ", key, ": ", why);
    Store(key, std::move(value));
    return true;
}

bool PrefsStore::HasKey(std::string_view key) { return SharedPrefsState().values.contains(key); }

void PrefsStore::DeleteKey(std::string_view key) {
    auto& state = SharedPrefsState();
    const auto found = state.values.find(key);
    if (found == state.values.end()) return;
    state.values.erase(found);
    state.dirty = true;
}

void PrefsStore::DeleteAll() {
    auto& state = SharedPrefsState();
    if (state.values.empty()) return;
    state.values.clear();
    state.dirty = true;
}

bool PrefsStore::Save() {
    auto& state = SharedPrefsState();
    if (state.batches > 0) {
        state.held = true;
        return true;
    }
    if (state.path.empty() || !state.dirty) return true;
    if (const std::string why = WriteReplacing(state.path, Dump()); !why.empty()) {
        SetSaveProblem(state, "Progress will not be kept: this file cannot be written (" + why + "):\n" + state.path);
        return false;
    }
    state.dirty = false;
    if (++state.writes == state.stopAfterWrites) std::_Exit(kStoppedExitCode);
    SetSaveProblem(state, {});
    return true;
}

PrefsStore::Batch::Batch() { ++SharedPrefsState().batches; }

PrefsStore::Batch::~Batch() {
    auto& state = SharedPrefsState();
    if (--state.batches > 0 || !state.held) return;
    state.held = false;
    // A destructor must not throw: a save that fails so leaves the settings in memory, as a failed write does.
    try {
        Save();
    } catch (const std::exception& error) {
        Log::Write("PrefsStore: the batched save failed: ", error.what());
    }
}

void PrefsStore::StopAfterWrites(int count) {
    auto& state = SharedPrefsState();
    state.stopAfterWrites = count > 0 ? state.writes + count : 0;
}

std::string PrefsStore::Dump() {
    std::string out;
    for (const auto& [key, value] : SharedPrefsState().values) AppendLine(out, key, value);
    return out;
}

}  // namespace engine
