#include "engine/PrefsStore.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <variant>

namespace engine {

namespace {
namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

struct PrefsState {
    std::string path;
    std::string defaultFolder;
    std::map<std::string, Value, std::less<>> values;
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

template <typename Number>
bool ReadNumber(std::string_view text, Number& number) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return !text.empty() && error == std::errc{} && stop == end;
}

// Reads "int:5", "float:1.5" or "string:text"; returns why it does not read, or nothing.
std::string_view ReadValue(std::string_view typed, Value& value) {
    const size_t colon = typed.find(':');
    if (colon == std::string_view::npos) return "no type before the value";
    const std::string_view type = typed.substr(0, colon);
    const std::string_view text = typed.substr(colon + 1);
    if (type == "int") {
        int number = 0;
        if (!ReadNumber(text, number)) return "not a whole number in range";
        value = number;
    } else if (type == "float") {
        float number = 0;
        if (!ReadNumber(text, number)) return "not a number in range";
        value = number;
    } else if (type == "string") {
        auto unescaped = Unescape(text);
        if (!unescaped) return "a backslash that starts no known escape";
        value = std::move(*unescaped);
    } else {
        return "unknown type (int, float or string)";
    }
    return {};
}

// Reads one `key=type:value` line; returns why it does not read, or nothing.
std::string_view ReadLine(std::string_view line, std::string& key, Value& value) {
    size_t equals = std::string_view::npos;
    for (size_t i = 0; i < line.size() && equals == std::string_view::npos; ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
            equals = i;
    }
    if (equals == std::string_view::npos) return "no '=' after the key";
    auto unescaped = Unescape(line.substr(0, equals));
    if (!unescaped) return "a backslash in the key that starts no known escape";
    key = std::move(*unescaped);
    return ReadValue(line.substr(equals + 1), value);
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

// The file's bytes; nothing, with a log line, when it cannot be read.
// The file's bytes, or why they cannot be read.
std::optional<std::string> ReadFile(const std::string& path, std::string& why) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        why = "it is not a file";
        return std::nullopt;
    }
    if (const std::uintmax_t size = fs::file_size(path, error); !error && size > kMostPrefsFileBytes) {
        why = "it holds " + std::to_string(size) + " bytes, more than settings ever take";
        return std::nullopt;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) {
        why = errno != 0 ? std::strerror(errno) : "it cannot be read";
        return std::nullopt;
    }
    return text;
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

// Reads the settings text into the store; false when some of it could not be read.
bool Load(PrefsState& state, const std::string& text) {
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
        const std::string_view problem = ReadLine(line, key, value);
        if (!problem.empty()) {
            Log::Write("Prefs: ", state.path, " line ", lineNumber, ": ", problem);
            whole = false;
            continue;
        }
        state.values.insert_or_assign(std::move(key), std::move(value));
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

// Writes a temporary file beside `path`, flushes it to disk and renames it over `path`; the error
// number of what failed, or 0.
int WriteReplacing(const std::string& path, std::string_view text) {
    const std::string temporary = path + ".tmp";
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ignored;
    if (!folder.empty()) fs::create_directories(folder, ignored);

    int error = 0;
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        error = errno;
    } else {
        if (!WriteAll(file, text) || ::fsync(file) != 0) error = errno;
        if (::close(file) != 0 && error == 0) error = errno;
        if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        Log::Write("Prefs: could not save ", path, ": ", std::strerror(error));
        return error;
    }
    // The rename itself lasts only once the folder is flushed too.
    const int folderFile = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFile >= 0) {
        ::fsync(folderFile);
        ::close(folderFile);
    }
    return 0;
}

// Keeps the unreadable original beside the file as "<file>.bad-<n>", written whole or not at all.
void KeepAside(const std::string& path, std::string_view original) {
    std::error_code error;
    for (int n = 1; n <= kMostAsideFiles; ++n) {
        const std::string aside = path + ".bad-" + std::to_string(n);
        if (fs::exists(aside, error) || error) continue;
        if (WriteReplacing(aside, original) == 0) Log::Write("Prefs: the unreadable original is kept as ", aside);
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
}  // namespace

// The settings of an unreadable file come from its fallback, which saves go to; the file is left
// as it is.
void UseFallback(PrefsState& state, const std::string& path, const std::string& why) {
    const std::string fallback = PrefsStore::FallbackPath(path);
    std::error_code error;
    std::string fallbackWhy;
    std::optional<std::string> kept;
    if (fs::exists(fallback, error)) kept = ReadFile(fallback, fallbackWhy);
    state.readProblem = "Saved progress cannot be read (" + why + "):\n" + path;
    if (!fallbackWhy.empty()) {
        state.path.clear();
        state.readProblem += "\nNor can (" + fallbackWhy + "):\n" + fallback + "\nProgress will not be kept.";
    } else {
        state.path = fallback;
        if (kept) Load(state, *kept);
        state.readProblem += "\nThe game goes on and saves to\n" + fallback + "\nand leaves that file as it is.";
    }
    Log::Write("Prefs: ", state.readProblem);
}

// A folder the file cannot be written in is told before the first save fails.
void CheckFolder(PrefsState& state) {
    const fs::path folder = fs::path(state.path).parent_path();
    std::error_code error;
    if (state.path.empty() || !fs::is_directory(folder.empty() ? "." : folder, error)) return;
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
        SetSaveProblem(state, "Progress will not be kept: this folder cannot be written (" +
                                  std::string(std::strerror(errno)) + "):\n" +
                                  (folder.empty() ? std::string(".") : folder.string()));
}

void PrefsStore::Open(const std::string& path) {
    auto& state = SharedPrefsState();
    state.path = path;
    state.values.clear();
    state.dirty = false;
    state.readProblem.clear();
    state.saveProblem.clear();
    std::error_code error;
    std::string why;
    const bool exists = !path.empty() && (fs::exists(path, error) || fs::is_symlink(path, error));
    const std::optional<std::string> original = exists ? ReadFile(path, why) : std::nullopt;
    if (exists && !original) UseFallback(state, path, why);
    CheckFolder(state);
    UpdateProblem(state);
    // No file yet (a first run), or none that can be read.
    if (!original || Load(state, *original)) return;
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
    const std::string_view problem = ReadValue(typedValue, value);
    if (!problem.empty()) {
        Log::Write("Prefs: cannot set ", key, ": ", problem);
        return false;
    }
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
    if (const int error = WriteReplacing(state.path, Dump()); error != 0) {
        SetSaveProblem(state, "Progress will not be kept: this file cannot be written (" +
                                  std::string(std::strerror(error)) + "):\n" + state.path);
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
    Save();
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
