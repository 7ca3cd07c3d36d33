#pragma once

#include <string>
#include <vector>

// The font files of the four language groups, all in one place. A font is a list of faces:
// each character is drawn with the first face that has a glyph for it.
class LanguageFonts {
public:
    struct Face {
        std::string path;
        int index = 0;  // face within a collection file (.ttc)
        bool operator==(const Face&) const = default;
    };

    static constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDejaVuSansMonoBold = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
    static constexpr const char* kNotoSansArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
    static constexpr const char* kNotoSansCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr int kCjkJapaneseFace = 0;
    static constexpr int kCjkKoreanFace = 1;

    // "_en" and every language not named elsewhere.
    static std::vector<Face> Regular();
    // The languages of LanguageManager::badLanguages: Arabic, Latin, Cyrillic, Greek and CJK.
    static std::vector<Face> FallBack();
    // The languages of LanguageManager::badLanguages2.
    static std::vector<Face> Korean();
    // The invented language "_alien".
    static std::vector<Face> Lud();

    // Each face whose file is missing becomes DejaVu Sans, with a log line; repeats are dropped.
    static std::vector<Face> Available(const std::vector<Face>& faces);
};
