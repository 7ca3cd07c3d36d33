// The piece's calls whose work is not built yet: the move-event handlers of the hazards, the
// countdown bomb's continue, the rocket, the chameleon and the jumper. Each logs through
// NotBuiltYet.
#include "frontend/NotBuiltYet.h"
#include "pieces/GemScript.h"

void GemScript::KrajPoteza() { NotBuiltYet::Log<"GemScript::KrajPoteza", &GemScript::KrajPoteza>(); }
void GemScript::KrajPotezaRocket() { NotBuiltYet::Log<"GemScript::KrajPotezaRocket", &GemScript::KrajPotezaRocket>(); }
void GemScript::KrajPotezaChameleon() {
    NotBuiltYet::Log<"GemScript::KrajPotezaChameleon", &GemScript::KrajPotezaChameleon>();
}
void GemScript::ContinueBombGame() { NotBuiltYet::Log<"GemScript::ContinueBombGame", &GemScript::ContinueBombGame>(); }
void GemScript::ActivateRocket() { NotBuiltYet::Log<"GemScript::ActivateRocket", &GemScript::ActivateRocket>(); }
void GemScript::ActivateChameleon() {
    NotBuiltYet::Log<"GemScript::ActivateChameleon", &GemScript::ActivateChameleon>();
}
void GemScript::JumpOnNext() { NotBuiltYet::Log<"GemScript::JumpOnNext", &GemScript::JumpOnNext>(); }
engine::Routine GemScript::SetJumperColor(std::string) {
    NotBuiltYet::Log<"GemScript::SetJumperColor", &GemScript::SetJumperColor>();
    co_return;
}
