#include <sstream>

#include "engine/GameObject.h"
#include "engine/headless/Dumps.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class DumpBlocks : public EngineFixture {};

TEST_F(DumpBlocks, ObjectsAreActiveNameTreesInCreationOrder) {
    GameObject* root = GameObject::Create("_Root_");
    GameObject* board = GameObject::Create("Board", root);
    GameObject::Create("Loptica(Clone)", board);
    GameObject::Create("Loptica(Clone)", board);
    GameObject* hidden = GameObject::Create("hidden", root);
    GameObject::Create("under hidden", hidden);
    hidden->SetActive(false);
    GameObject::Create("HUD", root);
    GameObject::Create("Main Camera");
    GameObject* late = GameObject::Create("late child");
    late->transform().SetParent(&root->transform());
    EXPECT_EQ(Dumps::Objects(), "_Root_\n"
                                "  Board\n"
                                "    Loptica(Clone)\n"
                                "    Loptica(Clone)\n"
                                "  HUD\n"
                                "  late child\n"
                                "Main Camera\n");
}

TEST_F(DumpBlocks, BlocksAreHeadedWithNameAndFrame) {
    GameObject::Create("Main Camera");
    Dumps::Register("test-two-lines", [] { return std::string("a=1\nb=2"); });
    std::ostringstream out;
    EXPECT_TRUE(Dumps::Write(out, "objects", 12));
    EXPECT_TRUE(Dumps::Write(out, "test-two-lines", 13));
    EXPECT_EQ(out.str(), "== objects @12\nMain Camera\n== test-two-lines @13\na=1\nb=2\n");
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
