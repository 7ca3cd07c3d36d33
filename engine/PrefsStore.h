#pragma once

#include <string>
#include <string_view>

namespace engine {

// The saved settings: ints, floats and strings by key, one store for the process.
// Changes stay in memory until Save, which replaces the file in one step (a kill mid-save leaves the
// old file whole). The file is the `prefs` dump: one `key=int:5`, `key=float:1.5` or `key=string:text`
// a line, sorted by key, with `\\`, `\n` and `\r` escaped (and `\=` in keys).
class PrefsStore {
public:
    // Chooses the file and replaces what is in memory with what it holds. A file that does not read
    // fully is moved aside to "<file>.bad-<n>" and rewritten with the lines that could be read.
    // An empty path keeps the settings in memory only.
    static void Open(const std::string& path);
    static const std::string& Path();

    // The folder the app keeps user data in; DefaultPath names a file there.
    static void SetDefaultFolder(const std::string& folder);
    // "prefs.txt" in the default folder, or in the working folder when none was given.
    static std::string DefaultPath();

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
    static bool Save();
    // The settings as the file holds them.
    static std::string Dump();
};

}  // namespace engine
