/*
 * Runs the game on shipped scenes that each lack one top-level object, and checks that it still
 * exits normally and names something that went with the object. Removals() works out the cases
 * from the scene files and their inventories before the first test runs. For each case the fixture
 * makes a folder, and the test writes the altered scene and a settings file into it, starts the
 * game on them and searches err.txt for the report.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameRun.h"
#include "tests/support/SceneInventory.h"

namespace {

namespace fs = std::filesystem;

// A shipped scene without one of its top-level objects, and the names of the objects the
// inventory lists that go with it.
struct Removal {
    std::string scene;
    std::string object;
    // Short names without their path. Removals() drops a case where this would be empty, so the
    // test has at least one name to look for.
    std::set<std::string> listed;
};

// The names of an object element and everything under it, templates it instances included.
void CollectNames(const pugi::xml_node& node, std::set<std::string>& names, int depth = 0) {
    // The limit ends the walk if templates instance one another in a circle. Nested objects and
    // instances both count towards it: children are read at depths 0 to 8, so names more than nine
    // levels below the first node are left out.
    if (depth > 8) return;
    for (const pugi::xml_node& child : node.children()) {
        if (std::string_view(child.name()) == "object") {
            names.insert(child.attribute("name").as_string());
            CollectNames(child, names, depth + 1);
        } else if (std::string_view(child.name()) == "instance") {
            pugi::xml_document instanced;
            const fs::path file = fs::path(GEMFALL_ASSET_DIR) / "templates" /
                                  (std::string(child.attribute("template").as_string()) + ".xml");
            // The instance element's own name is not collected, just the objects inside its
            // template. A template that does not load adds nothing.
            if (instanced.load_file(file.c_str())) CollectNames(instanced.child("template"), names, depth + 1);
        }
    }
}

// Each top-level object of each shipped scene that holds an object of the scene's inventory.
std::vector<Removal> Removals() {
    std::vector<Removal> removals;
    for (const char* scene : {"Intro", "MAPA scena", "GameScene"}) {
        std::set<std::string> inventory;
        for (const scene_inventory::Entry& entry : scene_inventory::Read(scene)) {
            // Other kinds, such as "template" and "kept", do not count here. Names are cut to the
            // last path part: "Nivoi/nivo7" becomes "nivo7". Without a slash rfind gives npos, and
            // npos + 1 wraps to 0, which keeps the whole name.
            if (entry.kind == "object" || entry.kind == "clip" || entry.kind == "state" || entry.kind == "event")
                inventory.insert(entry.name.substr(entry.name.rfind('/') + 1));
        }
        pugi::xml_document document;
        document.load_file((fs::path(GEMFALL_ASSET_DIR) / "scenes" / (std::string(scene) + ".xml")).c_str());
        std::set<std::string> seen;
        for (const pugi::xml_node& top : document.child("scene").children("object")) {
            Removal removal{scene, top.attribute("name").as_string(), {}};
            // The test removes the first object of a given name, so a second one of that name
            // would only repeat the case.
            if (!seen.insert(removal.object).second) continue;
            std::set<std::string> names = {removal.object};
            CollectNames(top, names);
            for (const std::string& name : names)
                if (inventory.contains(name)) removal.listed.insert(name);
            if (!removal.listed.empty()) removals.push_back(std::move(removal));
        }
    }
    return removals;
}

// GoogleTest wants letters, digits and underscores in a case name, so "MAPA scena" becomes
// "MAPA_scena". The index keeps apart names that become equal through the replacement.
std::string CaseName(const ::testing::TestParamInfo<Removal>& info) {
    std::string name = info.param.scene + "_" + info.param.object;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(info.index);
}

class MissingSceneObject : public ::testing::TestWithParam<Removal> {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folders.
        dir = fs::temp_directory_path() /
              ("gemfall-missing-" + std::to_string(getpid()) + "-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + CaseName({GetParam(), 0}));
        fs::create_directories(dir / "scenes");
    }
    void TearDown() override {
        // After a failure the altered scene, the settings and err.txt stay behind, so the run can
        // be repeated by hand.
        if (!HasFailure()) fs::remove_all(dir);
    }
    fs::path dir;
};

// The game starts on the scene file laid over the shipped one, runs, and says which listed object
// the scene lacks; whatever needs it stays off.
TEST_P(MissingSceneObject, TheSceneStartsAndSaysWhichObjectItLacks) {
    const Removal& removal = GetParam();
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((fs::path(GEMFALL_ASSET_DIR) / "scenes" / (removal.scene + ".xml")).c_str()));
    pugi::xml_node scene = document.child("scene");
    scene.remove_child(scene.find_child_by_attribute("object", "name", removal.object.c_str()));
    ASSERT_TRUE(document.save_file((dir / "scenes" / (removal.scene + ".xml")).c_str()));
    // The temporary stream closes at the end of the statement, so the settings are written out
    // before the game starts.
    std::ofstream(dir / "prefs.txt") << "choosenLanguage=string:_en\n";

    const RunResult run = RunGame("--headless --seed 1 --assets " + Quote(dir.string()) + " --prefs " +
                                      Quote((dir / "prefs.txt").string()) + " --scene " + Quote(removal.scene) +
                                      " --world 1 --level 1 --frames 240",
                                  dir / "err.txt");
    const std::string log = ReadFile(dir / "err.txt");
    EXPECT_EQ(run.exitCode, 0) << log;

    const std::string heading = "scene \"" + removal.scene + "\" lacks object \"";
    bool said = false;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(heading);
        if (at == std::string::npos) continue;
        const size_t from = at + heading.size();
        // A report on "Nivoi/nivo7" gives "nivo7", the short form Removals() stores. It may name
        // the removed object or a listed one beneath it; one match in the whole log is enough.
        std::string named = line.substr(from, line.find('"', from) - from);
        named = named.substr(named.rfind('/') + 1);
        said |= removal.listed.contains(named);
    }
    EXPECT_TRUE(said) << "without \"" << removal.object << "\" the game did not say which object \"" << removal.scene
                      << "\" lacks:\n"
                      << log;
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, MissingSceneObject, ::testing::ValuesIn(Removals()), CaseName);

}  // namespace
