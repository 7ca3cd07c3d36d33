/*
 * Shows short messages on the scene's toast, one at a time. Callers go through Show, which passes
 * the text to the toast set up last; that one starts a routine per message, which waits until the
 * animator has left the show state and then plays it with the new text. SetUp must have found the
 * animator and the text mesh, or messages are logged and dropped.
 */
#include "frontend/SystemMessaging.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "frontend/TextMeshExtensions.h"

GEMFALL_REGISTER_COMPONENT(SystemMessaging);

void SystemMessaging::Describe(engine::TypeBuilder<SystemMessaging>& type) {
    type.Method("RegularMessage", &SystemMessaging::RegularMessage)
        .Method("QueueMessage", &SystemMessaging::QueueMessage);
}

void SystemMessaging::Shown::RegularMessage(const std::string& msgText) const {
    if (SystemMessaging* toast = current.get()) {
        toast->RegularMessage(msgText);
        return;
    }
    engine::Log::Write("No toast in scene ", engine::SceneManager::ActiveSceneName(), " for the message \"", msgText,
                       "\"");
}

void SystemMessaging::SetUp() {
    Show.current = this;
    engine::Transform* panel = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    engine::Transform* line = panel && panel->childCount() > 0 ? panel->GetChild(0) : nullptr;
    systemAnimator = Extensions::Animator(panel);
    systemText = Extensions::TextMesh(line);
    if (!systemAnimator || !systemText)
        engine::Log::Write("Toast ", name(), " needs an animator on child 0 and a text mesh on its child 0");
}

void SystemMessaging::RegularMessage(std::string msgText) { StartRoutine("QueueMessage", std::move(msgText)); }

// Each message waits on its own, so nothing fixes the order in which waiting messages appear.
engine::Routine SystemMessaging::QueueMessage(std::string msg) {
    // The animator is tested on every round, so the wait also ends if it is destroyed meanwhile.
    while (systemAnimator && systemAnimator->GetCurrentAnimatorStateInfo(0).IsName(kShowState))
        co_await engine::Seconds{kRetrySeconds};
    if (!systemAnimator || !systemText) {
        engine::Log::Write("Toast ", name(), " dropped the message \"", msg, "\"");
        co_return;
    }
    systemAnimator->Play(kShowState);
    systemText->text = msg;
    // Fitted after the text is set, since the fit measures the new message.
    TextMeshExtensions::AdjustFontSize(systemText.get(), false, true, true, false);
    co_await engine::NextFrame{};
}
