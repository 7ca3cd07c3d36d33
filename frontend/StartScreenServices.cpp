#include "frontend/StartScreenServices.h"

#include "engine/Log.h"
#include "engine/PrefsStore.h"

void StartScreenServices::Call(std::string_view call) { engine::Log::Write(call, " (not built yet)"); }

std::string StartScreenServices::UserId() { return "-1"; }

engine::LocalTime StartScreenServices::ServerNow() { return engine::Clock::Now(); }

bool StartScreenServices::DailyOut() { return dailyOut_; }

void StartScreenServices::SetDailyOut(bool out) { dailyOut_ = out; }

bool StartScreenServices::CrossPromotionOut() { return false; }

bool StartScreenServices::CheckForInternetConnection() {
    Call("ServerManager::CheckForInternetConnection");
    return true;
}

int StartScreenServices::Coins() { return engine::PrefsStore::GetInt("coins", 0); }

bool StartScreenServices::ReduceCoins(int amount) {
    engine::Log::Write("CoinManager::ReduceCoins(", amount, ") (not built yet)");
    return false;
}

bool StartScreenServices::IsUserLoggedIn() { return false; }
