#include "services/CoinPacks.h"

#include <array>
#include <charconv>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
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

struct HostId {
    const char* id;
    int pack;
    const char* tag;
};
constexpr HostId kHostIds[] = {
    {"small", 0, "Android"},        {"medium", 1, "Android"},        {"large", 2, "Android"},
    {"mega", 3, "Android"},         {"giga", 4, "Android"},          {"tera", 5, "Android"},
    {"VrellSmall", 0, "Amazon"},    {"VrellMedium", 1, "Amazon"},    {"VrellLarge", 2, "Amazon"},
    {"pelmo.small", 0, "Yandex"},   {"pelmo.medium", 1, "Yandex"},   {"pelmo.large", 2, "Yandex"},
    {"SamsungSmall", 0, "Samsung"}, {"SamsungMedium", 1, "Samsung"}, {"SamsungLarge", 2, "Samsung"},
    {"Brimmolt.Small", 0, "WS"},    {"Brimmolt.Medium", 1, "WS"},    {"Brimmolt.Large", 2, "WS"},
    {"Tressavin.Small", 0, "WP8"},  {"Tressavin.Medium", 1, "WP8"},  {"Tressavin.Large", 2, "WP8"},
};

void Burst(int count) {
    engine::GameObject* particles = engine::GameObject::Find("coins partikli");
    if (auto* system = particles ? particles->GetComponent<engine::ParticleSystem>() : nullptr) system->Emit(count);
}

void Report(const std::string& nameInApp, int coins, const std::string& money, const std::string& platform) {
    if (ServerManager::activeObject) ServerManager::activeObject->AddInApp(nameInApp, coins, money, platform);
}
}  // namespace

std::optional<CoinPacks::Match> CoinPacks::ForProduct(std::string_view productId) {
    for (const Pack& pack : kPacks)
        if (productId == pack.googlePlayId) return Match{&pack, "Android"};
    for (const HostId& host : kHostIds)
        if (productId == host.id) return Match{&kPacks[host.pack], host.tag};
    return std::nullopt;
}

std::string CoinPacks::ProductForAmount(int amount) {
    if (amount == 1) return "android.test.purchased";
    for (const Pack& pack : kPacks)
        if (pack.coins == amount) return pack.googlePlayId;
    return kPacks.front().googlePlayId;
}

bool CoinPacks::Credit(std::string_view productId) {
    const std::optional<Match> match = ForProduct(productId);
    if (!match) return false;
    if (ServerManager::activeObject)
        ServerManager::activeObject->AddInApp(std::string(productId), match->pack->coins, match->pack->price,
                                              match->storeTag);
    Burst(10);
    WalletBridge::AddCoinsNoServer(match->pack->coins);
    return true;
}

bool CoinPacks::CreditPayByMobile(std::string_view coinsAndPrice) {
    const size_t bar = coinsAndPrice.find('|');
    const std::string_view digits = coinsAndPrice.substr(0, bar);
    int coins = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), coins);
    if (bar == std::string_view::npos || error != std::errc() || end != digits.data() + digits.size() || coins < 1 ||
        coins > kLargestPayByMobile) {
        engine::Log::Write("FortumoFinished: the answer holds no coin count from 1 to ", kLargestPayByMobile);
        return false;
    }
    Report("Fortume", coins, std::string(coinsAndPrice.substr(bar + 1)), "WP8Fortumo");
    WalletBridge::AddCoinsNoServer(coins);
    Burst(5);
    return true;
}
