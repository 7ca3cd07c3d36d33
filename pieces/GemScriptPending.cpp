// The piece's calls whose work is not built yet: the chameleon and the jumper. Each logs through
// NotBuiltYet.
#include "frontend/NotBuiltYet.h"
#include "pieces/GemScript.h"

void GemScript::KrajPotezaChameleon() {
    NotBuiltYet::Log<"GemScript::KrajPotezaChameleon", &GemScript::KrajPotezaChameleon>();
}
void GemScript::ActivateChameleon() {
    NotBuiltYet::Log<"GemScript::ActivateChameleon", &GemScript::ActivateChameleon>();
}
void GemScript::JumpOnNext() { NotBuiltYet::Log<"GemScript::JumpOnNext", &GemScript::JumpOnNext>(); }
engine::Routine GemScript::SetJumperColor(std::string) {
    NotBuiltYet::Log<"GemScript::SetJumperColor", &GemScript::SetJumperColor>();
    co_return;
}
