// Calls into parts of the game that are not built yet.
#include <string>

#include "frontend/NotBuiltYet.h"
#include "worldmap/LevelSelectionScript.h"

bool LevelSelectionScript::PopupButtonReleased(const std::string& name) {
    (void)name;
    NotBuiltYet::LogOnce<"LevelSelectionScript::PopupButtonReleased", &LevelSelectionScript::PopupButtonReleased>();
    return false;
}

void LevelSelectionScript::OpenCoinShop() {
    NotBuiltYet::Log<"LevelSelectionScript::OpenCoinShop", &LevelSelectionScript::OpenCoinShop>();
}
