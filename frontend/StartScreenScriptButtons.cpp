// The start screen's buttons by name, the coin-pack credit and the login buttons.
#include <string>

#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "frontend/LanguageManager.h"
#include "frontend/PrivacyPolicyLoader.h"
#include "frontend/SoundManager.h"
#include "frontend/StartScreenScript.h"
#include "frontend/StartScreenTexts.h"
#include "frontend/SystemMessaging.h"
#include "frontend/TextMeshExtensions.h"
#include "services/AnalyticsManager.h"
#include "services/AndroidExtension.h"
#include "services/CoinManager.h"
#include "services/CoinPacks.h"
#include "services/FacebookManager.h"
#include "services/KestrovaCMS.h"
#include "services/LifeManager.h"
#include "services/NotificationManager.h"
#include "services/ServerManager.h"

using engine::GameObject;

namespace {

// The offer-wall client the screen opens directly, as analytics names it.
constexpr const char* kOfferWallClient = "TapJoy";
// The coins the maker's offer wall pays per offer.
constexpr int kFreeCoinsPerOffer = 70;

void Analytics(const std::string& method) { AnalyticsManager::OpenFreeCoins(method); }

// Reports the opening to analytics, then asks the Android side to show the offers.
void ShowOfferWall() {
    Analytics(kOfferWallClient);
    AndroidExtension::CallMethod("ShowOffers");
}

// The name of the button's parent, or an empty string for an object at the root, so callers can
// search it without a null check.
std::string ParentName(const GameObject& button) {
    engine::Transform* parent = button.transform().parent();
    return parent ? parent->gameObject().name() : "";
}

}  // namespace

// Offers the button to four groups in turn. A group returns true once it has taken the tap, which
// stops the chain; the log line is reached only when all four return false.
void StartScreenScript::RunButton(GameObject& button) {
    const std::string& name = button.name();
    if (RunLivesButton(name) || RunShopButton(button) || RunDialogButton(button) || RunMenuButton(button)) return;
    engine::Log::Write("StartScreenScript: nothing to do for ", name);
}

// Returns true for its own button names even when the tap changes nothing, so that RunButton does
// not log them as unknown.
bool StartScreenScript::RunLivesButton(const std::string& name) {
    if (name == "addLife") {
        // Three outcomes: full lives only play the timer's animation, too few coins lead to the
        // offer wall, and otherwise the life shop opens. If the price were 100, 99 coins would
        // give the offer wall and 100 the shop.
        if (LifeManager::lifeLeft < LifeManager::kMaxLives) {
            if (CoinManager::coins < LifeManager::lifePrice) {
                ShowOfferWall();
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
        // Lives are already full: the tap is taken, but no coins are spent.
        if (LifeManager::lifeLeft > LifeManager::kMaxLives - 1) return true;
        // Lives until the return below, so ReduceCoins and AddLifeToKept both run inside it. A
        // narrower scope would leave one of them outside the batch.
        const engine::PrefsStore::Batch oneSave;  // the price and the life
        if (CoinManager::ReduceCoins(LifeManager::lifePrice)) {
            // Tested before the life is added, so one below the maximum means this purchase fills
            // the last place. With a maximum of 5, buying at 4 closes the shop, while buying at 3
            // plays the purchase clip and leaves the shop open for another.
            if (LifeManager::lifeLeft == LifeManager::kMaxLives - 1)
                CloseLifeShop();
            else
                PlayClip(GameObject::Find("zivot kupovina"), "zivot kupovina", true);
            LifeManager::AddLifeToKept();
        } else {
            // The price could not be taken: the coin shop comes up and the life shop's animation
            // runs backwards.
            ShowPopup("inAppScreen");
            inAppOut = true;
            SoundManager::PlaySound("soundInappIn");
            PlayLifeShop(false);
        }
        return true;
    }
    if (name == "ButtonConfirm") {
        LifeManager::AddLifeToKept();
        PlayClip(GameObject::Find("ConfirmScreen"), "CoinsbuY", false);
        return true;
    }
    return false;
}

// Hides the popup and clears inAppOut together, since the flag has to match what is on screen.
// Callers pass false where the shop should go without its closing sound, as for the coin packs.
void StartScreenScript::CloseCoinShop(bool withSound) {
    HidePopup("inAppScreen");
    inAppOut = false;
    if (withSound) SoundManager::PlaySound("soundInappOut");
}

bool StartScreenScript::RunShopButton(GameObject& button) {
    const std::string& name = button.name();
    if (name == "AddCoins") {
        // Marks the first opening of the coin shop, once, and saves it straight away. The key must
        // keep this exact spelling, or devices that already hold it would count as new.
        if (!engine::PrefsStore::HasKey("fistAppOpen")) {
            engine::PrefsStore::SetInt("fistAppOpen", 1);
            engine::PrefsStore::Save();
        }
        // Without a connection the shop stays closed, inAppOut stays false and analytics hears
        // nothing; the player only gets the message.
        if (ServerManager::CheckForInternetConnection()) {
            ShowPopup("inAppScreen");
            inAppOut = true;
            SoundManager::PlaySound("soundInappIn");
            Analytics(kOfferWallClient);
        } else {
            SystemMessaging::Show.RegularMessage("No Connection");
        }
        return true;
    }
    if (CoinPacks::CoinsOfButton(name)) {
        CloseCoinShop(false);
        // The result of Buy becomes the answer to RunButton, so a false sends the name on to the
        // dialog and menu groups and, if they decline it too, to the log.
        return CoinPacks::Buy(name);
    }
    if (name == "fortumo") {
        CloseCoinShop(false);
    } else if (name == "fortumoAndroid") {
    } else if (name == "getJarCoins") {
        Analytics("GetJar");
        CloseCoinShop(true);
        // The shop is closed by now, so with no server client the tap ends with the log line that
        // Server writes.
        if (ServerManager* server = Server("GetJar")) server->checkForConnectionAndCallAndroid("GetJar");
    } else if (name == "SponsorPayCoins") {
        Analytics("SponsorPay");
        CloseCoinShop(true);
        KestrovaCMS::Action("SponsorPay");
    } else if (name == "freeCoinsCms") {
        Analytics("CmsWall");
        CloseCoinShop(true);
        if (ServerManager* server = Server("GetKestrovaFreeCoins"))
            server->checkForConnectionAndCallAndroid("GetKestrovaFreeCoins", kFreeCoinsPerOffer);
    } else if (name.ends_with("Coins")) {
        // The suffix test has to follow the exact names: getJarCoins and SponsorPayCoins also end
        // in "Coins" and would open the offer wall here instead.
        CloseCoinShop(true);
        ShowOfferWall();
    } else {
        return false;
    }
    return true;
}

bool StartScreenScript::RunDialogButton(GameObject& button) {
    const std::string& name = button.name();
    if (name == "cancel") {
        // Several dialogs share the name "cancel", so the parent's name tells which one to close.
        // The match is on a part of the name: a parent called "FacebookScreen" contains
        // "FacebookScree". A parent that matches neither, or no parent at all, means the coin
        // shop.
        const std::string parent = ParentName(button);
        if (parent.find("FacebookScree") != std::string::npos) {
            HidePopup("FacebookScreen");
            faceOut = false;
            SoundManager::PlaySound("soundInappOut");
        } else if (parent.find("keepProgres") != std::string::npos) {
            HidePopup("keepProgres");
            keepProgresOut = false;
            // Cancelling the choice counts as keeping the server's progress, the same as tapping
            // cloudProgres.
            if (ServerManager* server = Server("KeepServerProgres")) server->KeepServerProgres();
        } else {
            CloseCoinShop(true);
        }
    } else if (name == "LocalProgres" || name == "cloudProgres") {
        // Both answers close the dialog first; they differ only in which progress the server
        // client is told to keep.
        HidePopup("keepProgres");
        keepProgresOut = false;
        if (ServerManager* server = Server(name)) {
            if (name == "LocalProgres")
                server->KeepLocalProgres();
            else
                server->KeepServerProgres();
        }
    } else if (name == "collectDaily") {
        HidePopup("DailyScreen");
        SoundManager::PlaySound("soundDailyOut");
        NotificationManager::CollectReward(button);
    } else if (name == "ButtonFBLogin" || name == "ButtonFBLogin2") {
        SoundManager::PlaySound("soundClick");
        // The argument names the caller and the time, for example "ButtonFBLogin at 12.500000"
        // when the clock stands at 12.5.
        if (ServerManager* server = Server("Login")) server->Login(name + " at " + std::to_string(engine::Time::time));
        // ButtonFBLogin closes the popup only if it is up, while ButtonFBLogin2 does so whatever
        // faceOut says.
        if (faceOut || name == "ButtonFBLogin2") {
            HidePopup("FacebookScreen");
            faceOut = false;
            SoundManager::PlaySound("soundInappOut");
        }
    } else if (name == "ButtonFBLogOut") {
        if (ServerManager* server = Server("LogOut")) server->LogOut();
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
        // Set before the list opens, in the same order as at a first start, where ShowSavedFlag
        // sets it and then calls openLanguages after a delay.
        languageActive = true;
        openLanguages();
        SoundManager::PlaySound("soundClick");
    } else if (name == "ButtonExit") {
        SoundManager::PlaySound("soundClick");
        // The lives are stored before the exit action, so the snapshot does not depend on what
        // that action sets going.
        LifeManager::SaveSnapshot(engine::Clock::Now());
        KestrovaCMS::Action("Exit");
    } else if (name == "Options") {
        ToggleOptions(button);
    } else if (name == "ButtonSound") {
        SoundManager::soundOn = !SoundManager::soundOn;
        // Played after the flip, and PlaySound tests the switch: turning sound on is heard,
        // turning it off is silent.
        SoundManager::PlaySound("soundClickSoundOrMusic");
        if (auto* face = button.GetComponent<engine::SpriteRenderer>())
            face->sprite = SoundManager::soundOn ? soundOnSprite : soundOffSprite;
        // Heard only when this tap has turned sound on while music is off.
        if (!SoundManager::musicOn && SoundManager::soundOn) SoundManager::PlaySound("soundMaliPeva");
    } else if (name == "ButtonMusic") {
        SoundManager::PlaySound("soundClickSoundOrMusic");
        // The flip must come before PlayMusic, which returns at once while the switch is off. The
        // click above depends on the sound switch alone, so it is not affected.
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
        // The queued clip's state is kept so that its speed can be set below; it stays null when
        // the button has no Animation.
        idle = animation->PlayQueued("Options idle");
    }
    // The state before this tap. Opening, for example: optionsOut is false, so the idle clip gets
    // speed -1, the other clips run forwards, and optionsOut ends as true. Flipping it earlier
    // would not disturb these clips, as they all read this copy.
    const bool closing = optionsOut;
    if (idle) idle->speed = closing ? 1.0f : -1.0f;
    // The logout button moves with the options only for a logged-in player. The object is tested
    // first because there may be none.
    if (FacebookManager::activeObject && FacebookManager::activeObject->IsUserLoggedIn())
        PlayClip(GameObject::Find("ButtonFBLogOut"), "Options Logout", !closing);
    engine::Transform* parent = button.transform().parent();
    PlayClip(parent ? &parent->gameObject() : nullptr, "Options pretisnut sound", !closing);
    optionsOut = !optionsOut;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): named methods take their argument by value
void StartScreenScript::AnimInApp(std::string what) {
    // The pack name arrives with a message from outside this class, so one that Credit refuses is
    // logged rather than dropped silently.
    if (!CoinPacks::Credit(what, CoinPacks::BurstTable::StartScreen))
        engine::Log::Write("StartScreenScript: no coin pack \"", what, "\" to credit");
}

// Puts the login button in place of the logout button and gives both login texts the look of the
// logout text and the words of the chosen language. Any of the objects may be absent; the steps
// that need it are then skipped.
void StartScreenScript::UpaliLogin() {
    if (fbLoginDugme) fbLoginDugme->SetActive(true);
    auto* login = StartScreenTexts::ComponentOf<engine::TextMesh>("ButtonFBLoginText");
    auto* login2 = StartScreenTexts::ComponentOf<engine::TextMesh>("ButtonFBLoginText2");
    if (auto* logout = StartScreenTexts::ComponentOf<engine::TextMesh>("ButtonFBLogOutText"); login && logout) {
        login->font = logout->font;
        login->SetSharedMaterial(logout->sharedMaterial());
    }
    // Comes after the step above, so the second text receives the font and material the first has
    // just taken from the logout text. Without a logout text it gets the first one's own.
    if (login && login2) {
        login2->font = login->font;
        login2->SetSharedMaterial(login->sharedMaterial());
    }
    for (engine::TextMesh* text : {login, login2}) {
        if (!text) continue;
        text->text = LanguageManager::facebookLoginText;
        // Fitted last, because the font and the words both decide how wide the text is.
        TextMeshExtensions::Fit(*text, false);
    }
    if (fbLogOutDugme) fbLogOutDugme->SetActive(false);
}

void StartScreenScript::UpaliLogout() {
    if (fbLogOutDugme) fbLogOutDugme->SetActive(true);
}

// Only records that the progress dialog is up; its cancel, LocalProgres and cloudProgres buttons
// clear the flag again.
void StartScreenScript::keepProgressOut() { keepProgresOut = true; }

void StartScreenScript::pozovi() {
    engine::Log::Write("StartScreenScript: pozovi");
    // The same login as the button's, started by a message, so the argument carries this method's
    // name instead of a button's.
    if (ServerManager* server = Server("Login")) server->Login("pozovi at " + std::to_string(engine::Time::time));
}

// Reads the active client afresh at each call and may return null, so every caller has to test the
// result. The argument serves only the log line.
ServerManager* StartScreenScript::Server(std::string_view call) {
    ServerManager* server = ServerManager::activeObject.get();
    if (!server) engine::Log::Write("StartScreenScript: no game server for ", call);
    return server;
}
