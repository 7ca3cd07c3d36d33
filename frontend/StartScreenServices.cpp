/*
 * Answers the start screen with fixed values, except for the daily reward flag, the clock and the
 * saved coins. The connection probe and the spending of coins also log their call.
 */
#include "frontend/StartScreenServices.h"

#include "engine/PrefsStore.h"
#include "frontend/NotBuiltYet.h"

void StartScreenServices::Call(std::string_view call) { NotBuiltYet::Line(call); }

std::string StartScreenServices::UserId() { return "-1"; }

engine::LocalTime StartScreenServices::ServerNow() { return engine::Clock::Now(); }

bool StartScreenServices::DailyOut() { return dailyOut_; }

void StartScreenServices::SetDailyOut(bool out) { dailyOut_ = out; }

bool StartScreenServices::CrossPromotionOut() { return false; }

bool StartScreenServices::CheckForInternetConnection() {
    Call("ServerManager::CheckForInternetConnection");
    return true;
}

// A player without a saved balance has 0 coins.
int StartScreenServices::Coins() { return engine::PrefsStore::GetInt("coins", 0); }

// Refuses whatever the amount, and the saved balance stays untouched.
bool StartScreenServices::ReduceCoins(int amount) {
    Call("CoinManager::ReduceCoins(" + std::to_string(amount) + ")");
    return false;
}

bool StartScreenServices::IsUserLoggedIn() { return false; }
