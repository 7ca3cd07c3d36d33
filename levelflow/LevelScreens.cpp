/*
 * Turns object names into played clips, animator states, texts, particles and renderer switches.
 * The name overloads look the object up and hand it to the pointer overloads, which check for
 * null, so a failed lookup ends there quietly. Show and Hide first ask Missing, which logs an
 * absent screen, and then share PlayClipOn with opposite speeds and start points. No lookup is
 * kept between calls.
 */
#include "levelflow/LevelScreens.h"

#include "engine/Animation.h"
#include "engine/AnimationState.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/TextMesh.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"

using engine::GameObject;

// Speed and time are set on the clip's state before Play. Setting the speed on each call matters
// because Hide leaves it at -1, and the next Show has to turn it back to 1.
void LevelScreens::PlayClipOn(GameObject* object, std::string_view clip, float speed, float time) {
    auto* animation = object ? object->GetComponent<engine::Animation>() : nullptr;
    if (!animation) return;
    const std::string name = clip.empty() ? animation->clip : std::string(clip);
    if (engine::AnimationState* state = animation->State(name)) {
        state->speed = speed;
        // The share becomes seconds: time 1 on a clip of 0.5 s starts at 0.5 s, time 0 at the
        // beginning.
        state->SetTime(time * state->length());
    }
    // Reached without a state too; then Play gets the name with no speed or time set.
    animation->Play(name);
}

void LevelScreens::PlayClipOn(std::string_view objectName, std::string_view clip, float speed, float time) {
    PlayClipOn(GameObject::Find(objectName), clip, speed, time);
}

void LevelScreens::Stop(GameObject* object) {
    if (auto* animation = Extensions::Get<engine::Animation>(object)) animation->Stop();
}

void LevelScreens::PlayClip(std::string_view objectName, std::string_view clip) { PlayClipOn(objectName, clip, 1, 0); }

void LevelScreens::Show(std::string_view screenName, std::string_view clip) {
    if (Missing(screenName)) return;
    PlayClipOn(screenName, clip, 1, 0);
}

void LevelScreens::Hide(std::string_view screenName, std::string_view clip) {
    if (Missing(screenName)) return;
    // Speed -1 needs time 1: running backwards from time 0 would leave nothing to play.
    PlayClipOn(screenName, clip, -1, 1);
}

// Returns true when the screen is absent, so callers leave early on true.
bool LevelScreens::Missing(std::string_view screenName) {
    if (GameObject::Find(screenName)) return false;
    engine::Log::Write("level ", InGameManager::LoadWorld, "-", InGameManager::LoadLevel, ": no screen object ",
                       screenName);
    return true;
}

bool LevelScreens::PlayState(GameObject* object, std::string_view state) {
    auto* animator = Extensions::Get<engine::Animator>(object);
    if (!animator) return false;
    // The true that follows tells that an animator was found, not that it knows the state.
    animator->Play(state);
    return true;
}

bool LevelScreens::PlayState(std::string_view objectName, std::string_view state) {
    return PlayState(GameObject::Find(objectName), state);
}

void LevelScreens::SetText(std::string_view objectName, const std::string& text) {
    if (GameObject* object = GameObject::Find(objectName))
        if (auto* mesh = object->GetComponent<engine::TextMesh>()) mesh->text = text;
}

void LevelScreens::PlayParticles(std::string_view objectName) {
    if (GameObject* object = GameObject::Find(objectName))
        if (auto* system = object->GetComponent<engine::ParticleSystem>()) system->Play();
}

void LevelScreens::PlayMusicOfLevel() {
    // With whatMusic at 2 the track asked for is "musicGame2". With music off nothing is
    // requested.
    if (SoundManager::musicOn) SoundManager::PlayMusic("musicGame" + std::to_string(InGameManager::whatMusic));
}

void LevelScreens::EnableRenderer(std::string_view objectName, bool enabled) {
    if (GameObject* object = GameObject::Find(objectName))
        if (auto* renderer = object->GetComponent<engine::Renderer>()) renderer->enabled = enabled;
}
