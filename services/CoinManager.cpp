/*
 * Keeps the coin balance in a static value and mirrors it to the saved preferences and the scene's
 * text. Earning and spending report the change to the server; bought coins and a balance set by
 * SetCoins do not. Additions and replacements pass through Held, which keeps the balance from 0 to
 * the server manager's limit. The scene references may be null, so the balance works in scenes
 * that show no coins.
 */
#include "services/CoinManager.h"

#include <algorithm>
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "frontend/SoundManager.h"
#include "services/ServerManager.h"

GEMFALL_REGISTER_COMPONENT(CoinManager);

namespace {
constexpr const char* kCoinsKey = "coins";
constexpr const char* kOwedKey = "coinsOwed";

void PlayAnimation(engine::GameObject* object) {
    if (auto* animation = Extensions::Get<engine::Animation>(object)) animation->Play();
}

// A balance within the wallet's range; one outside it is logged and held at the nearer end.
int Held(long long balance, std::string_view what) {
    const long long held = std::clamp<long long>(balance, 0, ServerManager::kMostCoins);
    if (held != balance) engine::Log::Write("CoinManager: ", what, " ", balance, " is out of range; held at ", held);
    return static_cast<int>(held);
}

// The coin report to the game server; it keeps the change pending until the server takes it.
void ReportCoins(int x) {
    // Takes the change, not the new balance: earning 50 sends 50 and spending 50 sends -50.
    if (ServerManager::activeObject) ServerManager::activeObject->AddCoins(x);
}
}  // namespace

void CoinManager::Describe(engine::TypeBuilder<CoinManager>&) {}

void CoinManager::SetUp() {
    const int saved = engine::PrefsStore::GetInt(kCoinsKey);
    // HasKey tells a saved 0 from no save at all; without the key, coins keeps its current value,
    // 300 at program start.
    if (engine::PrefsStore::HasKey(kCoinsKey)) coins = Held(saved, "the saved balance");
    // Writes the first balance, or a corrected one: a saved -5 is held at 0, differs from saved
    // and is stored again.
    if (!engine::PrefsStore::HasKey(kCoinsKey) || coins != saved) Store();
    coinsText = Extensions::Find<engine::TextMesh>("coinsText");
    ShowBalance();
    kintaAnim = engine::GameObject::Find("Dobio kintu");
    kintaAnimText = kintaAnim ? kintaAnim->GetComponentInChildren<engine::TextMesh>() : nullptr;
    // Comes last because it needs the loaded balance to add to and the bound texts to show the
    // credit.
    PayOwed();
}

void CoinManager::AddCoins(int x) {
    const engine::PrefsStore::Batch oneSave;  // the report and the balance
    // The server is given x itself, even where the balance is then held at the limit.
    ReportCoins(x);
    Credit(x);
}

void CoinManager::Owe(int x) {
    // The sum is made in long long so that it cannot overflow int before Held limits it. Debts add
    // up: owing 20 and then 30 leaves 50.
    engine::PrefsStore::SetInt(
        kOwedKey, Held(static_cast<long long>(engine::PrefsStore::GetInt(kOwedKey)) + x, "the owed coins"));
}

void CoinManager::PayOwed() {
    if (!engine::PrefsStore::HasKey(kOwedKey)) return;
    const int owed = Held(engine::PrefsStore::GetInt(kOwedKey), "the owed coins");
    // Removed before the credit, so the save inside AddCoins covers both and a second PayOwed
    // finds nothing to pay.
    engine::PrefsStore::DeleteKey(kOwedKey);
    AddCoins(owed);
}

void CoinManager::AddCoinsNoServer(int x) { Credit(x); }

bool CoinManager::ReduceCoins(int x) {
    // A negative price would pass the balance test below, and subtracting it would add coins.
    if (x < 0) {
        engine::Log::Write("CoinManager: a price below zero (", x, ") is not taken");
        return false;
    }
    // A price equal to the balance is allowed and leaves 0.
    if (coins < x) return false;
    const engine::PrefsStore::Batch oneSave;  // the report and the balance
    ReportCoins(-x);
    // Needs no Held, since x is between 0 and coins here.
    coins -= x;
    Store();
    ShowBalance();
    Burst(10);
    SoundManager::PlaySound("soundCoins");
    return true;
}

void CoinManager::Burst(int count) {
    if (auto* sparks = Extensions::Find<engine::ParticleSystem>("coins partikli")) sparks->Emit(count);
}

void CoinManager::SetCoins(int value, bool animate) {
    // Replaces the balance without a report, as the value is not a change made by the player.
    coins = Held(value, "the balance");
    Store();
    ShowBalance();
    if (animate && coinsText) PlayAnimation(&coinsText->gameObject());
}

void CoinManager::Credit(int x) {
    // Widened before adding, so a large x is limited instead of overflowing.
    coins = Held(static_cast<long long>(coins) + x, "the balance");
    ShowBalance();
    if (coinsText) PlayAnimation(&coinsText->gameObject());
    // Set before the pop-up plays, so the animation shows this credit's amount.
    if (kintaAnimText) kintaAnimText->text = "+" + std::to_string(x);
    if (kintaAnim) PlayAnimation(kintaAnim.get());
    Store();
    SoundManager::PlaySound("soundCoins");
}

void CoinManager::Store() {
    engine::PrefsStore::SetInt(kCoinsKey, coins);
    // Saving follows each write, so callers that also report wrap both in a Batch.
    engine::PrefsStore::Save();
}

void CoinManager::ShowBalance() {
    if (coinsText) coinsText->text = std::to_string(coins);
}
