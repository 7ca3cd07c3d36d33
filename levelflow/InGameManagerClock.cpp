// The clock of a time level: it starts at the first press, counts whole seconds while the game is
// not paused, shows the last ten on the countdown, and at zero ends the level once the board rests.
#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/TextMesh.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"

engine::Routine InGameManager::gameCountDown() {
    SetMissionText();
    while (!firsClick) {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
    while (true) {
        if (paused) {
            co_await engine::NextFrame{};
            continue;
        }
        co_await engine::Seconds{1};
        --secondsSoFar;
        SetMissionText();
        if (engine::GameObject* countdown = engine::GameObject::Find("Odbrojavanje")) {
            if (auto* text = countdown->GetComponent<engine::TextMesh>())
                text->text = secondsSoFar <= 10 ? std::to_string(secondsSoFar) : "";
            if (secondsSoFar <= 10)
                if (auto* animation = countdown->GetComponent<engine::Animation>()) animation->Play();
        }
        engine::GameObject* warning = engine::GameObject::Find("soundCountDown");
        auto* warningSound = warning ? warning->GetComponent<engine::AudioSource>() : nullptr;
        if (secondsSoFar == 10) SoundManager::PlaySound(warningSound);
        if (secondsSoFar <= 0) {
            if (warningSound) warningSound->Stop();
            break;
        }
        co_await engine::NextFrame{};
    }
    co_await engine::Seconds{1.5f};
    if (engine::GameObject* countdown = engine::GameObject::Find("Odbrojavanje"))
        if (auto* renderer = countdown->GetComponent<engine::Renderer>()) renderer->enabled = false;
    potezDozvoljen = false;
    while (!brojLopticaKojeSeKrecu.empty() || !potezDozvoljen) {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
    if (LevelTypeContains(GameTypes::PointsTime) && static_cast<float>(score) >= levelScoreCap)
        ProveriPobedu();
    else
        AnimiranjeKrajaFail();
}

void InGameManager::RestartClock() {
    // One clock only: a clock still running from before is stopped first.
    StopRoutine("gameCountDown");
    StartRoutine("gameCountDown");
}
