// Progress sync: the download and its merge, the upload of this device's progress, the repair.
#include <algorithm>
#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "services/AccountId.h"
#include "services/MainCamera.h"
#include "services/ProgressKeys.h"
#include "services/ServerManager.h"
#include "services/WalletBridge.h"

namespace {
using engine::PrefsStore;
constexpr int kWorlds = ProgressKeys::kWorlds;
constexpr int kLevels = ProgressKeys::kLevelsPerWorld;
constexpr int kSyncedWorlds = 10;  // a replacing download clears worlds 1 to 10, as the map keeps them
constexpr int kRepairedScore = 1000;

using ProgressKeys::StarKey;
using ProgressKeys::WorldKey;
constexpr auto ScoreKey = ProgressKeys::HighScoreKey;
}  // namespace

engine::Routine ServerManager::SyncStars() {
    co_await StartRoutine("StartInfo", StartInfo(Download::Merge));
    if (engine::SceneManager::ActiveSceneName() == "MAPA scena") LoadMoreStars();
}

void ServerManager::LoadMoreStars() {
    if (engine::SceneManager::ActiveSceneName() == "MAPA scena") MainCamera::Send("LoadStars");
}

engine::Routine ServerManager::StartInfo(Download mode) {
    if (syncRunning_) co_return;  // one download at a time
    syncRunning_ = true;
    const std::string account = userID;
    std::shared_ptr<const engine::Http::Request> request;
    const GameServerAddress::Query query{{"fbId", account}};
    co_await StartRoutine("Exchange", Exchange("startInfo.php", query, &request));
    syncRunning_ = false;
    engine::Log::Write("dadada");
    if (account != userID) co_return;
    const std::optional<ServerReply> reply = ReplyOf("startInfo.php", *request, account);
    retrySync_ = !reply;
    if (reply && reply->ok()) {
        engine::Log::Write("finito start");
        // The download, the balance it brings and the choice that asked for it: one save.
        const PrefsStore::Batch oneSave;
        ApplyDownload(*reply, mode);
        serverReady = true;
        refusedReports_.clear();
        CheckStarVadility();
        if (mode == Download::Replace) {
            WalletBridge::SetCoins(testCoins, false);
            PrefsStore::SetInt("registered", 1);
        }
        AddCoins(0);
        SendProgress();
    }
    engine::Log::Write("aAWwas");
    ShowBusy(false);
    syncInProgres = false;
}

// Merge keeps, per level, the better stars and the better score of the device and the server, and
// sends what the device has better; Replace (the player chose the server's progress) takes the
// server's for worlds 1 to 10, but only now that the download has succeeded.
void ServerManager::ApplyDownload(const ServerReply& reply, Download mode) {
    std::map<int, ProgressString::Entry> server;
    int unreadable = 0;
    for (size_t i = 1; i < reply.elements.size(); ++i) {
        const auto stars = reply.Number(i, "stars", 0, ProgressString::kMostStars);
        const auto level = reply.Number(i, "level", 1, ProgressString::kLastLevel);
        const auto score = reply.Number(i, "score", 0, ProgressString::kHighestScore);
        if (!stars || !level || !score) {
            ++unreadable;
            continue;
        }
        ProgressString::Entry& entry =
            server.try_emplace(*level, ProgressString::Entry{*level, *stars, *score}).first->second;
        entry.stars = std::max(entry.stars, *stars);
        entry.score = std::max(entry.score, *score);
    }
    engine::Log::Write("startInfo.php: ", reply.status, " ", reply.elements.size(), " elements");
    if (unreadable > 0) engine::Log::Write("startInfo.php: ", unreadable, " entries do not read and are left out");

    if (mode == Download::Replace) {
        for (int w = 1; w <= kSyncedWorlds; ++w) {
            for (int l = 1; l <= kLevels; ++l) {
                if (!PrefsStore::HasKey(StarKey(w, l))) continue;
                PrefsStore::DeleteKey(StarKey(w, l));
                PrefsStore::DeleteKey(ScoreKey(w, l));
            }
            PrefsStore::DeleteKey(ProgressKeys::ThreeStarKey(w));
            PrefsStore::DeleteKey(WorldKey(w, "Unlocked"));
            PrefsStore::DeleteKey("SvetOtkljucan" + std::to_string(w));
        }
    }
    for (const auto& [level, entry] : server) {
        const int w = (level - 1) / kLevels + 1, l = (level - 1) % kLevels + 1;
        if (!PrefsStore::HasKey(WorldKey(w, "Unlocked"))) PrefsStore::SetInt(WorldKey(w, "Unlocked"), 3);
        const bool known = PrefsStore::HasKey(StarKey(w, l));
        const int stars = std::max(entry.stars, known ? PrefsStore::GetInt(StarKey(w, l)) : 0);
        const int score = std::max(entry.score, PrefsStore::GetInt(ScoreKey(w, l)));
        PrefsStore::SetInt(StarKey(w, l), stars);
        PrefsStore::SetInt(ScoreKey(w, l), score);
        if (stars > entry.stars || score > entry.score) SetProgress(w, l, stars, score);
    }
    if (mode == Download::Replace) {
        for (int l = 1; l <= 6; ++l)
            if (!PrefsStore::HasKey(StarKey(1, l))) PrefsStore::DeleteKey("tutorijalNivo" + std::to_string(l));
    }
    // Levels only this device has go up too.
    for (int w = 1; w <= kWorlds; ++w)
        for (int l = 1; l <= kLevels; ++l)
            if (!server.contains(ProgressKeys::GlobalLevel(w, l)) && PrefsStore::HasKey(StarKey(w, l)))
                SetProgress(w, l, PrefsStore::GetInt(StarKey(w, l)), PrefsStore::GetInt(ScoreKey(w, l)));
    PrefsStore::Save();
}

// Every won level opens the next one, and a level before it that is open but not won counts as won
// with one star, reported with the score 1000.
void ServerManager::CheckStarVadility() {
    for (int w = 1; w <= kSyncedWorlds; ++w) {
        for (int l = 1; l <= kLevels; ++l) {
            if (PrefsStore::GetInt(StarKey(w, l)) <= 0) continue;
            if (l < kLevels && !PrefsStore::HasKey(StarKey(w, l + 1))) {
                PrefsStore::SetInt(StarKey(w, l + 1), 0);
                if (w == 1 && l <= 6) PrefsStore::SetInt("tutorijalNivo" + std::to_string(l), 1);
                SetProgress(w, l + 1, 0, 0);
            }
            if (l > 1 && PrefsStore::HasKey(StarKey(w, l - 1)) && PrefsStore::GetInt(StarKey(w, l - 1)) <= 0) {
                // The device keeps the score it reports, so that it agrees with the server.
                PrefsStore::SetInt(StarKey(w, l - 1), 1);
                PrefsStore::SetInt(ScoreKey(w, l - 1),
                                   std::max(PrefsStore::GetInt(ScoreKey(w, l - 1)), kRepairedScore));
                SetProgress(w, l - 1, 1, PrefsStore::GetInt(ScoreKey(w, l - 1)));
            }
        }
    }
    PrefsStore::Save();
}

// The upload of this device's progress after a registration: every local result joins the pending
// progress, which goes out now and, should that fail, with the next sync.
engine::Routine ServerManager::StartInfoLocal() {
    ++exchangesInFlight_;
    co_await engine::NextFrame{};
    --exchangesInFlight_;
    for (int w = 1; w <= kWorlds; ++w)
        for (int l = 1; l <= kLevels; ++l)
            if (PrefsStore::HasKey(StarKey(w, l)))
                SetProgress(w, l, PrefsStore::GetInt(StarKey(w, l)), PrefsStore::GetInt(ScoreKey(w, l)));
    serverReady = true;
    refusedReports_.clear();
    syncInProgres = false;
    ShowBusy(false);
    SendProgress();
    AddCoins(0);
}
