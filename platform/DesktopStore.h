/*
 * Answers each billing call at once with its failure event, if the caller has set a handler for
 * it. Start keeps the handlers that the later calls report to.
 */
#pragma once

#include "platform/StoreBilling.h"

// The desktop has no store: billing is reported not supported and nothing can be bought.
class DesktopStore : public StoreBilling {
public:
    void Start(const std::string&, Events events) override {
        // Reported before the move below, which may leave the parameter's handlers empty.
        if (events.billingNotSupported) events.billingNotSupported("there is no store on the desktop");
        events_ = std::move(events);
    }
    void Purchase(const std::string&) override {
        if (events_.purchaseFailed) events_.purchaseFailed(3, "there is no store on the desktop");
    }
    void QueryInventory() override {
        if (events_.inventoryFailed) events_.inventoryFailed("there is no store on the desktop");
    }
    void Consume(const StorePurchase&) override {
        if (events_.consumeFailed) events_.consumeFailed("there is no store on the desktop");
    }

private:
    Events events_;
};
