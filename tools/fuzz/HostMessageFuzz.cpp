// Host messages: every argument the host can send to the game's receivers. Coins change only by
// an amount the message may credit, every coin credited is reported to the game server (earned
// ones in the coin delta, bought ones in a purchase report), and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/TextParse.h"
#include "engine/World.h"
#include "services/CoinManager.h"
#include "services/GetJarReciverManager.h"
#include "services/KestrovaBinding.h"
#include "services/ServerManager.h"
#include "services/WalletBridge.h"
#include "tools/fuzz/QuietLog.h"

namespace {
long long largestCredit = 0;
void Check(int x) {
    if (x < 1 || x > largestCredit) __builtin_trap();
}

// What the signed-in account's pending reports carry: the coin delta and every purchase's coins.
long long Reported() {
    long long coins = engine::PrefsStore::GetInt(ServerManager::PendingKey("coinsToAdd"));
    std::stringstream lines(engine::PrefsStore::GetString(ServerManager::PendingKey("pendingInApp")));
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> parts = engine::Split(line, '|');
        const std::optional<int> bought = parts.size() == 5 ? engine::ParseInt(parts[1], 1, 1'000'000) : std::nullopt;
        if (!bought) __builtin_trap();
        coins += *bought;
    }
    return coins;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QuietLog quietLog;
    engine::PrefsStore::Open("");
    engine::PrefsStore::DeleteAll();
    engine::PrefsStore::SetInt("fistAppOpen", 1);
    CoinManager::coins = 0;
    WalletBridge::Install({[] { return CoinManager::coins; }, [](int, bool) { __builtin_trap(); },
                           [](int x) {
                               Check(x);
                               CoinManager::AddCoins(x);
                           },
                           [](int x) {
                               Check(x);
                               CoinManager::AddCoinsNoServer(x);
                           }});
    engine::World::Current().Reset();
    // A signed-in account whose server is synced but unreachable: reports stay pending.
    ServerManager::userID = "7";
    ServerManager::serverReady = true;
    engine::GameObject::Create("ServerManager")->AddComponent<ServerManager>();
    engine::GameObject* host = engine::GameObject::Create("host");
    host->AddComponent<KestrovaBinding>();
    host->AddComponent<GetJarReciverManager>();
    const std::string text(reinterpret_cast<const char*>(data), size);
    largestCredit = 100'000;
    for (const char* method : {"ItemPrices", "SinglePrice", "PurchasedInApp", "FortumoFinished", "FacebookUserInfo",
                               "FacebookPosted", "ReciveSponsorPay", "ReciveJar"})
        host->SendMessage(method, text);
    largestCredit = GetJarReciverManager::kMostUnits * GetJarReciverManager::kCoinsPerUnit;
    host->SendMessage("ReciveKestrovaFreeCoins", text);
    if (CoinManager::coins != Reported()) __builtin_trap();
    // Last, as it signs another account in.
    host->SendMessage("FacebookLoggedIn", text);
    if (!KestrovaBinding::fbID.empty() &&
        (KestrovaBinding::fbID.find_first_of("&=?# ") != std::string::npos || KestrovaBinding::fbID == "-1"))
        __builtin_trap();
    engine::World::Current().Reset();
    WalletBridge::Install({});
    return 0;
}
