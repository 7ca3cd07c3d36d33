/*
 * Checks how a scene's build is compared with a text list of the objects it should hold, and how
 * that list is parsed. The fixture writes an inventory and a scene of the same name into a scratch
 * folder, loads the scene and collects the log lines that report something missing; the parser is
 * tested alone on a string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SceneInventory.h"
#include "engine/SceneManager.h"
#include "tests/support/ScratchSceneFolder.h"

namespace {

// A scene's build against the inventory laid beside it.
class SceneInventoryCheck : public ScratchSceneFolder {
protected:
    // The scene is the same in each call and the inventory is overwritten. The log is cleared just
    // before the load, so the lines returned belong to this build, in the order they were logged.
    std::vector<std::string> LacksAfterBuilding(const std::string& inventory) {
        std::filesystem::create_directories(std::filesystem::path(engine::Resources::SearchPaths().front()) /
                                            "inventory");
        Write("inventory/Stage.txt", inventory);
        Write("scenes/Stage.xml", R"(<scene>
  <object name="Holder">
    <object name="Lamp" active="false"><Camera/></object>
  </object>
  <object name="Door"/>
</scene>)");
        engine::Log::Clear();
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("Stage"));
        std::vector<std::string> lacks;
        for (const std::string& line : engine::Log::Lines())
            if (line.find(" lacks ") != std::string::npos) lacks.push_back(line);
        return lacks;
    }
};

TEST_F(SceneInventoryCheck, LogsEachObjectTheBuiltSceneLacksAndNothingForWhatItHolds) {
    struct Case {
        const char* inventory;
        std::vector<std::string> lacks;
    };
    // In this scene Door has no Camera, and Lamp sits under Holder, so Door/Lamp is missing. For
    // clip, event and state rows the last column is not taken as a component: Door passes with
    // Open.
    const Case cases[] = {
        // Inactive children count, by name or by path, with or without a component asked for.
        {"object | Lamp | Camera\nobject | Holder/Lamp | -\nclip | Door | Open\nevent | Holder | Ring\n", {}},
        // A missing object, one without the component and one under another parent.
        {"object | Window | -\nobject | Door | Camera\nobject | Door/Lamp | -\nstate | Bell | Ring\n",
         {"scene \"Stage\" lacks object \"Window\"", "scene \"Stage\" lacks object \"Door\" with Camera",
          "scene \"Stage\" lacks object \"Door/Lamp\"", "scene \"Stage\" lacks object \"Bell\""}},
        // Kept objects come from another scene; components, templates and comments are not objects.
        {"# a comment\nkept | Manager | Camera\ncomponent | Camera\ntemplate | Piece | Camera\nstate | - | Open\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LacksAfterBuilding(c.inventory), c.lacks) << c.inventory;
}

TEST(SceneInventoryParse, ReadsKindNameAndDetailWithTheirLines) {
    const auto entries =
        engine::SceneInventory::Parse("# head\n\nobject | Main Camera | Camera\n  component |Input\n | Stray | -\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, "object");
    EXPECT_EQ(entries[0].name, "Main Camera");
    EXPECT_EQ(entries[0].detail, "Camera");
    EXPECT_EQ(entries[0].line, 3);
    EXPECT_EQ(entries[1].kind, "component");
    EXPECT_EQ(entries[1].name, "Input");
    EXPECT_EQ(entries[1].detail, "-");
    EXPECT_EQ(entries[1].line, 4);
}

}  // namespace
