#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class ServerManager;

namespace engine {
class Camera;
class GameObject;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

// The start scene's controller on "Main Camera": it brings the process up (the objects kept across
// scenes, texture quality, frame rate, texts in the chosen language), runs the language list, the
// buttons and popups of the start screen, and plays the intro story that leads to the map.
class StartScreenScript : public engine::Component {
    GEMFALL_COMPONENT(StartScreenScript)
public:
    static void Describe(engine::TypeBuilder<StartScreenScript>& type);

    // Process-wide limits and input constants of the start scene.
    static constexpr int kSmallDeviceMemoryMb = 649;
    static constexpr int kSmallDeviceTextureLimit = 2;
    static constexpr int kFrameRate = 60;
    static constexpr float kLanguagesDelay = 1.7f;
    static constexpr float kPlayRefusedSeconds = 1.2f;
    static constexpr float kDragThresholdPixels = 40;
    static constexpr float kListTop = 23;
    static constexpr float kListBottom = -2;
    static constexpr float kListDecay = 0.92f;
    static constexpr float kListBounce = 0.1f;
    static constexpr float kPressedScale = 0.8f;
    static constexpr float kRayLength = 500;
    static constexpr int kFlagLayer = 11;
    static constexpr const char* kLanguageKey = "choosenLanguage";
    static constexpr int kDailyRewardSeconds = 86460;

    void SetUp() override;
    void FrameStep() override;

    // Language list.
    void openLanguages();
    void closeLanguages();
    // Message targets of the services and the host.
    void AnimInApp(std::string what);
    void UpaliLogin();
    void UpaliLogout();
    void keepProgressOut();
    void pozovi();

    // Intro story and its fades.
    engine::Routine PustiPricu();
    engine::Routine PustiPricu2();
    engine::Routine startAlphaBlack();
    engine::Routine goToAlphaBlack();
    engine::Routine goToAlphaBlack2();
    engine::Routine goToAlpha(engine::Ref<engine::GameObject> d);
    engine::Routine goToAlpha2(engine::Ref<engine::GameObject> d);
    engine::Routine BrodicPodize();

    engine::GameObject* RaycastFunct(float x, float y, float z);
    engine::GameObject* RaycastFunct2(float x, float y, float z);
    void AnimateButton(engine::GameObject* btn, int Onoff);

    // Scene fields.
    std::string introUno;      // template of the transition curtain
    std::string soundManager;  // template of the sound settings object
    engine::Ref<engine::GameObject> introPrica;
    engine::Ref<engine::GameObject> fbLoginDugme;
    engine::Ref<engine::GameObject> fbLogOutDugme;
    std::string soundOnSprite, soundOffSprite, musicOnSprite, musicOffSprite;

    bool clickable = false;
    bool languageActive = false;
    bool pricaAktivna = false;
    bool inAppOut = false;
    bool faceOut = false;
    bool keepProgresOut = false;
    bool kupovinaSrca = false;
    bool optionsOut = false;
    engine::Ref<engine::GameObject> clickedOn;
    engine::Vector3 scaleSave;
    float aspectRatio = 0;
    engine::Ref<engine::GameObject> languageHolder;
    float forceY = 0;
    float startY = 0;
    bool moving = false;
    bool startMov = false;
    int cekanje = 0;

    inline static std::string previousLevel;
    inline static bool stopJede = false;
    inline static bool firstThingStart = false;

private:
    // Set-up and the texts of the chosen language.
    void CreatePersistentObjects();
    // Lowers the alpha of the colour by step every two frames, from the next frame, until it is
    // below 0; then counts one finished fade.
    engine::Routine FadeOut(std::function<engine::Color*()> colour, engine::Color tone, float step);
    void ShowSavedFlag();
    // The button shows the flag of the language; logged and left as it is when there is none.
    void ShowFlag(std::string_view language);

    // Frame step modes.
    void LanguageListStep();
    void ChooseLanguage(engine::GameObject& flag);
    void StartDailyRewardClock();
    void NormalStep();
    void BackKey();
    void RunButton(engine::GameObject& button);
    bool RunLivesButton(const std::string& name);
    bool RunShopButton(engine::GameObject& button);
    bool RunDialogButton(engine::GameObject& button);
    bool RunMenuButton(engine::GameObject& button);
    void CloseCoinShop(bool withSound);
    void PlayPressed();
    void ToggleOptions(engine::GameObject& button);

    void HidePopup(std::string_view object);
    void ShowPopup(std::string_view object);
    void PlayLifeShop(bool forwards);
    void CloseLifeShop();
    void SlideLanguages(bool in);
    // Plays a clip of the object's Animation from its start, or backwards from its end.
    static void PlayClip(engine::GameObject* object, std::string_view clip, bool forwards);
    engine::Camera* OwnCamera() const;
    // The game server's client on the kept "LifeManager"; logged as missing for the call named.
    static ServerManager* Server(std::string_view call);
};
