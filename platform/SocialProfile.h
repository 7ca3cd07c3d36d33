#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// A signed-in user's details as the social network gives them: "id", "first_name", "last_name",
// "birthday" (month/day/year), and the place names "location" and "hometown".
struct SocialProfile {
    std::map<std::string, std::string, std::less<>> values;

    // The value of a key that is present and not empty.
    std::optional<std::string> Get(std::string_view key) const;
    // Reads "key=value|key=value"; a part without "=" is skipped.
    static SocialProfile FromText(std::string_view text);
};
