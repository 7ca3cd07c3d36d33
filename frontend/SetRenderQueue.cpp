/*
 * Copies the renderQueue field into the renderer's material, or logs the object's name when there
 * is no renderer.
 */
#include "frontend/SetRenderQueue.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

GEMFALL_REGISTER_COMPONENT(SetRenderQueue);

void SetRenderQueue::Describe(engine::TypeBuilder<SetRenderQueue>& type) {
    type.Field("renderQueue", &SetRenderQueue::renderQueue).Method("funk", &SetRenderQueue::funk);
}

void SetRenderQueue::funk() {
    if (auto* renderer = GetComponent<engine::Renderer>()) {
        // The material is fetched anew on each call, so one swapped in since set-up gets the queue
        // too.
        renderer->material().renderQueue = renderQueue;
        return;
    }
    engine::Log::Write("SetRenderQueue: ", name(), " has no renderer");
}
