// The sound table: any text loads or is refused, and every sound it gives renders in bounded
// time to samples in [-1, 1].
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/sdl/SoundBank.h"
#include "tools/fuzz/QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QuietLog quietLog;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    engine::SoundBank bank;
    static_cast<void>(bank.LoadText(text, "sounds.xml"));
    for (const auto& [name, sound] : bank.sounds()) {
        if (bank.Find(name) != &sound) __builtin_trap();
        // A low rate keeps a minute of sound cheap; the bounds are the same at any rate.
        for (const float sample : engine::SoundBank::Render(sound, 200))
            if (!(std::abs(sample) <= 1.0f)) __builtin_trap();
    }
    return 0;
}
