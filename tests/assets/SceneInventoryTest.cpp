#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SceneInventory.h"
#include "tests/support/ShippedGame.h"

namespace {

using scene_inventory::Entry;

const char* const kScenes[] = {"Intro", "MAPA scena", "GameScene"};

// The shipped scenes, loaded by the game program as a player reaches them, against their inventory.
class SceneInventory : public ShippedGame {
protected:
    // The lines of the entries the scene's objects at `frame` lack; `how` says how it was reached.
    // A scene started alone has none of the objects the start scene makes and keeps.
    std::string Lacking(const std::string& scene, const std::string& how, int64_t frame, bool alone = false) {
        const std::vector<scene_inventory::Object> objects =
            scene_inventory::ParseComponents(Block(RunTo(frame, {"components"}), "components", frame));
        std::string lacking;
        for (const Entry& entry : scene_inventory::Read(scene))
            if (entry.kind != "template" && !(alone && entry.kind == "kept") && !scene_inventory::Holds(objects, entry))
                lacking += scene_inventory::Describe(scene, entry) + " " + how + "\n";
        return lacking;
    }
};

TEST_F(SceneInventory, EachSceneStartedAloneHoldsWhatItsPartsPlaceInIt) {
    savedSettings = "choosenLanguage=string:_en\n";
    for (const char* scene : kScenes) {
        arguments = "--scene " + Quote(scene) + " --world 1 --level 1";
        EXPECT_EQ(Lacking(scene, "started alone", 240, true), "");
    }
}

TEST_F(SceneInventory, TheMapAndTheLevelReachedThroughTheirButtonsHoldTheirInventory) {
    // World 1's first six levels won, so that the map opens on it and level 7 is open.
    savedSettings = "choosenLanguage=string:_en\nworld1star7=int:0\n";
    for (int level = 1; level <= 6; ++level) savedSettings += "world1star" + std::to_string(level) + "=int:3\n";

    int64_t frame = TapOn("ButtonPlay", 100) + 300;
    EXPECT_EQ(Lacking("MAPA scena", "after Play in \"Intro\"", frame), "");

    frame = TapOn("Mapa Svetovi_1", frame) + 120;
    frame = TapOn("Nivoi/nivo7", frame) + 120;
    frame = TapOn("ButtonPlay", frame) + 250;
    EXPECT_EQ(Value(Block(RunTo(frame, {"state"}), "state", frame), "LoadLevel"), "7");
    EXPECT_EQ(Lacking("GameScene", "after level 7's Play on the map", frame), "");
}

// The templates a scene makes its objects from, read as the game reads them.
class SceneTemplates : public GameFixture {
protected:
    // The object or one under it has a component of that type.
    static bool Carries(const engine::GameObject& object, const std::string& type) {
        for (const auto& component : object.components())
            if (component->Type().name == type) return true;
        for (const engine::Transform* child : object.transform().children())
            if (Carries(child->gameObject(), type)) return true;
        return false;
    }
};

TEST_F(SceneTemplates, EachTemplateOfTheInventoryCarriesItsComponent) {
    for (const char* scene : kScenes) {
        for (const Entry& entry : scene_inventory::Read(scene)) {
            if (entry.kind != "template") continue;
            const engine::GameObject* made = engine::Instantiate(entry.name);
            EXPECT_TRUE(made && Carries(*made, entry.detail)) << scene_inventory::Describe(scene, entry);
        }
    }
}

}  // namespace
