/*
 * Keeps recent lines in one shared list and echoes them to stderr while echo is on. The count of
 * written lines is separate, so neither clearing nor trimming the list lowers it.
 */
#include "engine/Log.h"

#include <iostream>

namespace engine {

namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
    uint64_t written = 0;
};
LogState& SharedLogState() {
    static LogState state;
    return state;
}
constexpr size_t kMaxKeptLines = 20000;
}  // namespace

void Log::Line(std::string_view text) {
    auto& state = SharedLogState();
    if (state.echo) std::cerr << text << '\n';
    // Dropping 10000 lines at once means the rest are shifted once per 10000 new lines, not on
    // every one.
    if (state.lines.size() >= kMaxKeptLines)
        state.lines.erase(state.lines.begin(), state.lines.begin() + kMaxKeptLines / 2);
    state.lines.emplace_back(text);
    ++state.written;
}

const std::vector<std::string>& Log::Lines() { return SharedLogState().lines; }
void Log::Clear() { SharedLogState().lines.clear(); }
uint64_t Log::Written() { return SharedLogState().written; }
void Log::SetEcho(bool echo) { SharedLogState().echo = echo; }

bool Log::Contains(std::string_view fragment) {
    for (const auto& line : SharedLogState().lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
