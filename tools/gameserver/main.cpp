// Runs the tests' game server on 127.0.0.1 so that a person can try sign-in and sync by hand:
//   gemfall_gameserver --port 8080
//   gemfall --server http://127.0.0.1:8080
// Accounts live in memory until the server is stopped (Ctrl+C).
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "tests/support/GameServer.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    int port = 8080;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A port is a whole number from 1 to 65535, nothing after it.
        const char* text = argument == "--port" && i + 1 < argc ? argv[++i] : "";
        const char* end = text + std::strlen(text);
        const auto [stop, error] = std::from_chars(text, end, port);
        if (error != std::errc{} || stop != end || stop == text || port < 1 || port > 65535) {
            std::cerr << "usage: gemfall_gameserver [--port N]\n";
            return 2;
        }
    }
    GameServer server;
    if (!server.Start(port)) {
        std::cerr << "gemfall_gameserver: cannot listen on 127.0.0.1:" << port << '\n';
        return 1;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::cout << "Game server at " << server.host() << "/Vellamor/ - start the game with --server " << server.host()
              << '\n';
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.Stop();
    return 0;
}
