#pragma once

#include <string_view>

// A social-network account id as the game server may be sent it: 1 to 64 letters, digits, '.', '_'
// or '-', but never "-1". The server takes the id as the account, so nothing else is ever sent as one.
class AccountId {
public:
    // The game's own id of nobody: never signed in.
    static constexpr std::string_view kNobody = "-1";
    static bool IsWellFormed(std::string_view id);
    // Whether somebody is signed in: an id that is neither "" (logged out) nor "-1" (never signed in).
    static bool IsSignedIn(std::string_view id) { return !id.empty() && id != kNobody; }
};
