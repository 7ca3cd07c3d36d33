#pragma once

#include <string>

#include "platform/HostCall.h"

// The transport of every call from the game to the host activity.
class AndroidExtension {
public:
    // Each calls the host method with no argument, one text or one integer. A failure (no host, no
    // such method, an exception inside it) logs "Error Contacting Android!" and the method name and
    // answers false; callers go on as if the call had been made.
    static bool CallMethod(const std::string& methodName);
    static bool CallMethod(const std::string& methodName, const std::string& value);
    static bool CallMethod(const std::string& methodName, int v);
    // The direct calls (notifications, the free-coins reset), whose callers write their own failure line.
    static bool CallDirect(HostCall call);
};
