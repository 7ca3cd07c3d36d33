/*
 * Runs the server as a child process whose standard output comes back through a pipe. Start reads
 * the first line itself to learn the address, then leaves the rest to a reader thread that fills
 * printed_ under the mutex. Stop ends the child, which closes the pipe's writing side and so lets
 * the reader finish.
 */
#include "tests/support/GameServerProgram.h"

#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "services/ServerReply.h"

extern char** environ;

GameServerProgram::~GameServerProgram() { Stop(); }

bool GameServerProgram::Start(const std::vector<std::string>& switches) {
    std::vector<std::string> words{GEMFALL_GAMESERVER, "--port", "0"};
    words.insert(words.end(), switches.begin(), switches.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // The pointers lead into the strings of `words`, which must not change until the spawn is
    // done.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipe[2];
    if (::pipe(pipe) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addclose(&actions, pipe[1]);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    output_ = pipe[0];
    if (spawned != 0) {
        // Keeps Stop from signalling: kill with -1 would reach every process it may signal.
        pid_ = -1;
        return false;
    }
    // The first line names the address: "Game server at http://127.0.0.1:PORT/Vellamor/ ...".
    std::string line;
    // Read byte by byte, so that nothing after the newline is taken from the reader thread. A
    // child that exits early ends the loop, and its line is refused below.
    char c = 0;
    while (::read(output_, &c, 1) == 1 && c != '\n') line += c;
    const std::string marker = "Game server at ";
    const size_t folder = line.find("/Vellamor/");
    if (!line.starts_with(marker) || folder == std::string::npos) return false;
    host_ = line.substr(marker.size(), folder - marker.size());
    reader_ = std::thread([this] {
        char buffer[512];
        for (ssize_t read = 0; (read = ::read(output_, buffer, sizeof buffer)) > 0;) {
            // Locked only after the blocking read, so Printed never waits for output.
            std::lock_guard lock(mutex_);
            printed_.append(buffer, static_cast<size_t>(read));
        }
    });
    return true;
}

void GameServerProgram::Stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    // Joined before the descriptor is closed, as the thread still reads from it.
    if (reader_.joinable()) reader_.join();
    if (output_ >= 0) ::close(output_);
    output_ = -1;
}

// The id goes into the address unescaped. A failed connection, another status or a refusal gives
// none.
std::optional<int> GameServerProgram::Coins(const std::string& id) const {
    httplib::Client client(host_);
    const httplib::Result result = client.Get("/Vellamor/isRegister.php?fbId=" + id);
    if (!result || result->status != 200) return std::nullopt;
    const std::optional<ServerReply> reply = ServerReply::Parse(result->body);
    if (!reply || !reply->ok()) return std::nullopt;
    return reply->Number(1, "coins", 0, 1'000'000'000);
}

std::string GameServerProgram::Printed() const {
    std::lock_guard lock(mutex_);
    return printed_;
}
