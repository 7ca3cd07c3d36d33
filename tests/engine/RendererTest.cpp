/*
 * Checks what text and sprite renderers report about themselves: their bounds, text layout, sprite
 * choice and materials. Text is measured with fixed character sizes, so expected bounds can be
 * worked out by hand. Properties are mostly changed on a live component and read back at once,
 * which catches results kept from before the change. The layout tests call the layout builder
 * directly and work in pixels, while bounds are in world units.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/SceneLoader.h"
#include "engine/SpriteCatalog.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLayout.h"
#include "engine/TextMesh.h"
#include "engine/TextMetrics.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectBrokenInvariants.h"

using namespace engine;

namespace {

// Compares x and y only; the z of the center is not looked at.
void ExpectBounds(const Bounds& bounds, Vector3 center, Vector2 size) {
    EXPECT_NEAR(bounds.center.x, center.x, 1e-4);
    EXPECT_NEAR(bounds.center.y, center.y, 1e-4);
    EXPECT_NEAR(bounds.size.x, size.x, 1e-4);
    EXPECT_NEAR(bounds.size.y, size.y, 1e-4);
}

// Every character is ten pixels wide, every line twenty high, whatever the font.
class TenByTwenty final : public TextMetrics {
public:
    // Sizes grow in proportion to the font size, with 16 as the base, and bold doubles the width.
    // Three characters at size 32 measure 60 by 40, or 120 by 40 in bold.
    LineSize Measure(std::string_view, int fontSize, bool bold, std::string_view line) override {
        return {static_cast<float>(line.size()) * 10.0f * static_cast<float>(fontSize) / 16.0f * (bold ? 2.0f : 1.0f),
                20.0f * static_cast<float>(fontSize) / 16.0f};
    }
};

class RendererTest : public EngineFixture {
protected:
    // Installs the fixed sizes before each test, so a test that replaces them does not change what
    // the next one measures.
    void SetUp() override {
        EngineFixture::SetUp();
        TextMetrics::Set(std::make_shared<TenByTwenty>());
    }
    TextMesh* MakeText(const std::string& text) {
        auto* mesh = GameObject::Create("text")->AddComponent<TextMesh>();
        mesh->text = text;
        return mesh;
    }
};

TEST_F(RendererTest, TextBoundsFollowEveryChangeAtOnce) {
    TextMesh* mesh = MakeText("abcd");
    // 16 px font, character size 1: a pixel is 0.1 units; 4 x 10 px by 20 px.
    ExpectBounds(mesh->bounds(), {2, -1, 0}, {4, 2});
    // Eight characters are 80 px, so 8 units wide. The text starts at its position and grows to
    // the right and down, which puts the center at 4, -1.
    mesh->text = "abcdefgh";
    ExpectBounds(mesh->bounds(), {4, -1, 0}, {8, 2});
    // Half the character size halves the unit per pixel to 0.05: 80 px become 4 units and 20 px
    // become 1.
    mesh->characterSize = 0.5f;
    ExpectBounds(mesh->bounds(), {2, -0.5f, 0}, {4, 1});
    // The widest line sets the width: 40 px at 0.05 is 2 units, and two lines of 20 px are 2 units
    // high.
    mesh->text = "ab\nabcd";
    ExpectBounds(mesh->bounds(), {1, -1, 0}, {2, 2});
    // Font size 32 doubles every pixel measure, so the block becomes 80 by 80 px, or 4 by 4 units.
    mesh->fontSize = 32;
    ExpectBounds(mesh->bounds(), {2, -2, 0}, {4, 4});
    // Scale applies to both size and offset: the center 2, -2 becomes 4, -6, and the position 10,
    // 10 moves it to 14, 4.
    mesh->transform().localScale = {2, 3, 1};
    mesh->transform().localPosition = {10, 10, 0};
    ExpectBounds(mesh->bounds(), {14, 4, 0}, {8, 12});
    // Empty text still has bounds, of zero size at the object's position.
    mesh->text = "";
    ExpectBounds(mesh->bounds(), {10, 10, 0}, {0, 0});
}

TEST_F(RendererTest, TextBoundsFollowNewMetrics) {
    TextMesh* mesh = MakeText("abcd");
    const float before = mesh->bounds().size.x;
    TextMetrics::Set(nullptr);  // the fixed-width default: 0.6 em a character
    // The mesh itself did not change, only the metrics behind it, yet the width must go from 4 to
    // 3.84.
    EXPECT_NEAR(mesh->bounds().size.x, 4 * 0.6f * 16 * 0.1f, 1e-4);
    EXPECT_NE(mesh->bounds().size.x, before);
}

TEST_F(RendererTest, AnchorPlacesTheTextAroundItsPosition) {
    struct Case {
        TextAnchor anchor;
        Vector3 center;
    };
    // The block is 4 by 2 units, so the center lies half of that, 2 and 1, away from the position.
    // An upper anchor hangs the text below its position, hence the negative y.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {2, -1, 0}},   {TextAnchor::UpperCenter, {0, -1, 0}},
        {TextAnchor::UpperRight, {-2, -1, 0}}, {TextAnchor::MiddleLeft, {2, 0, 0}},
        {TextAnchor::MiddleCenter, {0, 0, 0}}, {TextAnchor::MiddleRight, {-2, 0, 0}},
        {TextAnchor::LowerLeft, {2, 1, 0}},    {TextAnchor::LowerCenter, {0, 1, 0}},
        {TextAnchor::LowerRight, {-2, 1, 0}},
    };
    TextMesh* mesh = MakeText("abcd");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        mesh->anchor = c.anchor;
        ExpectBounds(mesh->bounds(), c.center, {4, 2});
    }
}

TEST_F(RendererTest, AlignmentPlacesShorterLinesInTheBlock) {
    TextMesh* mesh = MakeText("ab\nabcdef");
    const TextLayout::Line& shortLine = mesh->layout().lines[0];
    // The short line is 2 units wide in a block of 6, which leaves 4 spare: none, half or all of
    // it goes before the line.
    const float starts[] = {0, 2, 4};
    for (int alignment = 0; alignment < 3; ++alignment) {
        mesh->alignment = static_cast<TextAlignment>(alignment);
        EXPECT_NEAR(mesh->LineStart(shortLine), starts[alignment], 1e-4) << alignment;
    }
}

TEST_F(RendererTest, LineSpacingSpreadsLines) {
    TextMesh* mesh = MakeText("a\nb\nc");
    mesh->lineSpacing = 1.5f;
    // First line 20 px, then two more lines each advanced 30 px: 20 + 30 + 30 = 80 px.
    EXPECT_NEAR(mesh->bounds().size.y, 8, 1e-4);
}

TEST_F(RendererTest, RichTextTagsStyleRunsAndQuadsTakeTheirSize) {
    TenByTwenty metrics;
    TextLayout::Style style;
    const TextLayout layout = TextLayout::Build(
        "12<quad material=1 size=60 x=0.6f y=0.8f width=0.2f height=0.2f/> <color=#ff0000>red</color>\n"
        "<b>b</b><size=32>big</size>",
        style, metrics);
    ASSERT_EQ(layout.lines.size(), 2u);
    const auto& first = layout.lines[0].runs;
    // The text before the icon, the icon, the space after it and the colored word each become a
    // run.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].text, "12");
    ASSERT_TRUE(first[1].quad.has_value());
    EXPECT_EQ(first[1].quad->material, 1);
    EXPECT_FLOAT_EQ(first[1].quad->x, 0.6f);
    EXPECT_FLOAT_EQ(first[1].quad->y, 0.8f);
    EXPECT_FLOAT_EQ(first[1].width, 60);
    // The icon starts after the two 10 px characters of "12".
    EXPECT_FLOAT_EQ(first[1].x, 20);
    EXPECT_EQ(first[2].text, " ");
    EXPECT_EQ(first[3].text, "red");
    ASSERT_TRUE(first[3].color.has_value());
    EXPECT_EQ(*first[3].color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(layout.lines[0].height, 60);  // the icon is taller than the text
    const auto& second = layout.lines[1].runs;
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(second[0].bold);
    EXPECT_EQ(second[1].fontSize, 32);
    EXPECT_FALSE(second[1].bold);
    // The second line starts where the 60 px first line ends. Its tallest run has size 32 and is
    // 40 px high, so the whole layout is 100.
    EXPECT_FLOAT_EQ(layout.lines[1].top, 60);
    EXPECT_FLOAT_EQ(layout.height, 100);
}

TEST_F(RendererTest, TagsThatDoNotParseStayInTheText) {
    TenByTwenty metrics;
    TextLayout::Style style;
    // Each text fails in its own way, such as an unknown color, a closing tag with nothing open, a
    // quad with only a size, or a size of zero.
    const char* literal[] = {"a < b",     "<color=nocolour>x", "</b>x", "<quad size=60/>",
                             "<size=0>x", "<unknown>x",        "a<b"};
    for (const char* text : literal) {
        const TextLayout layout = TextLayout::Build(text, style, metrics);
        ASSERT_EQ(layout.lines.size(), 1u) << text;
        std::string joined;
        // A text may be split into several runs, so they are joined before comparing; no character
        // may be lost.
        for (const auto& run : layout.lines[0].runs) joined += run.text;
        EXPECT_EQ(joined, text);
    }
    style.richText = false;
    const TextLayout plain = TextLayout::Build("<b>x</b>", style, metrics);
    EXPECT_EQ(plain.lines[0].runs[0].text, "<b>x</b>");
}

TEST_F(RendererTest, SpriteBoundsComeFromSizePivotAndTransform) {
    // Without a pivot test_box is centered on its object, while test_bar has its object at the
    // middle of its bottom edge.
    SpriteCatalog::Current().LoadText(R"(<sprites>
  <sprite name="test_box" size="2 1"/>
  <sprite name="test_bar" size="1 4" pivot="0.5 0"/>
</sprites>)",
                                      "test.xml");
    GameObject* parent = GameObject::Create("parent");
    parent->transform().localScale = {2, 2, 1};
    GameObject* child = GameObject::Create("child", parent);
    child->transform().localPosition = {1, 1, 0};
    auto* sprite = child->AddComponent<SpriteRenderer>();
    sprite->sprite = "test_box";
    // The parent's scale of 2 doubles the child's offset of 1, 1 as well as the 2 by 1 sprite.
    ExpectBounds(sprite->bounds(), {2, 2, 0}, {4, 2});
    child->transform().localEulerAngles = {0, 0, 90};
    // A quarter turn about the center swaps width and height and leaves the center alone.
    ExpectBounds(sprite->bounds(), {2, 2, 0}, {2, 4});
    child->transform().localEulerAngles = {};
    sprite->sprite = "test_bar";
    // The bar is 2 by 8 after scaling and stands on its pivot, so its center is 4 above the
    // object's y of 2.
    ExpectBounds(sprite->bounds(), {2, 6, 0}, {2, 8});
    sprite->sprite = "";
    ExpectBounds(sprite->bounds(), {2, 2, 0}, {0, 0});
}

TEST_F(RendererTest, SpriteFromAListTakesTheEntryOrKeepsItsSpriteOutsideTheList) {
    const std::vector<std::string> sprites = {"gem_red", "gem_blue", "gem_green"};
    auto* renderer = GameObject::Create("piece")->AddComponent<SpriteRenderer>();
    EXPECT_TRUE(renderer->SetSpriteFrom(sprites, 2));
    EXPECT_EQ(renderer->sprite, "gem_green");
    for (const int outside : {3, -1, 1000}) {
        // Made anew on each pass, so that the count of one below covers this call alone.
        ExpectBrokenInvariants expected;
        EXPECT_FALSE(renderer->SetSpriteFrom(sprites, outside)) << outside;
        EXPECT_EQ(renderer->sprite, "gem_green") << outside;
        ASSERT_EQ(expected.messages().size(), 1u) << outside;
        EXPECT_NE(expected.messages()[0].find("sprite " + std::to_string(outside) + " is not among the 3"),
                  std::string::npos)
            << expected.messages()[0];
    }
    ExpectBrokenInvariants expected;
    // In an empty list even index 0 is outside, and it is reported the same way.
    EXPECT_FALSE(renderer->SetSpriteFrom({}, 0));
    EXPECT_EQ(expected.messages().size(), 1u);
}

TEST_F(RendererTest, OwnMaterialIsACopyAndSharedOneIsShared) {
    auto* a = GameObject::Create("a")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->renderQueue(), Material::kDefaultRenderQueue);
    // Both renderers hold the same material, so a change made through one shows in the other.
    a->sharedMaterial()->color = {0, 0, 0, 0.5f};
    EXPECT_FLOAT_EQ(b->sharedMaterial()->color.a, 0.5f);
    // Asking for the renderer's own material splits it from the shared one, so the new queue does
    // not reach b.
    a->material().renderQueue = 3000;
    EXPECT_EQ(a->renderQueue(), 3000);
    EXPECT_EQ(b->renderQueue(), Material::kDefaultRenderQueue);
    EXPECT_FLOAT_EQ(a->material().color.a, 0.5f);  // copied from the shared one at that moment
    // A copy of the object shares the copied material until it asks for its own.
    GameObject* clone = Instantiate(a->gameObject());
    auto* c = clone->GetComponent<SpriteRenderer>();
    EXPECT_EQ(c->sharedMaterial(), a->sharedMaterial());
    // The clone splits off at this first request, which is why a keeps its queue of 3000.
    c->material().renderQueue = 1000;
    EXPECT_EQ(a->renderQueue(), 3000);
}

TEST_F(RendererTest, SceneFieldsNameMaterialsAndTheirQueues) {
    SpriteCatalog::Current().LoadText(
        R"(<sprites><material name="test_overlay" queue="3100" texture="tile"/></sprites>)", "test.xml");
    GameObject* root = SceneLoader::BuildFromText(R"(<scene><object name="goal">
  <TextMesh text="12" font="NoSuchFont" materials="genericFontMaterial;test_overlay" sortingOrder="4" anchor="4"/>
</object></scene>)",
                                                  "scene.xml");
    ASSERT_NE(root, nullptr);
    auto* text = root->GetComponent<TextMesh>();
    ASSERT_NE(text, nullptr);
    // The semicolon separates two names, and their order is kept: the overlay defined above comes
    // second.
    ASSERT_EQ(text->sharedMaterials().size(), 2u);
    EXPECT_EQ(text->sharedMaterials()[1]->renderQueue, 3100);
    EXPECT_EQ(text->sharedMaterials()[1]->mainTexture, "tile");
    EXPECT_EQ(text->sortingOrder, 4);
    EXPECT_EQ(text->anchor, TextAnchor::MiddleCenter);
    // Without materials a text is drawn with its font's.
    auto* plain = GameObject::Create("plain")->AddComponent<TextMesh>();
    EXPECT_EQ(plain->sharedMaterial(), Material::OfFont("DejaVuSans"));
}

// The default material is kept between reads; every change it depends on must show at the next read.
TEST_F(RendererTest, KeptDefaultMaterialFollowsItsFontForgettingAndNewMaterials) {
    auto* text = MakeText("12");
    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    // These first reads matter: they give the renderers a default material to keep, which the
    // later changes must then replace.
    EXPECT_EQ(text->sharedMaterial(), Material::OfFont("DejaVuSans"));
    EXPECT_EQ(sprite->sharedMaterial(), Material::Shared("Default"));
    text->font = "Other";
    EXPECT_EQ(text->sharedMaterial(), Material::OfFont("Other"));
    EXPECT_EQ(text->renderQueue(), Material::kDefaultRenderQueue);

    // Holding the old material keeps it alive, so its successor cannot get the same address and
    // the comparison below means something.
    const std::shared_ptr<Material> forgotten = sprite->sharedMaterial();
    Material::ForgetShared();
    // The queues are set on the materials looked up after the forgetting. The renderers report
    // 2500 and 2600 only if they look theirs up again too.
    Material::OfFont("Other")->renderQueue = 2500;
    Material::Shared("Default")->renderQueue = 2600;
    EXPECT_NE(sprite->sharedMaterial(), forgotten);
    EXPECT_EQ(sprite->sharedMaterial(), Material::Shared("Default"));
    EXPECT_EQ(text->renderQueue(), 2500);
    EXPECT_EQ(sprite->renderQueue(), 2600);

    auto overlay = std::make_shared<Material>("overlay");
    overlay->renderQueue = 3000;
    text->SetSharedMaterial(overlay);
    EXPECT_EQ(text->renderQueue(), 3000);
    // Once a material was set explicitly, the font no longer decides, so changing it must not
    // bring the font's material back.
    text->font = "Third";
    EXPECT_EQ(text->sharedMaterial(), overlay);
    ASSERT_EQ(text->sharedMaterials().size(), 1u);
}

}  // namespace
