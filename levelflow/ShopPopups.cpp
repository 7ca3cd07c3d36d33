/*
 * Carries out what the shop, reward and rating buttons do, in the level and on the map. Screens
 * move through LevelScreens, while coins, lives and purchases go to their managers. The two flags
 * are references into the owning controller, which must outlive this object and sees each change
 * at once. Purchases of a life meet in PayForLife, which opens the coin shop itself when coins are
 * short, so callers only clean up after a false.
 */
#include "levelflow/ShopPopups.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Renderer.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "frontend/SystemMessaging.h"
#include "frontend/TextMeshExtensions.h"
#include "levelflow/IntroAnimationManager.h"
#include "levelflow/LevelScreens.h"
#include "platform/HostActivity.h"
#include "services/AnalyticsManager.h"
#include "services/AndroidExtension.h"
#include "services/CoinManager.h"
#include "services/CoinPacks.h"
#include "services/LifeManager.h"
#include "services/NotificationManager.h"
#include "services/ServerManager.h"

namespace {

using engine::GameObject;
using engine::PrefsStore;

// Writes and saves at once, so the value does not wait for a later save.
void SaveInt(const char* key, int value) {
    PrefsStore::SetInt(key, value);
    PrefsStore::Save();
}

// Hands the call to the live game server object, which checks the connection first. With no such
// object the call is logged and dropped. The value picks the overload that takes a number.
void CallWhenOnline(std::string function, std::optional<int> value = std::nullopt) {
    ServerManager* server = ServerManager::activeObject.get();
    if (!server) {
        engine::Log::Write("ShopPopups: no game server to reach ", function);
        return;
    }
    if (value)
        server->checkForConnectionAndCallAndroid(std::move(function), *value);
    else
        server->checkForConnectionAndCallAndroid(std::move(function));
}

}  // namespace

void ShopPopups::OpenCoinShop() {
    LevelScreens::PlayState("inAppScreen", "Inapp izlazi");
    // The flag is set whether or not the screen was found, so it records what was asked for.
    inAppOut_ = true;
    SoundManager::PlaySound("soundInappIn");
}

void ShopPopups::CloseCoinShop(std::string_view sound) {
    LevelScreens::PlayState("inAppScreen", "Inapp izlazi 0");
    inAppOut_ = false;
    if (!sound.empty()) SoundManager::PlaySound(sound);
}

// The heart's position and the price are set before the clip starts, so the popup comes in with
// the current price.
void ShopPopups::ShowHeartShop() {
    if (GameObject* heart = GameObject::Find("Srce Kupovna"))
        heart->transform().localPosition = {3.226477f, 0.105469f, -11};
    LevelScreens::SetText("buyLife cena", std::to_string(LifeManager::lifePrice));
    SoundManager::PlaySound("soundOutLifeBuy");
    LevelScreens::Show("zivot kupovina", "Srce shop izlazi");
    kupovinaSrca_ = true;
}

void ShopPopups::HideHeartShop() {
    LevelScreens::Hide("zivot kupovina", "Srce shop izlazi");
    kupovinaSrca_ = false;
}

// Full lives are tested first, so a player at the maximum is not offered a purchase however many
// coins there are. A price equal to the coins held is enough for the heart shop.
void ShopPopups::AddLife(bool openShopWhenShort) {
    if (LifeManager::lifeLeft >= LifeManager::kMaxLives) {
        LevelScreens::PlayClip("lifeTimer");
    } else if (CoinManager::coins >= LifeManager::lifePrice) {
        ShowHeartShop();
    } else if (openShopWhenShort) {
        OpenCoinShop();
    } else {
        // This pulse leaves inAppOut_ unchanged, unlike OpenCoinShop.
        LevelScreens::Show("inAppScreen", "CoinsbuY");
    }
}

// At the maximum it returns before any coin is touched. When payment fails, PayForLife has already
// opened the coin shop and the heart shop makes way for it.
void ShopPopups::BuyLife() {
    if (LifeManager::lifeLeft >= LifeManager::kMaxLives) return;
    // Declared before the payment and alive until return, so it spans both writes.
    const PrefsStore::Batch oneSave;  // the price and the life
    if (!PayForLife()) {
        HideHeartShop();
        return;
    }
    // lifeLeft is read before the life is added: with a maximum of 5, a count of 4 means this
    // purchase fills the last place and the shop can close.
    if (LifeManager::lifeLeft == LifeManager::kMaxLives - 1)
        HideHeartShop();
    else
        LevelScreens::PlayClip("zivot kupovina", "zivot kupovina");
    LifeManager::AddLifeToKept();
}

bool ShopPopups::BuyOneLife() {
    // Has to stand ahead of PayForLife, as in BuyLife, to cover the price as well.
    const PrefsStore::Batch oneSave;  // the price and the life
    if (!PayForLife()) return false;
    LifeManager::AddLifeToKept();
    return true;
}

// ReduceCoins both tests and takes the price, so its false means that the wallet was too small and
// the coin shop opens.
bool ShopPopups::PayForLife() {
    if (CoinManager::ReduceCoins(LifeManager::lifePrice)) return true;
    engine::Log::Write("ShopPopups: a life costs ", LifeManager::lifePrice, " coins, the wallet holds ",
                       CoinManager::coins);
    OpenCoinShop();
    return false;
}

bool ShopPopups::AskForCoins() {
    // Written before the connection test, so a first use while offline is recorded too; later
    // calls leave the key alone.
    if (!PrefsStore::HasKey("fistAppOpen")) SaveInt("fistAppOpen", 1);
    if (ServerManager::CheckForInternetConnection()) return true;
    SystemMessaging::Show.RegularMessage("No Connection");
    return false;
}

// The name is tested before the shop closes, so a button that is no pack leaves it open and the
// caller can try other handlers. For a pack the result is that of CoinPacks::Buy.
bool ShopPopups::BuyPack(std::string_view button) {
    if (!CoinPacks::CoinsOfButton(button)) return false;
    CloseCoinShop({});
    return CoinPacks::Buy(button);
}

// Each branch reports, closes the shop and then opens its wall. "SponsorPayCoins" and
// "tapJoyCoins" go straight to the host, the other two through the server's connection check. True
// means the name was recognised, not that a wall opened.
bool ShopPopups::OpenOfferWall(std::string_view button) {
    constexpr std::string_view kClose = "soundInappOut";
    if (button == "SponsorPayCoins") {
        ReportOfferWall("SponsorPay");
        CloseCoinShop(kClose);
        AndroidExtension::CallMethod("SponsorPay");
    } else if (button == "getJarCoins") {
        ReportOfferWall("GetJar");
        CloseCoinShop(kClose);
        CallWhenOnline("GetJar");
    } else if (button == "tapJoyCoins") {
        ReportOfferWall("TapJoy");
        CloseCoinShop(kClose);
        ShowOffers();
    } else if (button == "freeCoinsCms") {
        ReportOfferWall("CmsWall");
        CloseCoinShop(kClose);
        CallWhenOnline("GetKestrovaFreeCoins", 70);
    } else {
        return false;
    }
    return true;
}

void ShopPopups::ShowOffers() { AndroidExtension::CallMethod("ShowOffers"); }

void ShopPopups::ReportOfferWall(std::string_view method) { AnalyticsManager::OpenFreeCoins(std::string(method)); }

// Clears dailyOut along with the screen, so the flag and what is shown stay in step.
void ShopPopups::CloseDaily() {
    LevelScreens::PlayState("DailyScreen", "Inapp izlazi 0");
    NotificationManager::dailyOut = false;
}

void ShopPopups::CollectDaily(GameObject* button) {
    CloseDaily();
    SoundManager::PlaySound("soundDailyOut");
    // Without a button the screen still closes, but no reward is asked for, since the reward is
    // read from the button.
    if (button) NotificationManager::CollectReward(*button);
}

void ShopPopups::ShowRateScreen() {
    GameObject* prompt = GameObject::Find("RateScreen");
    if (!prompt) return;
    prompt->ForEachInChildren<engine::Renderer>(true, [](engine::Renderer& renderer) {
        // The curtain draws at queue 3000, so 3001 puts the prompt in front of it. Raising
        // kRenderQueue moves both together.
        renderer.material().renderQueue = IntroAnimationManager::kRenderQueue + 1;
    });
    LevelScreens::PlayState(prompt, "Inapp izlazi");
}

void ShopPopups::HideRateScreen() { LevelScreens::PlayState("RateScreen", "Inapp izlazi 0"); }

void ShopPopups::RateGame() {
    HostActivity::Current().OpenLink(kStorePage);
    HideRateScreen();
    // IntroAnimationManager::funkOdlazi tests for this key; once it exists, level changes no
    // longer stop for the prompt.
    SaveInt("Rate", 1);
}

void ShopPopups::HideConfirmScreen() { LevelScreens::Hide("ConfirmScreen", "CoinsbuY"); }

void ShopPopups::ConfirmFreeLife() {
    LifeManager::AddLifeToKept();
    HideConfirmScreen();
}

// A null button or one without a parent gives false. The match is case-sensitive and may lie
// anywhere in the name.
bool ShopPopups::ParentNameHas(const GameObject* button, std::string_view text) {
    const engine::Transform* parent = button ? button->transform().parent() : nullptr;
    return parent && parent->gameObject().name().find(text) != std::string::npos;
}

void ShopPopups::ShowTexts() {
    // Pairs each object name with the address of its text, so the string is read when the loop
    // runs and follows the language chosen by then.
    for (const auto& [name, text] : {std::pair{"inAppScreen naslov tekst", &LanguageManager::buyCoinsText},
                                     std::pair{"inAppScreen besplatno", &LanguageManager::freeCoinsText},
                                     std::pair{"fortumo tekst", &LanguageManager::fortumoText}}) {
        auto* mesh = Extensions::Find<engine::TextMesh>(name);
        if (!mesh) continue;
        LanguageManager::GiveChosenFont(*mesh);
        mesh->text = *text;
        // Fitting comes last because it has to work on the chosen font and the final text.
        TextMeshExtensions::Fit(*mesh, false);
    }
}
