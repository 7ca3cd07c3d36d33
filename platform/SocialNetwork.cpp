#include "platform/SocialNetwork.h"

#include "platform/DesktopSocialNetwork.h"

namespace {
std::unique_ptr<SocialNetwork>& Installed() {
    static std::unique_ptr<SocialNetwork> network = std::make_unique<DesktopSocialNetwork>();
    return network;
}
}  // namespace

SocialNetwork& SocialNetwork::Current() { return *Installed(); }

void SocialNetwork::Use(std::unique_ptr<SocialNetwork> network) {
    Installed() = network ? std::move(network) : std::make_unique<DesktopSocialNetwork>();
}
