#include <gtest/gtest.h>

#include <memory>

#include "engine/AnimationClip.h"
#include "engine/AnimationClipTargets.h"
#include "engine/GameObject.h"
#include "tests/support/ClipTintProbe.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Moves the child "arm/hand" to x = 5 and the object itself to y = 1.
constexpr const char* kReach = R"(<clip length="1">
  <curve path="arm/hand" property="position.x"><key time="0" value="5"/></curve>
  <curve property="position.y"><key time="0" value="1"/></curve>
</clip>)";

// Fades the object itself to alpha 0.25 and switches off the colour holder of "arm/hand".
constexpr const char* kFade = R"(<clip length="1">
  <curve property="alpha"><key time="0" value="0.25"/></curve>
  <curve path="arm/hand" property="enabled"><key time="0" value="0"/></curve>
</clip>)";

class AnimationClipTargetsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        clip_ = AnimationClip::Parse(kReach, "reach.xml", "reach");
        ASSERT_TRUE(clip_);
        root_ = GameObject::Create("root");
        arm_ = GameObject::Create("arm", root_);
        hand_ = GameObject::Create("hand", arm_);
    }
    // Puts x back to 0 everywhere, then samples the clip.
    void Sample() {
        for (GameObject* object : {root_, arm_, hand_, other_})
            if (object) object->transform().localPosition = {};
        clip_->Sample(*root_, 0, 1, targets_);
    }
    static float X(const GameObject* object) { return object->transform().localPosition.x; }

    std::shared_ptr<const AnimationClip> clip_;
    AnimationClipTargets targets_;
    GameObject* root_ = nullptr;
    GameObject* arm_ = nullptr;
    GameObject* hand_ = nullptr;
    GameObject* other_ = nullptr;
};

TEST_F(AnimationClipTargetsTest, ABindingFollowsARenamedMovedOrDestroyedChild) {
    Sample();
    EXPECT_EQ(X(hand_), 5);
    EXPECT_EQ(root_->transform().localPosition.y, 1) << "the object's own curves need no path";

    // Another "hand" under the arm is found only once the first one is renamed.
    other_ = GameObject::Create("hand", arm_);
    Sample();
    EXPECT_EQ(X(hand_), 5);
    EXPECT_EQ(X(other_), 0);
    hand_->SetName("glove");
    Sample();
    EXPECT_EQ(X(hand_), 0);
    EXPECT_EQ(X(other_), 5);
    hand_->SetName("hand");
    Sample();
    EXPECT_EQ(X(hand_), 5) << "the first child of the name, again";

    // A hand moved away from the arm drives nothing; one moved under it is found.
    hand_->transform().SetParent(&root_->transform(), false);
    Sample();
    EXPECT_EQ(X(hand_), 0);
    EXPECT_EQ(X(other_), 5);
    other_->transform().SetParent(nullptr, false);
    Sample();
    EXPECT_EQ(X(other_), 0);
    hand_->transform().SetParent(&arm_->transform(), false);
    Sample();
    EXPECT_EQ(X(hand_), 5);

    // A destroyed hand drives nothing, and neither does a destroyed arm on the way.
    other_->transform().SetParent(&arm_->transform(), false);
    Destroy(hand_);
    Step();
    hand_ = nullptr;
    Sample();
    EXPECT_EQ(X(other_), 5);
    Destroy(arm_);
    Step();
    arm_ = other_ = nullptr;
    Sample();
    GameObject* newArm = GameObject::Create("arm", root_);
    GameObject* newHand = GameObject::Create("hand", newArm);
    Sample();
    EXPECT_EQ(X(newHand), 5);
}

TEST_F(AnimationClipTargetsTest, ACopyFindsItsOwnTargetsAndAnotherRootItsOwn) {
    Sample();
    AnimationClipTargets copy = targets_;
    GameObject* twin = GameObject::Create("root");
    GameObject* twinArm = GameObject::Create("arm", twin);
    GameObject* twinHand = GameObject::Create("hand", twinArm);
    clip_->Sample(*twin, 0, 1, copy);
    EXPECT_EQ(X(twinHand), 5);
    hand_->transform().localPosition = {};
    clip_->Sample(*root_, 0, 1, copy);
    EXPECT_EQ(X(hand_), 5) << "the same targets used under another root find again";
}

TEST_F(AnimationClipTargetsTest, ColourCurvesFollowTheFirstColourHolderAsComponentsComeAndGo) {
    const std::shared_ptr<const AnimationClip> fade = AnimationClip::Parse(kFade, "fade.xml", "fade");
    ASSERT_TRUE(fade);
    auto* first = root_->AddComponent<ClipTintProbe>();
    auto* glove = hand_->AddComponent<ClipTintProbe>();
    auto sample = [&](GameObject& root) { fade->Sample(root, 0, 1, targets_); };
    sample(*root_);
    EXPECT_FLOAT_EQ(first->tint.a, 0.25f);
    EXPECT_FALSE(glove->enabled);

    // A holder added later does not take over from the first one; once the first goes, it does.
    auto* second = root_->AddComponent<ClipTintProbe>();
    first->tint.a = 1;
    sample(*root_);
    EXPECT_FLOAT_EQ(first->tint.a, 0.25f);
    EXPECT_FLOAT_EQ(second->tint.a, 1);
    Destroy(first);
    Step();
    sample(*root_);
    EXPECT_FLOAT_EQ(second->tint.a, 0.25f);

    // A child's holder destroyed and a new one added: the new one is switched off.
    Destroy(glove);
    Step();
    sample(*root_);
    auto* mitten = hand_->AddComponent<ClipTintProbe>();
    sample(*root_);
    EXPECT_FALSE(mitten->enabled);

    // Another root without a holder drives no colour, and the first root's holder is found again.
    GameObject* bare = GameObject::Create("root");
    sample(*bare);
    second->tint.a = 1;
    sample(*root_);
    EXPECT_FLOAT_EQ(second->tint.a, 0.25f);
}

}  // namespace
