#pragma once

#include "engine/PrefsStore.h"
#include "services/ServerManager.h"
#include "services/WalletBridge.h"

// The coin wallet as the server sync sees it: a balance saved under "coins" after every change,
// earned and spent coins reported to the server, bought coins not.
class TestWallet {
public:
    static int Balance() { return engine::PrefsStore::GetInt("coins", 300); }
    static void Install() {
        WalletBridge::Install({
            [] { return Balance(); },
            [](int value, bool) { Save(value); },
            [](int x) {
                if (ServerManager::activeObject) ServerManager::activeObject->AddCoins(x);
                Save(Balance() + x);
            },
            [](int x) { Save(Balance() + x); },
        });
    }
    static void Uninstall() { WalletBridge::Install({}); }
    // Spending, as the wallet's ReduceCoins does it.
    static bool Spend(int x) {
        if (Balance() - x < 0) return false;
        if (ServerManager::activeObject) ServerManager::activeObject->AddCoins(-x);
        Save(Balance() - x);
        return true;
    }

private:
    static void Save(int value) {
        engine::PrefsStore::SetInt("coins", value);
        engine::PrefsStore::Save();
    }
};
