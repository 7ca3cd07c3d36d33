#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/SpriteCatalog.h"
#include "engine/SpriteRenderer.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

using StageLook = GameSceneFixture;

// The stage's doors, lights and the figure's shadow are drawn as the game's other art is, with a
// shaded fill, not as flat boxes.
TEST_F(StageLook, TheStagePartsAreShadedShapes) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    for (const char* part :
         {"Zidna-Vrata Leva", "Zidna-Vrata Desna", "IntroOSTATAK_2", "IntroOSTATAK_21", "Senka Lopov"}) {
        engine::GameObject* object = engine::GameObject::Find(part);
        ASSERT_NE(object, nullptr) << part;
        const engine::SpriteDef* look = object->GetComponent<engine::SpriteRenderer>()->spriteDef();
        ASSERT_NE(look, nullptr) << part;
        EXPECT_NE(look->gradient, engine::SpriteGradient::None) << part << " is a flat " << look->name;
    }
}

}  // namespace
