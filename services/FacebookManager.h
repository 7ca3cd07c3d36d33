#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "platform/SocialNetwork.h"

// The facade through which the server manager reaches the social network, on "ServerManager".
class FacebookManager : public engine::Component {
    GEMFALL_COMPONENT(FacebookManager)
public:
    using FBInfoDelegate = SocialNetwork::ProfileCallback;

    inline static engine::Ref<FacebookManager> activeObject;

    void SetUp() override { activeObject = this; }
    bool IsUserLoggedIn() const { return SocialNetwork::Current().IsLoggedIn(); }
    void CallFBLogin() { SocialNetwork::Current().LogIn(); }
    void GetUserInfo(FBInfoDelegate callback) { SocialNetwork::Current().RequestProfile(std::move(callback)); }
};
