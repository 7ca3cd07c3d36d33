/*
 * Looks the controller up anew on each call, since its name depends on the active scene; a missing
 * object and an untaken message both give false and a log line.
 */
#include "services/PurchaseCredit.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

std::string PurchaseCredit::ReceiverName() {
    return engine::SceneManager::ActiveSceneName() == "GameScene" ? "_Root_" : "Main Camera";
}

bool PurchaseCredit::Announce(const std::string& productId) {
    engine::GameObject* controller = engine::GameObject::Find(ReceiverName());
    if (controller && controller->SendMessage("AnimInApp", productId)) return true;
    engine::Log::Write("AnimInApp ", productId, ": no scene controller took it");
    return false;
}
