// Calls into the move cycle, the goal display, the clock, the tutorials and the stage opening,
// logged until those are built.
#include "engine/Log.h"
#include "level/InGameManager.h"

#include <set>
#include <string>

namespace {
void Pending(const char* method) { engine::Log::Write("InGameManager::", method, " (not built yet)"); }
// The text and font services are called for every text of the scene: once a run is enough.
void PendingOnce(const char* method) {
    static std::set<std::string, std::less<>> logged;
    if (logged.insert(method).second) Pending(method);
}
}  // namespace

void InGameManager::SetPreviousLevel(const std::string&) { PendingOnce("SetPreviousLevel"); }
void InGameManager::EnableMake() { Pending("EnableMake"); }
void InGameManager::DisableMake() { Pending("DisableMake"); }
void InGameManager::AnimiranjeKrajaFail() {
    if (endOfGame) return;
    Pending("AnimiranjeKrajaFail");
    endOfGame = true;
}
void InGameManager::EnableScale() { Pending("EnableScale"); }
void InGameManager::TutorialHandler() { Pending("TutorialHandler"); }
void InGameManager::TutorialHandler2(const std::string& label) {
    engine::Log::Write("TutorialHandler2 ", label);
    Pending("TutorialHandler2");
}
void InGameManager::otvoriVrata() { Pending("otvoriVrata"); }
void InGameManager::Intro2Wait() { Pending("Intro2Wait"); }
engine::Routine InGameManager::LoadingAnimacijaIzlaz() {
    Pending("LoadingAnimacijaIzlaz");
    co_return;
}
void InGameManager::InicirajNovu() { Pending("InicirajNovu"); }
void InGameManager::CheckMake() { Pending("CheckMake"); }
// Asked on every resting frame: once a run is enough.
bool InGameManager::CheckBalance() {
    PendingOnce("CheckBalance");
    return true;
}
bool InGameManager::CheckFirstRow() {
    Pending("CheckFirstRow");
    return false;
}
void InGameManager::MoveTableUp() { Pending("MoveTableUp"); }
