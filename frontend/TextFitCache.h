#pragma once

#include <cstddef>
#include <string>

namespace engine {
class BoxCollider;
class TextMesh;
}  // namespace engine

// Fittings already worked out. A fitting depends only on the text and character size it starts
// from, the fields the text is measured by, the metrics, the box and the transforms up to the root,
// and the fitting's own choices; the key holds all of them, so a kept fitting is what fitting again
// would give.
class TextFitCache {
public:
    // Past this many fittings the cache starts afresh.
    static constexpr size_t kMaxEntries = 4096;

    struct Fitted {
        std::string text;
        float characterSize = 0;
    };

    // The key of fitting the mesh into the collider's box (on the same object) with the fitting's
    // choices folded into one number.
    static std::string KeyOf(const engine::TextMesh& mesh, const engine::BoxCollider& box, unsigned choices);
    // The kept fitting of a key; null when there is none.
    static const Fitted* Find(const std::string& key);
    static void Keep(std::string key, Fitted fitted);
};
