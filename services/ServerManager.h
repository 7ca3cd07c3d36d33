#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/Component.h"
#include "engine/Http.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "services/GameServerAddress.h"
#include "services/ProgressString.h"
#include "services/ServerReply.h"

struct SocialProfile;

// The game server's client, on the object "ServerManager" (a child of "LifeManager"): the account
// flows, the progress sync, the coin and purchase reports and the connectivity probe. Every exchange
// is a routine that waits a frame, sends one GET with a time limit and polls it frame by frame.
//
// Data the server must get is pending in the saved settings under keys that end with the account
// id ("oldProgress", "coinsToAdd", "coinsReport", "pendingInApp"), so a failure, a kill or another
// account signing in loses none of it. Exchanges of one kind go one at a time; a confirmation clears
// only what it confirmed. Coin and purchase reports carry an id ("reportId") and go again unchanged
// until confirmed, so the server books each once whatever happens to a reply.
class ServerManager : public engine::Component {
    GEMFALL_COMPONENT(ServerManager)
public:
    static void Describe(engine::TypeBuilder<ServerManager>& type);

    // The time limit of one exchange.
    inline static double requestSeconds = 15;
    static constexpr int kMostCoins = 1'000'000'000;

    inline static engine::Ref<ServerManager> activeObject;
    // The signed-in account: "-1" before anybody signed in, "" after a log-out.
    inline static std::string userID = "-1";
    inline static std::string firstName = "-1", lastName = "-1", username = "-1", country = "-1";
    inline static std::string birthDay = "0000-00-00";
    // Progress has been downloaded or uploaded since this account signed in.
    inline static bool serverReady = false;
    inline static bool busy = false;
    inline static bool syncInProgres = false;

    // The server's balance as the registration check read it.
    int testCoins = 300;
    bool uploadFromLocal = false;
    bool loginInPRogress = false;

    void SetUp() override;
    void PauseChanged(bool paused) override;

    // The sync gate: somebody is signed in and the server is ready.
    static bool SyncGateOpen();

    // Coin report: the delta joins what is pending for the account and goes out when the gate is open.
    void AddCoins(int value);
    // Purchase report, kept pending until the server confirms it. False when it does not read (a value
    // holds "|" or a line break, or the coins are out of range): nothing is kept, and the caller must
    // credit nothing. True, keeping nothing, when nobody's changes are kept for the server.
    bool AddInApp(const std::string& nameInApp, int coins, float money, const std::string& platform);
    bool AddInApp(const std::string& nameInApp, int coins, const std::string& money, const std::string& platform);
    // A level result: merged into the account's pending progress and uploaded when the gate is open.
    void SetProgress(int world, int level, int stars, int score);

    // Account (sign-in, registration, keep-progress choice, log-out).
    void Login(const std::string& ko);
    void LoginFinished(bool ok);
    void Register();
    void RegisterCallback(const SocialProfile* profile, bool ok);
    void KeepLocalProgres();
    void KeepServerProgres();
    void LogOut();
    void ClosedOfferWall();

    // Progress sync.
    engine::Routine SyncStars();
    void LoadMoreStars();

    // Connectivity: the last answer of the probe, which runs in the background.
    static bool CheckForInternetConnection();
    void checkForConnectionAndCallAndroid(std::string function);
    void checkForConnectionAndCallAndroid(std::string function, int cvrRate);
    void StartProbe();

    // Whose changes are kept for the server: the signed-in account, or, before this run's login
    // answer, the account that signs in by itself; empty when nobody's (never signed in, logged out).
    static std::string AccountOwner();
    // The saved key of pending data for that account.
    static std::string PendingKey(std::string_view base);
    // Exchanges that have not ended yet.
    int exchangesInFlight() const { return exchangesInFlight_; }

private:
    enum class Download { Merge, Replace };

    // Sends the GET, or ends at once with an error when no server is set.
    std::shared_ptr<const engine::Http::Request> Send(std::string_view endpoint, const GameServerAddress::Query& query,
                                                      bool cacheBuster = true,
                                                      const GameServerAddress::Query& after = {});
    // One exchange: a frame's wait, the GET and the wait for its end. The caller awaits it and finds
    // the finished request in `*request`.
    engine::Routine Exchange(std::string endpoint, GameServerAddress::Query query,
                             std::shared_ptr<const engine::Http::Request>* request,
                             GameServerAddress::Query after = {});
    // The reply of a finished request, or empty with a log line naming the endpoint. A reply whose
    // element 0 names another account in "fbId" than `account` is refused.
    static std::optional<ServerReply> ReplyOf(std::string_view endpoint, const engine::Http::Request& request,
                                              std::string_view account);
    // The wait for a request's end. Await it as a named variable: GCC destroys a temporary awaiter
    // that holds a shared pointer once too often when the routine resumes.
    static engine::Until Done(const std::shared_ptr<const engine::Http::Request>& request);

    void SendCoinChanges();
    engine::Routine AddCoinsCoroutine(std::string id, int total);
    engine::Routine AddInAppCoroutine(std::string line);
    void SendProgress();
    engine::Routine SetProgressCoroutine(std::string value);
    // The local balance the server's implies: it plus what is still pending.
    void TakeServerBalance(const ServerReply& reply);
    // The balance of element 1, held within 0 and kMostCoins with a log line; empty when it does not read.
    static std::optional<int> BalanceOf(const ServerReply& reply, std::string_view endpoint);

    engine::Routine isRegisterCoroutine();
    engine::Routine RegisterCoroutine();
    engine::Routine deleteServerProgres();
    engine::Routine StartInfo(Download mode);
    engine::Routine StartInfoLocal();
    engine::Routine CheckNewCoins();
    engine::Routine Probe(std::string function, int argument);
    void CheckStarVadility();
    void ApplyDownload(const ServerReply& reply, Download mode);
    void ShowBusy(bool shown);
    void TakeDailyStamp();
    void MovePendingToAccount();

    // Coin changes of the account that the server has not confirmed: the coin delta and the
    // purchase reports still pending.
    static long long UnconfirmedCoins();
    // Gives the account's pending coin and purchase reports new ids, so that the server books each
    // anew: after a registration of a balance that holds none of them.
    void RenewReportIds();

    int exchangesInFlight_ = 0;
    // The server's balance when the player keeps this device's progress: the registration keeps the
    // larger of it and the device's, and the device's unconfirmed changes go on top.
    std::optional<int> keptServerCoins_;
    // Ids of the purchase reports the server refused since the last sync: they wait for the next one.
    std::set<std::string> refusedReports_;
    bool coinsInFlight_ = false;
    bool progressInFlight_ = false;
    bool syncRunning_ = false;
    bool balanceWanted_ = false;
    bool retrySync_ = false;  // the last download failed: the next resume tries again
};
