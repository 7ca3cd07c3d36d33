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

// The camera drawn last (the highest depth; the main one among equals), so that nothing a scene
// shows, such as the first run's language list, covers the notice.
engine::Camera* TopCamera() {
    engine::Camera* top = engine::Camera::main();
    engine::Camera::ForEach([&top](engine::Camera& camera) {
        if (camera.isActiveAndEnabled() && (!top || camera.depth > top->depth)) top = &camera;
    });
    return top;
}

// The lowest layer the camera shows.
int LayerShownBy(const engine::Camera& camera) {
    for (int layer = 0; layer < 32; ++layer)
        if (camera.cullingMask & (1 << layer)) return layer;
    return 0;
}

void PutOnLayer(engine::GameObject& object, int layer) {
    object.layer = layer;
    for (engine::Transform* child : object.transform().children()) PutOnLayer(child->gameObject(), layer);
}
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
    const engine::Camera* camera = TopCamera();
    const auto hit = camera ? engine::Physics::Raycast(*camera, Input::mousePosition, kNoticeRayLength) : std::nullopt;
    if (hit && hit->gameObject == ok_.get()) Invoke("Hide", 0);
}

void SettingsNotice::Show() {
    if (!panel_) return;
    panel_->SetActive(true);
    Place();
    if (text_) {
        text_->text = engine::PrefsStore::Problem();
        // Wrapped at its blanks, so that a long path does not shrink the whole text to one line.
        TextMeshExtensions::AdjustFontSize(text_.get(), true, true, true, true);
    }
}

void SettingsNotice::Hide() {
    if (panel_) panel_->SetActive(false);
}

void SettingsNotice::Place() {
    const engine::Camera* camera = TopCamera();
    if (!camera) return;
    if (camera->cullingMask != -1) PutOnLayer(gameObject(), LayerShownBy(*camera));
    const engine::Vector3 eye = camera->transform().position();
    transform().SetPosition({eye.x, eye.y, eye.z + kBeforeCamera});
    const float scale = camera->orthographicSize / kLayoutCameraSize;
    transform().localScale = {scale, scale, 1};
}
