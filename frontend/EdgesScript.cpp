/*
 * Gives the sprites of the first two children sorting order -1 when the scene with build index 0
 * starts; fewer children are accepted.
 */
#include "frontend/EdgesScript.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"

GEMFALL_REGISTER_COMPONENT(EdgesScript);

void EdgesScript::Start() {
    if (engine::SceneManager::ActiveSceneBuildIndex() != 0) return;
    for (int i = 0; i < 2 && i < transform().childCount(); ++i)
        if (auto* sprite = transform().GetChild(i)->gameObject().GetComponent<engine::SpriteRenderer>())
            sprite->sortingOrder = -1;
}
