#include "frontend/SettingsNotice.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "frontend/Input.h"
#include "frontend/TextMeshExtensions.h"

GEMFALL_REGISTER_COMPONENT(SettingsNotice);

namespace {
constexpr float kNoticeRayLength = 1000;
constexpr float kBeforeCamera = 1.5f;  // nearer the camera than anything a scene shows
}  // namespace

void SettingsNotice::Describe(engine::TypeBuilder<SettingsNotice>& type) { type.Method("Hide", &SettingsNotice::Hide); }

void SettingsNotice::SetUp() {
    gameObject().SetName("SettingsNotice");
    engine::KeepAcrossScenes(&gameObject());
    if (engine::Transform* panel = transform().Find("settingsNoticePanel")) {
        panel_ = &panel->gameObject();
        if (engine::Transform* text = panel->Find("settingsNoticeText"))
            text_ = text->gameObject().GetComponent<engine::TextMesh>();
        if (engine::Transform* ok = panel->Find("settingsNoticeOk")) ok_ = &ok->gameObject();
    }
}

void SettingsNotice::FrameStep() {
    if (engine::PrefsStore::ProblemVersion() != seen_) {
        seen_ = engine::PrefsStore::ProblemVersion();
        if (engine::PrefsStore::Problem().empty())
            Hide();
        else
            Show();
    }
    if (!panel_ || !panel_->activeSelf()) return;
    Place();
    if (!Input::GetMouseButtonUp(0)) return;
    const engine::Camera* camera = engine::Camera::main();
    const auto hit = camera ? engine::Physics::Raycast(*camera, Input::mousePosition, kNoticeRayLength) : std::nullopt;
    if (hit && hit->gameObject == ok_.get()) Invoke("Hide", 0);
}

void SettingsNotice::Show() {
    if (!panel_) return;
    panel_->SetActive(true);
    Place();
    if (text_) {
        text_->text = engine::PrefsStore::Problem();
        // Its lines as they come, a path on a line of its own: fitted by size alone.
        TextMeshExtensions::AdjustFontSize(text_.get(), false, true, true, false);
    }
}

void SettingsNotice::Hide() {
    if (panel_) panel_->SetActive(false);
}

void SettingsNotice::Place() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 eye = camera->transform().position();
    transform().SetPosition({eye.x, eye.y, eye.z + kBeforeCamera});
    const float scale = camera->orthographicSize / kLayoutCameraSize;
    transform().localScale = {scale, scale, 1};
}
