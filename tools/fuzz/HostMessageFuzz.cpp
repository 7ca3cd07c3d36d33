// Host messages: every argument the host can send to the game's receivers. Coins change only by
// an amount the message may credit, and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/World.h"
#include "services/GetJarReciverManager.h"
#include "services/KestrovaBinding.h"
#include "services/WalletBridge.h"
#include "tools/fuzz/QuietLog.h"

namespace {
long long balance = 0;
long long largestCredit = 0;
void Credit(int x) {
    if (x < 1 || x > largestCredit) __builtin_trap();
    balance += x;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QuietLog quietLog;
    engine::PrefsStore::Open("");
    engine::PrefsStore::DeleteAll();
    engine::PrefsStore::SetInt("fistAppOpen", 1);
    WalletBridge::Install(
        {[] { return static_cast<int>(balance); }, [](int, bool) { __builtin_trap(); }, &Credit, &Credit});
    engine::World::Current().Reset();
    engine::GameObject* host = engine::GameObject::Create("host");
    host->AddComponent<KestrovaBinding>();
    host->AddComponent<GetJarReciverManager>();
    const std::string text(reinterpret_cast<const char*>(data), size);
    largestCredit = 100'000;
    for (const char* method : {"ItemPrices", "SinglePrice", "PurchasedInApp", "FortumoFinished", "FacebookLoggedIn",
                               "FacebookUserInfo", "FacebookPosted", "ReciveSponsorPay", "ReciveJar"})
        host->SendMessage(method, text);
    largestCredit = GetJarReciverManager::kMostUnits * GetJarReciverManager::kCoinsPerUnit;
    host->SendMessage("ReciveKestrovaFreeCoins", text);
    if (!KestrovaBinding::fbID.empty() && KestrovaBinding::fbID.find_first_of("&=?# ") != std::string::npos)
        __builtin_trap();
    engine::World::Current().Reset();
    return 0;
}
