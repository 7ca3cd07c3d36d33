#include "services/LifeManager.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"

GEMFALL_REGISTER_COMPONENT(LifeManager);

namespace {
constexpr const char* kLivesKey = "LIVES";

engine::TextMesh* ChildText(engine::Transform& parent, const char* name) {
    return Extensions::Get<engine::TextMesh>(parent.Find(name));
}
}  // namespace

void LifeManager::Describe(engine::TypeBuilder<LifeManager>& type) {
    type.Method("AddLife", &LifeManager::AddLife).Method("ReduceLife", &LifeManager::ReduceLife);
}

void LifeManager::SetUp() {
    engine::KeepAcrossScenes(&gameObject());
    gameObject().SetName("LifeManager");
    zivotiText = ChildText(transform(), "lifes");
    vremeText = ChildText(transform(), "lifeTimer");

    if (engine::PrefsStore::HasKey(kLivesKey)) {
        lifeLeft = engine::PrefsStore::GetInt(kLivesKey);
    } else {
        lifeLeft = kMaxLives;
        ShowLives();
        engine::PrefsStore::SetInt(kLivesKey, kMaxLives);
        engine::PrefsStore::Save();
    }
    if (engine::PrefsStore::HasKey("TakeLife")) {
        engine::PrefsStore::DeleteKey("TakeLife");
        engine::PrefsStore::Save();
        ReduceLife();
    }
    if (lifeLeft > kMaxLives - 1 && vremeText) vremeText->text = LanguageManager::fullHpText;
    ShowLives();
}

void LifeManager::AddLife() {
    lifeLeft = std::min(lifeLeft + 1, kMaxLives);
    if (lifeLeft == kMaxLives && vremeText) vremeText->text = LanguageManager::fullHpText;
    engine::PrefsStore::SetInt(kLivesKey, lifeLeft);
    engine::PrefsStore::Save();
    ShowLives();
}

void LifeManager::ReduceLife() {
    lifeLeft = std::max(std::min(lifeLeft, kMaxLives) - 1, 0);
    engine::PrefsStore::SetInt(kLivesKey, lifeLeft);
    engine::PrefsStore::Save();
    ShowLives();
}

void LifeManager::ShowLives() {
    if (zivotiText) zivotiText->text = std::to_string(lifeLeft);
}
