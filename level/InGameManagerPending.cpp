// The controller's calls whose work is not built yet: the make-special booster and the
// contagious spread. Each logs through NotBuiltYet.
#include "frontend/NotBuiltYet.h"
#include "level/InGameManager.h"

void InGameManager::EnableMake() { NotBuiltYet::Log<"InGameManager::EnableMake", &InGameManager::EnableMake>(); }
void InGameManager::DisableMake() { NotBuiltYet::Log<"InGameManager::DisableMake", &InGameManager::DisableMake>(); }
void InGameManager::InicirajNovu() { NotBuiltYet::Log<"InGameManager::InicirajNovu", &InGameManager::InicirajNovu>(); }
void InGameManager::CheckMake() { NotBuiltYet::Log<"InGameManager::CheckMake", &InGameManager::CheckMake>(); }
