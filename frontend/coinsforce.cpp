#include "frontend/coinsforce.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/TextMesh.h"
#include "services/CoinManager.h"

GEMFALL_REGISTER_COMPONENT(coinsforce);

void coinsforce::Describe(engine::TypeBuilder<coinsforce>& type) { type.Field("txt", &coinsforce::txt); }

void coinsforce::FrameStep() {
    engine::KeepAcrossScenes(&gameObject());
    if (auto* text = txt ? txt->GetComponent<engine::TextMesh>() : nullptr)
        text->text = std::to_string(CoinManager::coins);
}
