/*
 * Animates a figure made of separate parts, each with its own animator. Animation events call
 * addToIdle, which counts loops in idleCounte and picks a sound or a whole pose, and backtoIdle,
 * which restores the resting pose. Both hand a Pose to Play, which finds the parts by their place
 * in the hierarchy and starts one state on each.
 */
#include "levelflow/LopovScript.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "frontend/SoundManager.h"

GEMFALL_REGISTER_COMPONENT(LopovScript);

namespace {

// Passes null through and gives null for a childless transform, so calls can be nested without
// checks between them.
engine::Transform* FirstChild(engine::Transform* t) { return t && t->childCount() > 0 ? t->GetChild(0) : nullptr; }

// Child 0 of child 0 of child 0: the hand at the end of an upper arm.
engine::Transform* Hand(const engine::Transform& figure, const char* upperArm) {
    // The path and the three child steps depend on the figure's hierarchy; a child placed before
    // the arm's chain would send the state to another object.
    engine::Transform* chest = figure.Find("Stomak/Grudi");
    return FirstChild(FirstChild(FirstChild(chest ? chest->Find(upperArm) : nullptr)));
}

void PlayOn(engine::Transform* part, const char* state) {
    if (auto* animator = Extensions::Animator(part)) animator->Play(state);
}

}  // namespace

void LopovScript::Describe(engine::TypeBuilder<LopovScript>& type) {
    type.Field("idleCounte", &LopovScript::idleCounte)
        .Method("addToIdle", &LopovScript::addToIdle)
        .Method("backtoIdle", &LopovScript::backtoIdle);
}

// Parts are looked up afresh for each pose, and one that is missing is skipped while the others
// still change.
void LopovScript::Play(const Pose& pose) {
    PlayOn(&transform(), pose.body);
    PlayOn(Hand(transform(), "Nadlaktica Desna"), pose.rightHand);
    PlayOn(Hand(transform(), "Nadlaktica Leva"), pose.leftHand);
    engine::Transform* head = FirstChild(transform().Find("Stomak/Vrat"));
    PlayOn(head ? head->Find("Oci") : nullptr, pose.eyes);
    PlayOn(head ? head->Find("Usta") : nullptr, pose.mouth);
    // The shadow is found by name in the scene, not below the figure's transform.
    if (auto* shadow = Extensions::Find<engine::Animator>("Senka Lopov")) shadow->Play(pose.shadow);
}

void LopovScript::addToIdle() {
    // loop is the count before the increment. From 0, loops 0, 1, 3 and 4 play the idle sound, 2
    // leans and 5 is the annoyed pose, which resets the count.
    const int loop = idleCounte++;
    if (loop == 2) {
        SoundManager::PlaySound("soundLopovNaginje");
        Play({"Lopov naginjanje na desno 2", "Saka Desna idle", "Sala leva idle", "Oci naginje se na desno", "USTA 1",
              "Senka Lopov Idle"});
    } else if (loop == 5) {
        SoundManager::PlaySound("soundLopovLjutPokazuje");
        Play({"Lopov Nerviranje", "Saka Desna Nerviranje", "Saka leva Nerviranje", "Oci Nerviranje", "Usta Nerviranje",
              "Senka Lopov Intro Nerviranje"});
        idleCounte = 0;
    } else {
        SoundManager::PlaySound("soundLopovIdle");
    }
}

// Leaves idleCounte alone, so after the lean at loop 2 the count goes on at 3 and still reaches 5.
void LopovScript::backtoIdle() {
    SoundManager::PlaySound("soundLopovIdle");
    Play({"Novi LOPOV TEST !", "Saka Desna idle", "Sala leva idle", "Oci Idle", "USTA 1", "Senka Lopov Idle"});
}
