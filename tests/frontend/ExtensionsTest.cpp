/*
 * Checks the text helper and the component look-ups of Extensions. The text cases need no engine,
 * so they run as plain calls, the valid ones from a table. The look-up cases build small objects
 * under EngineFixture and ask for a component through the game object or its transform, expecting
 * the same pointer by both routes and nullptr when nothing matches.
 */
#include "frontend/Extensions.h"

#include <stdexcept>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "tests/support/EngineFixture.h"

namespace {

struct ReplaceCase {
    const char* input;
    int index;
    char newChar;
    const char* expected;
};

class ReplaceAtValid : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAtValid, ReplacesOnlyTheCharacterAtTheIndex) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(Extensions::ReplaceAt(c.input, c.index, c.newChar), c.expected);
}

// Covers a middle, first and last index, then a text where one character is both first and last.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAtValid,
                         ::testing::Values(ReplaceCase{"abc", 1, 'x', "axc"}, ReplaceCase{"abc", 0, 'x', "xbc"},
                                           ReplaceCase{"abc", 2, 'x', "abx"}, ReplaceCase{"a", 0, 'b', "b"}));

TEST(ReplaceAtErrors, ANullInputIsAnArgumentErrorNamingInput) {
    try {
        Extensions::ReplaceAt(nullptr, 0, 'x');
        // Reached only if the call returns normally. An exception of another type is not caught
        // below, so it fails the test too.
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("input"), std::string::npos) << error.what();
    }
}

TEST(ReplaceAtErrors, AnIndexOutsideTheTextIsOutOfRange) {
    // The valid indexes of "abc" are 0 to 2, so 3 is the first one past the end.
    for (int index : {-1, 3, 100}) EXPECT_THROW(Extensions::ReplaceAt("abc", index, 'x'), std::out_of_range) << index;
    EXPECT_THROW(Extensions::ReplaceAt("", 0, 'x'), std::out_of_range);
}

class ComponentGetters : public EngineFixture {};

// A final component class: the look-up tells it by its type alone.
class FinalMarker final : public engine::Component {
    GEMFALL_COMPONENT(FinalMarker)
};

TEST_F(ComponentGetters, FindTheFirstComponentOfAFinalClass) {
    auto* object = engine::GameObject::Create("marked");
    object->AddComponent<engine::SpriteRenderer>();
    // Sits behind a component of another class and ahead of a second marker, so the look-up must
    // skip the former and stop before the latter.
    auto* first = object->AddComponent<FinalMarker>();
    object->AddComponent<engine::TextMesh>();
    object->AddComponent<FinalMarker>();
    auto* bare = engine::GameObject::Create("bare");
    bare->AddComponent<engine::SpriteRenderer>();

    EXPECT_EQ(Extensions::Get<FinalMarker>(object), first);
    EXPECT_EQ(Extensions::Get<FinalMarker>(&object->transform()), first);
    EXPECT_EQ(Extensions::Get<FinalMarker>(bare), nullptr);
    // The cast selects the game object overload, as a plain nullptr does not say which pointer
    // type is meant.
    EXPECT_EQ(Extensions::Get<FinalMarker>(static_cast<const engine::GameObject*>(nullptr)), nullptr);
}

TEST_F(ComponentGetters, FindTheComponentOfTheObjectOrOfTheTransformsObject) {
    auto* full = engine::GameObject::Create("full");
    auto* animator = full->AddComponent<engine::Animator>();
    auto* text = full->AddComponent<engine::TextMesh>();
    // The renderer goes on a child of full, leaving full itself without one.
    auto* sprite = engine::GameObject::Create("sprite", full)->AddComponent<engine::SpriteRenderer>();
    auto* bare = engine::GameObject::Create("bare");

    EXPECT_EQ(Extensions::Animator(full), animator);
    EXPECT_EQ(Extensions::Animator(&full->transform()), animator);
    EXPECT_EQ(Extensions::TextMesh(full), text);
    EXPECT_EQ(Extensions::TextMesh(&full->transform()), text);
    // A child's component is not the object's own.
    EXPECT_EQ(Extensions::SpriteRenderer(full), nullptr);
    EXPECT_EQ(Extensions::SpriteRenderer(full->transform().GetChild(0)), sprite);

    EXPECT_EQ(Extensions::Animator(bare), nullptr);
    EXPECT_EQ(Extensions::TextMesh(&bare->transform()), nullptr);
    EXPECT_EQ(Extensions::SpriteRenderer(static_cast<const engine::GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(Extensions::TextMesh(static_cast<const engine::Transform*>(nullptr)), nullptr);
}

}  // namespace
