#include "services/WalletBridge.h"

#include "engine/Log.h"

namespace {
WalletBridge::Calls& Installed() {
    static WalletBridge::Calls calls;
    return calls;
}
void Pending(const char* method) { engine::Log::Write("CoinManager::", method, " (not built yet)"); }
}  // namespace

void WalletBridge::Install(Calls calls) { Installed() = std::move(calls); }

int WalletBridge::coins() {
    if (Installed().coins) return Installed().coins();
    Pending("coins");
    return 0;
}

void WalletBridge::SetCoins(int value, bool animate) {
    if (Installed().SetCoins) return Installed().SetCoins(value, animate);
    Pending("SetCoins");
}

void WalletBridge::AddCoins(int x) {
    if (Installed().AddCoins) return Installed().AddCoins(x);
    Pending("AddCoins");
}

void WalletBridge::AddCoinsNoServer(int x) {
    if (Installed().AddCoinsNoServer) return Installed().AddCoinsNoServer(x);
    Pending("AddCoinsNoServer");
}
