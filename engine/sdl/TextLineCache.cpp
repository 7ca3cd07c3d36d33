/*
 * Lays a line out through the fonts on its first request and hands back the stored glyphs after
 * that, while EndFrame drops idle lines.
 */
#include "engine/sdl/TextLineCache.h"

namespace engine {

const TtfFonts::GlyphLine& TextLineCache::Get(std::string_view font, int size, bool bold, bool italic,
                                              std::string_view text) {
    auto it = entries_.find(KeyView{font, size, bold, italic, text});
    if (it == entries_.end())
        it = entries_
                 .emplace(Key{std::string(font), size, bold, italic, std::string(text)},
                          Entry{fonts_.Lay(font, size, bold, italic, text), 0})
                 .first;
    it->second.lastUsed = frame_;
    return it->second.line;
}

void TextLineCache::EndFrame() {
    // The sweep runs every 30th call, so an idle line goes 121 to 150 frames after its last use.
    if (++frame_ % kSweepEvery != 0) return;
    std::erase_if(entries_, [&](const auto& entry) { return frame_ - entry.second.lastUsed > kUnusedFrames; });
}

}  // namespace engine
