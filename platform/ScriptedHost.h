#pragma once

#include <set>
#include <string>

#include "platform/HostActivity.h"

// The host of headless runs and tests: it answers every call but those it is told it lacks, and only
// records links; like the window's, it ends the run at the "Exit" action. Its messages to the game
// come from the script's `message` lines or the test itself.
class ScriptedHost : public HostActivity {
public:
    // Methods this host does not have: calls to them fail.
    std::set<std::string, std::less<>> missingMethods;

protected:
    bool Run(const HostCall& call) override { return !missingMethods.contains(call.method); }
    bool Open(const std::string&) override { return true; }
};
