/*
 * Mirrors the coin balance into a text, comparing it each frame with the value last written so
 * that the string is built only on a change.
 */
#include "frontend/coinsforce.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/TextMesh.h"
#include "services/CoinManager.h"

GEMFALL_REGISTER_COMPONENT(coinsforce);

void coinsforce::Describe(engine::TypeBuilder<coinsforce>& type) { type.Field("txt", &coinsforce::txt); }

void coinsforce::SetUp() { engine::KeepAcrossScenes(&gameObject()); }

void coinsforce::Start() { text_ = txt ? txt->GetComponent<engine::TextMesh>() : nullptr; }

void coinsforce::FrameStep() {
    // shown_ starts empty, which equals no number, so even a balance of 0 is written the first
    // time.
    if (!text_ || shown_ == CoinManager::coins) return;
    shown_ = CoinManager::coins;
    text_->text = std::to_string(CoinManager::coins);
}
