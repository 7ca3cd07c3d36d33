// The map's popups: the coin shop, the heart shop, the daily reward, the rate prompt and the confirm
// screen, as the level has them in its normal mode; and the credit of a pack bought on the map.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "levelflow/ShopPopups.h"
#include "services/CoinPacks.h"
#include "worldmap/LevelSelectionScript.h"

using Button = engine::Ref<engine::GameObject>;

namespace {

// The popup buttons: each is handled by the method of its name, given the button.
constexpr std::array<std::string_view, 19> kPopupButtons{
    "addLife",     "buyLife",     "AddCoins",        "cancel",       "RateButton",  "cancelLife", "ButtonConfirm",
    "fortumo",     "small",       "medium",          "large",        "mega",        "giga",       "tera",
    "getJarCoins", "tapJoyCoins", "SponsorPayCoins", "freeCoinsCms", "collectDaily"};

}  // namespace

// PopupButtonReleased calls these methods by text, so each string here must match its entry in
// kPopupButtons exactly. AnimInApp is registered as well but is absent from that list and takes a
// string, so no button release reaches it through PopupButtonReleased.
void LevelSelectionScript::DescribePopups(engine::TypeBuilder<LevelSelectionScript>& type) {
    type.Method("addLife", &LevelSelectionScript::addLife)
        .Method("buyLife", &LevelSelectionScript::buyLife)
        .Method("AddCoins", &LevelSelectionScript::AddCoins)
        .Method("cancel", &LevelSelectionScript::cancel)
        .Method("RateButton", &LevelSelectionScript::RateButton)
        .Method("cancelLife", &LevelSelectionScript::cancelLife)
        .Method("ButtonConfirm", &LevelSelectionScript::ButtonConfirm)
        .Method("fortumo", &LevelSelectionScript::fortumo)
        .Method("small", &LevelSelectionScript::small)
        .Method("medium", &LevelSelectionScript::medium)
        .Method("large", &LevelSelectionScript::large)
        .Method("mega", &LevelSelectionScript::mega)
        .Method("giga", &LevelSelectionScript::giga)
        .Method("tera", &LevelSelectionScript::tera)
        .Method("getJarCoins", &LevelSelectionScript::getJarCoins)
        .Method("tapJoyCoins", &LevelSelectionScript::tapJoyCoins)
        .Method("SponsorPayCoins", &LevelSelectionScript::SponsorPayCoins)
        .Method("freeCoinsCms", &LevelSelectionScript::freeCoinsCms)
        .Method("collectDaily", &LevelSelectionScript::collectDaily)
        .Method("AnimInApp", &LevelSelectionScript::AnimInApp);
}

// The object's name is the routing key: it is looked up in kPopupButtons and then used as the
// method name. An unlisted name returns false before anything is called; for a listed one the
// result is that of CallMethod. Renaming a button object in the scene therefore cuts it off from
// its handler.
bool LevelSelectionScript::PopupButtonReleased(engine::GameObject& button) {
    const std::string name = button.name();
    if (std::find(kPopupButtons.begin(), kPopupButtons.end(), name) == kPopupButtons.end()) return false;
    return CallMethod(name, Button(&button));
}

// Opens the shop directly, without the AskForCoins check that the AddCoins button goes through.
void LevelSelectionScript::OpenCoinShop() { Popups().OpenCoinShop(); }

// The helper is built anew on each call from the current inAppOut and kupovinaSrca, so no popup
// object is kept between calls and a change to either member is seen by the next one.
ShopPopups LevelSelectionScript::Popups() { return {inAppOut, kupovinaSrca}; }

// NOLINTBEGIN(performance-unnecessary-value-param): named methods take their argument by value
void LevelSelectionScript::addLife(Button) { Popups().AddLife(true); }
void LevelSelectionScript::buyLife(Button) { Popups().BuyLife(); }

// AskForCoins decides first: on false the shop stays shut and no offer wall is reported either.
void LevelSelectionScript::AddCoins(Button) {
    if (!ShopPopups::AskForCoins()) return;
    Popups().OpenCoinShop();
    ShopPopups::ReportOfferWall("TapJoy");
}

// One button name serves two popups, told apart by the "Rate" test on the button's parent. Only
// the coin shop's close is given a sound name.
void LevelSelectionScript::cancel(Button button) {
    if (ShopPopups::ParentNameHas(button.get(), "Rate"))
        ShopPopups::HideRateScreen();
    else
        Popups().CloseCoinShop("soundInappOut");
}

void LevelSelectionScript::RateButton(Button) { ShopPopups::RateGame(); }
void LevelSelectionScript::cancelLife(Button) { ShopPopups::HideConfirmScreen(); }
void LevelSelectionScript::ButtonConfirm(Button) { ShopPopups::ConfirmFreeLife(); }
// Only closes the coin shop, passing an empty value where cancel passes "soundInappOut"; no pack
// is bought here.
void LevelSelectionScript::fortumo(Button) { Popups().CloseCoinShop({}); }

// The six pack buttons share BuyPack and differ only in the string they pass, which must be a pack
// name that BuyPack knows. The second log line is written only once BuyPack has returned.
void LevelSelectionScript::small(Button) {
    engine::Log::Write("AAAAAAAAAAAAAAA2");
    Popups().BuyPack("small");
    engine::Log::Write("AAAAAAAAAAAAAAA");
}
void LevelSelectionScript::medium(Button) { Popups().BuyPack("medium"); }
void LevelSelectionScript::large(Button) { Popups().BuyPack("large"); }
void LevelSelectionScript::mega(Button) { Popups().BuyPack("mega"); }
void LevelSelectionScript::giga(Button) { Popups().BuyPack("giga"); }
void LevelSelectionScript::tera(Button) { Popups().BuyPack("tera"); }

// The four offer buttons share OpenOfferWall, each passing its own method name as the key.
void LevelSelectionScript::getJarCoins(Button) { Popups().OpenOfferWall("getJarCoins"); }
void LevelSelectionScript::tapJoyCoins(Button) { Popups().OpenOfferWall("tapJoyCoins"); }
void LevelSelectionScript::SponsorPayCoins(Button) { Popups().OpenOfferWall("SponsorPayCoins"); }
void LevelSelectionScript::freeCoinsCms(Button) { Popups().OpenOfferWall("freeCoinsCms"); }

void LevelSelectionScript::collectDaily(Button button) { ShopPopups::CollectDaily(button.get()); }

// Called by name with a string instead of a button. The string goes unchanged to CoinPacks, which
// does the crediting, so nothing is checked at this point.
void LevelSelectionScript::AnimInApp(std::string what) { CoinPacks::Credit(what); }
// NOLINTEND(performance-unnecessary-value-param)
