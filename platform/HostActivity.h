#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HostCall.h"

// What the phone's host activity did for the game: methods called by name (analytics, notifications,
// ads, offer walls), the browser and the mail program. One host serves the process: the desktop's in a window, a
// scripted one in headless runs and tests. Every call is recorded for the `host` dump.
class HostActivity {
public:
    virtual ~HostActivity() = default;

    // Calls a method of the host; false when the host has no such method or it failed. A host that
    // runs the content service's "Exit" action ends the run after this frame.
    bool Call(HostCall call);
    // The content service's action "Exit": the player quits the game.
    static bool IsExitAction(const HostCall& call);
    // Opens a link in the browser or the mail program; only plain ones (see IsOpenable) are opened.
    bool OpenLink(const std::string& url);
    // A plain http or https address, or "mailto:" and a bare address with nothing after it.
    static bool IsOpenable(std::string_view url);
    // Every call and opened link since the start, in order (a link as "OpenURL|link").
    const std::vector<HostCall>& calls() const { return calls_; }

    static HostActivity& Current();
    // Installs the host; none installs a scripted one.
    static void Use(std::unique_ptr<HostActivity> host);

protected:
    virtual bool Run(const HostCall& call) = 0;
    virtual bool Open(const std::string& url) = 0;

private:
    std::vector<HostCall> calls_;
};
