#pragma once

#include <sys/types.h>

#include <vector>

#include "platform/AnalyticsFile.h"
#include "platform/HostActivity.h"

// The host in a window on the desktop. Analytics events go to a JSON-lines file; links open in the
// desktop's browser; the content service's "Exit" action closes the game; notifications, banners,
// interstitials, videos, offer walls and the service's other actions do not exist here, so those
// calls are logged and fail, as they do on a phone whose host lacks them.
class DesktopHost : public HostActivity {
public:
    explicit DesktopHost(std::string analyticsPath) : analytics_(std::move(analyticsPath)) {}

protected:
    bool Run(const HostCall& call) override;
    bool Open(const std::string& url) override;

private:
    AnalyticsFile analytics_;
    std::vector<pid_t> openers_;  // the opener processes not yet reaped
};
