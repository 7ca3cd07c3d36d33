/*
 * Records host calls and links in order, then passes them to the installed host's Run or Open,
 * which the platform classes supply. Recording comes first, so refused links and failed calls are
 * in the list too. A successful "Exit" action also asks the application to quit. The list belongs
 * to the host object, so installing another host through Use starts a new one.
 */
#include "platform/HostActivity.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/headless/Dumps.h"
#include "platform/ScriptedHost.h"
#include "platform/StandIn.h"

namespace {
constexpr std::string_view kMailScheme = "mailto:";

// A bare address: letters, digits and . _ % + - around one @, with something on both sides.
bool IsPlainMailAddress(std::string_view address) {
    // "a@b" passes, while "@b", "a@" and "ab" fail here.
    const size_t at = address.find('@');
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size()) return false;
    // The character test below accepts '@', so a second one has to be caught here.
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    // '?' and '&' are not in the set, so "mailto:a@b?subject=x" is refused and a link cannot
    // prefill a message.
    return std::ranges::all_of(address, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '@' ||
               std::string_view("._%+-").find(c) != std::string_view::npos;
    });
}

std::string HostDump() {
    std::string text;
    for (const HostCall& call : HostActivity::Current().calls()) text += call.Line() + '\n';
    return text;
}

// The comma expression registers the dump during static initialization and yields true just to
// give the variable a value.
const bool registeredDump [[maybe_unused]] = (engine::Dumps::Register("host", &HostDump), true);
}  // namespace

bool HostActivity::Call(HostCall call) {
    calls_.push_back(std::move(call));
    // The parameter was moved from above, so the stored copy is the one to use from here on.
    const bool ran = Run(calls_.back());
    // A scripted host that lists "startAction" as missing returns false here, so the run goes on.
    if (ran && IsExitAction(calls_.back())) engine::Application::Quit();
    return ran;
}

bool HostActivity::IsExitAction(const HostCall& call) {
    if (call.method != "startAction" || call.arguments.size() != 1) return false;
    // get_if gives null when the argument is a number, which then counts as no exit.
    const auto* action = std::get_if<std::string>(&call.arguments.front());
    return action && *action == "Exit";
}

bool HostActivity::IsOpenable(std::string_view url) {
    if (url.starts_with(kMailScheme)) return IsPlainMailAddress(url.substr(kMailScheme.size()));
    return engine::Http::IsWebAddress(url) && url.find_first_of(" \t\r\n\"'<>`") == std::string_view::npos;
}

bool HostActivity::OpenLink(const std::string& url) {
    calls_.push_back({"OpenURL", {url}});
    if (!IsOpenable(url)) {
        engine::Log::Write("Not opening a link that is not a plain http or https address, nor a plain mailto: address");
        return false;
    }
    return Open(url);
}

// Current and Use must name the same StandIn pair, because each pair of template arguments has its
// own slot.
HostActivity& HostActivity::Current() { return StandIn<HostActivity, ScriptedHost>::Current(); }

void HostActivity::Use(std::unique_ptr<HostActivity> host) {
    StandIn<HostActivity, ScriptedHost>::Use(std::move(host));
}
