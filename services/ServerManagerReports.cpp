// The coin and purchase reports and the upload of level results.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/TextParse.h"
#include "services/AccountId.h"
#include "services/ProgressKeys.h"
#include "services/ReportId.h"
#include "services/ServerManager.h"
#include "services/WalletBridge.h"

namespace {
using engine::PrefsStore;

// These four names pass through PendingKey before they reach the settings: the unconfirmed coin
// sum, the coin report on its way, the purchase reports and the level results.
constexpr const char* kCoinsToAdd = "coinsToAdd";
constexpr const char* kCoinsReport = "coinsReport";
constexpr const char* kPendingInApp = "pendingInApp";
constexpr const char* kOldProgress = "oldProgress";
// The most coins one purchase report may carry; the least is 1, so ReadReport refuses a report of
// 0 coins.
constexpr int kLargestPack = 1'000'000;

// A purchase report as it is kept: "nameInApp|coins|money|platform|id" (lines kept before reports
// had ids have four parts and get their id before they are first sent).
struct PurchaseReport {
    std::string nameInApp;
    int coins = 0;
    std::string money;
    std::string platform;
    std::string id;

    // The inverse of ReadReport. Without an id the last separator is left out too, so the line has
    // four parts and reads back as a report without an id.
    std::string Line() const {
        return nameInApp + "|" + std::to_string(coins) + "|" + money + "|" + platform + (id.empty() ? "" : "|" + id);
    }
};

// A separator inside a field shifts the parts: "a|b|500|1.99|x" has five, but "b" is no coin
// count, so the line is refused. "pack|500|1.99|x" reads, with an empty id. A fifth part that is
// not a well-formed id refuses the whole line.
std::optional<PurchaseReport> ReadReport(const std::string& line) {
    const std::vector<std::string> parts = engine::Split(line, '|');
    if (parts.size() != 4 && parts.size() != 5) return std::nullopt;
    const std::optional<int> coins = engine::ParseInt(parts[1], 1, kLargestPack);
    if (!coins || (parts.size() == 5 && !ReportId::IsWellFormed(parts[4]))) return std::nullopt;
    return PurchaseReport{parts[0], *coins, parts[2], parts[3], parts.size() == 5 ? parts[4] : std::string()};
}

// The account's purchase reports not yet confirmed, one a line; lines that do not read are dropped.
std::vector<PurchaseReport> PendingReports() {
    std::vector<PurchaseReport> reports;
    std::stringstream lines(PrefsStore::GetString(ServerManager::PendingKey(kPendingInApp)));
    for (std::string line; std::getline(lines, line);) {
        // A dropped line is missing from the result but stays in the settings until the next
        // SavePendingReports writes the list back without it.
        if (std::optional<PurchaseReport> report = ReadReport(line))
            reports.push_back(*report);
        else if (!line.empty())
            engine::Log::Write("A pending purchase report does not read: dropped");
    }
    return reports;
}

void SavePendingReports(const std::vector<PurchaseReport>& reports) {
    std::string text;
    // Each report ends with a newline, the mark at which PendingReports splits the text again.
    for (const PurchaseReport& report : reports) text += report.Line() + '\n';
    if (text.empty())
        PrefsStore::DeleteKey(ServerManager::PendingKey(kPendingInApp));
    else
        PrefsStore::SetString(ServerManager::PendingKey(kPendingInApp), text);
    PrefsStore::Save();
}

// Every coin change of the account not yet confirmed, the sent report's included.
int PendingCoins() {
    // Held in range on reading too, so a stored value outside it never reaches a report or the
    // balance sum.
    return std::clamp(PrefsStore::GetInt(ServerManager::PendingKey(kCoinsToAdd)), -ServerManager::kMostCoins,
                      ServerManager::kMostCoins);
}

// Sets the pending changes, held within the wallet's range; saved by the caller.
void SetPendingCoins(long long value) {
    // The callers add or subtract in long long, so the sum cannot overflow an int before it is
    // clamped here.
    const int held =
        static_cast<int>(std::clamp<long long>(value, -ServerManager::kMostCoins, ServerManager::kMostCoins));
    if (held != value) engine::Log::Write("The pending coin changes are out of range: held at ", held);
    if (held == 0)
        PrefsStore::DeleteKey(ServerManager::PendingKey(kCoinsToAdd));
    else
        PrefsStore::SetInt(ServerManager::PendingKey(kCoinsToAdd), held);
}

// The coin report that went out and is not confirmed yet: "id|total". It goes again as it is, with
// the same id, until the server confirms it, so the server books it once even when a reply is lost.
struct CoinReport {
    std::string id;
    int total = 0;
};

// Empty when nothing readable is stored; SendCoinChanges then builds a new report from the pending
// sum. The total may be negative, since spending is a coin change too, hence the signed parse.
std::optional<CoinReport> SentCoins() {
    const std::vector<std::string> parts =
        engine::Split(PrefsStore::GetString(ServerManager::PendingKey(kCoinsReport)), '|');
    if (parts.size() != 2 || !ReportId::IsWellFormed(parts[0])) return std::nullopt;
    const std::optional<int> total = engine::ParseSignedInt(parts[1]);
    if (!total) return std::nullopt;
    return CoinReport{parts[0], *total};
}

// Does not save: the callers change the pending sum or the purchase reports beside it and save
// once for both.
void SetSentCoins(const std::optional<CoinReport>& report) {
    if (report)
        PrefsStore::SetString(ServerManager::PendingKey(kCoinsReport),
                              report->id + "|" + std::to_string(report->total));
    else
        PrefsStore::DeleteKey(ServerManager::PendingKey(kCoinsReport));
}

std::string PriceText(float money) {
    char text[32];
    // Seven significant digits hide the float's rounding, and %g drops trailing zeros: 4.99f is
    // about 4.98999977 as a double and prints as "4.99".
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(money));
    return text;
}

// Two kinds of nothing: no stored key gives an empty progress that can be merged into, while text
// that does not parse gives no value. The callers stop on the latter before they save, so the
// stored text is not overwritten.
std::optional<ProgressString> PendingProgress() {
    const std::string key = ServerManager::PendingKey(kOldProgress);
    if (!PrefsStore::HasKey(key)) return ProgressString{};
    std::optional<ProgressString> progress = ProgressString::Parse(PrefsStore::GetString(key));
    if (!progress) engine::Log::Write("The pending progress does not read: kept as it is, not sent");
    return progress;
}

void SavePendingProgress(const ProgressString& progress) {
    const std::string key = ServerManager::PendingKey(kOldProgress);
    if (progress.entries.empty())
        PrefsStore::DeleteKey(key);
    else
        PrefsStore::SetString(key, progress.Text());
    PrefsStore::Save();
}
}  // namespace

// A value of 0 changes nothing but still asks for the server's balance. A real change is saved
// before anything is sent, so it survives a failed exchange; if an exchange is already running,
// the change waits in the pending sum.
void ServerManager::AddCoins(int value) {
    if (AccountOwner().empty()) return;
    if (value != 0) {
        SetPendingCoins(static_cast<long long>(PendingCoins()) + value);
        PrefsStore::Save();
    }
    balanceWanted_ = true;
    SendCoinChanges();
}

bool ServerManager::AddInApp(const std::string& nameInApp, int coins, float money, const std::string& platform) {
    return AddInApp(nameInApp, coins, PriceText(money), platform);
}

bool ServerManager::AddInApp(const std::string& nameInApp, int coins, const std::string& money,
                             const std::string& platform) {
    // The report is checked by writing it as a line and reading it back with the reader used
    // later, so what is kept can be read again. A newline needs its own check because it would
    // split the report in two in storage.
    const std::string line = nameInApp + "|" + std::to_string(coins) + "|" + money + "|" + platform;
    std::optional<PurchaseReport> report = ReadReport(line);
    if (!report || line.find('\n') != std::string::npos) {
        engine::Log::Write("A purchase report that does not read is not kept: ", nameInApp);
        return false;
    }
    // With no account owner the call returns true but keeps and sends nothing; false is kept for a
    // report that does not read.
    if (AccountOwner().empty()) return true;
    // The id is given before the report is stored, so a repeat after a lost reply carries the same
    // one.
    report->id = ReportId::New();
    std::vector<PurchaseReport> reports = PendingReports();
    reports.push_back(*report);
    SavePendingReports(reports);
    SendCoinChanges();
    return true;
}

// One coin exchange at a time: purchase reports first, then the coin changes.
void ServerManager::SendCoinChanges() {
    // The coroutines below raise coinsInFlight_, clear it when their exchange ends and, after a
    // success, call this method again; that is how the queue empties one report at a time.
    if (!SyncGateOpen() || coinsInFlight_) return;
    std::vector<PurchaseReport> reports = PendingReports();
    // New ids are saved before the first sending. Otherwise a restart could send the same purchase
    // again under a different id.
    if (std::any_of(reports.begin(), reports.end(), [](const PurchaseReport& report) { return report.id.empty(); })) {
        for (PurchaseReport& report : reports)
            if (report.id.empty()) report.id = ReportId::New();
        SavePendingReports(reports);
    }
    // A report the server refused waits for the next sync; the others go past it.
    const auto next = std::find_if(reports.begin(), reports.end(), [this](const PurchaseReport& report) {
        return !refusedReports_.contains(report.id);
    });
    if (next != reports.end()) {
        StartRoutine("AddInAppCoroutine", AddInAppCoroutine(next->Line()));
        return;
    }
    // A stored report goes again even if the pending sum is now 0. Say +50 was sent and 50 were
    // then spent: the sum is 0, but the server may have booked the +50. Its confirmation leaves 0
    // - 50 = -50, which goes out as the next report.
    std::optional<CoinReport> sent = SentCoins();
    if (!sent && PendingCoins() != 0) {
        // The new report takes the whole pending sum and is saved before it is sent. Later changes
        // alter the sum but not this total.
        sent = CoinReport{ReportId::New(), PendingCoins()};
        SetSentCoins(sent);
        PrefsStore::Save();
    }
    // With no report to send, a wanted balance is fetched by the same request with an empty id and
    // a total of 0.
    if (sent)
        StartRoutine("AddCoinsCoroutine", AddCoinsCoroutine(sent->id, sent->total));
    else if (balanceWanted_)
        StartRoutine("AddCoinsCoroutine", AddCoinsCoroutine({}, 0));
}

// Sends one coin report, or asks for the balance alone when the id is empty, in which case no
// reportId is added to the request.
engine::Routine ServerManager::AddCoinsCoroutine(std::string id, int total) {
    coinsInFlight_ = true;
    // userID can change while the exchange is awaited, so the account is noted first and compared
    // afterwards.
    const std::string account = userID;
    std::shared_ptr<const engine::Http::Request> request;
    const GameServerAddress::Query query{{"fbId", account}, {"coins", std::to_string(total)}};
    GameServerAddress::Query after;
    if (!id.empty()) after.push_back({"reportId", id});
    co_await StartRoutine("Exchange", Exchange("addCoins.php", query, &request, after));
    // Cleared before the early returns below, since a flag left set would block further coin
    // exchanges.
    coinsInFlight_ = false;
    if (account != userID) co_return;  // another account signed in meanwhile; its own report follows
    const std::optional<ServerReply> reply = ReplyOf("addCoins.php", *request, account);
    if (!reply || !reply->ok()) co_return;  // the report stays as it is and goes again
    balanceWanted_ = false;
    // The sum is lowered only if the stored report is still the one confirmed; RenewReportIds may
    // have given it another id during the wait.
    if (const std::optional<CoinReport> sent = SentCoins(); sent && sent->id == id) {
        // Subtracts what was sent rather than clearing the sum: with 50 sent and 20 added
        // meanwhile, 70 - 50 leaves 20 for the next report.
        SetPendingCoins(static_cast<long long>(PendingCoins()) - total);
        SetSentCoins(std::nullopt);
        PrefsStore::Save();
    }
    // Comes after the report is removed, because TakeServerBalance ignores the balance while one
    // is stored.
    TakeServerBalance(*reply);
    SendCoinChanges();
}

engine::Routine ServerManager::AddInAppCoroutine(std::string line) {
    coinsInFlight_ = true;
    const std::string account = userID;
    // Read without a check: SendCoinChanges passes the line of a report that was itself read from
    // the settings and has an id by then.
    const PurchaseReport report = *ReadReport(line);
    std::shared_ptr<const engine::Http::Request> request;
    const GameServerAddress::Query query{{"fbId", account},
                                         {"nameInApp", report.nameInApp},
                                         {"coins", std::to_string(report.coins)},
                                         {"money", report.money},
                                         {"platform", report.platform}};
    const GameServerAddress::Query after{{"reportId", report.id}};
    co_await StartRoutine("Exchange", Exchange("addInApp.php", query, &request, after));
    coinsInFlight_ = false;
    if (account != userID) co_return;
    const std::optional<ServerReply> reply = ReplyOf("addInApp.php", *request, account);
    if (!reply) co_return;  // kept for the next report, with its id
    if (!reply->ok()) {
        engine::Log::Write("addInApp.php: refused; the purchase report of ", report.coins, " coins (", report.nameInApp,
                           ") is held until the next sync, and the reports after it go on");
        // The report stays stored, but its id makes SendCoinChanges skip it, so one refusal does
        // not hold up the purchases behind it or the coin changes.
        refusedReports_.insert(report.id);
        SendCoinChanges();
        co_return;
    }
    // The list is read afresh because AddInApp may have added reports during the wait; the
    // confirmed one is found by its id, not its position.
    std::vector<PurchaseReport> reports = PendingReports();
    std::erase_if(reports, [&](const PurchaseReport& kept) { return kept.id == report.id; });
    SavePendingReports(reports);
    TakeServerBalance(*reply);
    SendCoinChanges();
}

// Signed changes plus purchases: 70 pending and one pack of 500 give 570. The sent coin report is
// not added, since the pending sum already holds it.
long long ServerManager::UnconfirmedCoins() {
    long long coins = PendingCoins();
    for (const PurchaseReport& report : PendingReports()) coins += report.coins;
    return coins;
}

// Keeps the amounts and replaces the ids, so the reports go out as new ones. The refused ids no
// longer match any stored report and are cleared with them.
void ServerManager::RenewReportIds() {
    if (std::optional<CoinReport> sent = SentCoins()) {
        sent->id = ReportId::New();
        SetSentCoins(sent);
    }
    std::vector<PurchaseReport> reports = PendingReports();
    for (PurchaseReport& report : reports) report.id = ReportId::New();
    SavePendingReports(reports);  // saves the settings
    refusedReports_.clear();
}

// The server's balance plus the changes it has surely not seen yet. While a report it may already
// have booked waits for its confirmation, the balance waits too: that confirmation brings it.
void ServerManager::TakeServerBalance(const ServerReply& reply) {
    const std::optional<int> server = BalanceOf(reply, "a coin report's reply");
    if (!server) {
        engine::Log::Write("The server's balance is missing or out of range: the local balance stays");
        return;
    }
    if (SentCoins() || !PendingReports().empty()) return;
    // Changes made during the exchange are added on top: a server balance of 1000 and 20 pending
    // give 1020. With 10 and -30 the sum is -20 and is held at 0.
    const long long balance = std::clamp<long long>(*server + static_cast<long long>(PendingCoins()), 0, kMostCoins);
    if (balance != WalletBridge::coins()) WalletBridge::SetCoins(static_cast<int>(balance), false);
}

void ServerManager::SetProgress(int world, int level, int stars, int score) {
    if (AccountOwner().empty()) return;
    const ProgressString::Entry result{ProgressKeys::GlobalLevel(world, level), stars, score};
    // Checked before the merge, so one bad result cannot enter the stored progress beside the good
    // ones.
    if (!ProgressString::InRange(result)) {
        engine::Log::Write("A level result out of range is not sent: level ", result.level);
        return;
    }
    std::optional<ProgressString> pending = PendingProgress();
    if (!pending) return;
    pending->Merge(result);
    SavePendingProgress(*pending);
    SendProgress();
}

// One upload at a time; what arrives meanwhile waits in the pending progress.
void ServerManager::SendProgress() {
    if (!SyncGateOpen() || progressInFlight_) return;
    const std::optional<ProgressString> pending = PendingProgress();
    if (!pending || pending->entries.empty()) return;
    // The routine gets the text as it is now; results merged later change the stored progress, not
    // this upload.
    StartRoutine("SetProgressCoroutine", SetProgressCoroutine(pending->Text()));
}

engine::Routine ServerManager::SetProgressCoroutine(std::string value) {
    progressInFlight_ = true;
    const std::string account = userID;
    const ProgressString sent = *ProgressString::Parse(value);
    std::shared_ptr<const engine::Http::Request> request;
    // The three lists are joined from the same entries in the same order, so the values at one
    // position belong to one level.
    const GameServerAddress::Query query{{"fbId", account},
                                         {"level", sent.Joined(&ProgressString::Entry::level), true},
                                         {"star", sent.Joined(&ProgressString::Entry::stars), true},
                                         {"score", sent.Joined(&ProgressString::Entry::score), true}};
    co_await StartRoutine("Exchange", Exchange("setScoreAndProgress.php", query, &request));
    progressInFlight_ = false;
    if (account != userID) co_return;
    const std::optional<ServerReply> reply = ReplyOf("setScoreAndProgress.php", *request, account);
    if (!reply || !reply->ok()) co_return;  // stays pending
    // Read again after the wait, so results that SetProgress merged during the upload are in it
    // when the sent ones are taken out; SendProgress then uploads what is left.
    std::optional<ProgressString> pending = PendingProgress();
    if (!pending) co_return;
    pending->RemoveConfirmed(sent);
    SavePendingProgress(*pending);
    SendProgress();
}
