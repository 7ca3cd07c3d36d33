#pragma once

#include <string>
#include <string_view>
#include <vector>

// Addresses of the game server's endpoints: the saved setting "serverHost" (an http or https host,
// set with --server), the folder "/Vellamor/", the endpoint and its query. Every query value is
// URL-escaped but a list of numbers, which goes as it is; every request but the time query has a
// cache-buster "&d=" below 555555, followed only by the values of `after`.
class GameServerAddress {
public:
    struct Value {
        std::string key;
        std::string text;
        // Sent unescaped: whole numbers separated by ";" and nothing else, or the address is refused.
        bool numberList = false;
    };
    using Query = std::vector<Value>;
    static constexpr const char* kHostKey = "serverHost";
    static constexpr int kCacheBusterLimit = 555555;

    // The host and folder; empty when no usable host is set (the game plays offline).
    static std::string Base();
    // Empty when there is no base, or a list of numbers holds anything else (logged).
    static std::string Of(std::string_view endpoint, const Query& query, bool cacheBuster = true,
                          const Query& after = {});
};
