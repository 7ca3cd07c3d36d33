#pragma once

#include "platform/SocialNetwork.h"

// A social network a test drives: it counts logins and answers the kept profile request on cue.
class ScriptedSocialNetwork : public SocialNetwork {
public:
    void LogIn() override { ++logins; }
    bool IsLoggedIn() const override { return false; }
    void RequestProfile(ProfileCallback callback) override { pending_ = std::move(callback); }

    bool HasRequest() const { return static_cast<bool>(pending_); }
    // Answers the kept request once; false when none is kept.
    bool Answer(const SocialProfile* profile, bool ok) {
        if (!pending_) return false;
        ProfileCallback callback = std::move(pending_);
        pending_ = nullptr;
        callback(profile, ok);
        return true;
    }

    int logins = 0;

private:
    ProfileCallback pending_;
};
