/*
 * Hands the animation event registered as "Function" to the static InGameManager::ShowMoves and
 * holds no state.
 */
#include "levelflow/PostaviBrojPoteza.h"

#include "level/InGameManager.h"

GEMFALL_REGISTER_COMPONENT(PostaviBrojPoteza);

void PostaviBrojPoteza::Describe(engine::TypeBuilder<PostaviBrojPoteza>& type) {
    type.Method("Function", &PostaviBrojPoteza::Function);
}

void PostaviBrojPoteza::Function() { InGameManager::ShowMoves(); }
