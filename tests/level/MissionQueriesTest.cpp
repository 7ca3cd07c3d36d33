/*
 * Puts a mission list and a count straight onto a level controller, then asks it which kinds of
 * mission it has. No level is loaded, so the answers can depend on nothing but those two fields.
 * One controller serves the whole table, and both fields are rewritten before the queries of a row
 * run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "level/InGameManager.h"
#include "tests/support/GameFixture.h"

namespace {

// A level controller on an inactive object: only its mission list is read.
class MissionQueries : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::GameObject* holder = engine::GameObject::Create("_Root_");
        // Switched off before the controller is added, so the component is not attached to an
        // active object.
        holder->SetActive(false);
        root = holder->AddComponent<InGameManager>();
    }
    InGameManager* root = nullptr;
};

struct MissionCase {
    const char* name;
    std::vector<GameTypes> kinds;
    // Set apart from the size of kinds so that the two can disagree: smaller, larger or negative.
    int numberOfMissions;
    bool jelly, collecting, collectingWithoutRockets, turns, dig, bringDownTime;
};

TEST_F(MissionQueries, AnswerFromTheCountedMissionsOnly) {
    const auto outside = static_cast<GameTypes>(40);
    const auto negative = static_cast<GameTypes>(-3);
    // The count limits how far the list is read. With {PointsTime, JellyTurns} and a count of 1,
    // the jelly entry is ignored, so both jelly and turns are false. A count of 5 over one entry
    // must stop at the end of the list, and -1 reads nothing.
    const std::vector<MissionCase> cases = {
        {"points in time", {GameTypes::PointsTime}, 1, false, false, false, false, false, false},
        {"jelly in turns", {GameTypes::JellyTurns}, 1, true, false, false, true, false, false},
        {"rockets collect", {GameTypes::RocketTime}, 1, false, true, false, false, false, false},
        {"balance collects", {GameTypes::BalanceTurns}, 1, false, true, true, true, false, false},
        {"second mission", {GameTypes::PointsTime, GameTypes::DigTime}, 2, false, false, false, false, true, false},
        {"uncounted second",
         {GameTypes::PointsTime, GameTypes::JellyTurns},
         1,
         false,
         false,
         false,
         false,
         false,
         false},
        {"count past the list", {GameTypes::BringDownTime}, 5, false, false, false, false, false, true},
        {"negative count", {GameTypes::CollectTurns}, -1, false, false, false, false, false, false},
        {"kinds outside the table",
         {outside, negative, GameTypes::CollectTime},
         3,
         false,
         true,
         true,
         false,
         false,
         false},
        {"no missions", {}, 1, false, false, false, false, false, false},
    };
    for (const MissionCase& c : cases) {
        root->tipNivoa = c.kinds;
        root->numberOfMissions = c.numberOfMissions;
        EXPECT_EQ(root->IsJellyMission(), c.jelly) << c.name;
        EXPECT_EQ(root->IsCollectingMission(), c.collecting) << c.name;
        EXPECT_EQ(root->IsCollectingWithoutRockets(), c.collectingWithoutRockets) << c.name;
        EXPECT_EQ(root->IsTurnMission(), c.turns) << c.name;
        // Time is the complement of turns, so an empty or uncounted list also answers as a time
        // mission.
        EXPECT_EQ(root->IsTimeMission(), !c.turns) << c.name;
        EXPECT_EQ(root->IsDigMission(), c.dig) << c.name;
        EXPECT_EQ(root->LevelTypeContains(GameTypes::BringDownTime), c.bringDownTime) << c.name;
    }
}

}  // namespace
