#pragma once

#include <string>
#include <string_view>

// The id a coin or purchase report carries, so that the server books a report once however often
// it is sent: 32 lowercase hex digits from the system's random source, never the game's seeded one,
// so two runs with the same seed still make different ids.
class ReportId {
public:
    static constexpr size_t kLength = 32;
    static std::string New();
    static bool IsWellFormed(std::string_view id);
};
