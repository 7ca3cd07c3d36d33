/*
 * Converts level results between the text that is sent and saved and a list of entries, and keeps
 * that list up to date. Parse splits the text at its two '&', reads each list through Numbers and
 * lets nothing past InRange; Text puts the lists back together through Joined. Merge adds a new
 * result to the pending entries, and RemoveConfirmed later takes out what a sent copy has covered.
 */
#include "services/ProgressString.h"

#include <algorithm>
#include <climits>

#include "engine/TextParse.h"

namespace {
// The whole numbers after `prefix`, separated by ';'; none after a bare prefix.
std::optional<std::vector<int>> Numbers(std::string_view text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return std::nullopt;
    text.remove_prefix(prefix.size());
    std::vector<int> numbers;
    // "level=&star=&score=" is what Text writes for no entries, so a bare prefix must read as an
    // empty list and not as a failure.
    if (text.empty()) return numbers;
    for (std::string_view piece : engine::SplitViews(text, ';')) {
        const std::optional<int> value = engine::ParseInt(piece, INT_MIN, INT_MAX);
        if (!value) return std::nullopt;
        numbers.push_back(*value);
    }
    return numbers;
}

}  // namespace

bool ProgressString::InRange(const Entry& entry) {
    return entry.level >= 1 && entry.level <= kLastLevel && entry.stars >= 0 && entry.stars <= kMostStars &&
           entry.score >= 0 && entry.score <= kHighestScore;
}

std::optional<ProgressString> ProgressString::Parse(std::string_view text) {
    const size_t first = text.find('&');
    const size_t second = first == std::string_view::npos ? first : text.find('&', first + 1);
    // Exactly two '&' are accepted. In "level=3;21&star=2;3&score=500;900" they stand at 10 and
    // 19, so the star list is the 8 characters from 11.
    if (second == std::string_view::npos || text.find('&', second + 1) != std::string_view::npos) return std::nullopt;
    const auto levels = Numbers(text.substr(0, first), "level=");
    const auto stars = Numbers(text.substr(first + 1, second - first - 1), "star=");
    const auto scores = Numbers(text.substr(second + 1), "score=");
    if (!levels || !stars || !scores || levels->size() != stars->size() || levels->size() != scores->size())
        return std::nullopt;
    ProgressString progress;
    for (size_t i = 0; i < levels->size(); ++i) {
        const Entry entry{(*levels)[i], (*stars)[i], (*scores)[i]};
        // One entry out of range refuses the whole text, so a caller never gets part of a list.
        if (!InRange(entry)) return std::nullopt;
        progress.entries.push_back(entry);
    }
    return progress;
}

std::string ProgressString::Joined(int Entry::*field) const {
    std::string text;
    for (const Entry& entry : entries) {
        if (!text.empty()) text += ';';
        text += std::to_string(entry.*field);
    }
    return text;
}

std::string ProgressString::Text() const {
    return "level=" + Joined(&Entry::level) + "&star=" + Joined(&Entry::stars) + "&score=" + Joined(&Entry::score);
}

void ProgressString::Merge(const Entry& result) {
    bool matched = false;
    for (Entry& entry : entries) {
        // The loop goes on after a match because Parse lets a level appear twice, and each copy
        // must be raised.
        if (entry.level != result.level) continue;
        matched = true;
        // More stars win even with a lower score: 2 stars with 900 merged with 3 stars and 700
        // gives 3 and 700. A later 1 star with 800 then raises only the score, to 800.
        if (entry.stars < result.stars) {
            entry.stars = result.stars;
            entry.score = result.score;
        } else if (entry.score < result.score) {
            entry.score = result.score;
        }
    }
    if (!matched) entries.push_back(result);
}

void ProgressString::RemoveConfirmed(const ProgressString& sent) {
    std::erase_if(entries, [&](const Entry& entry) {
        return std::any_of(sent.entries.begin(), sent.entries.end(), [&](const Entry& confirmed) {
            // Both values must be covered. If 2 stars with 500 were sent and the entry has since
            // become 3 stars with 400, it stays pending; an unchanged entry goes.
            return confirmed.level == entry.level && confirmed.stars >= entry.stars && confirmed.score >= entry.score;
        });
    });
}
