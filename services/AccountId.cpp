/*
 * Checks an id's length and characters, and refuses "-1" although its characters alone would pass.
 */
#include "services/AccountId.h"

#include <algorithm>
#include <cctype>

bool AccountId::IsWellFormed(std::string_view id) {
    constexpr size_t kLongest = 64;
    return !id.empty() && id != kNobody && id.size() <= kLongest && std::all_of(id.begin(), id.end(), [](char c) {
        // isalnum is undefined for negative values, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}
