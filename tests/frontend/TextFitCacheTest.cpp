/*
 * Fits one goal label again and again and checks that an earlier fitting is reused only while
 * everything it depends on is unchanged. FitWith puts the label back to the same start, lets a
 * case alter one input and returns the fitted text and size. Each case then runs the sequence
 * unchanged, changed, changed, unchanged: the first two results must differ and the last two must
 * repeat them exactly. A simple stand-alone metrics class makes text widths depend on font, weight
 * and a factor, so that each of these can be varied. A separate test covers fittings that gave up,
 * which must run again.
 */
#include "frontend/TextFitCache.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextMesh.h"
#include "engine/TextMetrics.h"
#include "engine/Utf8.h"
#include "frontend/LanguageManager.h"
#include "frontend/TextMeshExtensions.h"
#include "tests/support/GameFixture.h"

namespace {

// Characters half an em wide, or a whole em in the font "Wide", times the metrics' own factor.
class FontWiseMetrics final : public engine::TextMetrics {
public:
    explicit FontWiseMetrics(float factor) : factor_(factor) {}
    // For example, "Play" at font size 40 with factor 1 is 4 * 0.5 * 40 = 80 wide and 48 high, and
    // 96 wide in bold. The height depends on the font size alone.
    LineSize Measure(std::string_view font, int fontSize, bool bold, std::string_view line) override {
        float characters = 0;
        // Next moves the position past one whole character, so a character of several bytes counts
        // once.
        for (size_t at = 0; at < line.size(); ++characters) engine::Utf8::Next(line, at);
        const float em = (font == "Wide" ? 1.0f : 0.5f) * factor_ * (bold ? 1.2f : 1.0f);
        const auto size = static_cast<float>(fontSize);
        return {characters * em * size, 1.2f * size};
    }

private:
    float factor_;
};

constexpr const char* kGoal = "Collect 12 red pieces";

// A goal label in a panel, fitted in rows as the screens fit their texts.
class TextFitReuse : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::TextMetrics::Set(std::make_shared<FontWiseMetrics>(1.0f));
        // The label gets a parent so that a case can turn the parent and leave the label's own
        // transform alone.
        auto* panel = engine::GameObject::Create("panel");
        auto* object = engine::GameObject::Create("goal");
        object->transform().SetParent(&panel->transform());
        object->transform().localPosition = {0.3f, 1.7f, 0};
        mesh_ = object->AddComponent<engine::TextMesh>();
        mesh_->anchor = engine::TextAnchor::MiddleCenter;
        box_ = object->AddComponent<engine::BoxCollider>();
        box_->size = {6, 3, 0};
    }
    void TearDown() override {
        engine::TextMetrics::Set(nullptr);
        GameFixture::TearDown();
    }

    struct Fitted {
        std::string text;
        float characterSize;
        // Sizes are compared exactly: a repeated fitting has to give the very same float, not one
        // close to it.
        bool operator==(const Fitted&) const = default;
        friend void PrintTo(const Fitted& f, std::ostream* out) {
            *out << '"' << f.text << "\" at " << f.characterSize;
        }
    };
    // Fits the goal from character size 1, with the case's change made or undone first.
    Fitted FitWith(void (*apply)(engine::TextMesh&, bool), bool changed) {
        // Fit overwrites both the text and the size, so both are put back before each fitting. The
        // case's change comes after this, or the reset would wipe out a changed text or start
        // size.
        mesh_->text = kGoal;
        mesh_->characterSize = 1;
        apply(*mesh_, changed);
        TextMeshExtensions::Fit(*mesh_, true);
        return {mesh_->text, mesh_->characterSize};
    }
    bool Inside() const {
        // Both sizes are world bounds, so the check also holds for a turned label or parent.
        const engine::Vector3 box = box_->bounds().size, extent = mesh_->bounds().size;
        return extent.x <= box.x && extent.y <= box.y;
    }

    engine::TextMesh* mesh_ = nullptr;
    engine::BoxCollider* box_ = nullptr;
};

// The change is a plain function pointer, so a case can capture nothing and works on the mesh it
// is given or on global state.
struct ChangeCase {
    const char* name;
    // Makes the change (true) or puts back what the label had (false).
    void (*apply)(engine::TextMesh&, bool);
};

class ReuseAfterChange : public TextFitReuse, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ReuseAfterChange, AChangedInputIsFittedAfreshAndTheOldFittingStillHolds) {
    const ChangeCase& c = GetParam();
    const Fitted before = FitWith(c.apply, false);
    const Fitted changed = FitWith(c.apply, true);
    // Equal results would mean either that the old fitting was handed out again or that the case's
    // change is too small to matter.
    EXPECT_NE(changed, before) << "the change was answered with the fitting from before it";
    EXPECT_TRUE(Inside()) << changed.text << " at " << changed.characterSize;
    EXPECT_EQ(FitWith(c.apply, true), changed);
    // Going back to the first inputs must give the first result, even though another fitting was
    // made in between.
    EXPECT_EQ(FitWith(c.apply, false), before);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ReuseAfterChange,
    ::testing::Values(
        ChangeCase{"TheText",
                   [](engine::TextMesh& m, bool on) {
                       // Nothing to undo when off, because FitWith has just restored the text; the
                       // start size below works the same way. Inputs that FitWith does not reset
                       // are written in both directions.
                       if (on) m.text = "Collect 12 red pieces and 4 stones";
                   }},
        ChangeCase{"TheStartSize",
                   [](engine::TextMesh& m, bool on) {
                       if (on) m.characterSize = 0.5f;
                   }},
        ChangeCase{"TheBox",
                   [](engine::TextMesh& m, bool on) { m.GetComponent<engine::BoxCollider>()->size.x = on ? 3 : 6; }},
        ChangeCase{"TheRotation", [](engine::TextMesh& m, bool on) { m.transform().localEulerAngles.z = on ? 90 : 0; }},
        ChangeCase{"TheParentsRotation",
                   [](engine::TextMesh& m, bool on) { m.transform().parent()->localEulerAngles.z = on ? 90 : 0; }},
        ChangeCase{"TheFont", [](engine::TextMesh& m, bool on) { m.font = on ? "Wide" : "DejaVuSans"; }},
        ChangeCase{"TheFontSize", [](engine::TextMesh& m, bool on) { m.fontSize = on ? 40 : 0; }},
        ChangeCase{"TheFontStyle",
                   [](engine::TextMesh& m, bool on) {
                       m.fontStyle = on ? engine::FontStyle::Bold : engine::FontStyle::Normal;
                   }},
        ChangeCase{"TheLineSpacing", [](engine::TextMesh& m, bool on) { m.lineSpacing = on ? 2.0f : 1.0f; }},
        ChangeCase{"TheMetrics",
                   [](engine::TextMesh&, bool on) {
                       // A new object is set on every call, so the last fitting runs with other
                       // metrics than the first but with the same factor, and still has to match
                       // it.
                       engine::TextMetrics::Set(std::make_shared<FontWiseMetrics>(on ? 1.7f : 1.0f));
                   }},
        // Japanese breaks between any two characters.
        ChangeCase{"TheLanguage",
                   [](engine::TextMesh&, bool on) { LanguageManager::chosenLanguage = on ? "_jp" : "_en"; }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST_F(TextFitReuse, AFittingThatGaveUpIsTriedAndLoggedAgain) {
    auto* object = engine::GameObject::Create("title");
    auto* title = object->AddComponent<engine::TextMesh>();
    object->AddComponent<engine::BoxCollider>()->size = {10, 2, 0};
    // Both attempts start from the same text, size and box. The log is cleared each time, so the
    // second one passes only if the fitting really runs again rather than being answered from the
    // first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        engine::Log::Clear();
        title->text = "Play";
        title->characterSize = 1e-44f;  // too small to grow back within the step limit
        TextMeshExtensions::AdjustFontSize(title, false, true, true, false);
        EXPECT_TRUE(engine::Log::Contains("gave up growing")) << "attempt " << attempt;
    }
}

}  // namespace
