#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

// Hash of a name for maps keyed by std::string that are looked up by string_view, without
// building a string for the lookup (with std::equal_to<> as the key comparison).
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

}  // namespace engine
