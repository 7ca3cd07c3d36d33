#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/NameHash.h"

using engine::NameHash;

namespace {

// Every byte of a name counts, whatever its length and place: a name read in part would put all
// the names that differ only there into one bucket.
TEST(NameHash, EveryByteOfANameOfAnyLengthCounts) {
    const std::string base = "Loptica(Clone)/Sprite/Ring";
    for (size_t length = 0; length <= base.size(); ++length) {
        const std::string name = base.substr(0, length);
        std::set<size_t> hashes{NameHash{}(name)};
        for (size_t at = 0; at < length; ++at) {
            std::string changed = name;
            changed[at] = static_cast<char>(changed[at] ^ 0x20);
            hashes.insert(NameHash{}(changed));
        }
        EXPECT_EQ(hashes.size(), length + 1) << "length " << length;
        if (length > 0) {
            EXPECT_NE(NameHash{}(name), NameHash{}(base.substr(0, length - 1))) << "length " << length;
        }
    }
    EXPECT_NE(NameHash{}(std::string_view("a\0", 2)), NameHash{}("a")) << "a zero byte still counts";
}

}  // namespace
