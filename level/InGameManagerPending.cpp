// The controller's calls whose work is not built yet: the make-special booster, the tutorials,
// the contagious spread, the balance and the dig scroll.
// Each logs through NotBuiltYet.
#include "engine/Log.h"
#include "frontend/NotBuiltYet.h"
#include "level/InGameManager.h"

void InGameManager::EnableMake() { NotBuiltYet::Log<"InGameManager::EnableMake", &InGameManager::EnableMake>(); }
void InGameManager::DisableMake() { NotBuiltYet::Log<"InGameManager::DisableMake", &InGameManager::DisableMake>(); }
void InGameManager::BalanceScale() { NotBuiltYet::Log<"InGameManager::BalanceScale", &InGameManager::BalanceScale>(); }
void InGameManager::EnableScale() { NotBuiltYet::Log<"InGameManager::EnableScale", &InGameManager::EnableScale>(); }
void InGameManager::TutorialHandler() {
    NotBuiltYet::Log<"InGameManager::TutorialHandler", &InGameManager::TutorialHandler>();
}
void InGameManager::TutorialHandler2(const std::string& label) {
    engine::Log::Write("TutorialHandler2 ", label);
    NotBuiltYet::Log<"InGameManager::TutorialHandler2", &InGameManager::TutorialHandler2>();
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
