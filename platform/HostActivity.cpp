#include "platform/HostActivity.h"

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/headless/Dumps.h"
#include "platform/ScriptedHost.h"

namespace {
std::unique_ptr<HostActivity>& Installed() {
    static std::unique_ptr<HostActivity> host = std::make_unique<ScriptedHost>();
    return host;
}

std::string HostDump() {
    std::string text;
    for (const HostCall& call : HostActivity::Current().calls()) text += call.Line() + '\n';
    return text;
}

const bool registeredDump [[maybe_unused]] = (engine::Dumps::Register("host", &HostDump), true);
}  // namespace

bool HostActivity::Call(HostCall call) {
    calls_.push_back(std::move(call));
    return Run(calls_.back());
}

bool HostActivity::OpenLink(const std::string& url) {
    calls_.push_back({"OpenURL", {url}});
    if (!engine::Http::IsWebAddress(url) || url.find_first_of(" \t\r\n\"'<>`") != std::string::npos) {
        engine::Log::Write("Not opening a link that is not a plain http or https address");
        return false;
    }
    return Open(url);
}

HostActivity& HostActivity::Current() { return *Installed(); }

void HostActivity::Use(std::unique_ptr<HostActivity> host) {
    Installed() = host ? std::move(host) : std::make_unique<ScriptedHost>();
}
