#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

std::set<std::string, std::less<>>& Asked() {
    static std::set<std::string, std::less<>> names;
    return names;
}

void Record(std::string_view name) { Asked().emplace(name); }

bool InScene(std::string_view name) {
    for (const auto& object : engine::World::Current().objects())
        if (object->name() == name) return true;
    return false;
}

// Every name the level code asks for while a level is set up and played exists in the level
// scene (shown or hidden) or among the objects kept across scenes.
class SceneNames : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Asked().clear();
        engine::GameObject::ObserveLookups(&Record);
    }
    void TearDown() override {
        engine::GameObject::ObserveLookups(nullptr);
        GameSceneFixture::TearDown();
    }
    void ExpectAllFound() {
        ASSERT_FALSE(Asked().empty());
        // The start scene makes it when analytics are available; the level only asks whether it is there.
        const std::set<std::string, std::less<>> madeElsewhere = {"AnalyticsManager"};
        for (const std::string& name : Asked()) {
            if (madeElsewhere.contains(name)) continue;
            EXPECT_TRUE(InScene(name)) << "\"" << name << "\" is not in GameScene";
        }
    }
};

TEST_F(SceneNames, EveryLookedUpObjectExistsInTheLevelScene) {
    const struct {
        const char* missions;
    } kinds[] = {
        {"ScoreInTurns\n100000\n200000\n300000\n20"},
        {"CollectInTurns\n11\n11\n11\n20"},
    };
    for (const auto& kind : kinds) {
        ASSERT_NE(Load(1, 3, QuietTable(kind.missions)), nullptr) << kind.missions;
        Play("at 120 drag cell 2 3 cell 2 4\n", 600);
        ExpectAllFound();
    }
}

TEST_F(SceneNames, TheWinSequenceFindsEveryObjectItPlays) {
    engine::PrefsStore::SetInt("world1star3", 1);
    engine::PrefsStore::SetInt("world1UnlockedMoreStars", 1);
    InGameManager::startStars = 2;
    ASSERT_NE(Load(1, 3, QuietTable("ScoreInTurns\n10\n20\n30\n20")), nullptr);
    Paint(kQuietBoard);
    Play("at 150 drag cell 2 3 cell 2 4\n", 4000);
    EXPECT_TRUE(root->animiranjeDoKraja);
    ExpectAllFound();
}

}  // namespace
