// The controller's calls whose work is not built yet: the make-special booster,
// the stage opening, the contagious spread, the balance and the dig scroll.
// Each logs through NotBuiltYet.
#include "frontend/NotBuiltYet.h"
#include "level/InGameManager.h"

// Asked for the scene's name at every set-up: once a run is enough.
void InGameManager::SetPreviousLevel(const std::string&) {
    NotBuiltYet::LogOnce<"InGameManager::SetPreviousLevel", &InGameManager::SetPreviousLevel>();
}
void InGameManager::EnableMake() { NotBuiltYet::Log<"InGameManager::EnableMake", &InGameManager::EnableMake>(); }
void InGameManager::DisableMake() { NotBuiltYet::Log<"InGameManager::DisableMake", &InGameManager::DisableMake>(); }
void InGameManager::BalanceScale() { NotBuiltYet::Log<"InGameManager::BalanceScale", &InGameManager::BalanceScale>(); }
void InGameManager::EnableScale() { NotBuiltYet::Log<"InGameManager::EnableScale", &InGameManager::EnableScale>(); }
void InGameManager::otvoriVrata() { NotBuiltYet::Log<"InGameManager::otvoriVrata", &InGameManager::otvoriVrata>(); }
void InGameManager::zatvoriVrata() { NotBuiltYet::Log<"InGameManager::zatvoriVrata", &InGameManager::zatvoriVrata>(); }
void InGameManager::Intro2Wait() { NotBuiltYet::Log<"InGameManager::Intro2Wait", &InGameManager::Intro2Wait>(); }
engine::Routine InGameManager::LoadingAnimacijaIzlaz() {
    NotBuiltYet::Log<"InGameManager::LoadingAnimacijaIzlaz", &InGameManager::LoadingAnimacijaIzlaz>();
    co_return;
}
void InGameManager::InicirajNovu() { NotBuiltYet::Log<"InGameManager::InicirajNovu", &InGameManager::InicirajNovu>(); }
void InGameManager::CheckMake() { NotBuiltYet::Log<"InGameManager::CheckMake", &InGameManager::CheckMake>(); }
// Asked on every resting frame: once a run is enough.
bool InGameManager::CheckBalance() {
    NotBuiltYet::LogOnce<"InGameManager::CheckBalance", &InGameManager::CheckBalance>();
    return true;
}
bool InGameManager::CheckFirstRow() {
    NotBuiltYet::Log<"InGameManager::CheckFirstRow", &InGameManager::CheckFirstRow>();
    return false;
}
void InGameManager::MoveTableUp() { NotBuiltYet::Log<"InGameManager::MoveTableUp", &InGameManager::MoveTableUp>(); }
