// Calls into the move cycle, the goal display, the clock, the tutorials and the stage opening,
// logged until those are built.
#include "engine/Log.h"
#include "level/InGameManager.h"

namespace {
void Pending(const char* method) { engine::Log::Write("InGameManager::", method, " (not built yet)"); }
}  // namespace

void InGameManager::PauseChanged(bool) { Pending("PauseChanged"); }
void InGameManager::SetUpScene() { Pending("SetUpScene"); }
void InGameManager::FitCamera() { Pending("FitCamera"); }
void InGameManager::MusicLooper() { Pending("MusicLooper"); }
void InGameManager::InicijalizujTablu() { Pending("InicijalizujTablu"); }
bool InGameManager::checkForAvaiableMoves() {
    Pending("checkForAvaiableMoves");
    return false;
}
bool InGameManager::selektujemLopticu(Cell, bool) {
    Pending("selektujemLopticu");
    return false;
}
void InGameManager::CheckLopticeKojeSeKrecu() { Pending("CheckLopticeKojeSeKrecu"); }
void InGameManager::NotifyNeighbours(Cell) { Pending("NotifyNeighbours"); }
void InGameManager::DestroyHorizontal(Cell, int, bool) { Pending("DestroyHorizontal"); }
void InGameManager::DestroyVertical(Cell, int, bool) { Pending("DestroyVertical"); }
void InGameManager::DestroyBomb(Cell, bool, bool, engine::GameObject*) { Pending("DestroyBomb"); }
void InGameManager::DestroySuper() { Pending("DestroySuper"); }
void InGameManager::EnableMake() { Pending("EnableMake"); }
void InGameManager::DisableMake() { Pending("DisableMake"); }
void InGameManager::AnimatorControlerZaKamen() { Pending("AnimatorControlerZaKamen"); }
void InGameManager::CollectStuff(GemScript*) { Pending("CollectStuff"); }
void InGameManager::CollectStuff2(GemScript*) { Pending("CollectStuff2"); }
void InGameManager::BringDownStuff(GemScript*) { Pending("BringDownStuff"); }
void InGameManager::BreakJelly(Cell) { Pending("BreakJelly"); }
void InGameManager::AnimiranjeKrajaFail() { Pending("AnimiranjeKrajaFail"); }
void InGameManager::SetUpMissionText() { Pending("SetUpMissionText"); }
void InGameManager::SetMissionText() { Pending("SetMissionText"); }
void InGameManager::EnableScale() { Pending("EnableScale"); }
void InGameManager::TutorialHandler() { Pending("TutorialHandler"); }
void InGameManager::TutorialHandler2(std::string label) { engine::Log::Write("InGameManager::TutorialHandler2 ", label, " (not built yet)"); }
void InGameManager::otvoriVrata() { Pending("otvoriVrata"); }
void InGameManager::Intro2Wait() { Pending("Intro2Wait"); }
engine::Routine InGameManager::LoadingAnimacijaIzlaz() {
    Pending("LoadingAnimacijaIzlaz");
    co_return;
}
engine::Routine InGameManager::gameCountDown() {
    Pending("gameCountDown");
    co_return;
}
