// Calls of the move cycle into the hint clip and the hazards, logged until those are built.
#include "engine/Log.h"
#include "pieces/GemScript.h"

namespace {
void Pending(const char* method) { engine::Log::Write("GemScript::", method, " (not built yet)"); }
}  // namespace

void GemScript::KrajPoteza() { Pending("KrajPoteza"); }
void GemScript::KrajPotezaRocket() { Pending("KrajPotezaRocket"); }
void GemScript::KrajPotezaChameleon() { Pending("KrajPotezaChameleon"); }
void GemScript::ContinueBombGame() { Pending("ContinueBombGame"); }
