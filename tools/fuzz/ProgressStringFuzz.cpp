// Pending progress: what parses is in range, writes back to the same text, and stays so when merged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/ProgressString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<ProgressString> progress = ProgressString::Parse(text);
    if (!progress) return 0;
    for (const ProgressString::Entry& entry : progress->entries)
        if (!ProgressString::InRange(entry)) __builtin_trap();
    const std::optional<ProgressString> again = ProgressString::Parse(progress->Text());
    if (!again || again->entries != progress->entries) __builtin_trap();
    progress->Merge({25, 3, 700});
    if (!ProgressString::Parse(progress->Text())) __builtin_trap();
    // A reply confirming everything sent clears it all.
    const ProgressString sent = *progress;
    progress->RemoveConfirmed(sent);
    if (!progress->entries.empty()) __builtin_trap();
    return 0;
}
