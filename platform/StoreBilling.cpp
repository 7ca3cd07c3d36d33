/*
 * Both functions share one slot, holding the desktop's store until Use installs another.
 */
#include "platform/StoreBilling.h"

#include "platform/DesktopStore.h"
#include "platform/StandIn.h"

StoreBilling& StoreBilling::Current() { return StandIn<StoreBilling, DesktopStore>::Current(); }

void StoreBilling::Use(std::unique_ptr<StoreBilling> store) {
    StandIn<StoreBilling, DesktopStore>::Use(std::move(store));
}
