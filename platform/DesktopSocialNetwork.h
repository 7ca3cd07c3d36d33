#pragma once

#include "platform/SocialNetwork.h"

// The desktop has no social network: nobody is ever logged in there.
class DesktopSocialNetwork : public SocialNetwork {
public:
    void LogIn() override {}
    bool IsLoggedIn() const override { return false; }
    void RequestProfile(ProfileCallback callback) override { kept_ = std::move(callback); }

private:
    ProfileCallback kept_;  // never called: there is no network to answer
};
