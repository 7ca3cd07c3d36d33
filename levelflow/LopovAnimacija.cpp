/*
 * Chains the stages of an entrance through animation events. An event plays its sound if it has
 * one, switches on the next stage objects held by the level's InGameManager, and starts the
 * routine ugasi, which switches this component's own object off. Two of the events show nothing
 * and only start that routine.
 */
#include "levelflow/LopovAnimacija.h"

#include <initializer_list>

#include "engine/GameObject.h"
#include "frontend/Extensions.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"

GEMFALL_REGISTER_COMPONENT(LopovAnimacija);

namespace {

// Takes pointers to InGameManager's members, so callers can list stages before the level object is
// looked up. Without a level nothing shows, and an empty stage is skipped.
void Show(std::initializer_list<engine::Ref<engine::GameObject> InGameManager::*> stages) {
    InGameManager* level = Extensions::Find<InGameManager>("_Root_");
    if (!level) return;
    for (auto stage : stages)
        if (engine::GameObject* object = (level->*stage).get()) object->SetActive(true);
}

}  // namespace

void LopovAnimacija::Describe(engine::TypeBuilder<LopovAnimacija>& type) {
    type.Method("PustiLopov2", &LopovAnimacija::PustiLopov2)
        .Method("PustiLopov3", &LopovAnimacija::PustiLopov3)
        .Method("PustiLopov5", &LopovAnimacija::PustiLopov5)
        .Method("PustDimBezanje", &LopovAnimacija::PustDimBezanje)
        .Method("ugasiodlozen", &LopovAnimacija::ugasiodlozen)
        .Method("ugasi", &LopovAnimacija::ugasi);
}

void LopovAnimacija::PustiLopov2() {
    SoundManager::PlaySound("soundLopovKlize");
    Show({&InGameManager::Lopov2, &InGameManager::dim});
    StartRoutine("ugasi");
}

void LopovAnimacija::PustiLopov3() {
    // The end of the game holds back only the next stage; this one still goes away.
    if (!InGameManager::endOfGame) Show({&InGameManager::Lopov3});
    StartRoutine("ugasi");
}

void LopovAnimacija::PustiLopov5() {
    SoundManager::PlaySound("soundLopovBezi");
    Show({&InGameManager::Lopov5, &InGameManager::dim2});
    StartRoutine("ugasi");
}

void LopovAnimacija::PustDimBezanje() { StartRoutine("ugasi"); }

void LopovAnimacija::ugasiodlozen() { StartRoutine("ugasi"); }

engine::Routine LopovAnimacija::ugasi() {
    // The wait keeps this stage active for the frame in which the next one appears, so the figure
    // leaves no gap between them.
    co_await engine::NextFrame{};
    gameObject().SetActive(false);
}
