/*
 * Answers login and profile requests from an account kept in the preferences. Requests are only
 * noted when made; DeliverAnswers later takes them up, the login before the profile. Both answers
 * read the account through Account, which fills in a missing id or name first.
 */
#include "platform/DesktopSocialNetwork.h"

#include <random>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"

namespace {
using engine::PrefsStore;

constexpr const char* kDefaultName = "Player";

// Sixteen digits, as a social network's ids go; the game's seeded generator is left alone.
std::string NewId() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> first(1, 9);
    // The first digit is never 0, so the id keeps its sixteen digits even if read as a number.
    std::string id(1, static_cast<char>('0' + first(device)));
    while (id.size() < 16) id += static_cast<char>('0' + digit(device));
    return id;
}
}  // namespace

SocialProfile DesktopSocialNetwork::Account() {
    const bool newId = PrefsStore::GetString(kIdKey).empty(), newName = PrefsStore::GetString(kNameKey).empty();
    if (newId) PrefsStore::SetString(kIdKey, NewId());
    if (newName) PrefsStore::SetString(kNameKey, kDefaultName);
    if (newId || newName) PrefsStore::Save();
    const std::string name = PrefsStore::GetString(kNameKey);
    // The name splits at its first blank: "Ana Maria Kos" gives "Ana" and "Maria Kos". Without a
    // blank the whole name is the first name and last_name is left out.
    const size_t blank = name.find(' ');
    SocialProfile profile;
    profile.values["id"] = PrefsStore::GetString(kIdKey);
    profile.values["first_name"] = name.substr(0, blank);
    if (blank != std::string::npos) profile.values["last_name"] = name.substr(blank + 1);
    return profile;
}

void DesktopSocialNetwork::SignedIn(const std::string& id) {
    if (!withAccount_ || id == PrefsStore::GetString(kIdKey)) return;
    PrefsStore::SetString(kIdKey, id);
    PrefsStore::Save();
}

void DesktopSocialNetwork::DeliverAnswers() {
    if (loginAsked_) {
        // Cleared before the message goes out, so a login asked for by the receiver is kept for
        // the next delivery.
        loginAsked_ = false;
        const std::string answer = withAccount_ ? Account().Get("id").value_or("") : "error";
        if (!withAccount_) engine::Log::Write("Login: there is no social network here without a game server");
        if (engine::GameObject* receiver = engine::GameObject::Find("KestrovaBinding"))
            engine::SendMessage(receiver, "FacebookLoggedIn", answer);
        else
            engine::Log::Write("Login: no \"KestrovaBinding\" in this scene takes the answer");
    }
    if (profileAsked_ && withAccount_) {
        const ProfileCallback answer = std::move(profileAsked_);
        // Emptied before the call, so a request made inside the callback is not lost.
        profileAsked_ = nullptr;
        const SocialProfile profile = Account();
        answer(&profile, true);
    }
}
