/*
 * Passes each wallet call to the function installed for it or, where none is installed, to
 * CoinManager; the choice is made per function and at each call, so a partly filled Calls works.
 */
#include "services/WalletBridge.h"

#include "services/CoinManager.h"

namespace {
WalletBridge::Calls& Installed() {
    static WalletBridge::Calls calls;
    return calls;
}
}  // namespace

// Replaces the whole set: functions left empty go back to CoinManager.
void WalletBridge::Install(Calls calls) { Installed() = std::move(calls); }

int WalletBridge::coins() {
    if (Installed().coins) return Installed().coins();
    return CoinManager::coins;
}

void WalletBridge::SetCoins(int value, bool animate) {
    if (Installed().SetCoins) return Installed().SetCoins(value, animate);
    CoinManager::SetCoins(value, animate);
}

void WalletBridge::AddCoins(int x) {
    if (Installed().AddCoins) return Installed().AddCoins(x);
    CoinManager::AddCoins(x);
}

void WalletBridge::AddCoinsNoServer(int x) {
    if (Installed().AddCoinsNoServer) return Installed().AddCoinsNoServer(x);
    CoinManager::AddCoinsNoServer(x);
}
