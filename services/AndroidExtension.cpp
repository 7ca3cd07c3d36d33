/*
 * Wraps host calls so that a failure comes back as false. The CallMethod overloads build a
 * HostCall and go through CallLogged, which adds the log line; CallDirect does the call itself and
 * stays silent.
 */
#include "services/AndroidExtension.h"

#include <exception>

#include "engine/Log.h"
#include "platform/HostActivity.h"

namespace {
bool CallLogged(HostCall call) {
    // The name is copied first because the call is moved away before the failure is logged.
    const std::string method = call.method;
    if (AndroidExtension::CallDirect(std::move(call))) return true;
    engine::Log::Write("Error Contacting Android!", method);
    return false;
}
}  // namespace

bool AndroidExtension::CallMethod(const std::string& methodName) { return CallLogged({methodName, {}}); }

bool AndroidExtension::CallMethod(const std::string& methodName, const std::string& value) {
    return CallLogged({methodName, {value}});
}

bool AndroidExtension::CallMethod(const std::string& methodName, int v) { return CallLogged({methodName, {v}}); }

bool AndroidExtension::CallDirect(HostCall call) {
    try {
        // Current is inside the try as well, so an exception while the host is created also
        // answers false.
        return HostActivity::Current().Call(std::move(call));
    } catch (const std::exception&) {
        return false;
    }
}
