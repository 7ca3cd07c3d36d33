#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Hash of a name for maps keyed by std::string that are looked up by string_view, without
// building a string for the lookup (with std::equal_to<> as the key comparison).
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// A name kept with its NameHash, for a name given again and again (the objects of a template), so
// that what is named with it need not hash it each time.
class HashedName {
public:
    HashedName() : HashedName(std::string()) {}
    explicit HashedName(std::string text) : text_(std::move(text)), hash_(NameHash{}(text_)) {}

    const std::string& text() const { return text_; }
    std::size_t hash() const { return hash_; }

private:
    std::string text_;
    std::size_t hash_;
};

}  // namespace engine
