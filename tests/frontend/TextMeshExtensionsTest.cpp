/*
 * Checks how TextMeshExtensions scales and wraps a text until it fits the box collider on the same
 * object. Label builds such an object and Measure gives a text's natural size, so boxes can be
 * stated as multiples of the text instead of numbers tied to a font. The one-line and wrapping
 * tests pin the exact number of scaling steps by rebuilding the size from the public factors, and
 * the paragraph tests check only properties of the result. The remaining tests cover the string
 * helpers, inputs that cannot be scaled and a label without a collider.
 */
#include "frontend/TextMeshExtensions.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TextMesh.h"
#include "engine/sdl/TtfTextMetrics.h"
#include "tests/support/EngineFixture.h"

using engine::Vector3;

namespace {

// Texts measured with the font files, as the window draws them.
class TextFitting : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::TextMetrics::Set(std::make_shared<engine::TtfTextMetrics>());
    }
    void TearDown() override {
        // Resets the global metrics, so that no later test measures with this one's.
        engine::TextMetrics::Set(nullptr);
        EngineFixture::TearDown();
    }
    static engine::TextMesh* Label(const std::string& text, Vector3 box, float characterSize = 1) {
        auto* object = engine::GameObject::Create("label");
        auto* mesh = object->AddComponent<engine::TextMesh>();
        mesh->text = text;
        mesh->characterSize = characterSize;
        mesh->anchor = engine::TextAnchor::MiddleCenter;
        // The collider goes on the text's own object, which is where the fitting looks for its
        // box.
        object->AddComponent<engine::BoxCollider>()->size = box;
        return mesh;
    }
    // The world size of a text at character size 1.
    static Vector3 Measure(const std::string& text) {
        // A throwaway object at the default character size; the size is copied out before the
        // object is destroyed.
        auto* object = engine::GameObject::Create("ruler");
        auto* mesh = object->AddComponent<engine::TextMesh>();
        mesh->text = text;
        const Vector3 size = mesh->bounds().size;
        engine::Destroy(object);
        return size;
    }
    static Vector3 Box(const engine::TextMesh& mesh) { return mesh.GetComponent<engine::BoxCollider>()->bounds().size; }
    static Vector3 Extent(const engine::TextMesh& mesh) { return mesh.bounds().size; }
    // Compares sizes only, not positions. Touching the edge exactly counts as inside.
    static bool Inside(const engine::TextMesh& mesh) {
        const Vector3 box = Box(mesh), extent = Extent(mesh);
        return extent.x <= box.x && extent.y <= box.y;
    }
    // The extent the text would have at another character size.
    static Vector3 ExtentAt(engine::TextMesh& mesh, float characterSize) {
        // The mesh is changed only for the measurement and gets its size back, so a test can look
        // one step behind the result without disturbing it.
        const float kept = mesh.characterSize;
        mesh.characterSize = characterSize;
        const Vector3 extent = Extent(mesh);
        mesh.characterSize = kept;
        return extent;
    }
    // k such that size is factor^k, or NaN when it is no such power.
    static double PowerOf(float factor, float size) {
        // For example, 1.331 with factor 1.1 gives 3. Repeated float multiplication leaves k
        // slightly off a whole number, hence the tolerance. The size has to be positive.
        const double k = std::log(static_cast<double>(size)) / std::log(static_cast<double>(factor));
        return std::fabs(k - std::round(k)) < 1e-3 ? std::round(k) : std::nan("");
    }
};

// ---- one line: grow, shrink, keep --------------------------------------------------------------

enum class Outcome { Grows, Shrinks, Kept };

// The box is relative to the text, so a case reads as room to spare: above 1 the text fits in that
// direction at size 1, below 1 it has to shrink.
struct OneLineCase {
    const char* name;
    const char* text;
    float widthTimes, heightTimes;  // the box, in multiples of the text's size at character size 1
    bool increaseFont;
    Outcome outcome;
};

class OneLineFit : public TextFitting, public ::testing::WithParamInterface<OneLineCase> {};

TEST_P(OneLineFit, ScalesByItsFactorsUntilTheRuleStopsAndNeverWraps) {
    const OneLineCase& c = GetParam();
    const Vector3 natural = Measure(c.text);
    engine::TextMesh* mesh = Label(c.text, {natural.x * c.widthTimes, natural.y * c.heightTimes, 0});
    TextMeshExtensions::AdjustFontSize(mesh, false, true, c.increaseFont, false);

    // Nothing may be split here, and a line break that the text brought along has to survive as
    // well.
    EXPECT_EQ(mesh->text, c.text);
    EXPECT_TRUE(Inside(*mesh)) << mesh->characterSize;
    const float size = mesh->characterSize;
    const Vector3 box = Box(*mesh);
    switch (c.outcome) {
        // Compared exactly, since no factor may have been applied. A box 1.05 times as wide as the
        // text is below the 1.1 that one growing step needs.
        case Outcome::Kept: EXPECT_EQ(size, 1.0f); break;
        case Outcome::Grows: {
            ASSERT_GT(size, 1.0f);
            EXPECT_FALSE(std::isnan(PowerOf(TextMeshExtensions::kGrowFactor, size))) << size;
            const Vector3 now = Extent(*mesh);
            // Growing goes on only while the box is more than 1.1 times the text in both
            // directions, so one tight direction is enough to stop it. With a height of 2.5 and an
            // extent proportional to the size, 1.1^9 = 2.36 is reached, and a tenth step to 2.59
            // would stick out.
            EXPECT_FALSE(box.x > 1.1f * now.x && box.y > 1.1f * now.y) << "one more step was allowed";
            // Undoes the last step: the rule must still have allowed growing from there. Together
            // with the check above this leaves exactly one valid step count.
            const Vector3 before = ExtentAt(*mesh, size / 1.1f);
            EXPECT_TRUE(box.x > 1.1f * before.x && box.y > 1.1f * before.y) << "grew one step too many";
            break;
        }
        case Outcome::Shrinks: {
            ASSERT_LT(size, 1.0f);
            EXPECT_FALSE(std::isnan(PowerOf(TextMeshExtensions::kShrinkFactor, size))) << size;
            // Undoes the last shrink: at that size the text must still have stuck out. For a width
            // of 0.5, 0.9^6 = 0.53 is too wide and 0.9^7 = 0.48 fits, so seven steps are right.
            const Vector3 before = ExtentAt(*mesh, size / 0.9f);
            EXPECT_TRUE(before.x > box.x || before.y > box.y) << "shrank one step too many";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneLineFit,
    ::testing::Values(OneLineCase{"GrowsUntilTheHeightRunsOut", "Play", 10, 2.5f, true, Outcome::Grows},
                      OneLineCase{"GrowsUntilTheWidthRunsOut", "Play", 2.5f, 10, true, Outcome::Grows},
                      OneLineCase{"ShrinksALongLine", "No Connection!", 0.3f, 1.5f, true, Outcome::Shrinks},
                      OneLineCase{"ShrinksATallText", "Login\nsuccessful!", 5, 0.4f, true, Outcome::Shrinks},
                      OneLineCase{"KeptWhenLessThanATenthIsLeft", "Play", 1.05f, 3, true, Outcome::Kept},
                      OneLineCase{"KeptWhenItFitsAndMayNotGrow", "Play", 5, 5, false, Outcome::Kept},
                      OneLineCase{"ShrinksWithoutGrowingFirst", "Play", 0.5f, 2, false, Outcome::Shrinks}),
    [](const ::testing::TestParamInfo<OneLineCase>& info) { return info.param.name; });

// ---- wrapping ----------------------------------------------------------------------------------

struct WrapCase {
    const char* name;
    const char* text;
    // hasWhiteSpaces decides what a unit is: a word, or a single character with spaces counted
    // too. In the last two cases doubleCheck leaves the size alone and moves only the breaks: the
    // first pass gives lines of 4, 5 and 1 characters, the second wraps again at the final size
    // into 6 and 4.
    bool hasWhiteSpaces, increaseFont, doubleCheck;
    // The box: a multiple of the width of widthOf and of the height of heightOf (world units when null).
    float width;
    const char* widthOf;
    float height;
    const char* heightOf;
    const char* expected;
    int grows, wrapShrinks;  // the fitted character size is 1.1 and 0.96 to these powers
};

class WrapFit : public TextFitting, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapFit, BreaksJoinsAndShrinksAsTheUnitsArrive) {
    const WrapCase& c = GetParam();
    // The reference text is measured at character size 1, so 1.05 times "one" leaves that word a
    // twentieth of its width to spare.
    const float width = c.widthOf ? c.width * Measure(c.widthOf).x : c.width;
    const float height = c.heightOf ? c.height * Measure(c.heightOf).y : c.height;
    engine::TextMesh* mesh = Label(c.text, {width, height, 0});
    TextMeshExtensions::AdjustFontSize(mesh, true, c.hasWhiteSpaces, c.increaseFont, c.doubleCheck);

    EXPECT_EQ(mesh->text, c.expected);
    // Wrapping shrinks by a finer factor than the one-line fit. For example, 7 grows and 26
    // shrinks give 1.95 * 0.346, about 0.67.
    const double expectedSize = std::pow(TextMeshExtensions::kGrowFactor, c.grows) *
                                std::pow(TextMeshExtensions::kWrapShrinkFactor, c.wrapShrinks);
    // The tolerance is relative, because the size is built up by dozens of float multiplications
    // and their rounding adds up with it.
    EXPECT_NEAR(mesh->characterSize, expectedSize, 1e-5 * expectedSize);
    EXPECT_TRUE(Inside(*mesh));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapFit,
    ::testing::Values(
        // The first unit fills the width, so the wider second one shrinks the text until it fits below.
        WrapCase{"SecondUnitShrinksOnItsOwnLine", "one three", true, true, false, 1.05f, "one", 10, "x", "one\nthree",
                 0, 8},
        // Two lines fit, a third does not: the first two units join, and the fourth follows the third.
        WrapCase{"AJoinThatFitsCarriesToTheNextUnit", "internationalization i j k", true, true, false, 1.08f,
                 "internationalization", 2.5f, "x", "internationalization i\nj k", 0, 0},
        // One line high: every unit joins the line after one shrink.
        WrapCase{"WordsJoinWithASpace", "a b c d", true, true, false, 20, "x", 1.05f, "x", "a b c d", 0, 1},
        WrapCase{"CharactersJoinWithNothing", "abcd", false, true, false, 20, "x", 1.05f, "x", "abcd", 0, 1},
        WrapCase{"ASpaceIsACharacterToo", "ab cd", false, true, false, 20, "x", 1.05f, "x", "ab cd", 0, 1},
        WrapCase{"AFittingTextIsLeftWhenItMayNotGrow", "a b c", true, false, false, 3, "a b c", 3, "x", "a b c", 0, 0},
        WrapCase{"CharactersWrapAtTheSizeTheyReached", "abcdefghij", false, true, false, 4, nullptr, 4, nullptr,
                 "abcd\nefghi\nj", 7, 26},
        WrapCase{"TheDoubleCheckWrapsAgainAtTheFinalSize", "abcdefghij", false, true, true, 4, nullptr, 4, nullptr,
                 "abcdef\nghij", 7, 26}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

// No exact result is listed for these longer texts; what matters is that they fit, wrap and lose
// nothing.
struct ParagraphCase {
    const char* text;
    bool hasWhiteSpaces, doubleCheck;
    float width, height;
};

class ParagraphFit : public TextFitting, public ::testing::WithParamInterface<ParagraphCase> {};

TEST_P(ParagraphFit, EndsInsideTheBoxWithEveryUnitInOrder) {
    const ParagraphCase& c = GetParam();
    engine::TextMesh* mesh = Label(c.text, {c.width, c.height, 0});
    TextMeshExtensions::AdjustFontSize(mesh, true, c.hasWhiteSpaces, true, c.doubleCheck);
    EXPECT_TRUE(Inside(*mesh)) << mesh->text;
    // Without at least one break the comparison below would say nothing about wrapping.
    EXPECT_NE(mesh->text.find('\n'), std::string::npos) << mesh->text;
    // Undoes the wrap. Between words a break took the place of a space, so "Great\nJob!" becomes
    // "Great Job!" again; between characters it was added, so "Sw\nipe" becomes "Swipe". This
    // works because the texts have no breaks of their own.
    std::string rejoined;
    for (char ch : mesh->text)
        if (ch != '\n')
            rejoined += ch;
        else if (c.hasWhiteSpaces)
            rejoined += ' ';
    EXPECT_EQ(rejoined, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParagraphFit,
    ::testing::Values(
        ParagraphCase{"Great Job! Keep playing and earn more points!", true, false, 10, 6},
        ParagraphCase{"Great Job! Keep playing and earn more points!", true, true, 10, 6},
        ParagraphCase{"Swipe 2 candies Left-Right to match 3 of same color and earn points", true, true, 12, 5},
        ParagraphCase{"Swipe 2 candies Left-Right to match 3 of same color and earn points", false, false, 6, 8},
        ParagraphCase{"Combine 2 special candies to create a special effect.", true, false, 3, 20}));

// ---- the string operations of the wrap --------------------------------------------------------

struct OccurrenceCase {
    const char* s;
    const char* match;
    int occurence;
    int index;
    const char* replaced;  // ReplaceNextOccurence with "_"
};

// The helpers work on plain strings, so no engine fixture is needed.
class Occurrences : public ::testing::TestWithParam<OccurrenceCase> {};

TEST_P(Occurrences, CountFromPositionOneOn) {
    const OccurrenceCase& c = GetParam();
    // A number of zero or less, or one beyond the last match, gives -1.
    EXPECT_EQ(TextMeshExtensions::IndexOfOccurence(c.s, c.match, c.occurence), c.index);
    // When no such occurrence exists the string comes back unchanged; otherwise only that one
    // match is replaced. Matches may overlap: in "xaaaa" the second "aa" starts at 2, which gives
    // "xa_a".
    EXPECT_EQ(TextMeshExtensions::ReplaceNextOccurence(c.s, c.match, "_", c.occurence), c.replaced);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Occurrences,
    ::testing::Values(OccurrenceCase{"a\nb\nc", "\n", 1, 1, "a_b\nc"}, OccurrenceCase{"a\nb\nc", "\n", 2, 3, "a\nb_c"},
                      OccurrenceCase{"a\nb\nc", "\n", 3, -1, "a\nb\nc"},
                      OccurrenceCase{"a\nb\nc", "\n", 0, -1, "a\nb\nc"},
                      OccurrenceCase{"a\nb\nc", "\n", -2, -1, "a\nb\nc"},
                      // A match at position 0 is not counted.
                      OccurrenceCase{"\na\nb", "\n", 1, 2, "\na_b"}, OccurrenceCase{"\n", "\n", 1, -1, "\n"},
                      // The next search starts one past the last match.
                      OccurrenceCase{"xaaaa", "aa", 2, 2, "xa_a"}, OccurrenceCase{"ab cd ef", " ", 2, 5, "ab cd_ef"},
                      OccurrenceCase{"", "\n", 1, -1, ""}));

// ---- texts with nothing to scale, and broken set-ups -------------------------------------------

struct StopCase {
    const char* name;
    const char* text;
    Vector3 box;
    float characterSize;
    bool rowSplit, hasWhiteSpaces, increaseFont;
    // Not always the same as text: with wrapping on, "a b" at character size 0 still ends up as
    // two lines.
    const char* expectedText;
    const char* logged;  // a fragment of the log line, or null for none
};

class FitStops : public TextFitting, public ::testing::WithParamInterface<StopCase> {};

TEST_P(FitStops, EndsWithoutChangingWhatItCannotFit) {
    const StopCase& c = GetParam();
    engine::TextMesh* mesh = Label(c.text, c.box, c.characterSize);
    // The double check is on in every case, so the second wrapping pass has to cope with these
    // inputs as well.
    TextMeshExtensions::AdjustFontSize(mesh, c.rowSplit, c.hasWhiteSpaces, c.increaseFont, true);
    EXPECT_EQ(mesh->text, c.expectedText);
    if (c.logged) {
        EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.logged;
    } else {
        // The message is only built when the check fails, so front() is not called on an empty
        // log.
        EXPECT_TRUE(engine::Log::Lines().empty()) << engine::Log::Lines().front();
        // The size is compared only in cases without a log line. That also keeps NaN out of here,
        // which would not compare equal even to itself.
        EXPECT_EQ(mesh->characterSize, c.characterSize);
    }
}

// Multiplying infinity by a positive factor leaves it infinite, so no number of steps could bring
// such a text into its box.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, FitStops,
    ::testing::Values(
        StopCase{"EmptyTextOneLine", "", {10, 2, 0}, 1, false, true, true, "", nullptr},
        StopCase{"EmptyTextWords", "", {10, 2, 0}, 1, true, true, true, "", nullptr},
        StopCase{"EmptyTextCharacters", "", {10, 2, 0}, 1, true, false, true, "", nullptr},
        StopCase{"ZeroWidthBox", "Play", {0, 2, 0}, 1, true, true, true, "Play", nullptr},
        StopCase{"ZeroHeightBox", "Play", {10, 0, 0}, 1, false, true, true, "Play", nullptr},
        StopCase{"ZeroCharacterSize", "Play", {10, 2, 0}, 0, false, true, true, "Play", nullptr},
        StopCase{"ZeroCharacterSizeWrapped", "a b", {10, 2, 0}, 0, true, true, true, "a\nb", nullptr},
        StopCase{"InfiniteCharacterSize", "Play", {10, 2, 0}, kInfinity, true, true, true, "Play", "character size"},
        StopCase{
            "NotANumberCharacterSize", "Play", {10, 2, 0}, std::nanf(""), false, true, true, "Play", "character size"},
        // Too small to grow back within the step limit.
        StopCase{"VanishingCharacterSize", "Play", {10, 2, 0}, 1e-44f, false, true, true, "Play", "gave up growing"}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST_F(TextFitting, WithoutAColliderItWarnsAndLeavesTheText) {
    // A text mesh with no box collider beside it, so there is nothing to fit to.
    auto* mesh = engine::GameObject::Create("title")->AddComponent<engine::TextMesh>();
    mesh->text = "Play";
    TextMeshExtensions::AdjustFontSize(mesh, true, true, true, false);
    EXPECT_EQ(mesh->text, "Play");
    EXPECT_EQ(mesh->characterSize, 1.0f);
    // The warning names both the object and the active scene.
    EXPECT_TRUE(engine::Log::Contains("No collider attached to title object in" +
                                      engine::SceneManager::ActiveSceneName() + " Scene"));
}

TEST_F(TextFitting, TheBoxIsTheCollidersWorldBox) {
    // Twice the natural size leaves room for seven growing steps, to 1.1^7 = 1.95, as an eighth
    // would give 2.14.
    engine::TextMesh* plain = Label("Play", Measure("Play") * 2);
    engine::TextMesh* scaled = Label("Play", Measure("Play") * 2);
    // Set after the box was sized, so it enlarges text and collider together. If the fitting took
    // the collider's local size, the scaled text would look three times too large for it and
    // shrink.
    scaled->transform().localScale = {3, 3, 1};
    TextMeshExtensions::AdjustFontSize(plain, false, true, true, false);
    TextMeshExtensions::AdjustFontSize(scaled, false, true, true, false);
    // Text and box scale alike, so the scale changes nothing of the fit.
    EXPECT_GT(plain->characterSize, 1.0f);
    // Exact equality holds because both labels take the same number of steps from the same start.
    EXPECT_EQ(scaled->characterSize, plain->characterSize);
}

}  // namespace
