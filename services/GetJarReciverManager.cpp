/*
 * Turns the offer walls' messages into coins: a report passes through Count(), and a valid one
 * updates the balance, the coin burst and the analytics. Kestrova's wall needs one more step, as
 * the host keeps its own count of units: that count is reset after the credit, and a saved flag
 * lets SetUp() repeat a reset that did not go through.
 */
#include "services/GetJarReciverManager.h"

#include <optional>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/TextParse.h"
#include "services/AnalyticsManager.h"
#include "services/AndroidExtension.h"
#include "services/CoinManager.h"
#include "services/WalletBridge.h"

GEMFALL_REGISTER_COMPONENT(GetJarReciverManager);

namespace {
using engine::PrefsStore;
// Set, in the same save as the credit, until the host was told to reset its count: a kill between
// the two resets it at the next start instead of paying the units again.
constexpr const char* kResetOwed = "freeCoinsResetOwed";
constexpr const char* kBanner = "**********************************";

// Zero, negative or too large numbers and other text give no value, so callers need only test for
// one before they credit.
std::optional<int> Count(const std::string& text, int most, const char* what) {
    const std::optional<int> value = engine::ParseInt(text, 1, most);
    if (!value) engine::Log::Write(what, ": the host's count is not a number from 1 to ", most, ": nothing credited");
    return value;
}

void ResetHostCount() {
    if (!AndroidExtension::CallDirect({"ResetKestrovaFreeCoins", {}})) {
        engine::Log::Write("ResetKestrovaFreeCoins failed: tried again at the next start");
        return;
    }
    // The flag goes only once the host took the call; after a failure it stays for SetUp() to
    // find.
    PrefsStore::DeleteKey(kResetOwed);
    PrefsStore::Save();
}
}  // namespace

void GetJarReciverManager::Describe(engine::TypeBuilder<GetJarReciverManager>& type) {
    type.Method("ReciveKestrovaFreeCoins", &GetJarReciverManager::ReciveKestrovaFreeCoins)
        .Method("ReciveSponsorPay", &GetJarReciverManager::ReciveSponsorPay)
        .Method("ReciveJar", &GetJarReciverManager::ReciveJar);
}

void GetJarReciverManager::SetUp() {
    gameObject().SetName("GetJarReciverManager");
    if (PrefsStore::HasKey(kResetOwed)) ResetHostCount();
}

void GetJarReciverManager::ReciveKestrovaFreeCoins(const std::string& units) {
    engine::Log::Write(kBanner, " Kestrova - ", units, kBanner, " ");
    const std::optional<int> count = Count(units, kMostUnits, "ReciveKestrovaFreeCoins");
    if (!count) return;
    CoinManager::Burst(10);
    // Not saved on its own: if the flag reached storage before the credit, a kill in between would
    // reset the host's count with nothing paid.
    PrefsStore::SetInt(kResetOwed, 1);
    // 3 units give 3 * 70 = 210 coins; the most, 1000, give 70000, which an int holds.
    WalletBridge::AddCoins(*count * kCoinsPerUnit);  // saves the balance, and the owed reset with it
    AnalyticsManager::AddedCoins("CmsWall", std::to_string(*count * kCoinsPerUnit));
    ResetHostCount();
}

void GetJarReciverManager::ReciveSponsorPay(const std::string& amount) {
    const std::optional<int> coins = Count(amount, kMostCoins, "ReciveSponsorPay");
    if (!coins) return;
    // While this flag is absent, a valid amount only sets it and is not credited; later amounts
    // are.
    if (!PrefsStore::HasKey("fistAppOpen")) {
        PrefsStore::SetInt("fistAppOpen", 1);
        PrefsStore::Save();
        return;
    }
    engine::Log::Write(kBanner, " OriginalSP - ", amount, kBanner, " ");
    AnalyticsManager::AddedCoins("SponsorPay", amount);
    CoinManager::Burst(5);
    WalletBridge::AddCoins(*coins);
}

void GetJarReciverManager::ReciveJar(const std::string& amount) {
    engine::Log::Write(kBanner, " OriginalJar - ", amount, kBanner, " ");
    const std::optional<int> coins = Count(amount, kMostCoins, "ReciveJar");
    if (!coins) return;
    AnalyticsManager::AddedCoins("GetJar", amount);
    CoinManager::Burst(5);
    WalletBridge::AddCoins(*coins);
}
