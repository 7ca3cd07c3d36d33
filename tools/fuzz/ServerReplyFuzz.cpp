// Game-server replies: whatever parses answers its status and numbers within the asked range.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/ServerReply.h"

// Parses the input as a reply and traps if it has no elements, if ok() disagrees with a status of
// "YES", or if a number leaves the asked range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<ServerReply> reply = ServerReply::Parse(text);
    if (!reply) return 0;
    if (reply->elements.empty() || reply->ok() != (reply->status == "YES")) __builtin_trap();
    // The index runs one past the end: two elements are asked for 0, 1 and 2.
    for (size_t i = 0; i <= reply->elements.size(); ++i) {
        for (const char* name : {"coins", "stars", "level", "score", "status"}) {
            const std::optional<int> number = reply->Number(i, name, 0, 220);
            if (number && (*number < 0 || *number > 220)) __builtin_trap();
        }
    }
    return 0;
}
