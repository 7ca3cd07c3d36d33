#pragma once

#include <string>
#include <string_view>

#include "engine/Clock.h"

// What the start screen asks of the player services and the host that are not built yet: each
// is one named call that logs, and the values the screen reads have the defaults of a player who
// is not signed in and sees no overlay.
class StartScreenServices {
public:
    // Logs the call with the note that it is not built yet.
    static void Call(std::string_view call);

    // The signed-in account's id; "-1" for nobody.
    static std::string UserId();
    // The daily-reward clock.
    static engine::LocalTime ServerNow();
    // The daily reward screen is out.
    static bool DailyOut();
    static void SetDailyOut(bool out);
    // The cross-promotion overlay is out (the screen then takes no press).
    static bool CrossPromotionOut();
    // The connectivity probe; answers yes so that the shop can open.
    static bool CheckForInternetConnection();
    // The wallet: its saved balance; spending is refused until the wallet is built.
    static int Coins();
    static bool ReduceCoins(int amount);
    static bool IsUserLoggedIn();

private:
    inline static bool dailyOut_ = false;
};
