/*
 * Checks that pressing shrinks a button and releasing restores its saved scale, and that objects
 * that are no buttons are left alone.
 */
#include "frontend/ButtonPress.h"

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

using ButtonPressTest = EngineFixture;

TEST_F(ButtonPressTest, ALevelButtonShrinksByItsFactorAndGetsItsScaleBack) {
    const struct {
        const char* name;
        // From a scale of 2, 1.6 is a factor of 0.8 and 1.9 one of 0.95.
        float pressedX;  // 0: the object does not scale
    } cases[] = {{"ButtonPause", 1.6f}, {"MakeButton", 1.9f},  {"KillOneButton", 1.9f}, {"ShuffleButton", 1.9f},
                 {"inAppScreen", 0},    {"Loptica(Clone)", 0}, {"Tamni lejer (3)", 0},  {"Ivice za Windows", 0}};
    for (const auto& c : cases) {
        engine::GameObject* button = engine::GameObject::Create(c.name);
        button->transform().localScale = {2, 2, 1};
        // A value unlike the object's scale, to show whether the press stored one: 2 for a button,
        // still 7 for the others.
        engine::Vector3 saved{7, 7, 7};
        ButtonPress::ScaleInLevel(button, true, saved);
        EXPECT_FLOAT_EQ(button->transform().localScale.x, c.pressedX ? c.pressedX : 2) << c.name;
        ButtonPress::ScaleInLevel(button, false, saved);
        EXPECT_FLOAT_EQ(button->transform().localScale.x, 2) << c.name;
        EXPECT_FLOAT_EQ(saved.x, c.pressedX ? 2 : 7) << c.name;
    }
    engine::Vector3 saved;
    // A null object is accepted; the test passes by returning.
    ButtonPress::ScaleInLevel(nullptr, true, saved);
}

TEST_F(ButtonPressTest, TheWindowEdgesAreNoButton) {
    engine::GameObject* edges = engine::GameObject::Create(std::string(ButtonPress::kWindowEdges));
    engine::Vector3 saved{5, 5, 5};
    EXPECT_FALSE(ButtonPress::Scale(*edges, true, saved, 0.5f));
    // A release that restored the saved 5 would show in the scale, which stays 1.
    EXPECT_FALSE(ButtonPress::Scale(*edges, false, saved, 0.5f));
    EXPECT_FLOAT_EQ(edges->transform().localScale.x, 1);
    engine::GameObject* button = engine::GameObject::Create("Mapa Sveta 1");
    EXPECT_TRUE(ButtonPress::Scale(*button, true, saved, 0.5f));
    EXPECT_FLOAT_EQ(button->transform().localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(saved.x, 1);
}

}  // namespace
