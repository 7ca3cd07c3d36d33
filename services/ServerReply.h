#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A game-server reply: a 22-character prefix, then one XML element whose child elements are read by
// position. Element 0 carries "status" ("YES" = success); the others carry the data as attributes.
struct ServerReply {
    static constexpr size_t kPrefixLength = 22;
    using Attributes = std::map<std::string, std::string, std::less<>>;

    std::string status;
    std::vector<Attributes> elements;  // element 0 included

    bool ok() const { return status == "YES"; }
    std::optional<std::string> Attribute(size_t element, std::string_view name) const;
    // A trimmed decimal int within [lowest, highest]; empty when absent, not a number or out of range.
    std::optional<int> Number(size_t element, std::string_view name, int lowest, int highest) const;

    // Empty, with the reason, when the text is shorter than the prefix, is not one XML element after
    // it, an element repeats an attribute, or its element 0 has no status.
    static std::optional<ServerReply> Parse(std::string_view text, std::string* reason = nullptr);
};
