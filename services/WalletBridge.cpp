#include "services/WalletBridge.h"

#include "frontend/NotBuiltYet.h"

namespace {
WalletBridge::Calls& Installed() {
    static WalletBridge::Calls calls;
    return calls;
}
}  // namespace

void WalletBridge::Install(Calls calls) { Installed() = std::move(calls); }

int WalletBridge::coins() {
    if (Installed().coins) return Installed().coins();
    NotBuiltYet::Log<"CoinManager::coins", &WalletBridge::coins>();
    return 0;
}

void WalletBridge::SetCoins(int value, bool animate) {
    if (Installed().SetCoins) return Installed().SetCoins(value, animate);
    NotBuiltYet::Log<"CoinManager::SetCoins", &WalletBridge::SetCoins>();
}

void WalletBridge::AddCoins(int x) {
    if (Installed().AddCoins) return Installed().AddCoins(x);
    NotBuiltYet::Log<"CoinManager::AddCoins", &WalletBridge::AddCoins>();
}

void WalletBridge::AddCoinsNoServer(int x) {
    if (Installed().AddCoinsNoServer) return Installed().AddCoinsNoServer(x);
    NotBuiltYet::Log<"CoinManager::AddCoinsNoServer", &WalletBridge::AddCoinsNoServer>();
}
