/*
 * Parses profile text into a key-value map and looks values up, treating an empty value like a
 * missing one.
 */
#include "platform/SocialProfile.h"

std::optional<std::string> SocialProfile::Get(std::string_view key) const {
    const auto found = values.find(key);
    if (found == values.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

SocialProfile SocialProfile::FromText(std::string_view text) {
    SocialProfile profile;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further bar this is the text's end, so the last part is read and start then
        // passes size(), ending the loop.
        const size_t bar = std::min(text.find('|', start), text.size());
        const std::string_view part = text.substr(start, bar - start);
        const size_t equals = part.find('=');
        // "=x" has no key and is skipped; a repeated key keeps its last value.
        if (equals != std::string_view::npos && equals > 0)
            profile.values[std::string(part.substr(0, equals))] = std::string(part.substr(equals + 1));
        start = bar + 1;
    }
    return profile;
}
