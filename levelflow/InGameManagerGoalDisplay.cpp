// The goal display: the goal text on "timeText" with its icon materials, the flight of a counted
// piece to the goal figure and the meter refresh after it, and the icon of a goal entry.
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "frontend/TextMeshExtensions.h"
#include "level/InGameManager.h"
#include "levelflow/GoalMeter.h"
#include "levelflow/GoalText.h"

namespace {

// Vectors count as equal within about 0.00001 units. BEZI ends its flight and its shrink on this
// test, and ten float steps of 0.1 down from 1 leave a tiny remainder, not an exact 0.
bool Same(engine::Vector3 a, engine::Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }

}  // namespace

// Slot 0 of the text's materials is the font and slot i + 1 is the icon of mission i, so the order
// of the list matters.
void InGameManager::SetUpMissionText() {
    if (!timeSoFar1) {
        engine::Log::Line("SetUpMissiontText error");
        return;
    }
    std::shared_ptr<engine::Material> fontMaterial = engine::Material::Shared(genericFontMaterial);
    if (engine::GameObject* store = engine::GameObject::Find("LanguageManager")) {
        if (const auto* language = store->GetComponent<LanguageManager>()) {
            // The two lists are tested one after the other, not as alternatives: a language in
            // both ends up with koreanFont.
            if (LanguageManager::ChosenIn(LanguageManager::badLanguages))
                fontMaterial = engine::Material::OfFont(language->fallBackFont);
            if (LanguageManager::ChosenIn(LanguageManager::badLanguages2))
                fontMaterial = engine::Material::OfFont(language->koreanFont);
        }
    }
    std::vector<std::shared_ptr<engine::Material>> materials{fontMaterial};
    for (int i = 0; i < numberOfMissions && i < static_cast<int>(tipNivoa.size()); ++i) {
        const std::string* name = nullptr;
        switch (tipNivoa[static_cast<size_t>(i)]) {
            case GameTypes::BringDownTime:
            case GameTypes::BringDownTurns: name = &bringMaterial; break;
            case GameTypes::JellyTime:
            case GameTypes::JellyTurns: name = &jellyMaterial; break;
            case GameTypes::CollectTime:
            case GameTypes::CollectTurns: name = &collectMaterial; break;
            case GameTypes::BalanceTime:
            case GameTypes::BalanceTurns: name = &ballanceMaterial; break;
            case GameTypes::RocketTime:
            case GameTypes::RocketTurns: name = &rocketMaterial; break;
            default: break;
        }
        // A kind without an icon, such as points or dig, still takes a slot, filled with the font
        // material. Missions PointsTurns and JellyTurns give font, font, jelly; skipping the first
        // would move the jelly icon to the wrong slot.
        materials.push_back(name ? engine::Material::Shared(*name) : fontMaterial);
    }
    timeSoFar1->SetSharedMaterials(std::move(materials));
}

void InGameManager::SetMissionText() {
    if (!timeSoFar1) {
        engine::Log::Line("mission text error");
        return;
    }
    // In a tutorial level the goal sentence is never built, so a refresh after a counted piece
    // writes the tutorial text again.
    if (tutorijalOnThisLevel) {
        timeSoFar1->text = LanguageManager::tutorialText;
        TextMeshExtensions::AdjustFontSize(timeSoFar1.get(), false, false, true, true);
        engine::Log::Line("OCUUUUUUUUUUUU");
        return;
    }
    // Without a built text the old one stays on screen.
    const std::optional<std::string> text = GoalText::Build(*this);
    if (!text) {
        engine::Log::Line("mission text error");
        return;
    }
    timeSoFar1->text = *text;
    TextMeshExtensions::AdjustFontSize(timeSoFar1.get(), false, false, true, true);
}

void InGameManager::ShowMoves() {
    if (auto* mesh = Extensions::Find<engine::TextMesh>("movesText")) mesh->text = std::to_string(movesSoFar);
}

std::string InGameManager::VratiSprajt(const CandyForCollecting& g) const {
    const auto sprite = [](const std::vector<std::string>& list, size_t i) {
        return i < list.size() ? list[i] : std::string();
    };
    switch (g.tip) {
        case CollectTypeEnum::All: {
            // A colour past Pink falls back to the first sprite; a negative one does too, as the
            // cast turns it into a huge number. An index beyond the end of a list gives an empty
            // name.
            const auto colour = static_cast<size_t>(g.boja);
            return sprite(Sprites, colour <= static_cast<size_t>(GemColorEnum::Pink) ? colour : 0);
        }
        // The indexes fix the order of ikoneZaMisije: rocket 0, stone 1, super 2, bomb 3,
        // horizontal 4, vertical 5.
        case CollectTypeEnum::Stone: return sprite(ikoneZaMisije, 1);
        case CollectTypeEnum::SpecialSuper: return sprite(ikoneZaMisije, 2);
        case CollectTypeEnum::Bomb: return sprite(ikoneZaMisije, 3);
        case CollectTypeEnum::SpecialHorizontal: return sprite(ikoneZaMisije, 4);
        case CollectTypeEnum::SpecialVertical: return sprite(ikoneZaMisije, 5);
        case CollectTypeEnum::Rocket: return sprite(ikoneZaMisije, 0);
        default: return sprite(Sprites, 0);
    }
}

// Flies the visual to the goal figure, then shrinks and destroys it. The object may vanish between
// frames, so the reference is tested again after each wait.
engine::Routine InGameManager::BEZI(engine::Ref<engine::GameObject> visual) {
    if (!visual) co_return;
    // The shrink below counts on starting from exactly 1.
    visual->transform().localScale = {1, 1, 1};
    const engine::Vector3 target{4, 13, 14};
    while (visual && !Same(visual->transform().position(), target)) {
        // At 30 units a second a piece 15 units away lands after half a second. MoveTowards stops
        // at the target, so the loop can't overshoot it.
        visual->transform().SetPosition(
            engine::Vector3::MoveTowards(visual->transform().position(), target, 30 * engine::Time::deltaTime));
        co_await engine::EndOfFrame{};
    }
    if (!visual) co_return;
    // Child 0 carries the sparks and child 1 the body, so both must exist before either is
    // fetched.
    if (malecakBroji && malecakBroji->transform().childCount() > 1) {
        if (auto* sparks = malecakBroji->transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>())
            sparks->Emit(1);
        engine::Transform& body = *malecakBroji->transform().GetChild(1);
        if (body.childCount() > 0)
            if (auto* animator = body.GetChild(0)->gameObject().GetComponent<engine::Animator>())
                animator->Play("Varider sutira");
    }
    // Scheduled only after a landing; DodajUTeglu reads the totals when it runs, so it also shows
    // pieces counted in the meantime.
    Invoke("DodajUTeglu", 1.35f);
    while (visual && !Same(visual->transform().localScale, {0, 0, 0})) {
        // Ten frames take the scale from 1 to 0, whatever the frame rate. The step must divide 1
        // evenly: with 0.3 the scale would go from 0.1 to -0.2, miss zero and keep the loop
        // running.
        visual->transform().localScale = visual->transform().localScale - engine::Vector3{0.1f, 0.1f, 0.1f};
        co_await engine::EndOfFrame{};
    }
    if (visual) engine::Destroy(visual.get());
}

void InGameManager::DodajUTeglu() {
    // Balance levels redraw the scale and leave the meters alone.
    if (LevelTypeContainsAny({GameTypes::BalanceTime, GameTypes::BalanceTurns})) {
        RefreshScale();
        return;
    }
    if (collectPunjenje && collectPunjenje->activeInHierarchy())
        GoalMeter::Show(1.130062f, GoalMeter::Share(totalCollect, totalSoFar));
    if (rocketPunjenje && rocketPunjenje->activeInHierarchy())
        GoalMeter::Show(1, GoalMeter::Share(totalRocket, totalSoFarRocket));
}
