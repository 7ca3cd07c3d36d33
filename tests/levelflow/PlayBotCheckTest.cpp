// The play-through bot's board check names a count that no longer matches the pieces, or a piece
// the grid lost: a leak such as a countdown bomb made plain without being disarmed shows after the
// move that caused it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/LaunchArguments.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PlayBot.h"

namespace {

struct LeakCase {
    const char* name;
    std::function<void(InGameManager&)> leak;
    const char* named;  // what the check's message names
};

class PlayBotCheck : public GameFixture, public ::testing::WithParamInterface<LeakCase> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::LaunchArguments::Clear();
        engine::PrefsStore::Open("");
        engine::PrefsStore::DeleteAll();
        engine::Resources::SetSearchPaths({engine::Resources::ShippedFolder()});
        engine::SceneLoader::ForgetTemplates();
        engine::SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});
    }
};

// Level 5-11 starts with an armed countdown bomb at 4:3.
TEST_P(PlayBotCheck, NamesACountThatNoLongerMatchesTheBoard) {
    PlayBot bot(1);
    ASSERT_TRUE(bot.Load(5, 11));
    for (int frame = 0; frame < 600 && !bot.MayMove(); ++frame) PlayBot::Frame();
    ASSERT_TRUE(bot.MayMove());
    ASSERT_EQ(bot.Check(), "");
    GetParam().leak(bot.root());
    EXPECT_NE(bot.Check().find(GetParam().named), std::string::npos) << bot.Check();
}

INSTANTIATE_TEST_SUITE_P(
    Leaks, PlayBotCheck,
    ::testing::Values(LeakCase{"ABombMadePlainUndisarmed",
                               [](InGameManager& root) {
                                   root.PieceAt(4, 3)->tipLoptice.gemType = GemTypeEnum::Regular;
                               },
                               "bombOnScreen is 1 for 0 countdown bombs"},
                      LeakCase{"AHandlerLeftBehind",
                               [](InGameManager& root) {
                                   GemScript* bomb = root.PieceAt(4, 3);
                                   InGameManager::EndOfMove.Unsubscribe(bomb, &GemScript::KrajPoteza);
                               },
                               "EndOfMove has 0 handlers for 1 countdown bombs"},
                      LeakCase{"AColourBombCountedTwice", [](InGameManager& root) { ++root.numberOfSpecial; },
                               "numberOfSpecial is 1 for 0 colour bombs"},
                      LeakCase{"APieceNoCellHolds",
                               [](InGameManager& root) { root.SetPieceAt(InGameManager::CellAt(0, 0), nullptr); },
                               "1 live pieces are in no cell (Regular at 0:0)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
