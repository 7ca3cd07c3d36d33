/*
 * Turns an event line into one JSON object and appends it to the file, stamped with the current
 * time. The file is opened anew for each event, so no handle is held between calls.
 */
#include "platform/AnalyticsFile.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/TextParse.h"

namespace {
std::string JsonText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes of 0x80 and above would be negative and pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

}  // namespace

std::string AnalyticsFile::ToJson(std::string_view eventLine, std::string_view time) {
    const std::vector<std::string_view> parts = engine::SplitViews(eventLine, '|');
    std::string json = "{\"time\":" + JsonText(time) + ",\"event\":" + JsonText(parts.front()) + ",\"parameters\":{";
    // Names and values go in pairs: "Win|level|7" gives {"level":"7"}, and a last name without a
    // value is dropped.
    for (size_t i = 1; i + 1 < parts.size(); i += 2) {
        if (i > 1) json += ',';
        json += JsonText(parts[i]) + ':' + JsonText(parts[i + 1]);
    }
    return json + "}}";
}

bool AnalyticsFile::Append(std::string_view eventLine) const {
    if (path_.empty()) return false;  // no folder to keep them in
    std::ofstream file(path_, std::ios::app | std::ios::binary);
    if (file) file << ToJson(eventLine, engine::Clock::Format(engine::Clock::Now())) << '\n';
    if (!file) {
        engine::Log::Write("Analytics: cannot append to ", path_);
        return false;
    }
    return true;
}
