// Calls into parts of the game that are not built yet.
#include "frontend/NotBuiltYet.h"
#include "worldmap/LevelSelectionScript.h"

void LevelSelectionScript::StartBackAction() {
    NotBuiltYet::Log<"LevelSelectionScript::StartBackAction", &LevelSelectionScript::StartBackAction>();
}

void LevelSelectionScript::OtkljucajSvet(int world) {
    (void)world;
    NotBuiltYet::Log<"LevelSelectionScript::OtkljucajSvet", &LevelSelectionScript::OtkljucajSvet>();
}
