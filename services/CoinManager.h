#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class TextMesh;
}  // namespace engine

// The player's coin balance, one value for the whole process, saved under "coins" after every
// change (300 on a first install). A CoinManager component in a scene that shows coins binds the
// balance to that scene's "coinsText" and its "Dobio kintu" pop-up at set-up.
class CoinManager : public engine::Component {
    GEMFALL_COMPONENT(CoinManager)
public:
    static void Describe(engine::TypeBuilder<CoinManager>& type);

    static constexpr int kFirstInstallCoins = 300;
    inline static int coins = kFirstInstallCoins;
    inline static engine::Ref<engine::TextMesh> coinsText;
    inline static engine::Ref<engine::GameObject> kintaAnim;
    inline static engine::Ref<engine::TextMesh> kintaAnimText;

    void SetUp() override;

    // Earned coins: reported to the server, then added and shown with the pop-up.
    static void AddCoins(int x);
    // Bought coins: added and shown like AddCoins; the purchase report carries them.
    static void AddCoinsNoServer(int x);
    // Coins an animation still to come pays (the piggy bank's): kept with the change that owes them,
    // saved by its save, and paid by PayOwed, or at the next start where the game ended first.
    static void Owe(int x);
    static void PayOwed();
    // Spends x when the balance allows; false (and nothing changed) otherwise.
    [[nodiscard]] static bool ReduceCoins(int x);
    // The server's balance replaces the local one (after a sync), shown with the pop-up if asked.
    static void SetCoins(int value, bool animate);
    // `count` sparks from the scene's "coins partikli", where it has one.
    static void Burst(int count);

private:
    static void Credit(int x);
    static void Store();
    static void ShowBalance();
};
