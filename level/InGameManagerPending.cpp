// The controller's calls whose work is not built yet: the tutorials. Each logs through NotBuiltYet.
#include "engine/Log.h"
#include "frontend/NotBuiltYet.h"
#include "level/InGameManager.h"

void InGameManager::TutorialHandler() {
    NotBuiltYet::Log<"InGameManager::TutorialHandler", &InGameManager::TutorialHandler>();
}
void InGameManager::TutorialHandler2(const std::string& label) {
    engine::Log::Write("TutorialHandler2 ", label);
    NotBuiltYet::Log<"InGameManager::TutorialHandler2", &InGameManager::TutorialHandler2>();
}
