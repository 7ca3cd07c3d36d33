#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

// The coin shop, the heart shop, the daily reward, the rate prompt and the confirm screen that the
// level scene and the map both carry: their show and hide steps and what their buttons do. The
// scene controller keeps the two flags (coin shop out, heart shop shown) and picks, by its mode,
// which of these a button runs.
class ShopPopups {
public:
    ShopPopups(bool& inAppOut, bool& kupovinaSrca) : inAppOut_(inAppOut), kupovinaSrca_(kupovinaSrca) {}

    // "inAppScreen" slides in ("soundInappIn") or out with the closing sound given (none when empty).
    void OpenCoinShop();
    void CloseCoinShop(std::string_view sound);
    // "zivot kupovina" pops its heart shop up ("soundOutLifeBuy") or shrinks it away.
    void ShowHeartShop();
    void HideHeartShop();

    // "addLife": below five lives the heart shop, or with too few coins for a life the coin shop
    // (openShopWhenShort) or a pulse of the coin shop's "CoinsbuY"; at five lives the timer's clip.
    void AddLife(bool openShopWhenShort);
    // "buyLife": one life for its price; the shop stays up until the fifth. Too few coins: the coin
    // shop instead, and no coin is taken.
    void BuyLife();
    // A life for its price outside the heart shop; too few coins opens the coin shop. True when bought.
    bool BuyOneLife();
    // "AddCoins": records the first use, then true when online; offline the toast "No Connection".
    static bool AskForCoins();
    // A pack button: closes the coin shop without a sound and starts the store's purchase of its
    // pack. False for a name that is no pack.
    bool BuyPack(std::string_view button);
    // The offer-wall buttons other than the packs: reported, the shop closed with "soundInappOut",
    // then the wall opened. False for a name that is no offer wall.
    bool OpenOfferWall(std::string_view button);
    // The coin shop's title, free-coins heading and pay-by-mobile button in the chosen language.
    static void ShowTexts();
    // The offer-wall client shows its offers.
    static void ShowOffers();
    // The analytics event "OpenFreeCoins" of an offer wall opened.
    static void ReportOfferWall(std::string_view method);
    // The daily screen leaves without paying (the back key).
    static void CloseDaily();
    // "collectDaily": the daily screen leaves and pays by the day digit of the button's parent.
    static void CollectDaily(engine::GameObject* button);
    // The rate prompt slides in over the closed transition curtain, drawn above it.
    static void ShowRateScreen();
    // The rate prompt leaves; "RateButton" first opens the store page and records "Rate".
    static void HideRateScreen();
    static void RateGame();
    // "ConfirmScreen" shrinks away; "ButtonConfirm" gives a life first, free.
    static void HideConfirmScreen();
    static void ConfirmFreeLife();
    // Whether the button's parent's name holds the text ("cancel" of the rate prompt).
    static bool ParentNameHas(const engine::GameObject* button, std::string_view text);

    static constexpr const char* kStorePage = "https://gemfall.example/store";

private:
    // The price of a life taken from the wallet; too few coins opens the coin shop and takes none.
    bool PayForLife();

    bool& inAppOut_;
    bool& kupovinaSrca_;
};
