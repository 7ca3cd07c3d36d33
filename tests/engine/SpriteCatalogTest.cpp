/*
 * Checks the XML catalog that describes sprites and materials: what is read into a definition,
 * what a base sprite hands on, and what is logged when an entry or a whole file is bad. Several
 * tests feed text to LoadText under a made-up file name and read the result through Find and the
 * shared Log; the last two use Reload, which reads the shipped catalog. Find logs a name it
 * doesn't know, whereas sprites() can be asked about an absent one without a trace in the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SpriteCatalogTest : public EngineFixture {
protected:
    // Google Test makes a new fixture for each test, so definitions and the names already reported
    // start out empty.
    SpriteCatalog catalog;
};

TEST_F(SpriteCatalogTest, ReadsShapesSizesFillsMarksAndLayers) {
    ASSERT_TRUE(catalog.LoadText(R"(<sprites>
  <sprite name="gem" shape="star" points="6" inner="0.4" size="0.8 0.6" pivot="0.5 0" fill="#ff0000" fill2="#00ff0080"
          outline="#000000" outlineWidth="0.1">
    <mark kind="stripes_h" count="2" color="#ffffff" offset="0.1 -0.2"/>
    <layer sprite="other" rect="0.5 0.5 0.25 0.25"/>
    <label text="Go!" height="0.5"/>
  </sprite>
  <sprite name="square" size="2"/>
  <sprite name="pointer" shape="hand" size="0.7 0.9"/>
  <material name="icons" texture="gem" queue="3000" color="1 1 1 0.5"/>
</sprites>)",
                                 "test.xml"));
    // The layer names a sprite "other" that the text doesn't define; loading must stay silent
    // about it.
    EXPECT_TRUE(Log::Lines().empty());
    const SpriteDef* gem = catalog.Find("gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->shape, SpriteShape::Star);
    EXPECT_EQ(gem->points, 6);
    EXPECT_FLOAT_EQ(gem->inner, 0.4f);
    EXPECT_EQ(gem->size, (Vector2{0.8f, 0.6f}));
    EXPECT_EQ(gem->pivot, (Vector2{0.5f, 0}));
    EXPECT_EQ(gem->fill, (Color{1, 0, 0, 1}));
    // The last pair of digits is alpha: hex 80 is 128 of 255. The fill above has six digits and
    // comes out with alpha 1.
    EXPECT_NEAR(gem->fill2.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(gem->gradient, SpriteGradient::Vertical);  // fill2 alone asks for the vertical one
    ASSERT_TRUE(gem->outline.has_value());
    ASSERT_EQ(gem->marks.size(), 1u);
    EXPECT_EQ(gem->marks[0].kind, SpriteMarkKind::StripesH);
    EXPECT_EQ(gem->marks[0].count, 2);
    EXPECT_EQ(gem->marks[0].offset, (Vector2{0.1f, -0.2f}));
    ASSERT_EQ(gem->layers.size(), 1u);
    EXPECT_EQ(gem->layers[0].sprite, "other");
    EXPECT_FLOAT_EQ(gem->layers[0].w, 0.25f);
    ASSERT_EQ(gem->labels.size(), 1u);
    EXPECT_EQ(gem->labels[0].text, "Go!");
    EXPECT_EQ(gem->line, 2);
    // One number stands for both sides; a sprite without a shape is a rectangle.
    EXPECT_EQ(catalog.Find("square")->size, (Vector2{2, 2}));
    EXPECT_EQ(catalog.Find("square")->shape, SpriteShape::Rect);
    EXPECT_EQ(catalog.Find("pointer")->shape, SpriteShape::Hand);
    const MaterialDef* icons = catalog.FindMaterial("icons");
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->renderQueue, 3000);
    EXPECT_EQ(icons->texture, "gem");
    EXPECT_FLOAT_EQ(icons->color.a, 0.5f);
}

TEST_F(SpriteCatalogTest, BaseSpriteIsCopiedThenChanged) {
    catalog.LoadText(R"(<sprites>
  <sprite name="gem_red" shape="circle" size="0.9" fill="#ff0000" fill2="#800000"><mark kind="shine"/></sprite>
  <sprite name="gem_red_h" base="gem_red" outline="none"><mark kind="stripes_h"/></sprite>
  <sprite name="gem_pale" base="gem_red" fill="#ffeeee"/>
</sprites>)",
                     "test.xml");
    const SpriteDef* striped = catalog.Find("gem_red_h");
    ASSERT_NE(striped, nullptr);
    EXPECT_EQ(striped->shape, SpriteShape::Circle);
    EXPECT_EQ(striped->size, (Vector2{0.9f, 0.9f}));
    // Marks add up: the base's shine stays at index 0 and the sprite's own stripes follow at 1.
    // The ASSERT guards that index.
    ASSERT_EQ(striped->marks.size(), 2u);
    EXPECT_EQ(striped->marks[1].kind, SpriteMarkKind::StripesH);
    // A new fill without a new gradient colour is a plain fill.
    EXPECT_EQ(catalog.Find("gem_pale")->fill2, catalog.Find("gem_pale")->fill);
}

TEST_F(SpriteCatalogTest, MalformedEntriesAreLoggedWithFileAndLineAndLeftOut) {
    struct Case {
        const char* entry;
        const char* logged;
    };
    // Each case holds one fault and words its report must contain. An entry named x has to be left
    // out whole, even where the fault sits in a nested mark or layer.
    const Case cases[] = {
        {R"(<sprite shape="circle"/>)", "without a name"},
        {R"(<sprite name="x" shape="blob"/>)", "unknown shape \"blob\""},
        {R"(<sprite name="x" size="0 1"/>)", "size must be above zero"},
        {R"(<sprite name="x" size="big"/>)", "bad size \"big\""},
        // Not-a-number passes every range check: it must not reach the ranges (nor an int).
        {R"(<sprite name="x" sides="nan"/>)", "bad sides \"nan\""},
        {R"(<sprite name="x" size="1 nan"/>)", "bad size \"1 nan\""},
        {R"(<sprite name="x" pivot="nan 0"/>)", "bad pivot \"nan 0\""},
        {R"(<sprite name="x" fill="1 nan 0"/>)", "bad colour fill"},
        {R"(<sprite name="x"><mark kind="dot" count="nan"/></sprite>)", "bad count \"nan\""},
        {R"(<sprite name="x"><layer sprite="a" rect="0 0 inf 1"/></sprite>)", "bad rect"},
        {R"(<sprite name="x" fill="#12345"/>)", "bad colour fill"},
        {R"(<sprite name="x" colour="#ffffff"/>)", "unknown attribute colour"},
        {R"(<sprite name="x"><mark kind="sparkles"/></sprite>)", "unknown kind \"sparkles\""},
        {R"(<sprite name="x"><mark color="#fff"/></sprite>)", "mark without kind"},
        {R"(<sprite name="x"><layer rect="0 0 1 1"/></sprite>)", "layer without sprite"},
        {R"(<sprite name="x" base="missing"/>)", "unknown base \"missing\""},
        {R"(<sprite name="good"/>)", "defined twice"},
        {R"(<picture name="x"/>)", "unknown entry <picture>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SpriteCatalog fresh;
        Log::Clear();
        const std::string text = std::string("<sprites>\n<sprite name=\"good\"/>\n") + c.entry + "\n</sprites>";
        // Still true: a bad entry costs that entry alone, not the file.
        EXPECT_TRUE(fresh.LoadText(text, "bad.xml"));
        // One fault gives one line, without follow-up reports. The rfind from position 0 below
        // then tests for a prefix.
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].rfind("bad.xml:3: ", 0), 0u) << Log::Lines()[0];
        EXPECT_NE(Log::Lines()[0].find(c.logged), std::string::npos) << Log::Lines()[0];
        EXPECT_NE(fresh.Find("good"), nullptr);
        EXPECT_EQ(fresh.sprites().count("x"), 0u);
    }
}

TEST_F(SpriteCatalogTest, BrokenFileIsLoggedWithItsLine) {
    EXPECT_FALSE(catalog.LoadText("<sprites>\n<sprite name=\"a\">\n</sprites>", "broken.xml"));
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].rfind("broken.xml:3: ", 0), 0u) << Log::Lines()[0];
    EXPECT_TRUE(catalog.sprites().empty());
}

TEST_F(SpriteCatalogTest, UnknownNameIsLoggedOnce) {
    EXPECT_EQ(catalog.Find("nothing"), nullptr);
    EXPECT_EQ(catalog.Find("nothing"), nullptr);
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Contains("Sprite not found: nothing"));
}

TEST_F(SpriteCatalogTest, ReloadKeepsOnlyTheUnchangedFilesOwnReading) {
    catalog.Reload();
    const SpriteDef* tile = catalog.Find("tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(catalog.Find("nothing"), nullptr);
    catalog.Reload();
    // Equal pointers show that the definitions were left in place; code that holds one across a
    // reload relies on the file being unchanged.
    EXPECT_EQ(catalog.Find("tile"), tile) << "the file is unchanged: nothing is read again";
    Log::Clear();
    EXPECT_EQ(catalog.Find("nothing"), nullptr);
    EXPECT_TRUE(Log::Contains("Sprite not found: nothing")) << "a reload forgets what was reported";

    // Entries loaded on top, or a cleared catalog, are not the file's reading.
    ASSERT_TRUE(catalog.LoadText(R"(<sprites><sprite name="extra"/></sprites>)", "extra.xml"));
    // The file itself has not changed, yet this reload has to read it, as the catalog no longer
    // holds the file's content alone.
    catalog.Reload();
    EXPECT_EQ(catalog.sprites().count("extra"), 0u);
    EXPECT_NE(catalog.Find("tile"), nullptr);
    catalog.Clear();
    // An emptied catalog must be filled again although the file is the same as at the last
    // reading.
    catalog.Reload();
    EXPECT_NE(catalog.Find("tile"), nullptr);
}

TEST_F(SpriteCatalogTest, ShippedCatalogLoadsCleanlyWithThePieceSprites) {
    catalog.Reload();
    // The front() call is evaluated only when the check fails, that is when there is a line to
    // show, so it is not reached on an empty log.
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
    // Six colours with five suffixes make 30 gem names, the empty suffix being the plain gem, and
    // there is one rocket for each colour.
    for (const char* colour : {"red", "blue", "green", "yellow", "orange", "pink"}) {
        for (const char* suffix : {"", "_h", "_v", "_bomb", "_ice"})
            EXPECT_NE(catalog.Find(std::string("gem_") + colour + suffix), nullptr) << colour << suffix;
        EXPECT_NE(catalog.Find(std::string("rocket_") + colour), nullptr) << colour;
    }
    for (const char* name :
         {"colour_bomb",    "blocker",     "contagious", "stone_1", "stone_2",     "stone_3",     "magic_breaker",
          "dead_cell",      "jelly_1",     "jelly_2",    "tile",    "board_frame", "killer_bomb", "drop_down",
          "chameleon_mark", "jumper_mark", "panel",      "star",    "heart",       "coin",        "button_green"})
        EXPECT_NE(catalog.Find(name), nullptr) << name;
    // Every layer names a sprite there is; every material's texture is a sprite.
    for (const auto& [name, sprite] : catalog.sprites())
        for (const SpriteLayer& layer : sprite.layers) EXPECT_NE(catalog.Find(layer.sprite), nullptr) << name;
    for (const char* material :
         {"collectMaterial", "jellyMaterial", "bringMaterial", "rocketMaterial", "ballanceMaterial"}) {
        const MaterialDef* def = catalog.FindMaterial(material);
        ASSERT_NE(def, nullptr) << material;
        EXPECT_NE(catalog.Find(def->texture), nullptr) << material;
    }
    // Covers the lookups above too: a Find that missed would have left a line.
    EXPECT_TRUE(Log::Lines().empty());
}

}  // namespace
