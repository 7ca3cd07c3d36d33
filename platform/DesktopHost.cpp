#include "platform/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/Log.h"

extern char** environ;

bool DesktopHost::Run(const HostCall& call) {
    if (call.method == "flurryAnalytics" && call.arguments.size() == 1)
        if (const auto* line = std::get_if<std::string>(&call.arguments.front())) return analytics_.Append(*line);
    // The player quits: the window closes after this frame.
    if (IsExitAction(call)) return true;
    engine::Log::Write("Host: ", call.method, " is not available on the desktop");
    return false;
}

bool DesktopHost::Open(const std::string& url) {
#if defined(__APPLE__)
    const char* opener = "open";
#else
    const char* opener = "xdg-open";
#endif
    // The link travels as one argument, never through a shell.
    std::string program = opener, link = url;
    char* arguments[] = {program.data(), link.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ) != 0) {
        engine::Log::Write("Host: cannot run ", opener, " to open a link");
        return false;
    }
    // The opener hands the link to the browser and ends; openers that ended are reaped at the next link.
    openers_.push_back(child);
    std::erase_if(openers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    return true;
}
