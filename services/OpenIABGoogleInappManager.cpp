/*
 * Links the store's billing events to the crediting of coins. Start hands over the callbacks, and
 * one second after billing is reported as supported the owned purchases are queried. Owned and
 * newly bought items both end in Take, which credits an order id not yet on record, records it and
 * asks for consumption. The record goes when consumption succeeds, so an order interrupted in
 * between is consumed later without being paid twice.
 */
#include "services/OpenIABGoogleInappManager.h"

#include <sstream>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "services/CoinPacks.h"
#include "services/PurchaseCredit.h"

GEMFALL_REGISTER_COMPONENT(OpenIABGoogleInappManager);

namespace {
using engine::PrefsStore;
// Order ids credited and not yet consumed, one a line.
constexpr const char* kCreditedKey = "creditedPurchases";
}  // namespace

void OpenIABGoogleInappManager::Describe(engine::TypeBuilder<OpenIABGoogleInappManager>& type) {
    type.Method("Querry", &OpenIABGoogleInappManager::Querry);
}

void OpenIABGoogleInappManager::SetUp() {
    activeObject = this;
    gameObject().SetName("OpenIABGoogleInappManager");
    engine::KeepAcrossScenes(&gameObject());
}

void OpenIABGoogleInappManager::Start() {
    // The callbacks hold this reference and test it before touching the object, since an event can
    // arrive after the object is gone.
    engine::Ref<OpenIABGoogleInappManager> self(this);
    StoreBilling::Events events;
    events.billingSupported = [self] {
        if (!self) return;
        self->_isInitialized = true;
        engine::Log::Write("billingSupportedEvent");
        self->Invoke("Querry", 1);
    };
    events.billingNotSupported = [](const std::string& error) {
        engine::Log::Write("billingNotSupportedEvent: ", error);
    };
    events.inventorySucceeded = [self](const std::vector<StorePurchase>& owned) {
        engine::Log::Write("queryInventorySucceededEvent: ", owned.size());
        if (!self) return;
        // Only state 0 with type "ITEM_TYPE_INAPP" is taken. This pass also picks up purchases
        // whose credit or consumption did not finish earlier.
        for (const StorePurchase& purchase : owned)
            if (purchase.state == 0 && purchase.itemType == "ITEM_TYPE_INAPP") self->Take(purchase);
    };
    events.inventoryFailed = [self](const std::string& error) {
        engine::Log::Write("queryInventoryFailedEvent: ", error);
        if (self) self->_label = error;
    };
    events.purchaseSucceeded = [self](const StorePurchase& purchase) {
        engine::Log::Write("purchaseSucceededEvent: ", purchase.productId);
        if (!self) return;
        self->_label = "PURCHASED:" + purchase.productId;
        self->Take(purchase);
    };
    events.purchaseFailed = [self](int, const std::string& message) {
        engine::Log::Write("purchaseFailedEvent: ", message);
        if (!self) return;
        // An item still owned was never consumed. The query brings it back through
        // inventorySucceeded to Take, which finishes it.
        if (message.find("Item Already Owned") != std::string::npos) StoreBilling::Current().QueryInventory();
        self->_label = "Purchase Failed: " + message;
    };
    events.consumeSucceeded = [self](const StorePurchase& purchase) {
        engine::Log::Write("consumePurchaseSucceededEvent: ", purchase.productId);
        // Needs no live object, so the order id leaves the record even when self is gone.
        SetCredited(purchase.orderId, false);
        if (self) self->_label = "CONSUMED: " + purchase.productId;
    };
    // The order id stays recorded, so the next query leads to another consume without a second
    // credit.
    events.consumeFailed = [self](const std::string& error) {
        engine::Log::Write("consumePurchaseFailedEvent: ", error);
        if (self) self->_label = "Consume Failed: " + error;
    };
    StoreBilling::Current().Start(PrefsStore::GetString(kStoreKeySetting), std::move(events));
}

void OpenIABGoogleInappManager::MakePurchase(int amount) {
    engine::Log::Write("MakePurchase: ", amount);
    const std::string product = CoinPacks::ProductForAmount(amount);
    engine::Log::Write("MakePurchase: ", product);
    StoreBilling::Current().Purchase(product);
}

void OpenIABGoogleInappManager::Querry() { StoreBilling::Current().QueryInventory(); }

// Credit and record it in one save, then consume. Unannounced, it stays owned.
void OpenIABGoogleInappManager::Take(const StorePurchase& purchase) {
    // An order already on record skips the credit and is only consumed.
    if (!Credited(purchase.orderId)) {
        const PrefsStore::Batch oneSave;  // the coins and the mark that they were credited
        // Returning here leaves the order unrecorded and unconsumed, so a later inventory query
        // can bring it back for another try.
        if (!PurchaseCredit::Announce(purchase.productId)) return;
        SetCredited(purchase.orderId, true);
    }
    // Comes after the batch's block has closed. Consumed first, a purchase could be lost if the
    // game ended before its coins were saved.
    StoreBilling::Current().Consume(purchase);
}

bool OpenIABGoogleInappManager::Credited(const std::string& orderId) {
    std::stringstream lines(PrefsStore::GetString(kCreditedKey));
    // Whole lines are compared, so "A1" does not match a recorded "A12".
    for (std::string line; std::getline(lines, line);)
        if (line == orderId) return true;
    return false;
}

void OpenIABGoogleInappManager::SetCredited(const std::string& orderId, bool credited) {
    std::stringstream lines(PrefsStore::GetString(kCreditedKey));
    std::string kept;
    // The id is dropped before it may be appended, which keeps it to one line at most: crediting A
    // in "A, B" leaves "B, A", and clearing B then leaves "A".
    for (std::string line; std::getline(lines, line);)
        if (line != orderId && !line.empty()) kept += line + '\n';
    if (credited) kept += orderId + '\n';
    // With the last id gone the key is removed instead of being kept with an empty text.
    if (kept.empty())
        PrefsStore::DeleteKey(kCreditedKey);
    else
        PrefsStore::SetString(kCreditedKey, kept);
    PrefsStore::Save();
}
