#pragma once

#include <string>

// The hand-over of a bought pack to the loaded scene's controller, which credits it ("AnimInApp").
class PurchaseCredit {
public:
    // "_Root_" while the level scene is loaded, "Main Camera" in the others.
    static std::string ReceiverName();
    // Sends "AnimInApp" with the product id; false when nothing received it (no controller, a scene load).
    static bool Announce(const std::string& productId);
};
