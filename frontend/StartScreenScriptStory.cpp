// The intro story after Play: the darkening overlay, the story and its fades, the skip, the map load.
#include <functional>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "frontend/SoundManager.h"
#include "frontend/StartScreenScript.h"
#include "frontend/StartScreenTexts.h"

using engine::NextFrame;
using engine::Routine;
using engine::Seconds;

namespace {

constexpr const char* kMapScene = "MAPA scena";
// Both the highest child index that is faded and the number of finished fades the skip waits for.
constexpr int kStorySprites = 7;
constexpr float kDarkest = 0.75f;

engine::Renderer* Overlay() { return StartScreenTexts::ComponentOf<engine::Renderer>("Quad"); }

// One step of a fade-out: while the alpha is not yet below 0 it is lowered by step (the colour taking
// the tone's red, green and blue); false once the fade is over.
bool FadeStep(engine::Color* colour, engine::Color tone, float step) {
    if (!colour || colour->a < 0) return false;
    *colour = {tone.r, tone.g, tone.b, colour->a - step};
    return true;
}

// These lookups give null once their renderer is gone. The fades therefore ask for the colour
// again at each step and keep no pointer across a wait.
engine::Color* OwnColour(const engine::Ref<engine::Renderer>& quad) { return quad ? &quad->material().color : nullptr; }
engine::Color* SharedColour(const engine::Ref<engine::Renderer>& quad) {
    return quad ? &quad->sharedMaterial()->color : nullptr;
}
engine::Color* SpriteColour(const engine::Ref<engine::SpriteRenderer>& sprite) {
    return sprite ? &sprite->color : nullptr;
}

constexpr engine::Color kBlack{0, 0, 0, 1};

}  // namespace

// Presses in the first kPlayRefusedSeconds after startup are ignored. After that the darkening and
// the story run side by side, each under the name by which the skip stops it.
void StartScreenScript::PlayPressed() {
    if (engine::Time::realtimeSinceStartup <= kPlayRefusedSeconds) return;
    stopJede = true;
    for (const char* sound : {"soundBrodicPodize", "soundMaliJede", "musicIntro"}) SoundManager::StopMusic(sound);
    SoundManager::PlaySound("soundClick");
    if (auto* curtain = StartScreenTexts::ComponentOf<engine::Animator>("Intro 1")) curtain->Play("Intro Prelaz");
    SoundManager::PlaySound("soundIntroPojavljuje");
    StartRoutine("startAlphaBlack");
    StartRoutine("PustiPricu");
}

// The story without a skip: the map loads after 1.0 + 0.3 + 0.4 + 0.2 = 1.9 s. A skip is taken
// only during the first second, while pricaAktivna is set.
Routine StartScreenScript::PustiPricu() {
    pricaAktivna = true;
    // Starts the count of finished fades afresh; PustiPricu2 relies on it.
    cekanje = 0;
    // The story shows from the press on; the set-up hid it.
    if (introPrica) introPrica->SetActive(true);
    co_await Seconds{1.0f};
    pricaAktivna = false;
    co_await Seconds{0.3f};
    if (auto* animator = introPrica ? introPrica->GetComponent<engine::Animator>() : nullptr) engine::Destroy(animator);
    co_await Seconds{0.4f};
    StartRoutine("goToAlphaBlack");
    co_await Seconds{0.2f};
    engine::SceneManager::LoadScene(kMapScene);
}

Routine StartScreenScript::PustiPricu2() {
    std::vector<engine::Ref<engine::GameObject>> pictures;
    if (engine::GameObject* story = introPrica.get()) {
        if (auto* animator = story->GetComponent<engine::Animator>()) engine::Destroy(animator);
        engine::Transform& holder = story->transform();
        // Child 0 is left out; children 1 to 7 are faded, or fewer if the holder has fewer.
        for (int i = 1; i <= kStorySprites && i < holder.childCount(); ++i)
            pictures.emplace_back(&holder.GetChild(i)->gameObject());
    }
    StopRoutine("goToAlpha");
    for (const auto& picture : pictures) StartRoutine("goToAlpha2", goToAlpha2(picture));
    StartRoutine("goToAlphaBlack2");
    // The overlay's fade counts as well, so the wait ends at the seventh finished fade of up to
    // eight. The story needs at least six pictures for the count to get there.
    while (cekanje < kStorySprites) {
        co_await NextFrame{};
        co_await NextFrame{};
    }
    co_await Seconds{0.2f};
    engine::SceneManager::LoadScene(kMapScene);
}

Routine StartScreenScript::startAlphaBlack() {
    co_await Seconds{0.65f};
    const engine::Ref<engine::Renderer> quad = Overlay();
    // Two frames pass per step. From alpha 0, 18 steps give 0.72 and the 19th gives 0.76, which
    // ends the loop.
    while (quad && quad->sharedMaterial()->color.a < kDarkest) {
        quad->sharedMaterial()->color = {0, 0, 0, quad->sharedMaterial()->color.a + 0.04f};
        co_await NextFrame{};
        co_await NextFrame{};
    }
}

// The parameters are taken by value because the routine outlives the call that made it. From alpha
// 1 with step 0.06, 16 steps leave 0.04 and the 17th gives -0.02, which ends the fade.
Routine StartScreenScript::FadeOut(std::function<engine::Color*()> colour, engine::Color tone, float step) {
    co_await NextFrame{};
    while (FadeStep(colour(), tone, step)) {
        co_await NextFrame{};
        co_await NextFrame{};
    }
    // Counted even when there was no colour to fade, so a picture without a sprite does not hold
    // up the skip.
    ++cekanje;
}

// Not a coroutine itself: the overlay is looked up at the call, and the routine returned is
// FadeOut's.
Routine StartScreenScript::goToAlphaBlack() {
    return FadeOut([quad = engine::Ref<engine::Renderer>(Overlay())] { return OwnColour(quad); }, kBlack, 0.03f);
}

// Works on the shared material, the one startAlphaBlack darkens, and at twice the step of
// goToAlphaBlack.
Routine StartScreenScript::goToAlphaBlack2() {
    return FadeOut([quad = engine::Ref<engine::Renderer>(Overlay())] { return SharedColour(quad); }, kBlack, 0.06f);
}

Routine StartScreenScript::goToAlpha(engine::Ref<engine::GameObject> d) {
    engine::Ref<engine::SpriteRenderer> sprite = d ? d->GetComponent<engine::SpriteRenderer>() : nullptr;
    return FadeOut([sprite] { return SpriteColour(sprite); }, engine::Color::white(), 0.03f);
}

Routine StartScreenScript::goToAlpha2(engine::Ref<engine::GameObject> d) {
    engine::Ref<engine::SpriteRenderer> sprite = d ? d->GetComponent<engine::SpriteRenderer>() : nullptr;
    return FadeOut([sprite] { return SpriteColour(sprite); }, engine::Color::white(), 0.06f);
}

// Loops until the routine is stopped. The object is looked up on each round, so a round without it
// is merely skipped.
Routine StartScreenScript::BrodicPodize() {
    co_await Seconds{1.0f};
    while (true) {
        if (auto* saucer = StartScreenTexts::ComponentOf<engine::Animation>("animacija holder tanjir")) saucer->Play();
        co_await Seconds{5.0f};
    }
}
