// A scene's inventory: any text parses into entries, each with a kind, a detail ("-" when none is
// given) and a line within the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/SceneInventory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    int last = 0;
    for (const engine::SceneInventory::Entry& entry : engine::SceneInventory::Parse(text)) {
        if (entry.kind.empty() || entry.kind.front() == '#' || entry.detail.empty()) __builtin_trap();
        if (entry.line <= last || entry.line > lines) __builtin_trap();
        last = entry.line;
    }
    return 0;
}
