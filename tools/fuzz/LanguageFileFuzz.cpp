// The language file refresh, fed through a scratch asset folder. The first byte picks a
// left-to-right language or Arabic, whose texts are shaped too; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/LanguageManager.h"
#include "tools/fuzz/QuietLog.h"
#include "tools/fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScratchFolder& folder = ScratchAssets("lang");
    const QuietLog quietLog;
    if (size == 0) return 0;

    const std::string suffix = data[0] % 2 ? "_ar" : "_de";
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    folder.Write(std::string(LanguageManager::kLanguageFilePrefix) + suffix + ".xml", text);
    LanguageManager::chosenLanguage = suffix;
    static_cast<void>(LanguageManager::RefreshTexts());
    return 0;
}
