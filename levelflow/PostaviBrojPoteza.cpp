#include "levelflow/PostaviBrojPoteza.h"

#include <string>

#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "level/InGameManager.h"

GEMFALL_REGISTER_COMPONENT(PostaviBrojPoteza);

void PostaviBrojPoteza::Describe(engine::TypeBuilder<PostaviBrojPoteza>& type) {
    type.Method("Function", &PostaviBrojPoteza::Function);
}

void PostaviBrojPoteza::Function() {
    if (auto* moves = Extensions::Find<engine::TextMesh>("movesText"))
        moves->text = std::to_string(InGameManager::movesSoFar);
}
