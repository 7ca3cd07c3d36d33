#include "levelflow/LevelScreens.h"

#include "engine/Animation.h"
#include "engine/AnimationState.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/TextMesh.h"

namespace {

using engine::GameObject;

void PlayFrom(std::string_view objectName, std::string_view clip, float speed, float time) {
    LevelScreens::PlayClipOn(GameObject::Find(objectName), clip, speed, time);
}

}  // namespace

void LevelScreens::PlayClipOn(GameObject* object, std::string_view clip, float speed, float time) {
    auto* animation = object ? object->GetComponent<engine::Animation>() : nullptr;
    if (!animation) return;
    const std::string name = clip.empty() ? animation->clip : std::string(clip);
    if (engine::AnimationState* state = animation->State(name)) {
        state->speed = speed;
        state->SetTime(time * state->length());
    }
    animation->Play(name);
}

void LevelScreens::PlayClip(std::string_view objectName, std::string_view clip) { PlayFrom(objectName, clip, 1, 0); }

void LevelScreens::Show(std::string_view screenName, std::string_view clip) { PlayFrom(screenName, clip, 1, 0); }

void LevelScreens::Hide(std::string_view screenName, std::string_view clip) { PlayFrom(screenName, clip, -1, 1); }

void LevelScreens::PlayState(std::string_view objectName, std::string_view state) {
    if (GameObject* object = GameObject::Find(objectName))
        if (auto* animator = object->GetComponent<engine::Animator>()) animator->Play(state);
}

void LevelScreens::SetText(std::string_view objectName, const std::string& text) {
    if (GameObject* object = GameObject::Find(objectName))
        if (auto* mesh = object->GetComponent<engine::TextMesh>()) mesh->text = text;
}

void LevelScreens::PlayParticles(std::string_view objectName) {
    if (GameObject* object = GameObject::Find(objectName))
        if (auto* system = object->GetComponent<engine::ParticleSystem>()) system->Play();
}

void LevelScreens::ShowButton(GameObject* button, bool shown) {
    if (!button) return;
    if (auto* renderer = button->GetComponent<engine::Renderer>()) renderer->enabled = shown;
    EnableCollider(button, shown);
}

void LevelScreens::ShowButton(std::string_view buttonName, bool shown) {
    ShowButton(GameObject::Find(buttonName), shown);
}

void LevelScreens::EnableRenderer(std::string_view objectName, bool enabled) {
    if (GameObject* object = GameObject::Find(objectName))
        if (auto* renderer = object->GetComponent<engine::Renderer>()) renderer->enabled = enabled;
}

void LevelScreens::EnableCollider(GameObject* object, bool enabled) {
    if (!object) return;
    if (auto* collider = object->GetComponent<engine::BoxCollider>()) collider->enabled = enabled;
}

void LevelScreens::EnableCollider(std::string_view objectName, bool enabled) {
    EnableCollider(GameObject::Find(objectName), enabled);
}

GameObject* LevelScreens::ChildOf(std::string_view parentName, std::string_view childName) {
    GameObject* parent = GameObject::Find(parentName);
    engine::Transform* child = parent ? parent->transform().Find(childName) : nullptr;
    return child ? &child->gameObject() : nullptr;
}
