#include <sstream>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/TextMesh.h"
#include "engine/headless/Dumps.h"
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
    hidden->SetActive(false);
    GameObject* late = GameObject::Create("late child");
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
    button->transform().localPosition = {0.5f, -0.25f, -1};
    auto* collider = button->AddComponent<BoxCollider>();
    collider->size = {1, 0.5f, 0};
    auto* label = GameObject::Create("label", button)->AddComponent<TextMesh>();
    label->text = "Say \"hi\"\nback\\slash";
    EXPECT_EQ(Dumps::Objects(), "Screen active=1 pos=1,2,0\n"
                                "  ButtonMenu active=1 pos=2,1.5,-1 box=1,1,3,2\n"
                                "    label active=1 pos=2,1.5,-1 text=\"Say \\\"hi\\\"\\nback\\\\slash\"\n");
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
    EXPECT_EQ(Dumps::Cameras(), "Main Camera pos=4,5,-10 size=9\n"
                                "Camera pos=0,0,0 size=5 off\n"
                                "hidden pos=0,0,0 size=5 off\n");
}

TEST_F(DumpBlocks, BlocksAreHeadedWithNameAndFrame) {
    GameObject::Create("Main Camera");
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
    EXPECT_EQ(out.str(), "== log @0\nfirst\nsecond\n");
}

}  // namespace
