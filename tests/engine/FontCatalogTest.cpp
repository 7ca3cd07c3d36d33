/*
 * Checks when FontCatalog keeps what it read from the font file and when a reload brings it back.
 */
#include <gtest/gtest.h>

#include "engine/FontCatalog.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class FontCatalogTest : public EngineFixture {
protected:
    FontCatalog catalog;
};

TEST_F(FontCatalogTest, ReloadKeepsOnlyTheUnchangedFilesOwnReading) {
    Resources::SetSearchPaths({Resources::ShippedFolder()});
    catalog.Reload();
    const std::string shippedDefault = catalog.defaultFont();
    // The address is kept, not just the name: the same address after Reload shows that the
    // definition was not built anew.
    const FontDef* shipped = &catalog.Resolve(shippedDefault);
    ASSERT_EQ(shipped->name, shippedDefault);
    catalog.Reload();
    EXPECT_EQ(&catalog.Resolve(shippedDefault), shipped) << "the file is unchanged: nothing is read again";
    // The log is emptied in each round, so the second one passes only if the reload between them
    // made the missing font reportable again.
    for (int reload = 0; reload < 2; ++reload) {
        Log::Clear();
        catalog.Resolve("Nothing");
        EXPECT_TRUE(Log::Contains("Font \"Nothing\" not found")) << "a reload forgets what was reported";
        catalog.Reload();
    }

    // A table loaded on top is not the file's reading.
    ASSERT_TRUE(catalog.LoadText(R"(<fonts default="Other"><font name="Other" file="other.ttf"/></fonts>)", "t.xml"));
    EXPECT_EQ(catalog.defaultFont(), "Other");
    catalog.Reload();
    EXPECT_EQ(catalog.defaultFont(), shippedDefault);
    EXPECT_EQ(catalog.Resolve(shippedDefault).name, shippedDefault);
}

}  // namespace
