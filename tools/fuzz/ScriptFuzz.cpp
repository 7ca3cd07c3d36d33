// The headless script parser: any text parses into actions sorted by frame.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/headless/Script.h"
#include "tools/fuzz/QuietLog.h"

// Parses the input as a script and walks its actions, with `frame` holding the last frame seen. It
// starts at 0, so a negative first frame traps too, while equal frames pass.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QuietLog quietLog;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const engine::Script script = engine::Script::Parse(text, "fuzz.script");
    int64_t frame = 0;
    for (const engine::ScriptAction& action : script.actions()) {
        if (action.frame < frame || action.line < 1) __builtin_trap();
        frame = action.frame;
    }
    // Frames 3, 3, 8 must give 8; no actions must give -1.
    if (script.lastFrame() != (script.actions().empty() ? -1 : frame)) __builtin_trap();
    return 0;
}
