#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Hash of a name for maps keyed by std::string that are looked up by string_view, without
// building a string for the lookup (with std::equal_to<> as the key comparison). Names are short
// (object, method and file names): eight bytes a step, then the last few, with no call.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        const char* at = name.data();
        std::size_t left = name.size();
        std::uint64_t hash = left;
        for (; left >= 8; at += 8, left -= 8) hash = Mix(hash, Read<std::uint64_t>(at));
        std::uint64_t last = 0;
        int shift = 0;
        if (left >= 4) {
            last = Read<std::uint32_t>(at);
            shift = 32;
            at += 4;
            left -= 4;
        }
        if (left >= 2) {
            last |= std::uint64_t{Read<std::uint16_t>(at)} << shift;
            shift += 16;
            at += 2;
            left -= 2;
        }
        if (left > 0) last |= std::uint64_t{static_cast<unsigned char>(*at)} << shift;
        hash = Mix(hash, last);
        return static_cast<std::size_t>(hash ^ (hash >> 29));
    }

private:
    template <typename Word>
    static Word Read(const char* at) {
        Word word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }
    static std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
        return (std::rotl(hash, 5) ^ word) * 0x517cc1b727220a95u;
    }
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
