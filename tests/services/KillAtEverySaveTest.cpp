// Every flow that moves coins, lives, rewards or progress, ended at each of its saves in turn: the
// game is started again from the file the kill left, the player finishes what is left to do, and
// every coin, life and reward is counted exactly once, as in the run nobody killed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "tests/support/GameServer.h"
#include "tests/support/ShippedLevel.h"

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
    // Signed in or signing in, against the loopback game server: its account kAccount as the flow
    // starts (none: a new account), whose coins, purchases and stars are counted too.
    bool online = false;
    std::optional<GameServer::Account> known = std::nullopt;
};

constexpr const char* kAccount = "5559001";

void PrintTo(const KillFlow& flow, std::ostream* out) { *out << flow.name; }

class KillAtEverySave : public ShippedLevel, public ::testing::WithParamInterface<KillFlow> {
public:
    static constexpr int64_t kRestarted = 400;  // the start scene is up, start-up payments made, synced
    static constexpr int64_t kDailyShown = 60;

    // Taps the button of the objects at `frame` when its screen is in the view there.
    void TapIfShown(std::string_view screen, std::string_view button, int64_t frame) {
        const std::vector<Line> lines = ObjectsAt(frame);
        const Line* shown = Shown(lines, screen);
        if (shown && std::abs(shown->x) < 0.01f && Shown(lines, button)) TapOn(lines, button, frame + 1);
    }
    using ShippedGame::road;
    using ShippedGame::savedSettings;
    using ShippedGame::TapOn;
    using ShippedGame::Value;
    using ShippedLevel::PlayTheLosingSwap;
    using ShippedLevel::PlayTheWinningSwap;

    void TearDown() override {
        server.reset();
        probe.reset();
        ShippedLevel::TearDown();
    }

    // The flow's counted values in a prefs dump, "key=value" a line ("key absent" when not saved),
    // and what the game server holds of the account.
    std::string Counted(const std::string& prefs) const {
        std::string values;
        for (const char* key : GetParam().counted) {
            const std::string value = Value(prefs, key);
            values += std::string(key) + "=" + (value.starts_with("<no ") ? "absent" : value) + "\n";
        }
        if (!server) return values;
        const std::optional<GameServer::Account> account = server->Find(kAccount);
        if (!account) return values + "server: no account\n";
        values += "server: coins " + std::to_string(account->coins) + ", purchases " +
                  std::to_string(account->purchases) + ", stars";
        for (const auto& [level, held] : account->levels) values += " " + std::to_string(held.stars);
        return values + "\n";
    }

    // The game server as the flow starts: only the known account, if any.
    void FreshServer() {
        if (!GetParam().online) return;
        server = Serving(GetParam().known);
    }

    // Plays the flow from the current settings to its end, or until its save `killedAfter`; the
    // prefs there. What the road looks at on its way is played whole, against a copy of the game
    // server, so that only the run counts.
    std::string Play(int killedAfter = 0) {
        const KillFlow& flow = GetParam();
        road.clear();
        arguments = flow.arguments;
        if (server) {
            probe = Serving(server->Find(kAccount));
            arguments += " --server " + probe->host();
        }
        flow.play(*this);  // it may add to the arguments too
        if (server) arguments.replace(arguments.find(probe->host()), probe->host().size(), server->host());
        stopAfterSaves = killedAfter;
        const std::string prefs = Block(RunTo(flow.end, {"prefs"}), "prefs", flow.end);
        stopAfterSaves = 0;
        return prefs;
    }

    // Starts the game again, as the player does, on the settings the last run left; the prefs once
    // it is up. The settings it leaves are the next run's.
    std::string Restart() {
        savedSettings = ReadFile(dir / "prefs.txt");
        road.clear();
        arguments = server ? "--server " + server->host() : "";
        const std::string prefs = Block(RunTo(kRestarted, {"prefs"}), "prefs", kRestarted);
        savedSettings = ReadFile(dir / "prefs.txt");
        return prefs;
    }

private:
    static std::unique_ptr<GameServer> Serving(const std::optional<GameServer::Account>& account) {
        auto serving = std::make_unique<GameServer>();
        EXPECT_TRUE(serving->Start());
        if (account) serving->Put(kAccount, *account);
        return serving;
    }

    std::unique_ptr<GameServer> server;
    std::unique_ptr<GameServer> probe;
};

std::string Daily(int hoursAgo) {
    return "choosenLanguage=string:_en\ncoins=int:5000\nDailyRewadsLevel-1=int:2\nLastDailyRewards-1=string:" +
           engine::Clock::Format(engine::Clock::Now() - std::chrono::hours(hoursAgo)) + "\n";
}

constexpr const char* kPlayer = "choosenLanguage=string:_en\ncoins=int:1000\nLIVES=int:3\nworld1star7=int:0\n";

// A device with progress of its own, and signed in to the account kAccount.
constexpr const char* kDevice =
    "choosenLanguage=string:_en\ncoins=int:1500\nLIVES=int:5\nmusicOn=int:1\nsoundOn=int:1\n"
    "desktopAccountId=string:5559001\ndesktopAccountName=string:Ann Lee\nworld1star1=int:3\n"
    "HighScoreW1L1=int:4200\nworld1star2=int:0\n";
const std::string kSignedIn = std::string(kDevice) + "FbId=string:5559001\nautoLogin=int:1\nregistered=int:1\n";

GameServer::Account Known(int coins) {
    GameServer::Account account;
    account.profile = {{"firstName", "Ann"}, {"lastName", "Lee"}};
    account.coins = coins;
    account.levels[1] = {1, 500};
    return account;
}

// Signs in with the start screen's Login (a start shows it even where the player was signed in
// when the game ended), then takes the keep-progress choice where the dialog asks for it.
std::function<void(KillAtEverySave&)> SignIn(const char* choice) {
    return [choice](KillAtEverySave& game) {
        game.TapOn("ButtonSignUp/ButtonFBLogin", 100);
        if (*choice) game.TapIfShown("keepProgres", choice, 300);
    };
}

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
    {"SigningInANewAccount",
     kDevice,
     "",
     SignIn(""),
     600,
     {"coins", "world1star1", "autoLogin", "registered"},
     nullptr,
     true},
    {"SigningInAndKeepingThisDevicesProgress",
     kDevice,
     "",
     SignIn("keepProgres/LocalProgres"),
     600,
     {"coins", "world1star1", "autoLogin", "registered"},
     nullptr,
     true,
     Known(1000)},
    {"SigningInAndKeepingTheAccountsProgress",
     kDevice,
     "",
     SignIn("keepProgres/cloudProgres"),
     600,
     {"coins", "world1star1", "autoLogin", "registered"},
     nullptr,
     true,
     Known(1000)},
    {"SigningInOnADeviceWithoutProgress",
     "choosenLanguage=string:_en\ncoins=int:300\nLIVES=int:5\nmusicOn=int:1\nsoundOn=int:1\n"
     "desktopAccountId=string:5559001\ndesktopAccountName=string:Ann Lee\n",
     "",
     SignIn(""),
     600,
     {"coins", "world1star1", "world1star2", "autoLogin", "registered"},
     nullptr,
     true,
     Known(1000)},
    {"ACoinPackBoughtSignedIn",
     kSignedIn,
     "",
     [](KillAtEverySave& game) { game.road += "at 300 message KestrovaBinding PurchasedInApp medium\n"; },
     700,
     {"coins"},
     "coins",
     true,
     Known(1500)},
};

// The keys whose lines differ between two settings files, in order, "-" before those removed.
std::string ChangedKeys(const std::string& from, const std::string& to) {
    const auto lines = [](const std::string& text) {
        std::map<std::string, std::string> byKey;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) byKey[line.substr(0, line.find('='))] = line;
        return byKey;
    };
    const std::map<std::string, std::string> before = lines(from), after = lines(to);
    std::string changed;
    for (const auto& [key, line] : after)
        if (key != "serverHost" && (!before.contains(key) || before.at(key) != line))
            changed += (changed.empty() ? "" : " ") + key;
    for (const auto& [key, line] : before)
        if (!after.contains(key)) changed += (changed.empty() ? "-" : " -") + key;
    return changed;
}

TEST_P(KillAtEverySave, CountsEveryCoinLifeAndRewardOnce) {
    const KillFlow& flow = GetParam();
    savedSettings = flow.settings;
    FreshServer();
    const std::string before = Counted(flow.settings);
    // Nobody killed: the flow played, then the game started again (the lives' clock runs at a start).
    Play();
    const std::string whole = Counted(Restart());
    ASSERT_FALSE(HasFailure());

    int saves = 0;
    std::string left = flow.settings;
    for (int kill = 1;; ++kill) {
        SCOPED_TRACE("killed right after save " + std::to_string(kill));
        savedSettings = flow.settings;
        FreshServer();
        Play(kill);
        if (!stopped) break;
        saves = kill;
        // What this save wrote, for the table of kill points.
        const std::string saved = ReadFile(dir / "prefs.txt");
        RecordProperty("save" + std::to_string(kill), ChangedKeys(left, saved));
        left = saved;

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
