#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ProgressKeys.h"

// Level results in transit and pending: "level=L1;L2&star=S1;S2&score=H1;H2", entry i of the three
// lists being one level (its global number 1 to 220), its stars (0 to 3) and its best score.
class ProgressString {
public:
    struct Entry {
        int level = 0;
        int stars = 0;
        int score = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    static constexpr int kLastLevel = ProgressKeys::kWorlds * ProgressKeys::kLevelsPerWorld;
    static constexpr int kMostStars = 3;
    static constexpr int kHighestScore = 100'000'000;

    std::vector<Entry> entries;

    static bool InRange(const Entry& entry);
    // Empty when the text is not three lists of equal length holding numbers in range.
    static std::optional<ProgressString> Parse(std::string_view text);
    std::string Text() const;
    // One of the three lists: the entries' field joined with ";".
    std::string Joined(int Entry::*field) const;

    // Every entry of that level takes more stars (with their score), or else a higher score; a level
    // not listed is appended.
    void Merge(const Entry& result);
    // Drops the entries `sent` confirmed: those no better than the sent entry of their level.
    void RemoveConfirmed(const ProgressString& sent);
};
