// A scene and the template files it reaches, fed through a scratch asset folder: the input is cut
// at lines "====" into the scene and templates T0, T1, ..., which may instance one another.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "tools/fuzz/QuietLog.h"
#include "tools/fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScratchFolder& folder = ScratchAssets("templates");
    const QuietLog quietLog;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A component field could name a web address; fuzzing stays off the network.
    if (text.find("://") != std::string_view::npos) return 0;

    constexpr std::string_view kCut = "\n====\n";
    const size_t sceneEnd = text.find(kCut);
    const std::string_view scene = text.substr(0, sceneEnd);
    folder.Empty();
    for (int index = 0; sceneEnd != std::string_view::npos && index < 8; ++index) {
        text.remove_prefix(std::min(text.size(), text.find(kCut) + kCut.size()));
        const size_t end = text.find(kCut);
        folder.Write("templates/T" + std::to_string(index) + ".xml", text.substr(0, end));
        if (end == std::string_view::npos) break;
    }
    engine::SceneLoader::ForgetTemplates();
    engine::World::Current().Reset();
    static_cast<void>(engine::SceneLoader::BuildFromText(scene, "scenes/fuzz.xml"));
    static_cast<void>(engine::SceneLoader::InstantiateTemplate("T0", {}, {}, nullptr));
    engine::World::Current().Reset();
    return 0;
}
