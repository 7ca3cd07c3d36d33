/*
 * Logs and counts each broken rule, then passes the message to the handler if one is set. Without
 * a handler the call returns, or aborts in a strict build.
 */
#include "engine/Invariant.h"

#include <cstdlib>
#include <string>

#include "engine/Log.h"

namespace engine {

namespace {
struct InvariantState {
    Invariant::Handler handler;
    int broken = 0;
};
InvariantState& SharedInvariantState() {
    static InvariantState state;
    return state;
}
}  // namespace

void Invariant::Broken(std::string_view what, const char* file, int line) {
    std::string message = "invariant broken: " + std::string(what) + " (" + file + ":" + std::to_string(line) + ")";
    Log::Line(message);
    auto& state = SharedInvariantState();
    // Counted before the handler runs, so a handler that reads BrokenCount finds this one
    // included.
    ++state.broken;
    if (state.handler) {
        state.handler(message);
        return;
    }
#ifdef GEMFALL_STRICT_INVARIANTS
    std::abort();
#endif
}

void Invariant::SetHandler(Handler handler) { SharedInvariantState().handler = std::move(handler); }

int Invariant::BrokenCount() { return SharedInvariantState().broken; }

}  // namespace engine
