/*
 * Text is measured with real font files and the results are compared mostly with each other, so
 * the checks hold without fixed pixel widths. The first tests call TtfTextMetrics directly for
 * size, weight, fallback faces and unknown names. The last installs one as the global TextMetrics
 * and sees its effect through a TextMesh.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextMesh.h"
#include "engine/TextMetrics.h"
#include "engine/sdl/TtfTextMetrics.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TtfTextMetricsTest : public EngineFixture {
protected:
    TtfTextMetrics metrics;
};

TEST_F(TtfTextMetricsTest, WiderTextMeasuresWiderAndBiggerSizesBigger) {
    const auto narrow = metrics.Measure("DejaVuSans", 32, false, "iiii");
    const auto wide = metrics.Measure("DejaVuSans", 32, false, "WWWW");
    const auto longer = metrics.Measure("DejaVuSans", 32, false, "WWWWWWWW");
    const auto bigger = metrics.Measure("DejaVuSans", 64, false, "WWWW");
    EXPECT_GT(narrow.width, 0);
    EXPECT_GT(wide.width, 2 * narrow.width);  // real glyph widths, unlike a fixed-width measure
    // Doubling the letters or the font size should double the width; the few pixels of tolerance
    // leave room for rounding glyphs to whole pixels.
    EXPECT_NEAR(longer.width, 2 * wide.width, 2);
    EXPECT_NEAR(bigger.width, 2 * wide.width, 4);
    EXPECT_GT(bigger.height, 1.8f * wide.height);
    EXPECT_GT(metrics.Measure("DejaVuSans", 32, true, "WWWW").width, wide.width);
}

TEST_F(TtfTextMetricsTest, CharactersMissingFromTheFirstFaceComeFromTheNext) {
    // DejaVu has no CJK glyphs; the fallback chain measures them with Noto CJK, a full em each.
    const auto cjk = metrics.Measure("Fallback", 40, false, "日本語");
    // Three characters of 40 pixels each make 120, give or take 6.
    EXPECT_NEAR(cjk.width, 3 * 40, 6);
    const auto arabic = metrics.Measure("Fallback", 40, false, "مرحبا");
    EXPECT_GT(arabic.width, 0);
}

TEST_F(TtfTextMetricsTest, UnknownFontIsLoggedAndMeasuredAsTheDefault) {
    const auto fallback = metrics.Measure("NoSuchFont", 32, false, "Hello");
    EXPECT_TRUE(Log::Contains("Font \"NoSuchFont\" not found, using DejaVuSans"));
    const auto dejavu = metrics.Measure("DejaVuSans", 32, false, "Hello");
    // Exact equality is right here, since both calls end up measuring with the same font and size.
    EXPECT_EQ(fallback.width, dejavu.width);
    EXPECT_EQ(fallback.height, dejavu.height);
}

TEST_F(TtfTextMetricsTest, TextMeshIsMeasuredWithTheInstalledMetrics) {
    auto* mesh = GameObject::Create("text")->AddComponent<TextMesh>();
    mesh->text = "iiii";
    // Taken before the font metrics are installed below; the order matters, as this is the
    // fixed-width value to compare with.
    const float crude = mesh->bounds().size.x;
    TextMetrics::Set(std::make_shared<TtfTextMetrics>());
    // The text has not changed, so a different width shows that bounds() follows the metrics now
    // installed.
    const float measured = mesh->bounds().size.x;
    // The mesh turns pixels into world units at 0.1 each, so 50 pixels would be 5 units.
    EXPECT_NEAR(measured, metrics.Measure("DejaVuSans", TextMesh::kDefaultFontSize, false, "iiii").width * 0.1f, 1e-4);
    EXPECT_LT(measured, crude);  // narrow letters are narrower than the fixed width
    mesh->text = "WWWW";
    EXPECT_GT(mesh->bounds().size.x, 2 * measured);
}

}  // namespace
