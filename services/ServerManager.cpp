/*
 * Holds what the server exchanges share, along with start-up, resume and the question of whose
 * data is pending. A flow awaits Exchange, which sends through Send and waits through Done, then
 * passes the finished request to ReplyOf and, for coins, to BalanceOf. The account can change
 * during that wait, so a flow notes userID before it and compares afterwards.
 */
#include "services/ServerManager.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "services/AccountId.h"

GEMFALL_REGISTER_COMPONENT(ServerManager);

// PauseChanged starts "SyncStars" by its text, so the spelling here and there must stay the same.
void ServerManager::Describe(engine::TypeBuilder<ServerManager>& type) {
    type.Method("LoginFinished", &ServerManager::LoginFinished)
        .Method("ClosedOfferWall", &ServerManager::ClosedOfferWall)
        .Method("KeepLocalProgres", &ServerManager::KeepLocalProgres)
        .Method("KeepServerProgres", &ServerManager::KeepServerProgres)
        .Method("LogOut", &ServerManager::LogOut)
        .Method("SyncStars", &ServerManager::SyncStars)
        .Method("CheckNewCoins", &ServerManager::CheckNewCoins);
}

void ServerManager::SetUp() {
    activeObject = this;
    MovePendingToAccount();
    StartProbe();
}

void ServerManager::PauseChanged(bool paused) {
    if (paused) return;
    StartProbe();
    // Wider than SyncGateOpen: after a failed download retrySync_ lets a resume try again even
    // while serverReady is false.
    if ((serverReady || retrySync_) && AccountId::IsSignedIn(userID) &&
        engine::SceneManager::ActiveSceneName() != "GameScene")
        StartRoutine("SyncStars");
}

bool ServerManager::SyncGateOpen() { return AccountId::IsSignedIn(userID) && serverReady; }

std::string ServerManager::AccountOwner() {
    if (AccountId::IsSignedIn(userID)) return userID;
    std::string saved = engine::PrefsStore::GetString("FbId");
    // Only "-1" falls back to the saved account. LogOut sets userID to "" and leaves "FbId" saved,
    // so the saved id alone must not make an owner.
    if (userID == "-1" && engine::PrefsStore::HasKey("autoLogin") && AccountId::IsWellFormed(saved)) return saved;
    return {};
}

// With account 123, "coinsToAdd" becomes "coinsToAdd123". With no owner the bare base comes back,
// which is the key MovePendingToAccount hands to the saved account, so an empty AccountOwner has
// to be ruled out before writing.
std::string ServerManager::PendingKey(std::string_view base) { return std::string(base) + AccountOwner(); }

std::shared_ptr<const engine::Http::Request> ServerManager::Send(std::string_view endpoint,
                                                                 const GameServerAddress::Query& query,
                                                                 bool cacheBuster,
                                                                 const GameServerAddress::Query& after) {
    const std::string address = GameServerAddress::Of(endpoint, query, cacheBuster, after);
    if (address.empty() && GameServerAddress::Base().empty())
        engine::Log::Write("No game server is set: ", endpoint, " is not sent");
    return engine::Http::Get(address, requestSeconds);
}

// The endpoint and queries are taken by value because they are read after the first wait. The
// variable behind `request` must live until this routine ends, which holds while the caller awaits
// it.
engine::Routine ServerManager::Exchange(std::string endpoint, GameServerAddress::Query query,
                                        std::shared_ptr<const engine::Http::Request>* request,
                                        GameServerAddress::Query after) {
    // Counted before the first wait, so an exchange that has not sent its GET yet is already in
    // flight.
    ++exchangesInFlight_;
    co_await engine::NextFrame{};
    *request = Send(endpoint, query, true, after);
    engine::Until replied = Done(*request);  // a named awaiter: see Done
    co_await replied;
    --exchangesInFlight_;
}

engine::Until ServerManager::Done(const std::shared_ptr<const engine::Http::Request>& request) {
    // The lambda holds its own shared pointer, which keeps the request alive while it is polled.
    return engine::Until{[request] { return request->isDone(); }};
}

std::optional<int> ServerManager::BalanceOf(const ServerReply& reply, std::string_view endpoint) {
    const std::optional<int> coins =
        reply.Number(1, "coins", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!coins) return std::nullopt;
    // A balance out of range is held, not refused: -5 becomes 0 and 2000000000 becomes 1000000000.
    const int held = std::clamp(*coins, 0, kMostCoins);
    if (held != *coins) engine::Log::Write(endpoint, ": the balance ", *coins, " is out of range; held at ", held);
    return held;
}

// A reply in which the server says no is still returned, so callers must test ok() as well as for
// empty.
std::optional<ServerReply> ServerManager::ReplyOf(std::string_view endpoint, const engine::Http::Request& request,
                                                  std::string_view account) {
    if (!request.error().empty()) {
        engine::Log::Write(endpoint, ": ", request.error());
        return std::nullopt;
    }
    std::string reason;
    std::optional<ServerReply> reply = ServerReply::Parse(request.text(), &reason);
    if (!reply) engine::Log::Write(endpoint, ": ", reason);
    // A reply that names no account passes, as the missing "fbId" is taken to be `account`.
    if (reply && reply->Attribute(0, "fbId").value_or(std::string(account)) != account) {
        engine::Log::Write(endpoint, ": the reply is for another account; refused");
        return std::nullopt;
    }
    return reply;
}
