// The start screen's buttons by name, the coin-pack credit and the login buttons.
#include <sstream>
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/PrefsStore.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "frontend/LanguageManager.h"
#include "frontend/PrivacyPolicyLoader.h"
#include "frontend/SoundManager.h"
#include "frontend/StartScreenScript.h"
#include "frontend/StartScreenServices.h"
#include "frontend/StartScreenTexts.h"
#include "frontend/SystemMessaging.h"
#include "services/LifeManager.h"

using engine::GameObject;
using Services = StartScreenServices;

namespace {

struct CoinPack {
    const char* id;
    int coins;
    float price;
    const char* store;
    int burst;
    bool burstAfterCredit;
};

// The coin packs this scene credits, by store product id.
constexpr CoinPack kCoinPacks[] = {
    {"vrellsmall", 600, 1.99f, "Android", 5, false},     {"vrellmedium", 1800, 4.99f, "Android", 10, false},
    {"vrelllarge", 4200, 9.99f, "Android", 20, false},   {"vrellmega", 8500, 19.99f, "Android", 5, false},
    {"vrellgiga", 23000, 49.99f, "Android", 10, false},  {"vrelltera", 46500, 99.99f, "Android", 20, false},
    {"small", 600, 1.99f, "Android", 5, false},          {"medium", 1800, 4.99f, "Android", 10, false},
    {"large", 4200, 9.99f, "Android", 20, false},        {"mega", 8500, 19.99f, "Android", 20, false},
    {"giga", 23000, 49.99f, "Android", 20, false},       {"tera", 46500, 99.99f, "Android", 20, false},
    {"Brimmolt.Small", 600, 1.99f, "WS", 5, true},       {"Brimmolt.Medium", 1800, 4.99f, "WS", 5, true},
    {"Brimmolt.Large", 4200, 9.99f, "WS", 5, true},      {"Tressavin.Small", 600, 1.99f, "WP8", 5, false},
    {"Tressavin.Medium", 1800, 4.99f, "WP8", 10, false}, {"Tressavin.Large", 4200, 9.99f, "WP8", 20, false},
    {"VrellSmall", 600, 1.99f, "Amazon", 5, false},      {"VrellMedium", 1800, 4.99f, "Amazon", 10, false},
    {"VrellLarge", 4200, 9.99f, "Amazon", 20, false},    {"pelmo.small", 600, 1.99f, "Yandex", 5, false},
    {"pelmo.medium", 1800, 4.99f, "Yandex", 10, false},  {"pelmo.large", 4200, 9.99f, "Yandex", 20, false},
    {"SamsungSmall", 600, 1.99f, "Samsung", 5, false},   {"SamsungMedium", 1800, 4.99f, "Samsung", 10, false},
    {"SamsungLarge", 4200, 9.99f, "Samsung", 20, false},
};

// The shop buttons that buy a pack, with its coins.
constexpr std::pair<const char*, int> kShopPacks[] = {{"small", 600}, {"medium", 1800}, {"large", 4200},
                                                      {"mega", 8500}, {"giga", 23000},  {"tera", 46500}};

void Analytics(std::string_view method) {
    Services::Call("AnalyticsManager \"OpenFreeCoins\" Method=" + std::string(method));
}

void EmitCoins(int count) {
    if (auto* coins = StartScreenTexts::ComponentOf<engine::ParticleSystem>("coins partikli")) coins->Emit(count);
}

// Daily reward by the digit in the name of the button's parent.
int DailyCoins(const GameObject& button) {
    engine::Transform* parent = button.transform().parent();
    const std::string name = parent ? parent->gameObject().name() : "";
    for (const auto& [digit, coins] : {std::pair{'5', 100}, {'4', 80}, {'3', 60}, {'2', 40}})
        if (name.find(digit) != std::string::npos) return coins;
    return 20;
}

std::string ParentName(const GameObject& button) {
    engine::Transform* parent = button.transform().parent();
    return parent ? parent->gameObject().name() : "";
}

}  // namespace

void StartScreenScript::RunButton(GameObject& button) {
    const std::string& name = button.name();
    if (RunLivesButton(name) || RunShopButton(button) || RunDialogButton(button) || RunMenuButton(button)) return;
    engine::Log::Write("StartScreenScript: nothing to do for ", name);
}

bool StartScreenScript::RunLivesButton(const std::string& name) {
    if (name == "addLife") {
        if (LifeManager::lifeLeft < LifeManager::kMaxLives) {
            if (Services::Coins() < LifeManager::lifePrice) {
                Analytics("offer wall");
                Services::Call("offer wall: show");
                return true;
            }
            if (GameObject* heart = GameObject::Find("Srce Kupovna"))
                heart->transform().localPosition = {3.226477f, 0.105469f, -11};
            SoundManager::PlaySound("soundOutLifeBuy");
            PlayLifeShop(true);
            kupovinaSrca = true;
        } else if (auto* timer = StartScreenTexts::ComponentOf<engine::Animation>("lifeTimer")) {
            timer->Play();
        }
        return true;
    }
    if (name == "buyLife") {
        if (LifeManager::lifeLeft > LifeManager::kMaxLives - 1) return true;
        if (Services::ReduceCoins(LifeManager::lifePrice)) {
            if (LifeManager::lifeLeft == LifeManager::kMaxLives - 1)
                CloseLifeShop();
            else
                PlayClip(GameObject::Find("zivot kupovina"), "zivot kupovina", true);
            engine::SendMessage(GameObject::Find("LifeManager"), "AddLife");
        } else {
            ShowPopup("inAppScreen");
            inAppOut = true;
            SoundManager::PlaySound("soundInappIn");
            PlayLifeShop(false);
        }
        return true;
    }
    if (name == "ButtonConfirm") {
        engine::SendMessage(GameObject::Find("LifeManager"), "AddLife");
        PlayClip(GameObject::Find("ConfirmScreen"), "CoinsbuY", false);
        return true;
    }
    return false;
}

void StartScreenScript::CloseCoinShop(bool withSound) {
    HidePopup("inAppScreen");
    inAppOut = false;
    if (withSound) SoundManager::PlaySound("soundInappOut");
}

bool StartScreenScript::RunShopButton(GameObject& button) {
    const std::string& name = button.name();
    if (name == "AddCoins") {
        if (!engine::PrefsStore::HasKey("fistAppOpen")) {
            engine::PrefsStore::SetInt("fistAppOpen", 1);
            engine::PrefsStore::Save();
        }
        if (Services::CheckForInternetConnection()) {
            ShowPopup("inAppScreen");
            inAppOut = true;
            SoundManager::PlaySound("soundInappIn");
            Analytics("offer wall");
        } else {
            SystemMessaging::Show.RegularMessage("No Connection");
        }
        return true;
    }
    for (const auto& [pack, coins] : kShopPacks) {
        if (name != pack) continue;
        CloseCoinShop(false);
        Services::Call("OpenIABGoogleInappManager::MakePurchase(" + std::to_string(coins) + ")");
        return true;
    }
    if (name == "fortumo") {
        CloseCoinShop(false);
    } else if (name == "fortumoAndroid") {
    } else if (name == "getJarCoins") {
        Analytics("GetJar");
        CloseCoinShop(true);
        Services::Call("ServerManager::checkForConnectionAndCallAndroid(\"GetJar\")");
    } else if (name == "SponsorPayCoins") {
        Analytics("SponsorPay");
        CloseCoinShop(true);
        Services::Call("KestrovaCMS::StartCMSAction(\"SponsorPay\")");
    } else if (name == "freeCoinsCms") {
        Analytics("CmsWall");
        CloseCoinShop(true);
        Services::Call("ServerManager::checkForConnectionAndCallAndroid(\"GetKestrovaFreeCoins\", 70)");
    } else if (name.ends_with("Coins")) {
        Analytics("offer wall");
        CloseCoinShop(true);
        Services::Call("offer wall: show");
    } else {
        return false;
    }
    return true;
}

bool StartScreenScript::RunDialogButton(GameObject& button) {
    const std::string& name = button.name();
    if (name == "cancel") {
        const std::string parent = ParentName(button);
        if (parent.find("FacebookScree") != std::string::npos) {
            HidePopup("FacebookScreen");
            faceOut = false;
            SoundManager::PlaySound("soundInappOut");
        } else if (parent.find("keepProgres") != std::string::npos) {
            HidePopup("keepProgres");
            keepProgresOut = false;
            Services::Call("ServerManager::KeepServerProgres");
        } else {
            CloseCoinShop(true);
        }
    } else if (name == "LocalProgres" || name == "cloudProgres") {
        HidePopup("keepProgres");
        keepProgresOut = false;
        Services::Call(name == "LocalProgres" ? "ServerManager::KeepLocalProgres" : "ServerManager::KeepServerProgres");
    } else if (name == "collectDaily") {
        HidePopup("DailyScreen");
        SoundManager::PlaySound("soundDailyOut");
        Services::Call("CoinManager::AddCoins(" + std::to_string(DailyCoins(button)) + ")");
    } else if (name == "ButtonFBLogin" || name == "ButtonFBLogin2") {
        SoundManager::PlaySound("soundClick");
        Services::Call("ServerManager::Login(\"" + name + " at " + std::to_string(engine::Time::time) + "\")");
        if (faceOut || name == "ButtonFBLogin2") {
            HidePopup("FacebookScreen");
            faceOut = false;
            SoundManager::PlaySound("soundInappOut");
        }
    } else if (name == "ButtonFBLogOut") {
        Services::Call("ServerManager::LogOut");
        SoundManager::PlaySound("soundClick");
    } else {
        return false;
    }
    return true;
}

bool StartScreenScript::RunMenuButton(GameObject& button) {
    const std::string& name = button.name();
    if (name == "ButtonPlay") {
        PlayPressed();
    } else if (name == "ButtonLanguage") {
        languageActive = true;
        openLanguages();
        SoundManager::PlaySound("soundClick");
    } else if (name == "ButtonExit") {
        SoundManager::PlaySound("soundClick");
        QuitSnapshot();
        Services::Call("KestrovaCMS::StartCMSAction(\"Exit\")");
    } else if (name == "Options") {
        ToggleOptions(button);
    } else if (name == "ButtonSound") {
        SoundManager::soundOn = !SoundManager::soundOn;
        SoundManager::PlaySound("soundClickSoundOrMusic");
        if (auto* face = button.GetComponent<engine::SpriteRenderer>())
            face->sprite = SoundManager::soundOn ? soundOnSprite : soundOffSprite;
        if (!SoundManager::musicOn && SoundManager::soundOn) SoundManager::PlaySound("soundMaliPeva");
    } else if (name == "ButtonMusic") {
        SoundManager::PlaySound("soundClickSoundOrMusic");
        SoundManager::musicOn = !SoundManager::musicOn;
        if (SoundManager::musicOn)
            SoundManager::PlayMusic("musicIntro");
        else
            SoundManager::StopMusic("musicIntro");
        if (auto* face = button.GetComponent<engine::SpriteRenderer>())
            face->sprite = SoundManager::musicOn ? musicOnSprite : musicOffSprite;
    } else if (name == "ButtonPrivacyPolicy") {
        SoundManager::PlaySound("soundClickSoundOrMusic");
        if (auto* panel = StartScreenTexts::ComponentOf<PrivacyPolicyLoader>("PrivacyPolicyPanel"))
            panel->EnablePanel();
        else
            engine::Log::Write("StartScreenScript: no privacy panel in the scene");
        engine::Log::Write("StartScreenScript: privacy policy opened");
    } else {
        return false;
    }
    return true;
}

void StartScreenScript::ToggleOptions(GameObject& button) {
    auto* animation = button.GetComponent<engine::Animation>();
    engine::AnimationState* idle = nullptr;
    if (animation) {
        animation->Play("Options pretisnut");
        idle = animation->PlayQueued("Options idle");
    }
    const bool closing = optionsOut;
    if (idle) idle->speed = closing ? 1.0f : -1.0f;
    if (Services::IsUserLoggedIn()) PlayClip(GameObject::Find("ButtonFBLogOut"), "Options Logout", !closing);
    engine::Transform* parent = button.transform().parent();
    PlayClip(parent ? &parent->gameObject() : nullptr, "Options pretisnut sound", !closing);
    optionsOut = !optionsOut;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): named methods take their argument by value
void StartScreenScript::AnimInApp(std::string what) {
    for (const CoinPack& pack : kCoinPacks) {
        if (what != pack.id) continue;
        std::ostringstream report;
        report << "ServerManager::AddInApp(" << what << ", " << pack.coins << ", " << pack.price << ", " << pack.store
               << ")";
        Services::Call(report.str());
        if (!pack.burstAfterCredit) EmitCoins(pack.burst);
        Services::Call("CoinManager::AddCoinsNoServer(" + std::to_string(pack.coins) + ")");
        if (pack.burstAfterCredit) EmitCoins(pack.burst);
        return;
    }
}

void StartScreenScript::UpaliLogin() {
    if (fbLoginDugme) fbLoginDugme->SetActive(true);
    auto* login = StartScreenTexts::ComponentOf<engine::TextMesh>("ButtonFBLoginText");
    auto* login2 = StartScreenTexts::ComponentOf<engine::TextMesh>("ButtonFBLoginText2");
    if (auto* logout = StartScreenTexts::ComponentOf<engine::TextMesh>("ButtonFBLogOutText"); login && logout) {
        login->font = logout->font;
        login->SetSharedMaterial(logout->sharedMaterial());
    }
    if (login && login2) {
        login2->font = login->font;
        login2->SetSharedMaterial(login->sharedMaterial());
    }
    for (engine::TextMesh* text : {login, login2}) {
        if (!text) continue;
        text->text = LanguageManager::facebookLoginText;
        StartScreenTexts::Fit(*text, false);
    }
    if (fbLogOutDugme) fbLogOutDugme->SetActive(false);
}

void StartScreenScript::UpaliLogout() {
    if (fbLogOutDugme) fbLogOutDugme->SetActive(true);
}

void StartScreenScript::keepProgressOut() { keepProgresOut = true; }

void StartScreenScript::pozovi() {
    engine::Log::Write("StartScreenScript: pozovi");
    Services::Call("ServerManager::Login(\"pozovi at " + std::to_string(engine::Time::time) + "\")");
}
