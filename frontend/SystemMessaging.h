#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class TextMesh;
}  // namespace engine

// The toast of a scene: a panel with one line of text that slides in and out. Child 0 of the object
// carries the animator, whose state "SystemMesage" shows the toast and leaves by itself; its child 0
// carries the text mesh and the collider the text is fitted to. A message that comes while a toast
// shows waits in a routine of its own, looking again every 0.5 s.
class SystemMessaging : public engine::Component {
    GEMFALL_COMPONENT(SystemMessaging)
public:
    static constexpr const char* kShowState = "SystemMesage";
    static constexpr float kRetrySeconds = 0.5f;

    static void Describe(engine::TypeBuilder<SystemMessaging>& type);

    // The toast that shows messages: the instance set up last. Empty before any toast was set up
    // and after it was destroyed; a message asked of an empty one is logged and dropped.
    struct Shown {
        engine::Ref<SystemMessaging> current;
        void RegularMessage(const std::string& msgText) const;
    };
    inline static Shown Show;

    engine::Ref<engine::TextMesh> systemText;
    engine::Ref<engine::Animator> systemAnimator;

    void SetUp() override;
    // Queues the message and returns at once.
    void RegularMessage(std::string msgText);
    engine::Routine QueueMessage(std::string msg);
};
