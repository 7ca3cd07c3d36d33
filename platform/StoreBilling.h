#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One bought product as the store reports it.
struct StorePurchase {
    std::string productId;
    std::string orderId;  // the store's id of this purchase
    int state = 0;        // 0: purchased
    std::string itemType = "ITEM_TYPE_INAPP";
};

// The platform store's billing: start with the store key, buy, list what is owned, consume. Its
// answers come back on the main thread through the events. There is no store on the desktop: billing
// there reports itself not supported. The scripted one records the asks for a test to answer.
class StoreBilling {
public:
    struct Events {
        std::function<void()> billingSupported;
        std::function<void(const std::string& error)> billingNotSupported;
        std::function<void(const std::vector<StorePurchase>& owned)> inventorySucceeded;
        std::function<void(const std::string& error)> inventoryFailed;
        std::function<void(const StorePurchase&)> purchaseSucceeded;
        std::function<void(int code, const std::string& message)> purchaseFailed;
        std::function<void(const StorePurchase&)> consumeSucceeded;
        std::function<void(const std::string& error)> consumeFailed;
    };

    virtual ~StoreBilling() = default;
    virtual void Start(const std::string& storeKey, Events events) = 0;
    virtual void Purchase(const std::string& productId) = 0;
    virtual void QueryInventory() = 0;
    virtual void Consume(const StorePurchase& purchase) = 0;

    static StoreBilling& Current();
    // Installs the store; none installs the desktop's.
    static void Use(std::unique_ptr<StoreBilling> store);
};
