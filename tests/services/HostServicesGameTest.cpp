#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/support/GameServer.h"
#include "tests/support/ShippedGame.h"

namespace {

// The phone's services as the shipped game meets them: the host's answers as script `message`
// lines, the desktop's own sign-in against the loopback game server, read through the dumps.
class HostServicesGame : public ShippedGame {
protected:
    void TearDown() override {
        server.Stop();
        ShippedGame::TearDown();
    }

    void Online() {
        ASSERT_TRUE(server.Start());
        arguments = "--server " + server.host();
    }
    void Message(int64_t frame, const std::string& line) {
        road += "at " + std::to_string(frame) + " message " + line + "\n";
    }
    std::string PrefsAt(int64_t frame) { return Block(RunTo(frame, {"prefs"}), "prefs", frame); }
    // Taps the start screen's Login at `frame`, past the second in which the screen takes no taps.
    int64_t TapLogin(int64_t frame) { return TapOn("ButtonSignUp/ButtonFBLogin", frame); }
    bool Requested(const std::string& endpoint) const {
        const std::vector<std::string> requests = server.Requests();
        return std::ranges::any_of(requests, [&](const std::string& r) { return r.starts_with(endpoint); });
    }

    static constexpr const char* kLanguage = "choosenLanguage=string:_en\n";
    GameServer server;
};

// Each answer of the host that pays is credited once, in the scene it arrives in; a first install
// holds 300 coins.
TEST_F(HostServicesGame, EveryPayingAnswerIsCreditedOnceInTheSceneItReaches) {
    const struct {
        const char* scene;
        const char* message;
        int coins;
        const char* hostCall;  // the call the answer makes of the host, or ""
    } cases[] = {
        {"Intro", "KestrovaBinding PurchasedInApp medium", 300 + 1800, ""},
        {"MAPA scena", "KestrovaBinding PurchasedInApp large", 300 + 4200, ""},
        {"GameScene", "KestrovaBinding PurchasedInApp VrellSmall", 300 + 600, ""},
        {"Intro", "KestrovaBinding FortumoFinished 600|1.99", 300 + 600, ""},
        {"MAPA scena", "GetJarReciverManager ReciveKestrovaFreeCoins 3", 300 + 210, "ResetKestrovaFreeCoins"},
        {"GameScene", "GetJarReciverManager ReciveJar 50", 300 + 50, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ": " + c.message);
        savedSettings = kLanguage;
        arguments = std::string("--scene ") + Quote(c.scene) + " --world 1 --level 1";
        road.clear();
        Message(60, c.message);
        const std::string out = RunTo(400, {"prefs", "host"});
        EXPECT_EQ(Value(Block(out, "prefs", 400), "coins"), "int:" + std::to_string(c.coins));
        EXPECT_EQ(Log().find("no active object"), std::string::npos) << Log();
        const std::string host = Block(out, "host", 400);
        if (*c.hostCall) {
            EXPECT_NE(host.find(std::string(c.hostCall) + "\n"), std::string::npos) << host;
        }
    }
}

// Each scene carries the ad overlay: it asks the host for the country at its start and waits,
// image and cancel button, below the bottom of the view.
TEST_F(HostServicesGame, EachSceneHoldsTheAdOverlayBelowItsView) {
    const struct {
        const char* scene;
        float viewBottom;
    } cases[] = {{"Intro", -8}, {"MAPA scena", -8}, {"GameScene", 5 - 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        savedSettings = kLanguage;
        arguments = std::string("--scene ") + Quote(c.scene) + " --world 1 --level 1";
        road.clear();
        const std::string out = RunTo(200, {"objects", "host"});
        const std::vector<Line> objects = Objects(Block(out, "objects", 200));
        for (const char* part : {"QuibbetAds/QuibbetImage", "QuibbetAds/Dugmici okrugli_cancel"}) {
            const Line* shown = Shown(objects, part);
            ASSERT_TRUE(shown && shown->box) << part;
            EXPECT_LT((*shown->box)[3], c.viewBottom) << part << " shows in the view";
        }
        EXPECT_NE(Block(out, "host", 200).find("GetCountryCode\n"), std::string::npos);
    }
}

// The start screen's Login, answered by the desktop's own account, and the host's login answer
// for that account both register it on the server with this device's progress.
TEST_F(HostServicesGame, ASignInRegistersTheAccountWithThisDevicesProgress) {
    Online();
    const struct {
        const char* how;
        bool byButton;
    } cases[] = {{"Login", true}, {"host answer", false}};
    int account = 5551000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string id = std::to_string(++account);
        savedSettings = std::string(kLanguage) + "desktopAccountId=string:" + id +
                        "\ndesktopAccountName=string:Ann Lee\nworld1star1=int:3\nHighScoreW1L1=int:4200\n";
        road.clear();
        if (c.byButton)
            TapLogin(100);
        else
            Message(101, "KestrovaBinding FacebookLoggedIn " + id + "|Ann");
        const std::string prefs = PrefsAt(400);
        EXPECT_EQ(Value(prefs, "FbId"), "string:" + id);
        EXPECT_EQ(Value(prefs, "autoLogin"), "int:1");
        EXPECT_EQ(Value(prefs, "registered"), "int:1");
        const std::optional<GameServer::Account> known = server.Find(id);
        ASSERT_TRUE(known);
        EXPECT_EQ(known->profile.at("firstName"), "Ann");
        EXPECT_EQ(known->profile.at("lastName"), "Lee");
        ASSERT_TRUE(known->levels.contains(1));
        EXPECT_EQ(known->levels.at(1).stars, 3);
        EXPECT_EQ(known->levels.at(1).score, 4200);
    }
}

// Without a game server the desktop has no social network: Login is answered as failed, and the
// busy overlay leaves the screen to the player again.
TEST_F(HostServicesGame, OfflineLoginIsAnsweredAsFailedAndFreesTheScreen) {
    savedSettings = kLanguage;
    const int64_t after = TapLogin(100);
    const std::vector<Line> objects = ObjectsAt(after + 30);
    const Line* busy = Shown(objects, "busyScreen");
    ASSERT_NE(busy, nullptr);
    EXPECT_NEAR(busy->x, 12, 0.01) << "the busy overlay stays over the start screen";
    EXPECT_NE(Log().find("there is no social network here without a game server"), std::string::npos) << Log();
    const std::string prefs = PrefsAt(after + 30);
    EXPECT_EQ(Value(prefs, "autoLogin"), "<no autoLogin>");
    EXPECT_EQ(Value(prefs, "desktopAccountId"), "<no desktopAccountId>");
}

// A device with progress signs in to an account the server knows: the dialog asks, and the choice
// decides which progress both keep after the sync.
TEST_F(HostServicesGame, TheKeepProgressChoiceDecidesWhichProgressBothKeep) {
    Online();
    const struct {
        const char* button;
        int deviceStarsOfLevel1;  // after the sync
        int serverStarsOfLevel1;
        const char* exchange;  // what the choice sends
    } cases[] = {
        {"keepProgres/LocalProgres", 3, 3, "resetPlayer.php"},
        {"keepProgres/cloudProgres", 1, 1, "startInfo.php"},
    };
    int account = 5552000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string id = std::to_string(++account);
        GameServer::Account known;
        known.profile = {{"firstName", "Bo"}, {"lastName", "Ek"}};
        known.coins = 1000;
        known.levels[1] = {1, 500};
        server.Put(id, known);
        savedSettings = std::string(kLanguage) + "desktopAccountId=string:" + id +
                        "\nworld1star1=int:3\nHighScoreW1L1=int:4200\nworld1star2=int:2\nHighScoreW1L2=int:900\n";
        road.clear();
        TapLogin(100);
        const std::vector<Line> asked = ObjectsAt(300);
        const Line* dialog = Shown(asked, "keepProgres");
        ASSERT_NE(dialog, nullptr);
        EXPECT_NEAR(dialog->x, 0, 0.01) << "the keep-progress dialog is not on the screen";
        server.ClearFaults();
        TapOn(asked, c.button, 301);
        const std::string prefs = PrefsAt(600);
        EXPECT_TRUE(Requested(c.exchange));
        EXPECT_EQ(Value(prefs, "world1star1"), "int:" + std::to_string(c.deviceStarsOfLevel1));
        EXPECT_EQ(server.Find(id)->levels.at(1).stars, c.serverStarsOfLevel1);
        // Only this device had stars on level 2: they stay where this device's progress is kept.
        const bool keptLocal = c.deviceStarsOfLevel1 == 3;
        EXPECT_EQ(Value(prefs, "world1star2") == "int:2", keptLocal) << prefs;
        const std::map<int, GameServer::Level> levels = server.Find(id)->levels;
        EXPECT_EQ(levels.contains(2) ? levels.at(2).stars : 0, keptLocal ? 2 : 0);
    }
}

// Progress made on one device reaches a second one (a second settings file) that signs in.
TEST_F(HostServicesGame, ASecondDeviceSigningInGetsTheProgress) {
    Online();
    const std::string account = "desktopAccountId=string:5553001\n";
    savedSettings = std::string(kLanguage) + account + "world1star1=int:3\nHighScoreW1L1=int:4200\nworld1star2=int:1\n";
    TapLogin(100);
    ASSERT_EQ(Value(PrefsAt(400), "registered"), "int:1");

    savedSettings = std::string(kLanguage) + account;
    road.clear();
    TapLogin(100);
    const std::string second = PrefsAt(400);
    EXPECT_EQ(Value(second, "world1star1"), "int:3");
    EXPECT_EQ(Value(second, "HighScoreW1L1"), "int:4200");
    EXPECT_EQ(Value(second, "world1star2"), "int:1");
    EXPECT_EQ(Value(second, "FbId"), "string:5553001");
}

// An answer of the host without its text, or with one that does not read, is logged and changes
// nothing: no coins, no account, no saved setting.
TEST_F(HostServicesGame, AnAnswerMissingOrMalformedIsLoggedAndChangesNothing) {
    savedSettings = std::string(kLanguage) + "fistAppOpen=int:1\n";
    const std::string untouched = PrefsAt(200);
    ASSERT_FALSE(untouched.empty());
    const struct {
        const char* message;
        const char* logged;
    } cases[] = {
        {"KestrovaBinding PurchasedInApp", "PurchasedInApp: the host's answer is empty"},
        {"KestrovaBinding PurchasedInApp not.a.pack", "\"not.a.pack\" is no coin pack"},
        {"KestrovaBinding FortumoFinished", "FortumoFinished: the host's answer is empty"},
        {"KestrovaBinding FortumoFinished lots|1.99", "FortumoFinished: the answer holds no coin count"},
        {"KestrovaBinding FortumoFinished 600", "FortumoFinished: the answer holds no coin count"},
        {"KestrovaBinding FacebookLoggedIn", "FacebookLoggedIn: the answer holds no well-formed account id"},
        {"KestrovaBinding FacebookLoggedIn a;b|Ann", "FacebookLoggedIn: the answer holds no well-formed account id"},
        {"KestrovaBinding FacebookLoggedIn -1|Ann", "FacebookLoggedIn: \"-1\" is the id of nobody"},
        {"KestrovaBinding ItemPrices", "ItemPrices: the host's answer is empty"},
        {"GetJarReciverManager ReciveKestrovaFreeCoins", "ReciveKestrovaFreeCoins: the host's count is not a number"},
        {"GetJarReciverManager ReciveKestrovaFreeCoins -3",
         "ReciveKestrovaFreeCoins: the host's count is not a number"},
        {"GetJarReciverManager ReciveSponsorPay 12abc", "ReciveSponsorPay: the host's count is not a number"},
        {"GetJarReciverManager ReciveJar 99999999999", "ReciveJar: the host's count is not a number"},
        {"KestrovaManager nasaFunkcija", "nasaFunkcija: the host's answer is empty"},
        {"KestrovaCMS CurrentTime yesterday", "CurrentTime: \"yesterday\" is no time"},
        {"KestrovaCMS InAppPurchased", "InAppPurchased: the host's answer is empty"},
        {"QuibbetAds ReturnedCC", "ReturnedCC: not a country code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        road.clear();
        Message(60, c.message);
        EXPECT_EQ(PrefsAt(200), untouched);
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        EXPECT_EQ(Log().find("no active object"), std::string::npos);
    }
}

}  // namespace
