#include "engine/sdl/TtfFonts.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <vector>

#include "engine/FontCatalog.h"
#include "engine/Log.h"

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TtfFontsTest : public EngineFixture {};

struct Line {
    const char* font;
    int size;
    bool bold;
    const char* text;
};

// The line's image as rows of ARGB pixels, with its size in front.
std::vector<Uint32> Pixels(TtfFonts& fonts, const Line& line) {
    SDL_Surface* drawn = fonts.Render(line.font, line.size, line.bold, false, line.text);
    if (!drawn) return {};
    SDL_Surface* flat = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    std::vector<Uint32> pixels{static_cast<Uint32>(flat->w), static_cast<Uint32>(flat->h)};
    for (int y = 0; y < flat->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(flat->pixels) + y * flat->pitch);
        pixels.insert(pixels.end(), row, row + flat->w);
    }
    SDL_FreeSurface(flat);
    return pixels;
}

// The sizes of one face share at most two fonts of the library (one for the large CJK file),
// switched to the sizes in use: lines measured, laid out and drawn at sizes taken in turn (more
// sizes of a face than it has fonts) come out as with the face opened at that size alone.
TEST_F(TtfFontsTest, SizesTakenInTurnDrawAsEachSizeAlone) {
    const Line lines[] = {
        {"DejaVuSans", 40, false, "Score 12345"},
        {"DejaVuSans", 19, false, "Score 12345"},
        {"DejaVuSans", 27, false, "Score 12345"},
        {"DejaVuSans", 112, true, "gemfall"},
        {"DejaVuSans", 24, true, "gemfall"},
        {"Fallback", 40, false, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e abc"},  // CJK and Latin faces
        {"Fallback", 19, false, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e abc"},
    };
    TtfFonts shared;
    for (int round = 0; round < 2; ++round) {
        for (const Line& line : lines) {
            SCOPED_TRACE(testing::Message() << line.text << " at " << line.size << ", round " << round);
            TtfFonts alone;
            const TextMetrics::LineSize measured = shared.Measure(line.font, line.size, line.bold, line.text);
            const TextMetrics::LineSize expected = alone.Measure(line.font, line.size, line.bold, line.text);
            EXPECT_EQ(measured.width, expected.width);
            EXPECT_EQ(measured.height, expected.height);
            const TtfFonts::GlyphLine laid = shared.Lay(line.font, line.size, line.bold, false, line.text);
            const TtfFonts::GlyphLine laidAlone = alone.Lay(line.font, line.size, line.bold, false, line.text);
            EXPECT_EQ(laid.width, laidAlone.width);
            EXPECT_EQ(laid.height, laidAlone.height);
            ASSERT_EQ(laid.glyphs.size(), laidAlone.glyphs.size());
            for (size_t i = 0; i < laid.glyphs.size(); ++i) {
                EXPECT_EQ(laid.glyphs[i].code, laidAlone.glyphs[i].code);
                EXPECT_EQ(laid.glyphs[i].x, laidAlone.glyphs[i].x);
                EXPECT_EQ(laid.glyphs[i].y, laidAlone.glyphs[i].y);
            }
            const std::vector<Uint32> pixels = Pixels(shared, line);
            ASSERT_FALSE(pixels.empty());
            EXPECT_TRUE(pixels == Pixels(alone, line)) << "the images differ";
        }
    }
}

// A line of several faces: digits inside Japanese take the Japanese face, and every face's glyphs
// stand on one baseline, whatever the faces' heights; an Arabic line is drawn right to left.
TEST_F(TtfFontsTest, MixedLinesShareOneFaceForNumbersAndOneBaseline) {
    TtfFonts fonts;
    // "Stage 12": ka-na, then the digits.
    const TtfFonts::GlyphLine japanese = fonts.Lay("Fallback", 40, false, false, "\xe3\x82\xb9\xe3\x83\x86 12");
    ASSERT_EQ(japanese.glyphs.size(), 5u);
    for (const TtfFonts::PlacedGlyph& glyph : japanese.glyphs)
        EXPECT_EQ(glyph.face, japanese.glyphs.front().face) << "U+" << std::hex << static_cast<int>(glyph.code);

    // Kana then Cyrillic: two faces of different heights, placed so that their baselines meet.
    const TtfFonts::GlyphLine mixed = fonts.Lay("Fallback", 40, false, false, "\xe3\x82\xb9 \xd0\x9c\xd0\xb8");
    ASSERT_EQ(mixed.glyphs.size(), 4u);
    const TtfFonts::PlacedGlyph &kana = mixed.glyphs.front(), &cyrillic = mixed.glyphs.back();
    ASSERT_NE(kana.face, cyrillic.face);
    EXPECT_EQ(kana.y + kana.face->ascent(), cyrillic.y + cyrillic.face->ascent());

    // A line that reads from an Arabic letter is drawn right to left: "abc" at its left end.
    const TtfFonts::GlyphLine arabic = fonts.Lay("Fallback", 40, false, false, "\xd9\x81 abc");
    ASSERT_EQ(arabic.glyphs.size(), 5u);
    EXPECT_EQ(arabic.glyphs.front().code, U'a');
    EXPECT_EQ(arabic.glyphs.back().code, U'\u0641');
}

// A line of Arabic or Cyrillic in the fallback font is as high as a Latin line of the regular one,
// so that the fitter sets it as large.
TEST_F(TtfFontsTest, FallbackLinesAreAsHighAsRegularOnes) {
    TtfFonts fonts;
    const float latin = fonts.Measure("DejaVuSans", 40, false, "Play").height;
    for (const char* line : {"\xd8\xa7\xd9\x84\xd8\xb9\xd8\xa8", "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0", "Play"})
        EXPECT_EQ(fonts.Measure("Fallback", 40, false, line).height, latin) << line;
}

// A font's later faces are opened only for a character the ones before it lack: Latin lines never
// touch them, a line with kana tries them in turn and draws the kana with the first that has it.
TEST_F(TtfFontsTest, LaterFacesOpenOnlyForCharactersTheFirstLacks) {
    ASSERT_TRUE(FontCatalog::Current().LoadText(R"(<fonts><font name="Lazy"
        file="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf">
      <fallback file="/nonexistent/gemfall-no-such-font.ttf"/>
      <fallback file="/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc" index="0"/>
    </font></fonts>)",
                                                "fonts.xml"));
    TtfFonts fonts;
    EXPECT_GT(fonts.Measure("Lazy", 30, false, "Play 12").width, 0);
    SDL_FreeSurface(fonts.Render("Lazy", 30, true, false, "Play"));
    const TtfFonts::GlyphLine latin = fonts.Lay("Lazy", 30, false, false, "Pa");
    ASSERT_EQ(latin.glyphs.size(), 2u);
    EXPECT_FALSE(Log::Contains("gemfall-no-such-font"));

    const TtfFonts::GlyphLine kana = fonts.Lay("Lazy", 30, false, false, "P\xe3\x82\xb9");
    ASSERT_EQ(kana.glyphs.size(), 2u);
    EXPECT_EQ(kana.glyphs[0].face, latin.glyphs[0].face);
    EXPECT_NE(kana.glyphs[1].face, latin.glyphs[0].face);
    EXPECT_TRUE(Log::Contains("gemfall-no-such-font"));
    FontCatalog::Current().Reload();
}

// A font file that is a pipe would hold the font library's read, and so the start-up, for good:
// only regular files are opened, and the text falls back to the default font.
TEST_F(TtfFontsTest, AFontThatIsNoRegularFileIsNotOpened) {
    const std::filesystem::path pipe =
        std::filesystem::temp_directory_path() / ("gemfall-font-pipe-" + std::to_string(::getpid()));
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(FontCatalog::Current().LoadText("<fonts><font name=\"Pipe\" file=\"" + pipe.string() + "\"/></fonts>",
                                                "fonts.xml"));
    TtfFonts fonts;
    auto measured = std::async(std::launch::async, [&] { return fonts.Measure("Pipe", 20, false, "abc"); });
    const bool returned = measured.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!returned) ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets the read end
    EXPECT_TRUE(returned) << "the pipe was opened";
    EXPECT_GT(measured.get().width, 0) << "the default font measures the text";
    EXPECT_TRUE(Log::Contains("is not a regular file; it is not opened"));
    std::filesystem::remove(pipe);
    FontCatalog::Current().Reload();
}

}  // namespace
