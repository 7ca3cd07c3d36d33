// Calls into parts of the game that are not built yet.
#include <string>

#include "frontend/NotBuiltYet.h"
#include "worldmap/LevelSelectionScript.h"

void LevelSelectionScript::StartBackAction() {
    NotBuiltYet::Log<"LevelSelectionScript::StartBackAction", &LevelSelectionScript::StartBackAction>();
}

std::string LevelSelectionScript::PreviousSceneName() {
    NotBuiltYet::LogOnce<"LevelSelectionScript::PreviousSceneName", &LevelSelectionScript::PreviousSceneName>();
    return {};
}

void LevelSelectionScript::OtkljucajSvet(int world) {
    (void)world;
    NotBuiltYet::Log<"LevelSelectionScript::OtkljucajSvet", &LevelSelectionScript::OtkljucajSvet>();
}
