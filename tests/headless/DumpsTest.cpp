/*
 * Builds small object trees by hand and compares the text that Dumps prints for them: object
 * trees, component lists, looks and cameras. These tests call the text builders directly; the last
 * two go through Dumps::Write, which puts a heading with name and frame before the block. Apart
 * from the looks, the texts are compared whole, down to order and spacing, so an object left over
 * in the world or a changed default would fail them.
 */
#include <sstream>
#include <string>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/headless/Dumps.h"
#include "tests/support/ClipFolder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class DumpBlocks : public EngineFixture {};

TEST_F(DumpBlocks, ObjectsAreNameTreesInCreationOrderWithTheirFlags) {
    GameObject* root = GameObject::Create("_Root_");
    GameObject* board = GameObject::Create("Board", root);
    GameObject::Create("Loptica(Clone)", board);
    GameObject* hidden = GameObject::Create("hidden", root);
    GameObject::Create("under hidden", hidden);
    // The dump gives the object's own flag: "under hidden" still prints active=1 although its
    // parent is off.
    hidden->SetActive(false);
    GameObject* late = GameObject::Create("late child");
    // Created as a root and moved afterwards, so the dump must follow the parent link; it comes
    // last among the children.
    late->transform().SetParent(&root->transform());
    EXPECT_EQ(Dumps::Objects(), "_Root_ active=1 pos=0,0,0\n"
                                "  Board active=1 pos=0,0,0\n"
                                "    Loptica(Clone) active=1 pos=0,0,0\n"
                                "  hidden active=0 pos=0,0,0\n"
                                "    under hidden active=1 pos=0,0,0\n"
                                "  late child active=1 pos=0,0,0\n");
}

TEST_F(DumpBlocks, ObjectsShowWorldPositionColliderBoxAndEscapedText) {
    GameObject* parent = GameObject::Create("Screen");
    parent->transform().localPosition = {1, 2, 0};
    parent->transform().localScale = {2, 2, 1};
    GameObject* button = GameObject::Create("ButtonMenu", parent);
    // World position is the parent's plus scale times local: 1 + 2 * 0.5 = 2 and 2 + 2 * -0.25 =
    // 1.5. The collider doubles as well, to 2 by 1, and is printed as its lower left and upper
    // right corners, 1,1 and 3,2.
    button->transform().localPosition = {0.5f, -0.25f, -1};
    auto* collider = button->AddComponent<BoxCollider>();
    collider->size = {1, 0.5f, 0};
    auto* label = GameObject::Create("label", button)->AddComponent<TextMesh>();
    // A quote, a line break and a backslash: each must come out escaped, or one object would no
    // longer be one line of the dump.
    label->text = "Say \"hi\"\nback\\slash";
    EXPECT_EQ(Dumps::Objects(), "Screen active=1 pos=1,2,0\n"
                                "  ButtonMenu active=1 pos=2,1.5,-1 box=1,1,3,2\n"
                                "    label active=1 pos=2,1.5,-1 text=\"Say \\\"hi\\\"\\nback\\\\slash\"\n");
}

TEST_F(DumpBlocks, ObjectsMarkARendererSwitchedOff) {
    GameObject* day = GameObject::Create("day1");
    GameObject::Create("dayText", day)->AddComponent<TextMesh>()->text = "Day 1";
    auto* collected = GameObject::Create("CollectedText", day)->AddComponent<TextMesh>();
    collected->text = "Collected";
    // Switches off the component, not the object, so active stays 1 and drawn=0 appears; a text
    // that is drawn carries no such mark.
    collected->enabled = false;
    EXPECT_EQ(Dumps::Objects(), "day1 active=1 pos=0,0,0\n"
                                "  dayText active=1 pos=0,0,0 text=\"Day 1\"\n"
                                "  CollectedText active=1 pos=0,0,0 drawn=0 text=\"Collected\"\n");
}

TEST_F(DumpBlocks, ObjectsShowTheParticlesAliveOnlyWhileThereAreAny) {
    auto* sparks = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    sparks->loop = false;
    // With no emission of its own the system holds just what Emit adds, and no frame runs in
    // between, so the three particles cannot age past their half second.
    sparks->emissionRate = 0;
    sparks->startLifetime = 0.5f;
    EXPECT_EQ(Dumps::Objects(), "sparks active=1 pos=0,0,0\n");
    sparks->Emit(3);
    EXPECT_EQ(Dumps::Objects(), "sparks active=1 pos=0,0,0 particles=3\n");
    sparks->Clear();
    EXPECT_EQ(Dumps::Objects(), "sparks active=1 pos=0,0,0\n");
}

TEST_F(DumpBlocks, ComponentsShowEachObjectsTypesClipsStatesAndTheirEvents) {
    const ClipFolder clips;
    clips.Write("Ring",
                R"(<clip length="1"><event time="0.2" method="Chime"/><event time="0.8" method="Hush"/></clip>)");
    clips.Write("Rest", R"(<clip length="1"/>)");
    GameObject* bell = GameObject::Create("Bell");
    bell->AddComponent<Camera>();
    bell->AddComponent<Animation>()->clips = ClipNames{"Ring", "Rest"};
    GameObject* clapper = GameObject::Create("Clapper", bell);
    // A state reads as name=clip, here once with '>' and a further state behind it. The dump
    // prints the state's name and the events of its clip: Swing uses Ring and shows Chime and
    // Hush, Still uses Rest, which has none.
    clapper->AddComponent<Animator>()->states = ClipNames{"Still=Rest", "Swing=Ring>Still"};
    GameObject::Create("Rope", bell)->SetActive(false);
    EXPECT_EQ(Dumps::Components(), "Bell: Camera, Animation(Ring{Chime Hush}; Rest)\n"
                                   "  Clapper: Animator(Still; Swing{Chime Hush})\n"
                                   "  Rope:\n");
}

TEST_F(DumpBlocks, LooksShowTheFontSizeAndTintOfShownTextsAndSprites) {
    GameObject* panel = GameObject::Create("Panel");
    auto* face = panel->AddComponent<SpriteRenderer>();
    face->sprite = "button_panel";
    face->color = {1, 1, 1, 0.4f};
    auto* label = GameObject::Create("label", panel)->AddComponent<TextMesh>();
    label->font = "Fallback";
    label->characterSize = 0.25f;
    label->fontStyle = FontStyle::Bold;
    label->text = "Say \"hi\"";
    GameObject::Create("gone", panel)->AddComponent<TextMesh>()->gameObject().SetActive(false);
    const std::string looks = Dumps::Looks();
    EXPECT_NE(looks.find("Panel sprite=button_panel color=1,1,1,0.4 enabled=1\n"), std::string::npos) << looks;
    // The label's line is checked in pieces, which keeps the numbers of its bounds out of the
    // test.
    EXPECT_NE(looks.find("Panel/label font=Fallback size=0.25,"), std::string::npos) << looks;
    // A text also says its cut, its box in the world, whether it is drawn and what it says.
    EXPECT_NE(looks.find(" bold=1 bounds="), std::string::npos) << looks;
    EXPECT_NE(looks.find(" enabled=1 text=\"Say \\\"hi\\\"\"\n"), std::string::npos) << looks;
    EXPECT_EQ(looks.find("gone"), std::string::npos) << "an inactive object is not shown";
}

TEST_F(DumpBlocks, CamerasShowWhereTheyLookHowMuchTheySeeAndWhetherTheyDraw) {
    GameObject* main = GameObject::Create("Main Camera");
    main->transform().localPosition = {4, 5, -10};
    main->AddComponent<Camera>()->orthographicSize = 9;
    GameObject* overlay = GameObject::Create("Camera");
    overlay->AddComponent<Camera>()->enabled = false;
    GameObject* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Camera>();
    hidden->SetActive(false);
    // The word off covers both cases, a disabled camera and one on an inactive object. Size 5 is
    // what a camera has when none is set.
    EXPECT_EQ(Dumps::Cameras(), "Main Camera pos=4,5,-10 size=9\n"
                                "Camera pos=0,0,0 size=5 off\n"
                                "hidden pos=0,0,0 size=5 off\n");
}

TEST_F(DumpBlocks, BlocksAreHeadedWithNameAndFrame) {
    GameObject::Create("Main Camera");
    // The text ends without a line break and Write adds one; the objects text already ends with
    // one and gets no second.
    Dumps::Register("test-two-lines", [] { return std::string("a=1\nb=2"); });
    std::ostringstream out;
    EXPECT_TRUE(Dumps::Write(out, "objects", 12));
    EXPECT_TRUE(Dumps::Write(out, "test-two-lines", 13));
    EXPECT_EQ(out.str(), "== objects @12\nMain Camera active=1 pos=0,0,0\n== test-two-lines @13\na=1\nb=2\n");
    EXPECT_TRUE(Dumps::Known("board"));
    EXPECT_TRUE(Dumps::Known("state"));
    EXPECT_FALSE(Dumps::Known("everything"));
    EXPECT_FALSE(Dumps::Write(out, "everything", 1));
}

TEST_F(DumpBlocks, LogDumpHoldsTheLinesSinceStart) {
    Log::Line("first");
    Log::Line("second");
    std::ostringstream out;
    Dumps::Write(out, "log", 0);
    // Compared whole, so nothing else may have been logged since the test began.
    EXPECT_EQ(out.str(), "== log @0\nfirst\nsecond\n");
}

}  // namespace
