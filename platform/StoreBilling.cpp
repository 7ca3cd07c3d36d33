#include "platform/StoreBilling.h"

#include "platform/DesktopStore.h"

namespace {
std::unique_ptr<StoreBilling>& Installed() {
    static std::unique_ptr<StoreBilling> store = std::make_unique<DesktopStore>();
    return store;
}
}  // namespace

StoreBilling& StoreBilling::Current() { return *Installed(); }

void StoreBilling::Use(std::unique_ptr<StoreBilling> store) {
    Installed() = store ? std::move(store) : std::make_unique<DesktopStore>();
}
