#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/SocialProfile.h"

// The social network the player may sign in with. The desktop's answers only between frames, which
// the game program delivers (see DesktopSocialNetwork); the scripted one keeps the last profile
// request for a test to answer.
class SocialNetwork {
public:
    using ProfileCallback = std::function<void(const SocialProfile* profile, bool ok)>;

    virtual ~SocialNetwork() = default;
    virtual void LogIn() = 0;
    virtual bool IsLoggedIn() const = 0;
    // Keeps the callback; a second request replaces the first.
    virtual void RequestProfile(ProfileCallback callback) = 0;
    // Hands over the answers that came in since the last frame, as a phone's host does between frames.
    virtual void DeliverAnswers() {}
    // The host's login answer signed in this account.
    virtual void SignedIn(const std::string& /*id*/) {}

    static SocialNetwork& Current();
    // Installs the network; none installs the desktop's.
    static void Use(std::unique_ptr<SocialNetwork> network);
};
