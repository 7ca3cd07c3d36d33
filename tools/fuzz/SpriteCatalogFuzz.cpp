// The sprite catalog: any text loads or is refused, and what loads is found by name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/SpriteCatalog.h"
#include "tools/fuzz/QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QuietLog quietLog;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    engine::SpriteCatalog catalog;
    static_cast<void>(catalog.LoadText(text, "sprites.xml"));
    for (const auto& [name, sprite] : catalog.sprites())
        if (catalog.Find(name) != &sprite) __builtin_trap();
    static_cast<void>(engine::SpriteCatalog::ParseColor(text));
    return 0;
}
