#pragma once

#include <memory>

#include "engine/TextMetrics.h"

namespace engine {

class TtfFonts;

// Text measured with the font files through SDL_ttf; needs no window, so the headless runner
// measures as the window draws.
class TtfTextMetrics final : public TextMetrics {
public:
    TtfTextMetrics();
    explicit TtfTextMetrics(std::shared_ptr<TtfFonts> fonts);

    LineSize Measure(std::string_view font, int fontSize, bool bold, std::string_view line) override;
    const std::shared_ptr<TtfFonts>& fonts() const { return fonts_; }

private:
    std::shared_ptr<TtfFonts> fonts_;
};

}  // namespace engine
