#pragma once

#include <functional>

// What the server sync asks of the coin wallet: its balance, replacing it with the server's, and
// crediting coins. They go to CoinManager unless a test installs calls of its own.
class WalletBridge {
public:
    struct Calls {
        std::function<int()> coins;
        std::function<void(int value, bool animate)> SetCoins;
        std::function<void(int x)> AddCoins;          // earned: reported to the server
        std::function<void(int x)> AddCoinsNoServer;  // bought: the purchase report carries them
    };
    static void Install(Calls calls);

    static int coins();
    static void SetCoins(int value, bool animate);
    static void AddCoins(int x);
    static void AddCoinsNoServer(int x);
};
