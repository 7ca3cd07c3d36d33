#pragma once

#include <sys/types.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The gemfall_gameserver program, started by a test on a free loopback port with its command-line
// switches, and stopped (by its process id) when the test ends.
class GameServerProgram {
public:
    GameServerProgram() = default;
    ~GameServerProgram();
    GameServerProgram(const GameServerProgram&) = delete;
    GameServerProgram& operator=(const GameServerProgram&) = delete;

    // Starts it with `--port 0` and the switches; false when it does not start or name its address.
    bool Start(const std::vector<std::string>& switches);
    void Stop();
    // The host to give the game as "serverHost".
    const std::string& host() const { return host_; }
    // The account's balance as the server answers "isRegister.php"; none when it does not know it.
    std::optional<int> Coins(const std::string& id) const;
    // What it printed after its address: one line per request, with the fault the request met.
    std::string Printed() const;

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string host_;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::string printed_;
};
