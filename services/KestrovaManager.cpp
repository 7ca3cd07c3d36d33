/*
 * Turns a host message into an event: a non-empty text is raised on the static nasaFunkcijaEvent,
 * so that code can subscribe without a reference to the component or to the object that carries
 * it.
 */
#include "services/KestrovaManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

GEMFALL_REGISTER_COMPONENT(KestrovaManager);

void KestrovaManager::Describe(engine::TypeBuilder<KestrovaManager>& type) {
    type.Method("nasaFunkcija", &KestrovaManager::nasaFunkcija);
}

void KestrovaManager::SetUp() {
    gameObject().SetName("KestrovaManager");
    engine::KeepAcrossScenes(&gameObject());
}

void KestrovaManager::nasaFunkcija(const std::string& location) {
    if (location.empty()) {
        engine::Log::Write("nasaFunkcija: the host's answer is empty: nothing raised");
        return;
    }
    nasaFunkcijaEvent.Raise(location);
}
