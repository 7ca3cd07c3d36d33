/*
 * Searches for a character size, and in rows for line breaks, at which a text's measured bounds
 * fit its collider's box, by changing the mesh and measuring it again. AdjustFontSize checks its
 * input, then replays a result kept under the same key or runs FitIntoBox, which sizes the text as
 * one piece or rebuilds it unit by unit through Wrap and AddUnit. The helpers share one Fitting,
 * so each starts from the text and size the one before left, and a loop that reaches its limit
 * marks it so that the result is not cached.
 */
#include "frontend/TextMeshExtensions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TextMesh.h"
#include "engine/Utf8.h"
#include "frontend/LanguageManager.h"
#include "frontend/LineBreakUnits.h"
#include "frontend/TextFitCache.h"

namespace {

using engine::Vector3;

// One call's text and box, measured afresh at every test.
struct Fitting {
    engine::TextMesh& text;
    const engine::BoxCollider& collider;
    // Set when a loop ran out of steps or passes; such a fitting is not kept.
    mutable bool gaveUp = false;

    Vector3 Box() const { return collider.bounds().size; }
    Vector3 Extent() const { return text.bounds().size; }
    bool Inside() const {
        const Vector3 box = Box(), extent = Extent();
        return extent.x <= box.x && extent.y <= box.y;
    }
    // An extent equal to the box counts as inside but not as strictly inside: a text 10 wide in a
    // box 10 wide ends a shrinking loop, yet is not enough to accept a joined line.
    bool StrictlyInside() const {
        const Vector3 box = Box(), extent = Extent();
        return extent.x < box.x && extent.y < box.y;
    }
    void Scale(float factor) const { text.characterSize *= factor; }
    // True (with a log line) once a loop has run out of steps.
    bool OutOfSteps(int steps, const char* what) const {
        // Steps count from 0, so a loop scales 1000 times before the test at 1000 stops it.
        if (steps < TextMeshExtensions::kMaxSteps) return false;
        gaveUp = true;
        engine::Log::Write("AdjustFontSize: gave up ", what, " the text of ", text.gameObject().name(), " after ",
                           steps, " steps");
        return true;
    }
};

// Grows while more than 10 % room is left on both axes; a text with no extent is not grown.
void Grow(const Fitting& fit) {
    const Vector3 start = fit.Extent();
    // Scaling cannot enlarge a zero extent, so the loop would only run out of steps; a text flat
    // on just one axis still grows.
    if (start.x <= 0 && start.y <= 0) return;
    for (int steps = 0;; ++steps) {
        const Vector3 box = fit.Box(), extent = fit.Extent();
        // Testing the size after the step keeps a text that scales evenly from outgrowing its box:
        // at width 8.86 in a box of 10 it grows to 9.74, where 10.7 would be too wide and the loop
        // stops.
        if (!(box.x > TextMeshExtensions::kGrowFactor * extent.x && box.y > TextMeshExtensions::kGrowFactor * extent.y))
            return;
        if (fit.OutOfSteps(steps, "growing")) return;
        fit.Scale(TextMeshExtensions::kGrowFactor);
    }
}

void Shrink(const Fitting& fit) {
    // Extent 12 in a box of 10 becomes 10.8, then 9.72, and stops after two steps.
    for (int steps = 0; !fit.Inside(); ++steps) {
        if (fit.OutOfSteps(steps, "shrinking")) return;
        fit.Scale(TextMeshExtensions::kShrinkFactor);
    }
}

// Words split at every space, or the pieces of a text without spaces that a line may break between.
std::vector<std::string> Units(const std::string& text, bool hasWhiteSpaces) {
    if (!hasWhiteSpaces) return LineBreakUnits::Of(text, false);
    std::vector<std::string> units;
    size_t from = 0;
    // Two spaces in a row give an empty unit between them ("a  b" gives "a", "", "b"), so joining
    // with one space restores the original spacing.
    for (size_t blank; (blank = text.find(' ', from)) != std::string::npos; from = blank + 1)
        units.push_back(text.substr(from, blank - from));
    units.push_back(text.substr(from));
    return units;
}

int LineBreaks(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Adds one unit to the text, joining lines or shrinking until the text fits; false when it gave up.
bool AddUnit(const Fitting& fit, const std::string& unit, const std::string& separator, bool& join) {
    std::string& text = fit.text.text;
    // Breaks before the unit is added. With the unit on a new line the text has n + 1, so break n
    // is the one before the last line of the old text.
    int n = LineBreaks(text);
    const std::string t = text;
    if (join) {
        text = t + separator + unit;
        // The unit could not share the last line, so it opens a new one; join stays set, and the
        // next unit tries this new line first.
        if (!fit.Inside()) text = t + "\n" + unit;
    } else {
        text = t + "\n" + unit;
    }
    for (int steps = 0; !fit.Inside(); ++steps) {
        if (fit.OutOfSteps(steps, "wrapping")) return false;
        const std::string w = text;
        // Before shrinking, tries to save a line by merging the last two lines of the old text:
        // "a\nb\nc" with n = 1 becomes "a b\nc". With n = 0 nothing is replaced, and the text
        // stays as it was.
        text = TextMeshExtensions::ReplaceNextOccurence(w, "\n", separator, n);
        if (fit.StrictlyInside()) {
            // Lines have begun to be shared at this size, so the next unit is first tried on the
            // last line.
            join = true;
            return true;
        }
        // Counted on the merged text, so n normally stays the same; after a first try with n = 0
        // it becomes 1, and the next step can join the unit to the only line.
        n = LineBreaks(text);
        fit.Scale(TextMeshExtensions::kWrapShrinkFactor);
        // The merge did not fit, so the separate lines come back and are measured at the smaller
        // size before another merge is tried.
        text = w;
        join = false;
    }
    return true;
}

void Wrap(const Fitting& fit, const std::vector<std::string>& units, const std::string& separator, bool doubleCheck) {
    // Lives outside the pass loop, so a repeated pass starts with the joining mode the last one
    // ended in.
    bool join = false;
    for (int pass = 0; pass < TextMeshExtensions::kMaxPasses; ++pass) {
        fit.text.text = units.front();
        const float sizeAtStart = fit.text.characterSize;
        for (size_t i = 1; i < units.size(); ++i)
            if (!AddUnit(fit, units[i], separator, join)) return;
        // AddUnit changes the size only by shrinking, so an equal size means that no unit forced a
        // shrink and the breaks suit the final size. Otherwise the next pass lays the units out
        // again from the smaller size.
        if (!doubleCheck || fit.text.characterSize == sizeAtStart) return;
    }
    fit.gaveUp = true;
    engine::Log::Write("AdjustFontSize: gave up wrapping the text of ", fit.text.gameObject().name(), " after ",
                       TextMeshExtensions::kMaxPasses, " passes");
}

// Grows, shrinks and wraps the text into its box (of a size above zero).
void FitIntoBox(const Fitting& fit, bool rowSplit, bool hasWhiteSpaces, bool increaseFont, bool doubleCheck) {
    // Copied before the text is cut down to its first unit, since the units are made from the
    // whole input.
    const std::string input = fit.text.text;
    if (increaseFont)
        Grow(fit);
    else if (fit.StrictlyInside())
        return;
    if (!rowSplit) {
        Shrink(fit);
        return;
    }
    const std::vector<std::string> units = Units(input, hasWhiteSpaces);
    if (units.empty()) return;
    if (units.size() == 1) {
        Shrink(fit);
        return;
    }
    fit.text.text = units.front();
    // Starts from the largest size for the first unit alone, even when increaseFont is false;
    // adding the other units then shrinks it as needed.
    Grow(fit);
    Wrap(fit, units, hasWhiteSpaces ? " " : "", doubleCheck);
}

}  // namespace

void TextMeshExtensions::AdjustFontSize(engine::TextMesh* toAdjust, bool rowSplit, bool hasWhiteSpaces,
                                        bool increaseFont, bool doubleCheck) {
    if (!toAdjust) {
        engine::Log::Line("AdjustFontSize: no text mesh to fit");
        return;
    }
    const auto* collider = toAdjust->GetComponent<engine::BoxCollider>();
    if (!collider) {
        engine::Log::Write("No collider attached to ", toAdjust->gameObject().name(), " object in",
                           engine::SceneManager::ActiveSceneName(), " Scene");
        return;
    }
    // An infinite or NaN size stays so under every scale factor, so no loop could bring it to a
    // fit.
    if (!std::isfinite(toAdjust->characterSize)) {
        engine::Log::Write("AdjustFontSize: the text of ", toAdjust->gameObject().name(), " has character size ",
                           toAdjust->characterSize);
        return;
    }
    const Fitting fit{*toAdjust, *collider};
    const Vector3 box = fit.Box();
    // A box without width or height cannot hold a text that has an extent, so the mesh is left as
    // it is.
    if (box.x == 0 || box.y == 0) return;
    const unsigned choices =
        (rowSplit ? 1u : 0u) | (hasWhiteSpaces ? 2u : 0u) | (increaseFont ? 4u : 0u) | (doubleCheck ? 8u : 0u);
    // The key must be made before FitIntoBox, which overwrites the text and size it is made from.
    std::string key = TextFitCache::KeyOf(*toAdjust, *collider, choices);
    if (const TextFitCache::Fitted* fitted = TextFitCache::Find(key)) {
        toAdjust->text = fitted->text;
        toAdjust->characterSize = fitted->characterSize;
        return;
    }
    FitIntoBox(fit, rowSplit, hasWhiteSpaces, increaseFont, doubleCheck);
    if (!fit.gaveUp) TextFitCache::Keep(std::move(key), {toAdjust->text, toAdjust->characterSize});
}

void TextMeshExtensions::Fit(engine::TextMesh& mesh, bool rows) {
    AdjustFontSize(&mesh, rows, LanguageManager::chosenLanguage != "_jp", true, false);
}

// Copies the finished text and size instead of fitting the shadow separately, so call it after the
// source has been fitted.
void TextMeshExtensions::CopyToShadow(const engine::TextMesh& from, engine::TextMesh* shadow) {
    if (!shadow) return;
    shadow->text = from.text;
    shadow->characterSize = from.characterSize;
}

// The search starts at index + 1, so a match at position 0 is passed over: in "\na\nb" the first
// counted break is at 2. Each search resumes one character after the last match, so overlapping
// matches count too.
int TextMeshExtensions::IndexOfOccurence(std::string_view s, std::string_view match, int occurence) {
    size_t index = 0;
    for (int i = 1; i <= occurence; ++i) {
        index = s.find(match, index + 1);
        if (index == std::string_view::npos) return -1;
        if (i == occurence) return static_cast<int>(index);
    }
    return -1;
}

std::string TextMeshExtensions::ReplaceNextOccurence(std::string_view Source, std::string_view Find,
                                                     std::string_view Replace, int n) {
    std::string result(Source);
    const int at = IndexOfOccurence(Source, Find, n);
    if (at >= 0) result.replace(static_cast<size_t>(at), Find.size(), Replace);
    return result;
}
