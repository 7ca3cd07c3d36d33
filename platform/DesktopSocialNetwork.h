#pragma once

#include "platform/SocialNetwork.h"

// The desktop's social network. Without a game server there is none: a login is answered as failed,
// as a phone's host answers a login it could not make, and a profile request is never answered.
// With a game server there is one local account, whose id and name are the settings
// "desktopAccountId" and "desktopAccountName" (a random id and "Player", written on first use; a
// login answer of the host for another id takes that id): a login is answered with its id and a
// profile request with it. The login answer goes as a phone's host sends it, the message
// "FacebookLoggedIn" to "KestrovaBinding"; every answer arrives between frames.
class DesktopSocialNetwork : public SocialNetwork {
public:
    static constexpr const char* kIdKey = "desktopAccountId";
    static constexpr const char* kNameKey = "desktopAccountName";

    explicit DesktopSocialNetwork(bool withAccount = false) : withAccount_(withAccount) {}

    void LogIn() override { loginAsked_ = true; }
    bool IsLoggedIn() const override { return false; }
    void RequestProfile(ProfileCallback callback) override { profileAsked_ = std::move(callback); }
    void DeliverAnswers() override;
    // The local account becomes the one the host's answer signed in, so that its profile matches.
    void SignedIn(const std::string& id) override;

    // The local account: "id", and "first_name" and "last_name" from the name, saved on first use.
    static SocialProfile Account();

private:
    bool withAccount_;
    bool loginAsked_ = false;
    ProfileCallback profileAsked_;  // answered only for the local account
};
