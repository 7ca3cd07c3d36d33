#pragma once

#include <functional>
#include <memory>

#include "platform/SocialProfile.h"

// The social network the player may sign in with. There is none on the desktop: a login there does
// nothing and a profile request is never answered (the host's own login answer signs the player in).
// The scripted one keeps the last profile request for a test to answer.
class SocialNetwork {
public:
    using ProfileCallback = std::function<void(const SocialProfile* profile, bool ok)>;

    virtual ~SocialNetwork() = default;
    virtual void LogIn() = 0;
    virtual bool IsLoggedIn() const = 0;
    // Keeps the callback; a second request replaces the first.
    virtual void RequestProfile(ProfileCallback callback) = 0;

    static SocialNetwork& Current();
    // Installs the network; none installs the desktop's.
    static void Use(std::unique_ptr<SocialNetwork> network);
};
