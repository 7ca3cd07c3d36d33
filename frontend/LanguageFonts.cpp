/*
 * Builds the list of font faces for each language group and passes it through Available, which
 * replaces missing files. The order matters, as the first face with a glyph draws the character.
 */
#include "frontend/LanguageFonts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

std::vector<LanguageFonts::Face> LanguageFonts::Regular() { return Available({{kDejaVuSans}}); }

std::vector<LanguageFonts::Face> LanguageFonts::FallBack() {
    return Available({{kNotoSansArabic}, {kDejaVuSans}, {kNotoSansCjk, kCjkJapaneseFace}});
}

std::vector<LanguageFonts::Face> LanguageFonts::Korean() {
    return Available({{kNotoSansCjk, kCjkKoreanFace}, {kDejaVuSans}});
}

std::vector<LanguageFonts::Face> LanguageFonts::Lud() { return Available({{kDejaVuSansMonoBold}}); }

std::vector<LanguageFonts::Face> LanguageFonts::Available(const std::vector<Face>& faces) {
    std::vector<Face> found;
    for (const Face& face : faces) {
        Face usable = face;
        // With an error code, a failed file check counts as missing instead of throwing.
        std::error_code error;
        if (!std::filesystem::is_regular_file(face.path, error)) {
            engine::Log::Write("Font missing: ", face.path, ", using ", kDejaVuSans);
            usable = {kDejaVuSans};
        }
        // If the Arabic file is missing, FallBack gets DejaVu Sans twice and keeps one, leaving
        // two faces.
        if (std::find(found.begin(), found.end(), usable) == found.end()) found.push_back(std::move(usable));
    }
    return found;
}
