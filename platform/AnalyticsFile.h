#pragma once

#include <string>
#include <string_view>

// The desktop's analytics service: each event line ("Name|param|value|...") is appended to a file
// as one JSON object a line, with the local time it was sent.
class AnalyticsFile {
public:
    explicit AnalyticsFile(std::string path) : path_(std::move(path)) {}

    // False, with a log line, when the file cannot be written; false alone for an empty path (no
    // folder to keep events in).
    bool Append(std::string_view eventLine) const;
    // The JSON object of one event line.
    static std::string ToJson(std::string_view eventLine, std::string_view time);

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
