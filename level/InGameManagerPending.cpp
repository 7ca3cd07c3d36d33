// The controller's calls whose work is not built yet: the tutorials, the stage opening, the
// balance and the dig scroll.
// Each logs through NotBuiltYet.
#include "engine/Log.h"
#include "frontend/NotBuiltYet.h"
#include "level/InGameManager.h"

// Asked for the scene's name at every set-up: once a run is enough.
void InGameManager::SetPreviousLevel(const std::string&) {
    NotBuiltYet::LogOnce<"InGameManager::SetPreviousLevel", &InGameManager::SetPreviousLevel>();
}
void InGameManager::BalanceScale() { NotBuiltYet::Log<"InGameManager::BalanceScale", &InGameManager::BalanceScale>(); }
void InGameManager::EnableScale() { NotBuiltYet::Log<"InGameManager::EnableScale", &InGameManager::EnableScale>(); }
void InGameManager::TutorialHandler() {
    NotBuiltYet::Log<"InGameManager::TutorialHandler", &InGameManager::TutorialHandler>();
}
void InGameManager::TutorialHandler2(const std::string& label) {
    engine::Log::Write("TutorialHandler2 ", label);
    NotBuiltYet::Log<"InGameManager::TutorialHandler2", &InGameManager::TutorialHandler2>();
}
void InGameManager::otvoriVrata() { NotBuiltYet::Log<"InGameManager::otvoriVrata", &InGameManager::otvoriVrata>(); }
void InGameManager::zatvoriVrata() { NotBuiltYet::Log<"InGameManager::zatvoriVrata", &InGameManager::zatvoriVrata>(); }
void InGameManager::Intro2Wait() { NotBuiltYet::Log<"InGameManager::Intro2Wait", &InGameManager::Intro2Wait>(); }
engine::Routine InGameManager::LoadingAnimacijaIzlaz() {
    NotBuiltYet::Log<"InGameManager::LoadingAnimacijaIzlaz", &InGameManager::LoadingAnimacijaIzlaz>();
    co_return;
}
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
