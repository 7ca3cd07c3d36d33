/*
 * Times what HTTP requests stuck on a silent local server cost the game, using Google Benchmark.
 * Each benchmark builds its own HoldingServer, whose background thread accepts and keeps
 * connections while the benchmark's thread drives engine::Http through Poll, directly or inside
 * Frame. The level benchmark works on process-wide engine state, so it prepares world, preferences
 * and ServerManager's statics before its timing loop and clears the world and preferences after
 * it.
 */
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "level/InGameManager.h"
#include "services/ServerManager.h"

// The game-server client's cost to a frame: the level scene's frame with server requests waiting
// on a server that holds every reply for 5 s, against the same frame offline, and the bookkeeping
// of one request (starting it and polling it once a frame).
namespace {

// Accepts connections on 127.0.0.1 and answers none of them for 5 s.
class HoldingServer {
public:
    HoldingServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        // Zero-initialising leaves sin_port at 0, so the system picks a free port and no fixed
        // number can clash with one in use.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            engine::Log::Line("holding server: no loopback port to listen on");
        listen(listener_, 64);
        socklen_t length = sizeof address;
        // Reads back the port picked at bind, which host() needs to build its address.
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            std::vector<std::pair<int, std::chrono::steady_clock::time_point>> held;
            while (!stop_) {
                // Timeout and set are built afresh on each pass because select overwrites the set
                // and may change the timeout. The 20 ms limit also bounds how long a quiet server
                // takes to notice stop_.
                timeval wait{0, 20000};
                fd_set ready;
                FD_ZERO(&ready);
                FD_SET(listener_, &ready);
                if (select(listener_ + 1, &ready, nullptr, nullptr, &wait) > 0)
                    held.emplace_back(accept(listener_, nullptr, nullptr), std::chrono::steady_clock::now());
                const auto now = std::chrono::steady_clock::now();
                // A connection accepted at 0 s is kept at 4.9 s and closed by the first pass at or
                // after 5 s.
                std::erase_if(held, [now](const auto& connection) {
                    if (now - connection.second < std::chrono::seconds(5)) return false;
                    close(connection.first);
                    return true;
                });
            }
            // Connections younger than 5 s at the stop are closed here, so shutdown does not wait
            // out their hold.
            for (const auto& connection : held) close(connection.first);
        });
    }
    ~HoldingServer() {
        // The thread uses listener_ and stop_ through this, so it must be joined before the socket
        // closes and the members are destroyed.
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

void Frame() {
    engine::World::Current().RunFrame(1.0f / 60.0f, {[] { engine::Http::Poll(); }, {}});
}

// range(0): 0 offline, 1 with requests held by the server (a coin report, a progress upload and
// eight more GETs always waiting).
void BM_LevelFrameWithServerWaiting(benchmark::State& state) {
    const bool waiting = state.range(0) == 1;
    engine::Log::SetEcho(false);
    engine::PrefsStore::Open("");
    engine::PrefsStore::DeleteAll();
    engine::World::Current().Reset();
    // Built for the offline case too, so its thread's wake-ups are present in both measurements.
    HoldingServer server;
    if (waiting) engine::PrefsStore::SetString("serverHost", server.host());
    ServerManager::requestSeconds = 30;
    InGameManager::LoadWorld = 1;
    InGameManager::LoadLevel = 1;
    InGameManager::startStars = 1;
    engine::SceneManager::LoadSceneNow("GameScene");
    // Five untimed frames keep the scene's first work out of the figures.
    for (int i = 0; i < 5; ++i) Frame();
    // Declared after server, so these references are released before the server shuts down.
    std::vector<std::shared_ptr<const engine::Http::Request>> held;
    if (waiting) {
        ServerManager::userID = "7";
        ServerManager::serverReady = true;
        if (ServerManager::activeObject) {
            ServerManager::activeObject->AddCoins(5);
            ServerManager::activeObject->SetProgress(1, 1, 3, 100);
        }
        for (int i = 0; i < 8; ++i) held.push_back(engine::Http::Get(server.host() + "/Vellamor/startInfo.php", 30));
    }
    for (auto _ : state) Frame();
    // Statics outlive this function, so they are put back by hand for whatever runs next.
    ServerManager::userID = "-1";
    ServerManager::serverReady = false;
    engine::World::Current().Reset();
    engine::PrefsStore::DeleteAll();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_LevelFrameWithServerWaiting)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Starting one request and polling it in the frame it starts.
void BM_RequestStartAndPoll(benchmark::State& state) {
    engine::Log::SetEcho(false);
    HoldingServer server;
    const std::string address = server.host() + "/Vellamor/addCoins.php?fbId=7&coins=5&d=1";
    std::vector<std::shared_ptr<const engine::Http::Request>> held;
    for (auto _ : state) {
        held.push_back(engine::Http::Get(address, 30));
        engine::Http::Poll();
        // Drops the references in batches with the clock stopped: 256 iterations make 8 batches of
        // 32, the last one ending exactly with the run.
        if (held.size() == 32) {
            state.PauseTiming();
            held.clear();
            state.ResumeTiming();
        }
    }
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_RequestStartAndPoll)->Unit(benchmark::kMicrosecond)->Iterations(256);

// A frame's poll of 16 requests that wait on the server, per request.
void BM_PollWaitingRequests(benchmark::State& state) {
    engine::Log::SetEcho(false);
    HoldingServer server;
    std::vector<std::shared_ptr<const engine::Http::Request>> held;
    held.reserve(16);
    for (int i = 0; i < 16; ++i) held.push_back(engine::Http::Get(server.host() + "/Vellamor/startInfo.php", 30));
    // Untimed polls take the requests past their start, so the loop measures waiting ones.
    for (int i = 0; i < 20; ++i) engine::Http::Poll();
    for (auto _ : state) engine::Http::Poll();
    // One iteration polls all 16 together; divide the time by this counter for the cost of one
    // request.
    state.counters["requests"] = 16;
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_PollWaitingRequests)->Unit(benchmark::kMicrosecond);

}  // namespace
