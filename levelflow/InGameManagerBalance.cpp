// The balance scale: what each pan still holds is weighed, a gap at or above the level's largest
// one fails the level, the pointer swings towards the heavier pan, and a bought continue moves
// weight from the heavier pan to the lighter one.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "level/InGameManager.h"

namespace {

constexpr std::string_view kPointerClip = "Vaga se krece";
// How far the pointer moves in one frame, as a share of its clip.
constexpr float kPointerStep = 0.01f;

using Pan = std::vector<InGameManager::CandyForCollecting>;

// What one item of the kind weighs in a pan's sum; kinds outside the table weigh nothing.
int PanWeight(CollectTypeEnum kind) {
    switch (kind) {
        case CollectTypeEnum::All: return 1;
        case CollectTypeEnum::Stone:
        case CollectTypeEnum::Rocket: return 2;
        case CollectTypeEnum::SpecialVertical:
        case CollectTypeEnum::SpecialHorizontal: return 3;
        case CollectTypeEnum::Bomb: return 4;
        case CollectTypeEnum::SpecialSuper: return 5;
        default: return 0;
    }
}

int WeightOf(const Pan& pan) {
    int sum = 0;
    for (const auto& entry : pan) sum += entry.number * PanWeight(entry.tip);
    return sum;
}

// Takes `weight` off the pan, entry by entry from the first; what the last, partial step leaves
// of it is returned.
int TakeOff(Pan& pan, int weight) {
    size_t d = 0;
    while (weight > 0) {
        InGameManager::CandyForCollecting& entry = pan[d];
        const int m = InGameManager::BalanceMult(entry);
        const int f = entry.number * m;
        if (weight < f) {
            entry.number -= weight / m;
            weight -= weight / m;
            break;
        }
        entry.number = 0;
        weight -= f;
        d = (d + 1) % pan.size();
    }
    return weight;
}

// Adds items to the pan, one per entry in turn, until `weight` is used up.
void PutOn(Pan& pan, int weight) {
    size_t k = 0;
    while (weight >= 1) {
        ++pan[k].number;
        weight -= InGameManager::BalanceMult(pan[k]);
        k = (k + 1) % pan.size();
    }
}

void EnableSprite(engine::GameObject* object) {
    if (auto* renderer = Extensions::Get<engine::SpriteRenderer>(object)) renderer->enabled = true;
}

}  // namespace

int InGameManager::scaleFirstSum() const { return WeightOf(collectCandy); }

int InGameManager::scaleSecondSum() const { return WeightOf(collectCandy2); }

int InGameManager::BalanceMult(const CandyForCollecting& d) { return std::max(PanWeight(d.tip), 1); }

bool InGameManager::CheckBalance() const {
    if (!LevelTypeContainsAny({GameTypes::BalanceTime, GameTypes::BalanceTurns})) return true;
    return std::abs(scaleFirstSum() - scaleSecondSum()) < maxBalanceGap;
}

void InGameManager::BalanceScale() {
    if (collectCandy.empty() || collectCandy2.empty()) {
        engine::Log::Line("BalanceScale: a pan without entries is left as it is");
        return;
    }
    const int left = scaleFirstSum();
    const int right = scaleSecondSum();
    const int a = std::abs(left - right);
    const int h = a / 2;
    if (left < right)
        PutOn(collectCandy, TakeOff(collectCandy2, h) + (a - h));
    else
        PutOn(collectCandy2, TakeOff(collectCandy, h) + (a - h));
    totalSoFar = 0;
    for (const Pan* pan : {&collectCandy, &collectCandy2})
        for (const auto& entry : *pan) totalSoFar += entry.number;
}

void InGameManager::EnableScale() {
    if (!balance || !balance->activeInHierarchy()) return;
    if (malecakBroji) malecakBroji->SetActive(true);
    engine::Transform& scale = balance->transform();
    if (scale.childCount() == 0) {
        engine::Log::Line("EnableScale: the scale has no moving part");
        return;
    }
    balanceAnim = &scale.GetChild(0)->gameObject();
    EnableSprite(balanceAnim.get());
    for (const char* part : {"vagica prva", "vagica druga", "vagica kazaljka", "vagica_4", "vagica lampica"})
        EnableSprite(engine::GameObject::Find(part));
    const auto showPan = [this](const Pan& pan, const std::string& prefix) {
        for (size_t j = 0; j < pan.size(); ++j) {
            engine::GameObject* icon = engine::GameObject::Find(prefix + std::to_string(j + 1));
            auto* renderer = Extensions::Get<engine::SpriteRenderer>(icon);
            if (!renderer) {
                engine::Log::Write("EnableScale: no ", prefix, j + 1, " for pan entry ", j);
                continue;
            }
            renderer->enabled = true;
            renderer->sprite = VratiSprajt(pan[j]);
        }
    };
    showPan(collectCandy, "tas1stf");
    showPan(collectCandy2, "tas2stf");
    if (auto* animation = Extensions::Get<engine::Animation>(balanceAnim.get())) {
        if (engine::AnimationState* pointer = animation->State(kPointerClip)) {
            pointer->speed = 0;
            pointer->SetNormalizedTime(0.5f);
        }
        animation->Play(kPointerClip);
    }
}

void InGameManager::RefreshScale() {
    if (balance && balance->activeInHierarchy() && balanceAnim)
        if (engine::Transform* parent = balanceAnim->transform().parent())
            if (auto* swing = Extensions::Get<engine::Animation>(&parent->gameObject())) swing->Play();
    const float gap = static_cast<float>(std::max(maxBalanceGap, 1));
    const float lean = static_cast<float>(scaleSecondSum() - scaleFirstSum()) / gap;
    targetTime = 0.5f - std::clamp(lean, -1.0f, 1.0f) * 0.5f;
    if (!isBalanceRunning) StartRoutine("BalanceAnimC");
}

engine::Routine InGameManager::BalanceAnimC() {
    co_await engine::NextFrame{};
    if (!balance || !balance->activeInHierarchy() || !balanceAnim) co_return;
    auto* animation = Extensions::Get<engine::Animation>(balanceAnim.get());
    engine::AnimationState* pointer = animation ? animation->State(kPointerClip) : nullptr;
    if (!pointer) co_return;
    isBalanceRunning = true;
    for (;;) {
        const float t = pointer->normalizedTime();
        if (std::abs(t - targetTime) <= kPointerStep) {
            pointer->SetNormalizedTime(targetTime);
            animation->Play(kPointerClip);
            isBalanceRunning = false;
            co_return;
        }
        pointer->SetNormalizedTime(t >= targetTime ? t - kPointerStep : t + kPointerStep);
        animation->Play(kPointerClip);
        co_await engine::NextFrame{};
        // The scale may be gone with its scene between two frames.
        if (!balanceAnim) {
            isBalanceRunning = false;
            co_return;
        }
    }
}
