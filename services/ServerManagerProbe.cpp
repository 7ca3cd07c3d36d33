// The connectivity probe, which never holds up a frame, and the calls that wait for it.
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Time.h"
#include "frontend/SystemMessaging.h"
#include "services/AndroidExtension.h"
#include "services/ServerManager.h"

namespace {
constexpr float kPatienceSeconds = 0.7f;
constexpr double kProbeLimitSeconds = 5;
constexpr int kNoArgument = -44231;
bool online = false;

// The setting "probeUrl", or the game server's host; empty when neither is set.
std::string ProbeAddress() {
    std::string probe = engine::PrefsStore::GetString("probeUrl");
    if (engine::Http::IsWebAddress(probe)) return probe;
    const std::string host = engine::PrefsStore::GetString(GameServerAddress::kHostKey);
    return engine::Http::IsWebAddress(host) ? host : std::string();
}

// Any answer, an error status too, means the network is there.
bool Reached(const engine::Http::Request& request) { return request.statusCode() != 0 || request.error().empty(); }
}  // namespace

bool ServerManager::CheckForInternetConnection() { return online; }

void ServerManager::StartProbe() { StartRoutine("Probe", Probe("", kNoArgument)); }

void ServerManager::checkForConnectionAndCallAndroid(std::string function) {
    StartRoutine("Probe", Probe(std::move(function), kNoArgument));
}

void ServerManager::checkForConnectionAndCallAndroid(std::string function, int cvrRate) {
    StartRoutine("Probe", Probe(std::move(function), cvrRate));
}

// A request that fails within 0.7 s means offline; one still running then counts as online (a slow
// network), and its end corrects the answer the other calls read.
engine::Routine ServerManager::Probe(std::string function, int argument) {
    const std::string address = ProbeAddress();
    if (address.empty()) {
        online = false;
        if (!function.empty()) SystemMessaging::Show.RegularMessage("No Connection!");
        co_return;
    }
    const auto request = engine::Http::Get(address, kProbeLimitSeconds);
    const float started = engine::Time::time;
    engine::Until answeredOrSlow{
        [request, started] { return request->isDone() || engine::Time::time - started >= kPatienceSeconds; }};
    co_await answeredOrSlow;
    const bool status = !request->isDone() || Reached(*request);
    if (!function.empty()) {
        if (!status)
            SystemMessaging::Show.RegularMessage("No Connection!");
        else if (argument == kNoArgument)
            AndroidExtension::CallMethod(function);
        else
            AndroidExtension::CallMethod(function, argument);
    }
    online = status;
    engine::Until replied = Done(request);  // a named awaiter: see Done
    co_await replied;
    online = Reached(*request);
}

void ServerManager::ClosedOfferWall() {
    StopRoutine("CheckNewCoins");
    StartRoutine("CheckNewCoins");
}

// The offer walls' grants arrive as host messages; these passes only keep the routine alive a while.
engine::Routine ServerManager::CheckNewCoins() {
    co_await engine::NextFrame{};
    for (int pass = 0; pass < 50; ++pass) co_await engine::Seconds{2};
}
