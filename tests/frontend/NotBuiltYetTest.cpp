#include "frontend/NotBuiltYet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>

#include "engine/Log.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"
#include "tests/levelflow/GameSceneFixture.h"
#include "worldmap/LevelSelectionScript.h"

namespace {

// The test's own once-logged stand-in, so the rule is tested whatever the game still lacks.
void OnceLoggedStandIn() { NotBuiltYet::LogOnce<"NotBuiltYetTest::OnceLogged", &OnceLoggedStandIn>(); }

class NotBuiltYetCalls : public GameSceneFixture {
protected:
    // A level scene, one of its pieces and a map controller: the owners the stand-ins are called on.
    void LoadLevel() {
        ASSERT_TRUE(Load(3, 3, Table(5, {"RRGGB", "GBBRG", "BGRBR"})));
        piece = root->PieceAt(0, 0);
        ASSERT_TRUE(piece);
        map = engine::GameObject::Create("Map controller")->AddComponent<LevelSelectionScript>();
    }
    // Calls the stand-in on whichever owner is of its class.
    bool Call(const NotBuiltYet::Call& call) const {
        return call.invoke(*root) || call.invoke(*piece) || call.invoke(*map);
    }

    GemScript* piece = nullptr;
    LevelSelectionScript* map = nullptr;
};

// The list of what is missing is generated from the stand-ins in the code: this prints it, and
// each entry must log its line when called.
TEST_F(NotBuiltYetCalls, EveryListedCallLogsItsLineWhenCalled) {
    LoadLevel();
    const std::vector<NotBuiltYet::Call> calls = NotBuiltYet::Calls();
    ASSERT_FALSE(calls.empty());
    std::cout << "Calls whose work is not built yet (" << calls.size() << "):\n";
    for (const NotBuiltYet::Call& call : calls)
        std::cout << "  " << call.name << (call.once ? "  (logged once a run)" : "") << "\n";

    std::set<std::string> names;
    for (const NotBuiltYet::Call& call : calls) {
        EXPECT_TRUE(names.insert(call.name).second) << call.name << " is listed twice";
        NotBuiltYet::ResetRunState();
        InGameManager::endOfGame = false;  // the fail sequence only starts in a running level
        engine::Log::Clear();
        ASSERT_TRUE(Call(call)) << call.name << " takes none of the level controller, a piece and the map";
        // "Name (not built yet)", or with the arguments "Name(0, 0) (not built yet)".
        const bool logged =
            std::any_of(engine::Log::Lines().begin(), engine::Log::Lines().end(), [&](const std::string& line) {
                return line.find(call.name) != std::string::npos && line.ends_with(" (not built yet)");
            });
        EXPECT_TRUE(logged) << call.name;
    }
}

TEST(NotBuiltYetOnce, AOnceLoggedCallLogsAgainOnlyAfterTheRunStateIsReset) {
    engine::Log::SetEcho(false);
    NotBuiltYet::ResetRunState();
    engine::Log::Clear();
    OnceLoggedStandIn();
    OnceLoggedStandIn();
    const auto count = [] {
        return std::count_if(engine::Log::Lines().begin(), engine::Log::Lines().end(), [](const std::string& line) {
            return line.find("NotBuiltYetTest::OnceLogged (not built yet)") != std::string::npos;
        });
    };
    EXPECT_EQ(count(), 1);
    NotBuiltYet::ResetRunState();
    OnceLoggedStandIn();
    EXPECT_EQ(count(), 2);
    engine::Log::SetEcho(true);
}

TEST(NotBuiltYetLine, NamesTheCallAsTheStandInsDo) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    NotBuiltYet::Line("InGameManager::TogglePause");
    EXPECT_TRUE(engine::Log::Contains("InGameManager::TogglePause (not built yet)"));
    engine::Log::SetEcho(true);
}

}  // namespace
