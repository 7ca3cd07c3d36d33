// The start scene's set-up: the objects kept across scenes, texture quality and frame rate, the
// texts of the chosen language, the switches, the curtain, the corner holders and the language flag.
#include "frontend/StartScreenScript.h"

#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/PrefsStore.h"
#include "engine/QualitySettings.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/SystemInfo.h"
#include "engine/TextMesh.h"
#include "frontend/KeptOverlays.h"
#include "frontend/LanguageManager.h"
#include "frontend/SetRenderQueue.h"
#include "frontend/SoundManager.h"
#include "frontend/StartScreenTexts.h"
#include "services/HostReceivers.h"
#include "services/KestrovaCMS.h"

using engine::GameObject;

GEMFALL_REGISTER_COMPONENT(StartScreenScript);

namespace {

constexpr float kLivesDisplayScale = 0.4f;

// The object of that name, made from the template when there is none. The object's own set-up
// names it and keeps it across scenes; a template without such a component is named and kept here,
// so that a later visit finds it all the same.
GameObject* EnsurePersistent(std::string_view name, std::string_view templateName) {
    if (GameObject* found = GameObject::Find(name)) return found;
    GameObject* made = engine::Instantiate(templateName);
    if (!made) {
        engine::Log::Write("StartScreenScript: cannot create \"", name, "\" from the template \"", templateName, "\"");
        return nullptr;
    }
    if (made->name() != name) made->SetName(std::string(name));
    engine::KeepAcrossScenes(made);
    return made;
}

}  // namespace

void StartScreenScript::Describe(engine::TypeBuilder<StartScreenScript>& type) {
    type.Field("introUno", &StartScreenScript::introUno)
        .Field("soundManager", &StartScreenScript::soundManager)
        .Field("introPrica", &StartScreenScript::introPrica)
        .Field("fbLoginDugme", &StartScreenScript::fbLoginDugme)
        .Field("fbLogOutDugme", &StartScreenScript::fbLogOutDugme)
        .Field("soundOnSprite", &StartScreenScript::soundOnSprite)
        .Field("soundOffSprite", &StartScreenScript::soundOffSprite)
        .Field("musicOnSprite", &StartScreenScript::musicOnSprite)
        .Field("musicOffSprite", &StartScreenScript::musicOffSprite)
        .Field("faceOut", &StartScreenScript::faceOut)
        .Method("openLanguages", &StartScreenScript::openLanguages)
        .Method("closeLanguages", &StartScreenScript::closeLanguages)
        .Method("AnimInApp", &StartScreenScript::AnimInApp)
        .Method("UpaliLogin", &StartScreenScript::UpaliLogin)
        .Method("UpaliLogout", &StartScreenScript::UpaliLogout)
        .Method("keepProgressOut", &StartScreenScript::keepProgressOut)
        .Method("pozovi", &StartScreenScript::pozovi)
        .Method("PustiPricu", &StartScreenScript::PustiPricu)
        .Method("PustiPricu2", &StartScreenScript::PustiPricu2)
        .Method("startAlphaBlack", &StartScreenScript::startAlphaBlack)
        .Method("goToAlphaBlack", &StartScreenScript::goToAlphaBlack)
        .Method("goToAlphaBlack2", &StartScreenScript::goToAlphaBlack2)
        .Method("goToAlpha", &StartScreenScript::goToAlpha)
        .Method("goToAlpha2", &StartScreenScript::goToAlpha2)
        .Method("BrodicPodize", &StartScreenScript::BrodicPodize);
}

void StartScreenScript::SetUp() {
    clickable = true;
    // The texts come first: the lives display made next shows one of them.
    EnsurePersistent("LanguageManager", "LanguageManager");
    CreatePersistentObjects();
    engine::Log::Write("StartScreenScript: version ", GEMFALL_VERSION);
    if (engine::SystemInfo::systemMemorySize <= kSmallDeviceMemoryMb)
        engine::QualitySettings::masterTextureLimit = kSmallDeviceTextureLimit;
    if (engine::Camera* camera = OwnCamera())
        aspectRatio = static_cast<float>(engine::Screen::height) / (2 * camera->orthographicSize);
    languageHolder = GameObject::Find("Jezici slajder");
    if (engine::PrefsStore::HasKey("Login"))
        if (GameObject* signUp = GameObject::Find("ButtonSignUp")) signUp->transform().SetPosition({15, 15, 15});
    EnsurePersistent("AnalyticsManager", "AnalyticsManager");
    StartScreenTexts::ApplyFonts(StartScreenTexts::FontTime::SetUp);
    StartScreenTexts::ApplySetUpTexts();
    engine::PrefsStore::Save();
    engine::Application::targetFrameRate = kFrameRate;
    if (auto* quad = StartScreenTexts::ComponentOf<engine::Renderer>("Quad"))
        quad->sharedMaterial()->color = {0, 0, 0, 0};
    if (GameObject* story = introPrica.get()) story->SetActive(false);
    previousLevel = engine::SceneManager::ActiveSceneName();
    EnsurePersistent("SoundManager", soundManager);
    if (auto* button = StartScreenTexts::ComponentOf<engine::SpriteRenderer>("ButtonSound");
        button && !SoundManager::soundOn)
        button->sprite = soundOffSprite;
    if (auto* button = StartScreenTexts::ComponentOf<engine::SpriteRenderer>("ButtonMusic");
        button && !SoundManager::musicOn)
        button->sprite = musicOffSprite;

    if (GameObject* curtain = GameObject::Find("Intro 1")) {
        if (SoundManager::soundOn) SoundManager::StopMusic("soundIntroOdlazi");
        if (auto* animator = curtain->GetComponent<engine::Animator>()) animator->Play("Intro izlaz");
    } else {
        EnsurePersistent("Intro 1", introUno);
    }
    SoundManager::PlayMusic("musicIntro");

    if (engine::Camera* camera = OwnCamera()) {
        // This scene draws its popups with its own camera: the curtain's camera kept from the map or
        // a level stays out of its view and its taps.
        KeptOverlays::StandAside(*camera);
        const float h = camera->orthographicSize, a = camera->aspect();
        if (GameObject* left = GameObject::Find("ButtonsBotomLeftHolder"))
            left->transform().SetPosition({-a * h, -h, 0});
        if (GameObject* right = GameObject::Find("ButtonsBotomRightHolder"))
            right->transform().SetPosition({a * h, -h, 6});
    }
    ShowSavedFlag();
}

void StartScreenScript::CreatePersistentObjects() {
    HostReceivers::MakeMissing();
    GameObject* lives = EnsurePersistent("LifeManager", "LifeManagerAndroidWide");
    // The lives display of the kept object stands on the start screen's heart.
    if (GameObject* heart = GameObject::Find("addLife"); heart && lives) {
        lives->transform().SetPosition(heart->transform().position() + engine::Vector3{0, 0, -0.5f});
        lives->transform().localScale = {kLivesDisplayScale, kLivesDisplayScale, 1};
    }
    if (!firstThingStart) {
        firstThingStart = true;
        KestrovaCMS::Action("Start");
    }
}

void StartScreenScript::ShowSavedFlag() {
    if (!engine::PrefsStore::HasKey(kLanguageKey)) {
        languageActive = true;
        Invoke("openLanguages", kLanguagesDelay);
        return;
    }
    ShowFlag(engine::PrefsStore::GetString(kLanguageKey));
}

void StartScreenScript::ShowFlag(std::string_view language) {
    engine::Transform* flag = languageHolder ? languageHolder->transform().Find(language) : nullptr;
    if (!flag) {
        // A language this build does not offer: the button keeps the face it has.
        engine::Log::Write("StartScreenScript: no flag for the language \"", language, "\"");
        return;
    }
    auto* flagSprite = flag->gameObject().GetComponent<engine::SpriteRenderer>();
    if (!flagSprite || !flagSprite->spriteDef()) {
        engine::Log::Write("StartScreenScript: the flag \"", language, "\" has no sprite to show");
        return;
    }
    if (auto* button = StartScreenTexts::ComponentOf<engine::SpriteRenderer>("ButtonLanguage"))
        button->sprite = flagSprite->sprite;
}

engine::Camera* StartScreenScript::OwnCamera() const { return GetComponent<engine::Camera>(); }
