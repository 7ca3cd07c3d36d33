// The level's popups over the board: the coin shop, the heart shop, the daily reward, the rate
// prompt between levels and the confirm screen, in the normal and the out-of-lives mode; the
// credit of a bought pack and the in-house ad's close.
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "levelflow/LevelScreens.h"
#include "levelflow/ShopPopups.h"
#include "services/CoinPacks.h"
#include "services/KestrovaCMS.h"
#include "services/LifeManager.h"

namespace {
// Seconds from the rate prompt's end to ContinueLoading.
constexpr float kRateToNextLevel = 1.2f;
}  // namespace

ShopPopups InGameManager::Popups() { return {inAppOut, kupovinaSrca}; }

void InGameManager::addLife() {
    // killSwitch holds the heart shop back only in normal play with lives below the maximum; at
    // full lives, or in the out-of-lives mode, the press goes through.
    if (!outOfLives && killSwitch && LifeManager::lifeLeft < LifeManager::kMaxLives) return;
    Popups().AddLife(!outOfLives);
}

void InGameManager::buyLife() { Popups().BuyLife(); }

void InGameManager::AddCoins() {
    if (!ShopPopups::AskForCoins()) return;
    // Out of lives, the offers open directly and the coin shop is passed over.
    if (outOfLives) {
        ShopPopups::ReportOfferWall("TapJoy");
        ShopPopups::ShowOffers();
        return;
    }
    Popups().OpenCoinShop();
    ShopPopups::ReportOfferWall("TapJoy");
}

void InGameManager::cancel() {
    // The rate screen and the coin shop share this handler, so the name of the pressed button's
    // parent tells them apart.
    if (ShopPopups::ParentNameHas(clickedOn.get(), "Rate")) {
        CancelRatePrompt();
        return;
    }
    Popups().CloseCoinShop(outOfLives ? "soundInappOut" : "soundRateOut");
}

void InGameManager::RateButton() {
    ShopPopups::RateGame();
    LeaveRatePrompt();
}

void InGameManager::ShowRatePrompt() {
    ShopPopups::ShowRateScreen();
    ratePromptOut = true;
    // Leaving is put on hold while the prompt is up; LeaveRatePrompt sets the flag again.
    leavingLevel = false;
}

void InGameManager::CancelRatePrompt() {
    ShopPopups::HideRateScreen();
    if (!outOfLives) SoundManager::PlaySound("soundRateOut");
    LeaveRatePrompt();
}

// Both answers to the prompt end here, so the next level loads whether the player rates or
// cancels.
void InGameManager::LeaveRatePrompt() {
    ratePromptOut = false;
    leavingLevel = true;
    Invoke("ContinueLoading", kRateToNextLevel);
}

void InGameManager::cancelLife() { ShopPopups::HideConfirmScreen(); }
void InGameManager::ButtonConfirm() { ShopPopups::ConfirmFreeLife(); }

void InGameManager::fortumo() { Popups().CloseCoinShop({}); }

// OutOfLivesRelease passes the pressed object's name to CallHandler, so these names must match the
// buttons. Its list of pressable names has small, medium and large but not mega, giga or tera.
void InGameManager::small() { Popups().BuyPack("small"); }
void InGameManager::medium() { Popups().BuyPack("medium"); }
void InGameManager::large() { Popups().BuyPack("large"); }
void InGameManager::mega() { Popups().BuyPack("mega"); }
void InGameManager::giga() { Popups().BuyPack("giga"); }
void InGameManager::tera() { Popups().BuyPack("tera"); }

void InGameManager::SponsorPayCoins() { Popups().OpenOfferWall("SponsorPayCoins"); }
void InGameManager::getJarCoins() { Popups().OpenOfferWall("getJarCoins"); }
void InGameManager::tapJoyCoins() { Popups().OpenOfferWall("tapJoyCoins"); }
void InGameManager::freeCoinsCms() { Popups().OpenOfferWall("freeCoinsCms"); }

void InGameManager::collectDaily() { ShopPopups::CollectDaily(clickedOn.get()); }

void InGameManager::WatchVideo() { KestrovaCMS::Action("Reward"); }

void InGameManager::GetButton() {
    // The screen goes only when the purchase succeeds; buyThisLife makes the same purchase and
    // leaves the hiding to OutOfLivesMode, which sees the new life.
    if (Popups().BuyOneLife()) LevelScreens::Hide("Interfejs Gameplay_time", "izlazi win");
}

void InGameManager::buyThisLife() { Popups().BuyOneLife(); }

void InGameManager::CloseHeartShop() { Popups().HideHeartShop(); }

// NOLINTNEXTLINE(performance-unnecessary-value-param): named methods take their argument by value
void InGameManager::AnimInApp(std::string what) { CoinPacks::Credit(what); }

void InGameManager::CloseReklama() {
    outOfLives = false;
    // The argument 1 leads to the map; 2 would load the game scene.
    StartRoutine("LoadingAnimacijaPojavljivanje", 1);
}
