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
#include "services/ServerManager.h"
#include "services/WalletBridge.h"

namespace {
using engine::PrefsStore;

constexpr const char* kCoinsToAdd = "coinsToAdd";
constexpr const char* kPendingInApp = "pendingInApp";
constexpr const char* kOldProgress = "oldProgress";
constexpr int kLargestPack = 1'000'000;

struct PurchaseReport {
    std::string nameInApp;
    int coins = 0;
    std::string money;
    std::string platform;
    std::string line;
};

std::optional<PurchaseReport> ReadReport(const std::string& line) {
    const std::vector<std::string> parts = engine::Split(line, '|');
    if (parts.size() != 4) return std::nullopt;
    const std::optional<int> coins = engine::ParseInt(parts[1], 1, kLargestPack);
    if (!coins) return std::nullopt;
    return PurchaseReport{parts[0], *coins, parts[2], parts[3], line};
}

// The account's purchase reports not yet confirmed, one a line; lines that do not read are dropped.
std::vector<PurchaseReport> PendingReports() {
    std::vector<PurchaseReport> reports;
    std::stringstream lines(PrefsStore::GetString(ServerManager::PendingKey(kPendingInApp)));
    for (std::string line; std::getline(lines, line);) {
        if (std::optional<PurchaseReport> report = ReadReport(line))
            reports.push_back(*report);
        else if (!line.empty())
            engine::Log::Write("A pending purchase report does not read: dropped");
    }
    return reports;
}

void SavePendingReports(const std::vector<PurchaseReport>& reports) {
    std::string text;
    for (const PurchaseReport& report : reports) text += report.line + '\n';
    if (text.empty())
        PrefsStore::DeleteKey(ServerManager::PendingKey(kPendingInApp));
    else
        PrefsStore::SetString(ServerManager::PendingKey(kPendingInApp), text);
    PrefsStore::Save();
}

int PendingCoins() { return PrefsStore::GetInt(ServerManager::PendingKey(kCoinsToAdd)); }

void SavePendingCoins(int value) {
    if (value == 0)
        PrefsStore::DeleteKey(ServerManager::PendingKey(kCoinsToAdd));
    else
        PrefsStore::SetInt(ServerManager::PendingKey(kCoinsToAdd), value);
    PrefsStore::Save();
}

std::string PriceText(float money) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(money));
    return text;
}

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

void ServerManager::AddCoins(int value) {
    if (AccountOwner().empty()) return;
    if (value != 0) SavePendingCoins(PendingCoins() + value);
    balanceWanted_ = true;
    SendCoinChanges();
}

void ServerManager::AddInApp(const std::string& nameInApp, int coins, float money, const std::string& platform) {
    AddInApp(nameInApp, coins, PriceText(money), platform);
}

void ServerManager::AddInApp(const std::string& nameInApp, int coins, const std::string& money,
                             const std::string& platform) {
    if (AccountOwner().empty()) return;
    const std::string line = nameInApp + "|" + std::to_string(coins) + "|" + money + "|" + platform;
    if (!ReadReport(line) || line.find('\n') != std::string::npos) {
        engine::Log::Write("A purchase report that does not read is not kept: ", nameInApp);
        return;
    }
    std::vector<PurchaseReport> reports = PendingReports();
    reports.push_back(*ReadReport(line));
    SavePendingReports(reports);
    SendCoinChanges();
}

// One coin exchange at a time: purchase reports first, then the coin delta.
void ServerManager::SendCoinChanges() {
    if (!SyncGateOpen() || coinsInFlight_) return;
    const std::vector<PurchaseReport> reports = PendingReports();
    if (!reports.empty()) {
        StartRoutine("AddInAppCoroutine", AddInAppCoroutine(reports.front().line));
    } else if (balanceWanted_ || PendingCoins() != 0) {
        StartRoutine("AddCoinsCoroutine", AddCoinsCoroutine(PendingCoins()));
    }
}

engine::Routine ServerManager::AddCoinsCoroutine(int total) {
    coinsInFlight_ = true;
    const std::string account = userID;
    std::shared_ptr<const engine::Http::Request> request;
    const GameServerAddress::Query query{{"fbId", account}, {"coins", std::to_string(total)}};
    co_await StartRoutine("Exchange", Exchange("addCoins.php", query, &request));
    coinsInFlight_ = false;
    if (account != userID) co_return;  // another account signed in meanwhile; its own report follows
    const std::optional<ServerReply> reply = ReplyOf("addCoins.php", *request);
    if (!reply || !reply->ok()) co_return;  // the delta stays pending
    balanceWanted_ = false;
    SavePendingCoins(PendingCoins() - total);
    TakeServerBalance(*reply);
    SendCoinChanges();
}

engine::Routine ServerManager::AddInAppCoroutine(std::string line) {
    coinsInFlight_ = true;
    const std::string account = userID;
    const PurchaseReport report = *ReadReport(line);
    std::shared_ptr<const engine::Http::Request> request;
    const GameServerAddress::Query query{{"fbId", account},
                                         {"nameInApp", report.nameInApp},
                                         {"coins", std::to_string(report.coins)},
                                         {"money", report.money},
                                         {"platform", report.platform}};
    co_await StartRoutine("Exchange", Exchange("addInApp.php", query, &request));
    coinsInFlight_ = false;
    if (account != userID) co_return;
    const std::optional<ServerReply> reply = ReplyOf("addInApp.php", *request);
    if (!reply || !reply->ok()) co_return;  // kept for the next report
    std::vector<PurchaseReport> reports = PendingReports();
    const auto sent = std::find_if(reports.begin(), reports.end(), [&](const auto& r) { return r.line == line; });
    if (sent != reports.end()) reports.erase(sent);
    SavePendingReports(reports);
    TakeServerBalance(*reply);
    SendCoinChanges();
}

void ServerManager::TakeServerBalance(const ServerReply& reply) {
    const std::optional<int> server = reply.Number(1, "coins", 0, kMostCoins);
    if (!server) {
        engine::Log::Write("The server's balance is missing or out of range: the local balance stays");
        return;
    }
    long long balance = *server + static_cast<long long>(PendingCoins());
    for (const PurchaseReport& report : PendingReports()) balance += report.coins;
    balance = std::clamp<long long>(balance, 0, kMostCoins);
    if (balance != WalletBridge::coins()) WalletBridge::SetCoins(static_cast<int>(balance), false);
}

void ServerManager::SetProgress(int world, int level, int stars, int score) {
    if (AccountOwner().empty()) return;
    const ProgressString::Entry result{ProgressKeys::GlobalLevel(world, level), stars, score};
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
    StartRoutine("SetProgressCoroutine", SetProgressCoroutine(pending->Text()));
}

engine::Routine ServerManager::SetProgressCoroutine(std::string value) {
    progressInFlight_ = true;
    const std::string account = userID;
    const ProgressString sent = *ProgressString::Parse(value);
    std::shared_ptr<const engine::Http::Request> request;
    const GameServerAddress::Query query{{"fbId", account},
                                         {"level", sent.Joined(&ProgressString::Entry::level)},
                                         {"star", sent.Joined(&ProgressString::Entry::stars)},
                                         {"score", sent.Joined(&ProgressString::Entry::score)}};
    co_await StartRoutine("Exchange", Exchange("setScoreAndProgress.php", query, &request));
    progressInFlight_ = false;
    if (account != userID) co_return;
    const std::optional<ServerReply> reply = ReplyOf("setScoreAndProgress.php", *request);
    if (!reply || !reply->ok()) co_return;  // stays pending
    std::optional<ProgressString> pending = PendingProgress();
    if (!pending) co_return;
    pending->RemoveConfirmed(sent);
    SavePendingProgress(*pending);
    SendProgress();
}
