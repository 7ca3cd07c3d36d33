#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Rules of the program that must always hold. A broken one is a logged line in a release build;
// a build with GEMFALL_STRICT_INVARIANTS (the sanitizer build) aborts on it, and the test binary
// turns it into a failed test.
class Invariant {
public:
    using Handler = std::function<void(std::string_view message)>;

    // Logs "invariant broken: WHAT (file:line)" and hands the line to the handler; the default
    // arguments name the caller's place.
    static void Broken(std::string_view what, const char* file = __builtin_FILE(), int line = __builtin_LINE());
    // The handler called after the log line; an empty one restores the build's default.
    static void SetHandler(Handler handler);
    // Invariants broken since the start of the run.
    static int BrokenCount();
};

// True when the rule holds; otherwise reports it as broken and returns false, so that the caller
// can go on in the safe way.
inline bool Check(bool holds, std::string_view what, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (!holds) Invariant::Broken(what, file, line);
    return holds;
}

}  // namespace engine
