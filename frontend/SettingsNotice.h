#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class TextMesh;
}  // namespace engine

// Tells the player, over every scene, why saved settings cannot be read or kept (the saved
// settings' problem): a panel before the camera drawn last, "settingsNoticePanel" with the text
// "settingsNoticeText", that stays until its button "settingsNoticeOk" is tapped. A new problem
// shows it again. The object lives across scenes.
class SettingsNotice : public engine::Component {
    GEMFALL_COMPONENT(SettingsNotice)
public:
    // The size of camera the template is laid out for.
    static constexpr float kLayoutCameraSize = 8;

    static void Describe(engine::TypeBuilder<SettingsNotice>& type);

    void SetUp() override;
    void FrameStep() override;
    // Hides the panel (at the end of the frame of the tap, so the tap reaches nothing under it).
    void Hide();

private:
    void Show();
    // Before the camera drawn last, on a layer it shows, at its scale.
    void Place();

    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::GameObject> ok_;
    engine::Ref<engine::TextMesh> text_;
    uint64_t seen_ = 0;  // the problem shown or dismissed last
};
