/*
 * Both functions reach one shared slot, which holds the desktop's network until Use installs
 * another.
 */
#include "platform/SocialNetwork.h"

#include "platform/DesktopSocialNetwork.h"
#include "platform/StandIn.h"

SocialNetwork& SocialNetwork::Current() { return StandIn<SocialNetwork, DesktopSocialNetwork>::Current(); }

void SocialNetwork::Use(std::unique_ptr<SocialNetwork> network) {
    StandIn<SocialNetwork, DesktopSocialNetwork>::Use(std::move(network));
}
