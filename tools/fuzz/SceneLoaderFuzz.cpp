// The scene and template loader: any text builds what it can into a fresh world.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "tools/fuzz/QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QuietLog quietLog;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A component field could name a web address; fuzzing stays off the network.
    if (text.find("://") != std::string_view::npos) return 0;

    engine::World::Current().Reset();
    static_cast<void>(engine::SceneLoader::BuildFromText(text, "scenes/fuzz.xml"));
    engine::World::Current().Reset();
    return 0;
}
