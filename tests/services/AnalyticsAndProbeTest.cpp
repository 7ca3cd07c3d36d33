/*
 * Checks what reaches the host from two sources: analytics events, and calls that ServerManager
 * makes only after probing the connection. The analytics half compares the recorded calls exactly,
 * including the order of their parameters. The probe half has to let real time pass between
 * frames, because the answers come over a network connection while the game clock runs by steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "services/AnalyticsManager.h"
#include "tests/support/ServerFixture.h"

namespace {

using engine::PrefsStore;

class AnalyticsTest : public HostFixture {};

// Worlds and levels are sent as one running number, (world - 1) * 20 + level: world 2 level 3
// gives 23, world 3 level 1 gives 41 and world 11 level 20 gives 220. The digits are not simply
// joined, though 23 looks like it.
TEST_F(AnalyticsTest, EventsCarryTheirNamesAndParametersInOrder) {
    AnalyticsManager::LevelFailed(2, 3);  // no analytics object: level events are not sent
    engine::Instantiate("AnalyticsManager");
    AnalyticsManager::LevelFailed(2, 3);
    // The third argument and the last one do not appear in the event.
    AnalyticsManager::LevelPassed(1, 20, 1, 12500, 4, false);
    AnalyticsManager::PlanetBuy(5);
    AnalyticsManager::KupioMoc(11, 20, "Shuffle");
    AnalyticsManager::NewStar(3, 1, 2);
    AnalyticsManager::AddedCoins("CmsWall", "210");
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "flurryAnalytics|LevelFail|Level|23",
                           "flurryAnalytics|LevelPass|Level|20|highScore|12500|left|4",
                           "flurryAnalytics|FlurryBuyPlanet|Planet|5",
                           "flurryAnalytics|FlurryUsePower|Power|Shuffle|Level|220",
                           "flurryAnalytics|FlurryStars|Level|41|Star|2",
                           "flurryAnalytics|AddedCoins|Method|CmsWall|Amount|210",
                       }));
    engine::GameObject* object = engine::GameObject::Find("AnalyticsManager");
    // The object has to outlive a scene change, or events would stop with the first one.
    EXPECT_TRUE(object->keepAcrossScenes());
}

// Level events may come in the middle of play, so they must reach the manager without a search by
// name through the scene. An inactive manager sends nothing, just like a missing one.
TEST_F(AnalyticsTest, LevelEventsLookNothingUpAndSkipAnInactiveManager) {
    engine::GameObject* manager = engine::Instantiate("AnalyticsManager");
    static int lookups;
    // Set apart from the declaration, because a static is initialised once and would keep its
    // count if the test ran again in the same process.
    lookups = 0;
    engine::GameObject::ObserveLookups([](std::string_view) { ++lookups; });
    AnalyticsManager::LevelFailed(2, 3);
    manager->SetActive(false);
    AnalyticsManager::LevelFailed(2, 4);
    // The observer has to be taken off, or lookups in later tests would still call it.
    engine::GameObject::ObserveLookups(nullptr);
    EXPECT_EQ(lookups, 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"flurryAnalytics|LevelFail|Level|23"}));
}

class ProbeTest : public ServerFixture {
protected:
    // Frames until the probe can have answered, polling the network.
    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) {
            // A frame takes almost no real time, so without the pause after it the frames would be
            // over before a reply could arrive.
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Frames until `done` holds, for at most two seconds of real time.
    template <typename Done>
    void WaitFor(Done done) {
        // The limit ends the wait without failing the test; the check that follows the call has to
        // notice that the state was not reached.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < until) Wait(1);
    }
};

TEST_F(ProbeTest, AnOnlineProbeCallsTheHostWithItsArgument) {
    Launch();
    WaitFor([] { return ServerManager::CheckForInternetConnection(); });
    EXPECT_TRUE(ServerManager::CheckForInternetConnection());
    manager->checkForConnectionAndCallAndroid("GetJar");
    manager->checkForConnectionAndCallAndroid("GetKestrovaFreeCoins", 70);
    // With -44231 the host gets GetJar without an argument, exactly as when no number is given,
    // while the 70 above is passed on.
    manager->checkForConnectionAndCallAndroid("GetJar", -44231);
    WaitFor([this] { return Calls().size() >= 3; });
    // Each probe answers on its own, so their calls may come in any order.
    std::vector<std::string> calls = Calls();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"GetJar", "GetJar", "GetKestrovaFreeCoins|70"}));
}

TEST_F(ProbeTest, AFailedProbeShowsTheToastAndCallsNothing) {
    // Has to be set before Launch so that the first probe already goes to this address.
    PrefsStore::SetString("serverHost", "http://127.0.0.1:1");  // nothing listens there
    Launch();
    Wait(30);
    EXPECT_FALSE(ServerManager::CheckForInternetConnection());
    manager->checkForConnectionAndCallAndroid("GetJar");
    // The test is for something that must not happen, so there is no condition to wait for, just a
    // number of frames long enough for the probe to fail.
    Wait(60);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(engine::Log::Contains("No Connection!"));
}

// A hanging server must not keep the player from the offer: within 50 frames the probe gives up
// waiting and calls the host.
TEST_F(ProbeTest, ASlowAnswerCountsAsOnlineAndNoFrameWaitsForIt) {
    PrefsStore::SetString("probeUrl", server.host() + "/Vellamor/startInfo.php");
    server.Queue("startInfo.php", GameServer::Fault::Hang);
    Launch();
    const auto started = std::chrono::steady_clock::now();
    manager->checkForConnectionAndCallAndroid("GetJar");
    Step(50, {[] { engine::Http::Poll(); }, {}});  // 0.83 s of game time
    // Measures real time against 0.83 s of game time. If a frame blocked on the open request, the
    // steps would take longer than this limit.
    const auto spent = std::chrono::steady_clock::now() - started;
    EXPECT_LT(spent, std::chrono::milliseconds(500));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GetJar"}));
    server.Stop();
}

}  // namespace
