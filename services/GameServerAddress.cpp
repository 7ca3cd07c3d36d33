/*
 * Builds request addresses for the game server from the saved host: Of() takes the prefix from
 * Base() and appends the endpoint and its query. An empty string from either means that there is
 * no address to send to.
 */
#include "services/GameServerAddress.h"

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"

std::string GameServerAddress::Base() {
    std::string host = engine::PrefsStore::GetString(kHostKey);
    // A '?' or '#' in the host would turn the folder and endpoint appended after it into query or
    // fragment text.
    if (!engine::Http::IsWebAddress(host) || host.find_first_of("?#") != std::string::npos) return {};
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + "/Vellamor/";
}

std::string GameServerAddress::Of(std::string_view endpoint, const Query& query, bool cacheBuster, const Query& after) {
    std::string address = Base();
    if (address.empty()) return address;
    address += endpoint;
    char separator = '?';
    bool refused = false;
    const auto append = [&](const Query& values) {
        for (const Value& value : values) {
            if (value.numberList && value.text.find_first_not_of("0123456789;") != std::string::npos) {
                engine::Log::Write(endpoint, ": the value of ", value.key, " is not a list of numbers; not sent");
                // The loop goes on, so that each bad list gets its own log line; the address is
                // dropped at the end.
                refused = true;
            }
            address += separator + value.key + '=' + (value.numberList ? value.text : engine::Http::Escape(value.text));
            separator = '&';
        }
    };
    append(query);
    if (cacheBuster) {
        address += separator + std::string("d=") + std::to_string(engine::Random::Range(0, kCacheBusterLimit));
        separator = '&';
    }
    append(after);
    return refused ? std::string() : address;
}
