#include "platform/AnalyticsFile.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace {
std::string JsonText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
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

std::vector<std::string_view> SplitAtBars(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t bar = line.find('|', start);
        parts.push_back(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}
}  // namespace

std::string AnalyticsFile::ToJson(std::string_view eventLine, std::string_view time) {
    const std::vector<std::string_view> parts = SplitAtBars(eventLine);
    std::string json = "{\"time\":" + JsonText(time) + ",\"event\":" + JsonText(parts.front()) + ",\"parameters\":{";
    for (size_t i = 1; i + 1 < parts.size(); i += 2) {
        if (i > 1) json += ',';
        json += JsonText(parts[i]) + ':' + JsonText(parts[i + 1]);
    }
    return json + "}}";
}

bool AnalyticsFile::Append(std::string_view eventLine) const {
    std::ofstream file(path_, std::ios::app | std::ios::binary);
    if (file) file << ToJson(eventLine, engine::Clock::Format(engine::Clock::Now())) << '\n';
    if (!file) {
        engine::Log::Write("Analytics: cannot append to ", path_);
        return false;
    }
    return true;
}
