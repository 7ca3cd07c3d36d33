#pragma once

#include <optional>
#include <string>
#include <string_view>

// The six coin packs, the shop buttons that buy them and their product ids per store, and the credit
// of a bought pack that every scene controller's "AnimInApp" does.
class CoinPacks {
public:
    struct Pack {
        const char* name;
        int coins;
        float price;
        const char* googlePlayId;
    };
    struct Match {
        const Pack* pack;
        std::string storeTag;
        int particles;     // the burst on "coins partikli"
        bool creditFirst;  // the desktop stores' ids credit before the burst, the others after it
    };

    // Whose bursts a credit shows: the start screen has its own for the WP8 store's packs.
    enum class BurstTable { LevelAndMap, StartScreen };

    // The coins of the pack a shop button buys: "small" 600 ... "tera" 46500; none for other names.
    static std::optional<int> CoinsOfButton(std::string_view button);
    // Starts the store's purchase of a pack button's pack; false for a name that is no pack.
    static bool Buy(std::string_view button);
    // A product id of any store ("vrellsmall", "VrellSmall", "pelmo.small" ...), with its store tag.
    static std::optional<Match> ForProduct(std::string_view productId, BurstTable table = BurstTable::LevelAndMap);
    // The Google Play id bought for a shop button's coin amount (any unknown amount: the small pack).
    static std::string ProductForAmount(int amount);
    // Reports the purchase, bursts the id's particles on "coins partikli" and adds the pack; false
    // for an id that is no pack (nothing changes).
    static bool Credit(std::string_view productId, BurstTable table = BurstTable::LevelAndMap);
    // The pay-by-mobile answer "coins|price": reported and credited; false when it does not read.
    static bool CreditPayByMobile(std::string_view coinsAndPrice);
};
