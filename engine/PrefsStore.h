#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/WholeFile.h"

namespace engine {

// The saved settings: ints, floats and strings by key, one store for the process.
// Changes stay in memory until Save, which replaces the file in one step (a kill mid-save leaves the
// old file whole); a file that is a link stays one, and the file it names is replaced. The file is
// the `prefs` dump: one `key=int:5`, `key=float:1.5` or `key=string:text` a line, sorted by key,
// with `\\`, `\n` and `\r` escaped (and `\=` in keys).
class PrefsStore {
public:
    // Chooses the file and replaces what is in memory with what it holds. A file that does not read
    // fully is moved aside to "<file>.bad-<n>" and rewritten with the lines that could be read (a
    // whole number beyond an int is held at the nearer end). An existing file that cannot be read at
    // all (no access, an I/O error, not a file, far too large, a link to nothing) is never written
    // over: the settings are read from and saved to its fallback instead. A file that reads while its
    // fallback holds other, newer settings is read, and the problem tells of the fallback.
    // An empty path keeps the settings in memory only. The files are read through `readSome`.
    static void Open(const std::string& path, const ReadSome& readSome = SystemRead);
    // The file saves go to: the one opened, or its fallback.
    static const std::string& Path();
    // Where the settings of an unreadable `path` are kept: "<path>.fallback".
    static std::string FallbackPath(const std::string& path);

    // The folder the app keeps user data in; DefaultPath names a file there.
    static void SetDefaultFolder(const std::string& folder);
    // "prefs.txt" in the default folder; empty when none was given (the settings stay in memory).
    static std::string DefaultPath();

    // What keeps the settings from being read or kept, in words for the player; empty when nothing
    // does. Open, ReportProblem and each Save that fails or succeeds again may change it.
    static const std::string& Problem();
    // Changes whenever Problem does, so that a screen can tell a new problem cheaply.
    static uint64_t ProblemVersion();
    // A problem found outside the store, such as no folder for user data; logged.
    static void ReportProblem(const std::string& text);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // A key that is missing or holds another type reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // Sets a value written as the file writes it ("int:5", "float:1.5", "string:a\nb"); false if it does not read.
    static bool SetFromText(std::string_view key, std::string_view typedValue);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the settings to the file; false, with a log line, when that failed (they stay in memory).
    // Within a Batch it only marks them to be written when the outermost Batch ends.
    static bool Save();

    // One change, one save: every Save made while a Batch lives is folded into one write at its end,
    // so that a kill finds either none or all of the change on disk. Batches nest.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // For kill tests only: the process ends at once, with kStoppedExitCode, right after its
    // count-th write of the file is on disk (0: never).
    static constexpr int kStoppedExitCode = 86;
    static void StopAfterWrites(int count);
    // The settings as the file holds them.
    static std::string Dump();
};

}  // namespace engine
