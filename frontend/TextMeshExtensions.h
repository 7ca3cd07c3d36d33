#pragma once

#include <string>
#include <string_view>

namespace engine {
class TextMesh;
}

// Fits a text mesh's text into the box of the collider on its object by changing its character
// size, and, when asked, by breaking it into lines. Every screen calls it after setting a text.
class TextMeshExtensions {
public:
    static constexpr float kGrowFactor = 1.1f;
    static constexpr float kShrinkFactor = 0.9f;
    static constexpr float kWrapShrinkFactor = 0.96f;
    // A fitting loop that has taken this many steps gives up with a log line (a text whose size
    // does not follow its character size would otherwise never end).
    static constexpr int kMaxSteps = 1000;
    static constexpr int kMaxPasses = 100;

    // rowSplit: wrap into lines; hasWhiteSpaces: words are separated by spaces (else any two
    // characters may be split); increaseFont: first grow the text to fill its box; doubleCheck:
    // wrap again from the first word when a wrap pass had to shrink.
    static void AdjustFontSize(engine::TextMesh* toAdjust, bool rowSplit, bool hasWhiteSpaces, bool increaseFont,
                               bool doubleCheck);
    // Fits the text into its box for the chosen language, on one line or in rows; Japanese breaks
    // between any characters.
    static void Fit(engine::TextMesh& mesh, bool rows);
    // A shadow layer repeats its text at the same character size; a null shadow is skipped.
    static void CopyToShadow(const engine::TextMesh& from, engine::TextMesh* shadow);

    // Position of the occurence-th match of match in s, counting only matches from position 1 on;
    // -1 when occurence is below 1 or there are fewer matches.
    static int IndexOfOccurence(std::string_view s, std::string_view match, int occurence);
    // Source with the match IndexOfOccurence finds replaced; Source itself when there is none.
    static std::string ReplaceNextOccurence(std::string_view Source, std::string_view Find, std::string_view Replace,
                                            int n);
};
