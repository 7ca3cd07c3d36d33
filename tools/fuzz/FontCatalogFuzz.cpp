// The font table, fed through a scratch asset folder: any text loads or is refused, and every
// name it gives is opened and measured by the font library (a bad face index must not reach it).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/FontCatalog.h"
#include "engine/sdl/TtfFonts.h"
#include "tools/fuzz/QuietLog.h"
#include "tools/fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScratchFolder& folder = ScratchAssets("fonts");
    const QuietLog quietLog;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    folder.Write("fonts.xml", text);
    engine::FontCatalog& catalog = engine::FontCatalog::Current();
    catalog.Reload();
    engine::TtfFonts fonts;
    static_cast<void>(fonts.Measure(catalog.defaultFont(), 24, false, "Ab \xd8\xb3"));
    static_cast<void>(fonts.Measure(catalog.defaultFont(), 24, true, "Ab"));
    static_cast<void>(fonts.Measure("Fallback", 24, false, "Ab \xd8\xb3"));
    return 0;
}
