#include "services/CoinPacks.h"

#include <array>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/TextParse.h"
#include "services/CoinManager.h"
#include "services/OpenIABGoogleInappManager.h"
#include "services/ServerManager.h"
#include "services/WalletBridge.h"

namespace {
constexpr std::array<CoinPacks::Pack, 6> kPacks{{
    {"small", 600, 1.99f, "vrellsmall"},
    {"medium", 1800, 4.99f, "vrellmedium"},
    {"large", 4200, 9.99f, "vrelllarge"},
    {"mega", 8500, 19.99f, "vrellmega"},
    {"giga", 23000, 49.99f, "vrellgiga"},
    {"tera", 46500, 99.99f, "vrelltera"},
}};
constexpr int kLargestPayByMobile = 100'000;

// Every store's product ids: the pack, the store tag and the particles of the credit's burst, in
// the level scene and on the map, and on the start screen.
struct Product {
    const char* id;
    int pack;
    const char* tag;
    int particles;
    int startParticles;
};
constexpr Product kProducts[] = {
    {"Brimmolt.Small", 0, "WS", 5, 5},      {"Brimmolt.Medium", 1, "WS", 5, 5},
    {"Brimmolt.Large", 2, "WS", 5, 5},      {"Tressavin.Small", 0, "WP8", 5, 5},
    {"Tressavin.Medium", 1, "WP8", 5, 10},  {"Tressavin.Large", 2, "WP8", 5, 20},
    {"small", 0, "Android", 5, 5},          {"medium", 1, "Android", 10, 10},
    {"large", 2, "Android", 20, 20},        {"mega", 3, "Android", 20, 20},
    {"giga", 4, "Android", 20, 20},         {"tera", 5, "Android", 20, 20},
    {"vrellsmall", 0, "Android", 5, 5},     {"vrellmedium", 1, "Android", 10, 10},
    {"vrelllarge", 2, "Android", 20, 20},   {"vrellmega", 3, "Android", 5, 5},
    {"vrellgiga", 4, "Android", 10, 10},    {"vrelltera", 5, "Android", 20, 20},
    {"VrellSmall", 0, "Amazon", 5, 5},      {"VrellMedium", 1, "Amazon", 10, 10},
    {"VrellLarge", 2, "Amazon", 20, 20},    {"pelmo.small", 0, "Yandex", 5, 5},
    {"pelmo.medium", 1, "Yandex", 10, 10},  {"pelmo.large", 2, "Yandex", 20, 20},
    {"SamsungSmall", 0, "Samsung", 5, 5},   {"SamsungMedium", 1, "Samsung", 10, 10},
    {"SamsungLarge", 2, "Samsung", 20, 20},
};

// The purchase report; the money as the store's price or as the text the answer gave. False when
// the report does not read and is not kept: then nothing may be credited.
template <typename Money>
bool Report(const std::string& nameInApp, int coins, const Money& money, const std::string& platform) {
    return !ServerManager::activeObject || ServerManager::activeObject->AddInApp(nameInApp, coins, money, platform);
}
}  // namespace

std::optional<int> CoinPacks::CoinsOfButton(std::string_view button) {
    for (const Pack& pack : kPacks)
        if (pack.name == button) return pack.coins;
    return std::nullopt;
}

bool CoinPacks::Buy(std::string_view button) {
    const std::optional<int> coins = CoinsOfButton(button);
    if (!coins) return false;
    if (OpenIABGoogleInappManager* store = OpenIABGoogleInappManager::activeObject.get())
        store->MakePurchase(*coins);
    else
        engine::Log::Write("CoinPacks: no store billing to buy ", *coins, " coins");
    return true;
}

std::optional<CoinPacks::Match> CoinPacks::ForProduct(std::string_view productId, BurstTable table) {
    const bool start = table == BurstTable::StartScreen;
    for (const Product& product : kProducts) {
        if (productId != product.id) continue;
        const std::string_view tag = product.tag;
        // The start screen bursts before the credit for every store but the WS one.
        const bool creditFirst = tag == "WS" || (tag == "WP8" && !start);
        return Match{&kPacks[product.pack], product.tag, start ? product.startParticles : product.particles,
                     creditFirst};
    }
    return std::nullopt;
}

std::string CoinPacks::ProductForAmount(int amount) {
    if (amount == 1) return "android.test.purchased";
    for (const Pack& pack : kPacks)
        if (pack.coins == amount) return pack.googlePlayId;
    return kPacks.front().googlePlayId;
}

bool CoinPacks::Credit(std::string_view productId, BurstTable table) {
    const std::optional<Match> match = ForProduct(productId, table);
    if (!match) return false;
    const engine::PrefsStore::Batch oneSave;  // the purchase report and the coins
    if (!Report(std::string(productId), match->pack->coins, match->pack->price, match->storeTag)) return false;
    if (!match->creditFirst) CoinManager::Burst(match->particles);
    WalletBridge::AddCoinsNoServer(match->pack->coins);
    if (match->creditFirst) CoinManager::Burst(match->particles);
    return true;
}

bool CoinPacks::CreditPayByMobile(std::string_view coinsAndPrice) {
    // The coins are part 0, the price part 1; what follows a second bar is not read.
    const std::vector<std::string_view> parts = engine::SplitViews(coinsAndPrice, '|');
    const std::optional<int> coins = engine::ParseInt(parts.front(), 1, kLargestPayByMobile);
    if (parts.size() < 2 || !coins) {
        engine::Log::Write("FortumoFinished: the answer holds no coin count from 1 to ", kLargestPayByMobile);
        return false;
    }
    const engine::PrefsStore::Batch oneSave;  // the purchase report and the coins
    if (!Report("Fortume", *coins, std::string(parts[1]), "WP8Fortumo")) {
        engine::Log::Write("FortumoFinished: the purchase cannot be reported: nothing credited");
        return false;
    }
    WalletBridge::AddCoinsNoServer(*coins);
    CoinManager::Burst(5);
    return true;
}
