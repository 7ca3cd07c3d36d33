// The saved-settings file: whatever Open keeps must write out and read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/PrefsStore.h"
#include "tools/fuzz/QuietLog.h"
#include "tools/fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFolder folder("prefs");
    const QuietLog quietLog;
    folder.Empty();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string path = folder.Write("prefs.txt", text);
    engine::PrefsStore::Open(path);
    // The same text as one typed value, as a script's `set` gives it.
    static_cast<void>(engine::PrefsStore::SetFromText("fuzz=key\n", text));

    const std::string kept = engine::PrefsStore::Dump();
    folder.Write("prefs.txt", kept);
    engine::PrefsStore::Open(path);
    if (engine::PrefsStore::Dump() != kept) __builtin_trap();
    engine::PrefsStore::Open("");
    return 0;
}
