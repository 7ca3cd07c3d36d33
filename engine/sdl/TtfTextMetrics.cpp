/*
 * Passes each measurement on to a TtfFonts, which is either handed in and shared or newly made by
 * the default constructor.
 */
#include "engine/sdl/TtfTextMetrics.h"

#include "engine/sdl/TtfFonts.h"

namespace engine {

TtfTextMetrics::TtfTextMetrics() : TtfTextMetrics(std::make_shared<TtfFonts>()) {}

TtfTextMetrics::TtfTextMetrics(std::shared_ptr<TtfFonts> fonts) : fonts_(std::move(fonts)) {}

TextMetrics::LineSize TtfTextMetrics::Measure(std::string_view font, int fontSize, bool bold, std::string_view line) {
    return fonts_->Measure(font, fontSize, bold, line);
}

}  // namespace engine
