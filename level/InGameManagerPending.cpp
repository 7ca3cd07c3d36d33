// The controller's calls whose work is not built yet: the make-special booster, the tutorials
// and the contagious spread. Each logs through NotBuiltYet.
#include "engine/Log.h"
#include "frontend/NotBuiltYet.h"
#include "level/InGameManager.h"

void InGameManager::EnableMake() { NotBuiltYet::Log<"InGameManager::EnableMake", &InGameManager::EnableMake>(); }
void InGameManager::DisableMake() { NotBuiltYet::Log<"InGameManager::DisableMake", &InGameManager::DisableMake>(); }
void InGameManager::TutorialHandler() {
    NotBuiltYet::Log<"InGameManager::TutorialHandler", &InGameManager::TutorialHandler>();
}
void InGameManager::TutorialHandler2(const std::string& label) {
    engine::Log::Write("TutorialHandler2 ", label);
    NotBuiltYet::Log<"InGameManager::TutorialHandler2", &InGameManager::TutorialHandler2>();
}
void InGameManager::InicirajNovu() { NotBuiltYet::Log<"InGameManager::InicirajNovu", &InGameManager::InicirajNovu>(); }
void InGameManager::CheckMake() { NotBuiltYet::Log<"InGameManager::CheckMake", &InGameManager::CheckMake>(); }
