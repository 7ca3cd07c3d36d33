// Points of a clear: the combo multiplier of the move, the floating score, the points meter,
// the score text and the connect sound that climbs with the multiplier.
#include <algorithm>
#include <string>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "levelflow/GoalMeter.h"

namespace {

// The floating score's own script steps it once it is enabled.
constexpr std::string_view kScoreTextScript = "ScoreTextScript";

void EnableScoreTextScript(const engine::GameObject& scoreText) {
    for (engine::Component* component : scoreText.GetComponentsInChildren<engine::Component>(true))
        if (component->Type().name == kScoreTextScript) component->enabled = true;
}

void ShowFloatingScore(const std::string& templateName, engine::Vector2 at, int shown, GemTint tint) {
    if (templateName.empty()) return;
    engine::GameObject* copy = engine::Instantiate(templateName, {at.x, at.y, 10});
    if (!copy) return;
    if (auto* mesh = copy->GetComponentInChildren<engine::TextMesh>(true)) {
        mesh->text = std::to_string(shown);
        mesh->color = {tint.r, tint.g, tint.b, tint.a};
    }
    EnableScoreTextScript(*copy);
}

void FillPointsMeter(int score, float levelScoreCap) {
    // A level without a score goal (a cap of 0 or less) has met it: the meter is full.
    const float fill = levelScoreCap > 0 ? std::min(static_cast<float>(score) / levelScoreCap, 1.0f) : 1.0f;
    GoalMeter::Show(1, fill);
}

}  // namespace

void InGameManager::AddPoints(Cell pozition, int points, GemTint c, bool playAudio, bool addToMultiple) {
    if (SoundManager::soundOn && playAudio) PlayRightAudioConnect(0, comboMultiplier);
    const int shown = points * comboMultiplier;
    if (addToMultiple) ++comboMultiplier;
    pointsInTurn += shown;
    ShowFloatingScore(ScoreText, pozition, shown, c);
    score += shown;
    if (LevelTypeContainsAny({GameTypes::PointsTurns, GameTypes::PointsTime}) && poeniPunjenje &&
        poeniPunjenje->activeInHierarchy())
        FillPointsMeter(score, levelScoreCap);
    if (bljesakPoeni) bljesakPoeni->Play();
    if (engine::GameObject* text = engine::GameObject::Find("scoreText"))
        if (auto* mesh = text->GetComponent<engine::TextMesh>()) mesh->text = std::to_string(score);
}

void InGameManager::PlayRightAudioConnect(int /*numb*/, int combo) {
    engine::AudioSource* source = nullptr;
    switch (combo) {
        case 1:
            source = (switchV ? soundConnect3Combo1 : soundConnect3Combo1v2).get();
            switchV = !switchV;
            break;
        case 2: source = soundConnect3Combo2.get(); break;
        case 3: source = soundConnect3Combo3.get(); break;
        case 4: source = soundConnect3Combo4.get(); break;
        default: source = soundConnect3Combo5.get(); break;
    }
    SoundManager::PlayOneShot(source);
}
