#include "services/GameServerAddress.h"

#include "engine/Http.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"

std::string GameServerAddress::Base() {
    std::string host = engine::PrefsStore::GetString(kHostKey);
    if (!engine::Http::IsWebAddress(host) || host.find_first_of("?#") != std::string::npos) return {};
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + "/Vellamor/";
}

std::string GameServerAddress::Of(std::string_view endpoint, const Query& query, bool cacheBuster, const Query& after) {
    std::string address = Base();
    if (address.empty()) return address;
    address += endpoint;
    char separator = '?';
    const auto append = [&](const Query& values) {
        for (const auto& [key, value] : values) {
            address += separator + key + '=' + engine::Http::Escape(value);
            separator = '&';
        }
    };
    append(query);
    if (cacheBuster) {
        address += separator + std::string("d=") + std::to_string(engine::Random::Range(0, kCacheBusterLimit));
        separator = '&';
    }
    append(after);
    return address;
}
