// Every flow that moves coins, lives, rewards or progress, ended at each of its saves in turn: the
// game is started again from the file the kill left, the player finishes what is left to do, and
// every coin, life and reward is counted exactly once, as in the run nobody killed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "tests/levelflow/ShippedLevel.h"

namespace {

class KillAtEverySave;

struct KillFlow {
    const char* name;
    std::string settings;   // the player's settings before the flow
    const char* arguments;  // where the game starts for it
    // Adds the flow to the road, as a player plays it from a fresh start of the game on the
    // current settings; what is no longer there to do (a reward already collected) is left out.
    std::function<void(KillAtEverySave&)> play;
    int64_t end;                       // the flow and every payment it owes are over by then
    std::vector<const char*> counted;  // the saved values it moves
    // A player who started again and finds the flow's effect missing plays it again; empty: the
    // road itself adapts to what the restarted game shows.
    const char* redoUnless = nullptr;  // the counted value that tells, unchanged from the settings
};

void PrintTo(const KillFlow& flow, std::ostream* out) { *out << flow.name; }

class KillAtEverySave : public ShippedLevel, public ::testing::WithParamInterface<KillFlow> {
public:
    static constexpr int64_t kRestarted = 200;  // the start scene is up and start-up payments are made
    static constexpr int64_t kDailyShown = 60;

    // Taps the button of the objects at `frame` when its screen is in the view there.
    void TapIfShown(std::string_view screen, std::string_view button, int64_t frame) {
        const std::vector<Line> lines = ObjectsAt(frame);
        const Line* shown = Shown(lines, screen);
        if (shown && shown->x == 0 && Shown(lines, button)) TapOn(lines, button, frame + 1);
    }
    using ShippedGame::road;
    using ShippedGame::TapOn;
    using ShippedLevel::PlayTheLosingSwap;
    using ShippedLevel::PlayTheWinningSwap;

    // The flow's counted values in a prefs dump, "key=value" a line ("key absent" when not saved).
    std::string Counted(const std::string& prefs) const {
        std::string values;
        for (const char* key : GetParam().counted) {
            const std::string value = Value(prefs, key);
            values += std::string(key) + "=" + (value.starts_with("<no ") ? "absent" : value) + "\n";
        }
        return values;
    }

    // Plays the flow from the current settings to its end; the prefs there.
    std::string Play() {
        const KillFlow& flow = GetParam();
        road.clear();
        arguments = flow.arguments;
        flow.play(*this);
        return Block(RunTo(flow.end, {"prefs"}), "prefs", flow.end);
    }

    // Starts the game again, as the player does, on the settings the last run left; the prefs once
    // it is up. The settings it leaves are the next run's.
    std::string Restart() {
        savedSettings = ReadFile(dir / "prefs.txt");
        road.clear();
        arguments.clear();
        const std::string prefs = Block(RunTo(kRestarted, {"prefs"}), "prefs", kRestarted);
        savedSettings = ReadFile(dir / "prefs.txt");
        return prefs;
    }
};

std::string Daily(int hoursAgo) {
    return "choosenLanguage=string:_en\ncoins=int:5000\nDailyRewadsLevel-1=int:2\nLastDailyRewards-1=string:" +
           engine::Clock::Format(engine::Clock::Now() - std::chrono::hours(hoursAgo)) + "\n";
}

constexpr const char* kPlayer = "choosenLanguage=string:_en\ncoins=int:1000\nLIVES=int:3\nworld1star7=int:0\n";

const KillFlow kFlows[] = {
    {"CollectingTheDailyReward",
     Daily(25),
     "",
     [](KillAtEverySave& game) { game.TapIfShown("DailyScreen", "day3/collectDaily", KillAtEverySave::kDailyShown); },
     KillAtEverySave::kDailyShown + 60,
     {"coins", "DailyRewadsLevel-1", "DailyRewardOwed-1"}},
    {"BuyingALife",
     kPlayer,
     ShippedLevel::kLevel,
     [](KillAtEverySave& game) {
         const int64_t open = game.TapOn("ShopButtons/addLife", ShippedLevel::kPaint);
         game.TapOn("buyLife", open + 60);
     },
     ShippedLevel::kPaint + 200,
     {"coins", "LIVES"},
     "LIVES"},
    {"ACoinPackBought",
     kPlayer,
     "--scene 'MAPA scena'",
     [](KillAtEverySave& game) { game.road += "at 150 message KestrovaBinding PurchasedInApp medium\n"; },
     150 + 4200,
     {"coins"},
     "coins"},
    {"AnOfferWallCredit",
     kPlayer,
     "--scene 'MAPA scena'",
     [](KillAtEverySave& game) { game.road += "at 150 message GetJarReciverManager ReciveKestrovaFreeCoins 3\n"; },
     150 + 300,
     {"coins", "freeCoinsResetOwed"},
     "coins"},
    {"AWinThatPaysThePiggyBank",
     kPlayer,
     ShippedLevel::kLevel,
     [](KillAtEverySave& game) { game.PlayTheWinningSwap(); },
     ShippedLevel::kSwap + 640 + 1500,
     {"coins", "world1star7", "world1star8", "coinsOwed"},
     "world1star7"},
    {"AContinueRefused",
     kPlayer,
     ShippedLevel::kLevel,
     [](KillAtEverySave& game) {
         game.PlayTheLosingSwap();
         game.TapOn("Interfejs Gameplay_Kraj fail/EndButton", ShippedLevel::kSwap + 640);
     },
     ShippedLevel::kSwap + 640 + 1600,
     {"coins", "LIVES", "coinsOwed"},
     "LIVES"},
};

TEST_P(KillAtEverySave, CountsEveryCoinLifeAndRewardOnce) {
    const KillFlow& flow = GetParam();
    savedSettings = flow.settings;
    // Nobody killed: the flow played, then the game started again (the lives' clock runs at a start).
    Play();
    const std::string whole = Counted(Restart());
    ASSERT_FALSE(HasFailure());
    const std::string before = Counted(flow.settings);

    int saves = 0;
    for (int kill = 1;; ++kill) {
        SCOPED_TRACE("killed right after save " + std::to_string(kill));
        savedSettings = flow.settings;
        stopAfterSaves = kill;
        Play();
        stopAfterSaves = 0;
        if (!stopped) break;
        saves = kill;

        // Started again, the flow finished where it is not, and started again like the whole run.
        const std::string restarted = Restart();
        const bool redo =
            !flow.redoUnless || Value(restarted, flow.redoUnless) == Value(flow.settings, flow.redoUnless);
        if (redo) Play();
        const std::string finished = redo ? Restart() : restarted;
        EXPECT_EQ(Counted(finished), whole) << "started again with\n"
                                            << Counted(restarted) << "before the flow\n"
                                            << before;
        if (HasFailure()) break;
    }
    EXPECT_GT(saves, 0) << "the flow saved nothing";
    RecordProperty("saves", saves);
}

INSTANTIATE_TEST_SUITE_P(Flows, KillAtEverySave, ::testing::ValuesIn(kFlows),
                         [](const ::testing::TestParamInfo<KillFlow>& flow) { return flow.param.name; });

}  // namespace
