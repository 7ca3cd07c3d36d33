#pragma once

namespace engine {

// Texture quality: every sprite is drawn with this many of its largest detail levels dropped
// (each level halves the resolution it is rasterised at). It stays for the rest of the process.
struct QualitySettings {
    static inline int masterTextureLimit = 0;
};

}  // namespace engine
