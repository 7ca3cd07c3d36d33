/*
 * Switches a camera's blur on after a delay and widens it frame by frame. Start schedules blurko,
 * which starts AnimateBlur; both are reached by their names in Describe.
 */
#include "frontend/Zabluruj.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"

GEMFALL_REGISTER_COMPONENT(Zabluruj);

void Zabluruj::Describe(engine::TypeBuilder<Zabluruj>& type) {
    type.Method("blurko", &Zabluruj::blurko).Method("AnimateBlur", &Zabluruj::AnimateBlur);
}

void Zabluruj::Start() { Invoke("blurko", kDelay); }

void Zabluruj::blurko() {
    if (auto* camera = GetComponent<engine::Camera>()) camera->blur = true;
    StartRoutine("AnimateBlur");
}

engine::Routine Zabluruj::AnimateBlur() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) co_return;
    camera->blurSize = 0;
    // A step per frame, not per second: 4 / 0.1 gives about 40 frames, so the fade is quicker at a
    // higher frame rate.
    while (camera->blurSize < kMaxBlur) {
        camera->blurSize += kStep;
        co_await engine::EndOfFrame{};
    }
}
