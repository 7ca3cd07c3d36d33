#pragma once

#include <string>
#include <vector>

#include "platform/StoreBilling.h"

// A store a test drives: it records every ask and keeps what is owned; the test delivers the events.
class ScriptedStore : public StoreBilling {
public:
    void Start(const std::string& storeKey, Events given) override {
        key = storeKey;
        events = std::move(given);
        asks.push_back("Start");
    }
    void Purchase(const std::string& productId) override { asks.push_back("Purchase " + productId); }
    void QueryInventory() override { asks.push_back("QueryInventory"); }
    void Consume(const StorePurchase& purchase) override { asks.push_back("Consume " + purchase.orderId); }

    std::string key;
    Events events;
    std::vector<std::string> asks;
};
