/*
 * Drives the account flow from sign-in to log-out against the fixture's game server and checks the
 * saved prefs, the wallet, the messages to the camera and the server's own records. A test first
 * fills the server and the prefs, then calls Launch and SignIn; where a new registration is due,
 * it also answers the request for the social profile. Settle has to run between a step and the
 * checks on its result, since requests finish over several frames. ServerManager's user id and
 * ready flag are static and the prefs outlive a world reset, so tests that loop over cases must
 * clear what the next case depends on.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "services/CoinPacks.h"
#include "services/KestrovaBinding.h"
#include "tests/support/MessageLog.h"
#include "tests/support/ServerFixture.h"

namespace {

using engine::PrefsStore;
using Fault = GameServer::Fault;

// The closing quote is part of the search, so the whole message has to match: Toasted("Login")
// does not find "Login successful!".
bool Toasted(const std::string& text) { return engine::Log::Contains("for the message \"" + text + "\""); }

class AccountFlowTest : public ServerFixture {
protected:
    // Records what is sent to the main camera in order, so heard.front() is the first message
    // since set-up and heard.back() the latest one.
    void SetUp() override {
        ServerFixture::SetUp();
        camera = MessageLog::On("Main Camera");
    }
    // Builds the account from scratch, so a second call for the same id starts without the levels
    // and booked reports of the first. The map's key is the running level number, and its value
    // holds the stars and then the score.
    void Known(const std::string& id, int coins, std::map<int, GameServer::Level> levels = {}) {
        GameServer::Account account;
        account.profile = {{"firstName", "Ann"}, {"lastName", "Lee"}, {"username", "ann"}, {"country", "Oslo"}};
        account.coins = coins;
        account.levels = std::move(levels);
        server.Put(id, account);
    }
    // Matches a part of a request, which lets a test leave out the end of a query that it cannot
    // foresee.
    bool Sent(const std::string& fragment) const {
        for (const std::string& request : GameRequests())
            if (request.find(fragment) != std::string::npos) return true;
        return false;
    }
    MessageLog* camera = nullptr;
};

// The device has neither progress nor the "registered" mark, so there is nothing to choose between
// and the download starts straight after the check of the account.
TEST_F(AccountFlowTest, AFirstSignInOnAFreshDeviceDownloadsTheAccount) {
    // The server numbers levels in one run with twenty to a world: 41 is 2 * 20 + 1, world 3 level
    // 1, so its 2 stars and score of 90 land in world3star1 and HighScoreW3L1.
    Known("12345", 700, {{1, {3, 500}}, {41, {2, 90}}});
    Launch();
    SignIn("12345");
    EXPECT_EQ(ServerManager::userID, "12345");
    EXPECT_TRUE(ServerManager::serverReady);
    EXPECT_EQ(PrefsStore::GetInt("registered"), 1);
    EXPECT_EQ(PrefsStore::GetInt("autoLogin"), 1);
    EXPECT_EQ(PrefsStore::GetString("FbId"), "12345");
    EXPECT_EQ(PrefsStore::GetInt("world1star1"), 3);
    EXPECT_EQ(PrefsStore::GetInt("world1star2"), 0);  // the next level opens
    EXPECT_EQ(PrefsStore::GetInt("world3star1"), 2);
    EXPECT_EQ(PrefsStore::GetInt("HighScoreW3L1"), 90);
    // The key holds 3 here, not the 1 of a plain flag.
    EXPECT_EQ(PrefsStore::GetInt("world3Unlocked"), 3);
    EXPECT_EQ(TestWallet::Balance(), 700);
    EXPECT_TRUE(PrefsStore::HasKey("LastDailyRewards12345"));
    EXPECT_TRUE(Toasted("Login successful!"));
    EXPECT_EQ(camera->heard.front(), "UpaliLogout");
    EXPECT_EQ(server.Find("12345")->levels.at(2).stars, 0);  // the opened level is reported too
}

// Progress on the device without the "registered" mark, met by a known account, leads to the
// choice. Until that is settled neither the mark nor the ready flag may be set, or later code
// would take the two sides as already matched.
TEST_F(AccountFlowTest, ADeviceWithProgressChoosesAndKeepingTheServersWaitsForTheDownload) {
    Known("12345", 700, {{1, {1, 100}}});
    PrefsStore::SetInt("world1star1", 3);
    PrefsStore::SetInt("world1star2", 2);
    PrefsStore::SetInt("HighScoreW1L2", 4000);
    Launch();
    SignIn("12345");
    EXPECT_EQ(camera->heard.back(), "keepProgressOut");
    EXPECT_FALSE(PrefsStore::HasKey("registered")) << "chosen before the choice";
    EXPECT_FALSE(ServerManager::serverReady);
    // The download fails: nothing local is deleted, and the choice is still to take.
    server.Queue("startInfo.php", Fault::TransportError);
    manager->KeepServerProgres();
    Settle();
    // Local progress may go only once the server's has arrived. Deleting it before the request
    // would leave the player with neither after a lost connection.
    EXPECT_EQ(PrefsStore::GetInt("world1star2"), 2);
    EXPECT_FALSE(PrefsStore::HasKey("registered"));
    EXPECT_FALSE(ServerManager::serverReady);
    // It succeeds: the server's progress and balance replace the device's.
    manager->KeepServerProgres();
    Settle();
    // This choice replaces and does not merge: the server's 1 star wins over the device's 3, and
    // level 2 loses both its stars and its score of 4000.
    EXPECT_EQ(PrefsStore::GetInt("world1star1"), 1);
    EXPECT_EQ(PrefsStore::GetInt("world1star2"), 0);
    EXPECT_FALSE(PrefsStore::HasKey("HighScoreW1L2"));
    EXPECT_EQ(TestWallet::Balance(), 700);
    EXPECT_EQ(PrefsStore::GetInt("registered"), 1);
    EXPECT_TRUE(ServerManager::serverReady);
}

// Keeping this device's progress keeps the larger balance, and a change the server has not
// confirmed yet reaches it once, on top: a purchase it has not heard of, and a coin report it booked
// but whose reply was lost.
TEST_F(AccountFlowTest, KeepingTheDevicesProgressLosesNoCoins) {
    struct Case {
        // Both balances stand as they are before the launch, with changes the server has not
        // confirmed already counted in the device's.
        int server, device;
        bool boughtBeforeTheChoice;  // a pack of 600, bought while the sync gate was closed
        int bookedUnconfirmed;       // a coin report the server booked, its reply lost; then signed out
        // The balance that both the server and the wallet must show in the end.
        int kept;
    };
    // The larger balance alone is not enough. In the third case the device has 300 + 600 = 900
    // against 5000, so taking the larger would lose the purchase; 5000 + 600 = 5600 keeps it. In
    // the last case the 100 is already inside the server's 5100, so adding it again would wrongly
    // give 5200.
    const Case cases[] = {
        {5000, 300, false, 0, 5000},
        {700, 9000, false, 0, 9000},
        {5000, 300, true, 0, 5600},
        // 5000, +100 booked, the reply lost; signed out, a tera pack (46500) bought
        {5100, 5100 + 46500, false, 100, 51600},
        {5100, 300 + 100, false, 100, 5100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.server) + " on the server, " + std::to_string(c.device) + " on the device");
        engine::World::Current().Reset();  // a fresh run for each
        // These two are static, so the sign-in of the case before would otherwise still stand
        // here.
        ServerManager::userID = "-1";
        ServerManager::serverReady = false;
        Known("12345", c.server, {{5, {3, 100}}});
        PrefsStore::DeleteAll();
        PrefsStore::SetString("serverHost", server.host());
        PrefsStore::SetInt("world1star1", 2);
        PrefsStore::SetInt("coins", c.device);
        // Sets up a report whose reply was lost: the server has its id among the booked ones,
        // while the device still holds the amount and the same id with it. The shared id is what
        // lets a repeated report be recognised and not booked twice.
        if (c.bookedUnconfirmed != 0) {
            const std::string id(32, 'a');
            GameServer::Account account = *server.Find("12345");
            account.reports.insert(id);
            server.Put("12345", account);
            PrefsStore::SetInt("coinsToAdd12345", c.bookedUnconfirmed);
            PrefsStore::SetString("coinsReport12345", id + "|" + std::to_string(c.bookedUnconfirmed));
        }
        Launch();
        SignIn("12345");
        // Has to come after the sign-in and before the choice, as the purchase then belongs to
        // this account while the gate is still closed.
        if (c.boughtBeforeTheChoice) CoinPacks::Credit("vrellsmall");
        manager->KeepLocalProgres();
        Settle();
        // Registration asks for the social profile only after the server has been reset, so the
        // answer can be given only once Settle has let that request finish.
        const SocialProfile profile = Profile("12345");
        ASSERT_TRUE(social->Answer(&profile, true));
        Settle();
        EXPECT_EQ(server.Find("12345")->coins, c.kept);
        EXPECT_EQ(TestWallet::Balance(), c.kept);
        EXPECT_EQ(server.Find("12345")->levels.at(1).stars, 2);
        // Anything left under these keys would count as still unsent and could be added again at a
        // later sync.
        for (const char* key : {"pendingInApp12345", "coinsToAdd12345", "coinsReport12345"})
            EXPECT_FALSE(PrefsStore::HasKey(key)) << key;
    }
}

// The order is reset, profile, registration, upload. A failed reset stops the chain at its first
// step, and making the choice again starts it anew.
TEST_F(AccountFlowTest, KeepingTheDevicesProgressResetsTheServerThenRegistersAndUploads) {
    Known("12345", 700, {{5, {3, 100}}});
    PrefsStore::SetInt("world1star1", 2);
    PrefsStore::SetInt("HighScoreW1L1", 800);
    PrefsStore::SetInt("coins", 450);
    Launch();
    SignIn("12345");
    server.Queue("resetPlayer.php", Fault::TransportError);
    manager->KeepLocalProgres();
    Settle();
    EXPECT_TRUE(Toasted("Strange Error!"));
    EXPECT_FALSE(social->HasRequest());  // no registration over a server that was not reset
    // The failed reset left the account's one level as it was.
    EXPECT_EQ(server.Find("12345")->levels.size(), 1u);

    manager->KeepLocalProgres();
    Settle();
    ASSERT_TRUE(social->HasRequest());
    const SocialProfile profile =
        SocialProfile::FromText("id=12345|first_name=Ann & Bo|last_name=Lee|hometown=Bergen|birthday=04/27/1990");
    social->Answer(&profile, true);
    Settle();
    // The "&" in the name has to be encoded as %26, or it would end the firstName value and begin
    // a new parameter. The birthday turns from month/day/year into year-month-day, and coins is
    // the larger of 450 on the device and 700 on the server. The match stops at "d=", so the value
    // after it is left open.
    EXPECT_TRUE(Sent("register.php?fbId=12345&firstName=Ann+%26+Bo&lastName=Lee&username=ann&country=Bergen"
                     "&birthday=1990-04-27&coins=700&d="));
    EXPECT_TRUE(Toasted("User Registered!"));
    EXPECT_TRUE(Toasted("LocalProgres"));
    const GameServer::Account account = *server.Find("12345");
    EXPECT_EQ(account.levels.at(1).stars, 2);
    EXPECT_EQ(account.levels.at(1).score, 800);
    EXPECT_EQ(account.coins, 700);  // the larger balance: the server's
    EXPECT_EQ(TestWallet::Balance(), 700);
    EXPECT_TRUE(ServerManager::serverReady);
}

// The device is marked as registered, but the server does not know the id. That must lead to a new
// registration and an upload of the device's progress, not to a download that would replace it
// with nothing.
TEST_F(AccountFlowTest, AnAccountTheServerForgotIsRegisteredAgainWithoutWipingTheDevice) {
    PrefsStore::SetInt("registered", 1);
    PrefsStore::SetInt("world1star1", 3);
    PrefsStore::SetString("choosenLanguage", "_en");
    Launch();
    SignIn("777");
    EXPECT_TRUE(Toasted("Not Registered!"));
    EXPECT_EQ(PrefsStore::GetInt("world1star1"), 3);
    const SocialProfile profile = Profile("777");
    social->Answer(&profile, true);
    Settle();
    EXPECT_EQ(server.Find("777")->levels.at(1).stars, 3);
    EXPECT_EQ(PrefsStore::GetInt("registered"), 1);
}

// The profile's id is compared with the signed-in one before anything is registered. On a mismatch
// neither id gets an account, so one player's data cannot end up under another's.
TEST_F(AccountFlowTest, AProfileOfAnotherAccountIsNotRegistered) {
    Launch();
    SignIn("777");
    const SocialProfile other = Profile("888");
    social->Answer(&other, true);
    Settle();
    EXPECT_TRUE(Toasted("Login error!"));
    EXPECT_FALSE(server.Find("888"));
    EXPECT_FALSE(server.Find("777"));
}

// Without an account there is nothing to sync with, so the refusal ends the sign-in. The autoLogin
// mark has to go too, or the next start would sign in by itself again.
TEST_F(AccountFlowTest, ARefusedRegistrationLogsOut) {
    Launch();
    SignIn("777");
    server.Queue("register.php", Fault::Refuse);
    const SocialProfile profile = Profile("777");
    social->Answer(&profile, true);
    Settle();
    EXPECT_TRUE(Toasted("Cannot Register User"));
    // Logging out leaves an empty id, unlike the "-1" of a game in which nobody has signed in yet.
    EXPECT_EQ(ServerManager::userID, "");
    EXPECT_FALSE(PrefsStore::HasKey("autoLogin"));
    EXPECT_EQ(camera->heard.back(), "UpaliLogin");
}

// None of the three faults tells whether the account exists. Registering or downloading on a guess
// could destroy progress, so the id stays, the ready flag stays down and the prefs are left alone.
TEST_F(AccountFlowTest, ACheckThatFailsLeavesThePlayerSignedInWithoutSync) {
    for (Fault fault : {Fault::TransportError, Fault::ShortReply, Fault::MissingAttribute}) {
        Known("12345", 700);
        PrefsStore::SetInt("world1star1", 1);
        Launch();
        server.Queue("isRegister.php", fault);
        SignIn("12345");
        EXPECT_TRUE(Toasted("Strange Error!"));
        EXPECT_EQ(ServerManager::userID, "12345");
        EXPECT_FALSE(ServerManager::serverReady);
        EXPECT_EQ(PrefsStore::GetInt("world1star1"), 1);
        EXPECT_FALSE(PrefsStore::HasKey("registered"));
        engine::World::Current().Reset();
        // Without this the "Strange Error!" of one fault would satisfy the check for the next one.
        engine::Log::Clear();
        manager = nullptr;
    }
}

// The first sign-in leaves serverReady set. The second must lower it at once, or changes would go
// out before the new account has been checked.
TEST_F(AccountFlowTest, ASecondSignInSyncsBeforeAnythingIsSent) {
    Known("1", 100);
    Known("2", 200);
    Launch();
    SignIn("1");
    EXPECT_TRUE(ServerManager::serverReady);
    server.Queue("isRegister.php", Fault::Hang);
    // The check hangs by design, so a short limit keeps Settle from waiting long for it.
    ServerManager::requestSeconds = 0.3;
    KestrovaBinding::fbID = "2";
    // Sent directly and not through SignIn, so that the flag can be read while the check is still
    // open.
    engine::SendMessage(engine::GameObject::Find("ServerManager"), "LoginFinished", true);
    EXPECT_FALSE(ServerManager::serverReady);
    TestWallet::Spend(50);
    Settle();
    EXPECT_EQ(server.Find("1")->coins, 100);
    EXPECT_EQ(server.Find("2")->coins, 200);
    // The spending is kept as a negative amount under the new account's id, to be sent once that
    // account is synced; neither account changes on the server.
    EXPECT_EQ(PrefsStore::GetInt("coinsToAdd2"), -50);
}

// After a log-out the game stays playable: spending coins and winning a level still work on the
// device but must cause no request.
TEST_F(AccountFlowTest, LogOutClosesTheGate) {
    Known("5", 100);
    Launch();
    SignIn("5");
    manager->LogOut();
    EXPECT_EQ(ServerManager::userID, "");
    EXPECT_FALSE(ServerManager::SyncGateOpen());
    EXPECT_FALSE(PrefsStore::HasKey("registered"));
    // Counted after the log-out, because the list also holds the requests of the sign-in.
    const int requests = static_cast<int>(GameRequests().size());
    TestWallet::Spend(10);
    manager->SetProgress(1, 1, 3, 10);
    Settle();
    EXPECT_EQ(static_cast<int>(GameRequests().size()), requests);
}

// Stars and score are merged separately, each by its larger value. Level 1 has 3 stars and 100 on
// the server, 1 star and 300 on the device, and ends as 3 stars and 300, a pair neither side had
// before.
TEST_F(AccountFlowTest, ADownloadKeepsTheBetterOfBothAndSendsWhatTheDeviceHasBetter) {
    Known("5", 100, {{1, {3, 100}}, {2, {1, 900}}, {3, {5, 10}}});  // level 3's stars are out of range
    PrefsStore::SetInt("world1star1", 1);
    PrefsStore::SetInt("HighScoreW1L1", 300);
    PrefsStore::SetInt("world1star2", 2);
    PrefsStore::SetInt("world2star7", 1);
    Launch();
    // The mark tells the sign-in that device and account already belong together, so it merges
    // without asking for a choice.
    PrefsStore::SetInt("registered", 1);
    SignIn("5");
    EXPECT_EQ(PrefsStore::GetInt("world1star1"), 3);
    EXPECT_EQ(PrefsStore::GetInt("HighScoreW1L1"), 300);
    EXPECT_EQ(PrefsStore::GetInt("world1star2"), 2);
    EXPECT_EQ(PrefsStore::GetInt("HighScoreW1L2"), 900);
    // Level 2 is won, so level 3 may well be open with 0 stars; what must not appear are the five
    // stars of the refused entry.
    EXPECT_FALSE(PrefsStore::HasKey("world1star3") && PrefsStore::GetInt("world1star3") > 0);
    // One bad entry is dropped and counted, while the rest of the reply is still used.
    EXPECT_TRUE(engine::Log::Contains("startInfo.php: 1 entries do not read and are left out"));
    const GameServer::Account account = *server.Find("5");
    EXPECT_EQ(account.levels.at(1).score, 300);
    EXPECT_EQ(account.levels.at(2).stars, 2);
    // World 2 level 7 is 20 + 7 = 27. The server had no entry for it, so it comes from the device
    // alone.
    EXPECT_EQ(account.levels.at(27).stars, 1);
    EXPECT_FALSE(PrefsStore::HasKey("oldProgress5"));
}

// After a download every won level opens the next, and an open level before a won one counts as
// won with one star, reported with the score 1000.
TEST_F(AccountFlowTest, AnEmptyDownloadClearsNothingAndTheRepairFillsAroundAWonLevel) {
    // Without levels in the account, the changes below come from the repair and not from the
    // download.
    Known("5", 100);
    PrefsStore::SetInt("world1star6", 0);
    PrefsStore::SetInt("world1star7", 2);
    PrefsStore::SetInt("world2star1", 0);
    Launch();
    PrefsStore::SetInt("registered", 1);
    SignIn("5");
    EXPECT_EQ(PrefsStore::GetInt("world1star7"), 2);
    EXPECT_EQ(PrefsStore::GetInt("world1star6"), 1);
    EXPECT_EQ(PrefsStore::GetInt("HighScoreW1L6"), 1000);
    EXPECT_EQ(PrefsStore::GetInt("world1star8"), 0);
    EXPECT_FALSE(PrefsStore::HasKey("world1star5"));  // only a level already open is filled
    EXPECT_EQ(PrefsStore::GetInt("world2star1"), 0);  // no won level after it
    const GameServer::Account account = *server.Find("5");
    EXPECT_EQ(account.levels.at(6).stars, 1);
    EXPECT_EQ(account.levels.at(6).score, 1000);
    EXPECT_EQ(account.levels.at(8).stars, 0);
    // World 2 level 1 is number 21. It is open but not won, and such a level is reported as well,
    // with 0 stars.
    EXPECT_EQ(account.levels.at(21).stars, 0);
}

// "-1" is the game's own id of nobody: a login answer with it signs nobody in and asks the server
// nothing.
TEST_F(AccountFlowTest, TheLoginAnswerMinusOneIsRefused) {
    Launch();
    // The object is made as "binding" and found below as "KestrovaBinding", so the component has
    // to give it the name that the login answers are addressed to.
    engine::GameObject::Create("binding")->AddComponent<KestrovaBinding>();
    // The id is the part before the bar, so a name after it must not get "-1" through.
    for (const char* answer : {"-1", "-1|Ann"}) {
        SCOPED_TRACE(answer);
        engine::Log::Clear();
        engine::SendMessage(engine::GameObject::Find("KestrovaBinding"), "FacebookLoggedIn", std::string(answer));
        Settle();
        EXPECT_TRUE(engine::Log::Contains("FacebookLoggedIn: \"-1\" is the id of nobody (never signed in): refused"));
        EXPECT_TRUE(Toasted("Login error!"));
        EXPECT_EQ(ServerManager::userID, "-1");
        EXPECT_FALSE(ServerManager::SyncGateOpen());
        EXPECT_TRUE(GameRequests().empty());
        EXPECT_FALSE(server.Find("-1"));
        EXPECT_FALSE(PrefsStore::HasKey("FbId"));
    }
}

// A resume must not start a download in the middle of a level, where it could change progress and
// balance under the running game.
TEST_F(AccountFlowTest, ResumingInsideALevelStartsNoSync) {
    Known("5", 100);
    Launch();
    SignIn("5");
    const int requests = static_cast<int>(GameRequests().size());
    engine::SceneManager::LoadSceneNow("GameScene");
    Launch();
    engine::World::Current().BroadcastPause(true);
    engine::World::Current().BroadcastPause(false);
    Settle();
    int syncs = 0;
    const auto all = GameRequests();
    // Looks at requests made since the sign-in and counts just the downloads, so other requests do
    // not fail the test.
    for (size_t i = requests; i < all.size(); ++i) syncs += all[i].starts_with("startInfo.php");
    EXPECT_EQ(syncs, 0);
}

}  // namespace
