#include "services/KestrovaManager.h"

#include <utility>

#include "engine/GameObject.h"

GEMFALL_REGISTER_COMPONENT(KestrovaManager);

void KestrovaManager::Describe(engine::TypeBuilder<KestrovaManager>& type) {
    type.Method("nasaFunkcija", &KestrovaManager::nasaFunkcija);
}

void KestrovaManager::SetUp() {
    gameObject().SetName("KestrovaManager");
    engine::KeepAcrossScenes(&gameObject());
}

void KestrovaManager::nasaFunkcija(std::string location) { nasaFunkcijaEvent.Raise(std::move(location)); }
