// Runs the tests' game server on 127.0.0.1 so that a person can try sign-in, sync and the server's
// faults by hand:
//   gemfall_gameserver --port 8080 --account 12345:5000 --fault addCoins.php:drop-reply:2
//   gemfall --server http://127.0.0.1:8080
// Accounts live in memory until the server is stopped (Ctrl+C). Every request is printed with the
// fault it met.
#include <charconv>
#include <chrono>
#include <csignal>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/GameServer.h"

namespace {
// Turns the command line into a configured GameServer, starts it and waits for a signal. Each
// option's value goes through a small reader that reports failure instead of guessing, so one bad
// option ends the run with the usage text and code 2 before anything listens. Accounts and faults
// are put into the server before it starts. The signal handler only sets this flag, a type that a
// handler may write, and main polls it about every 100 ms before stopping the server.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

void Usage(std::ostream& out) {
    out << "usage: gemfall_gameserver [--port N] [--account ID:COINS]... [--fault ENDPOINT:FAULT[:N]]...\n"
           "                          [--late-ms MS] [--hold-ms MS]\n"
           "\n"
           "  --port N                   listen on 127.0.0.1:N (0: any free port; default 8080)\n"
           "  --account ID:COINS         an account the server knows from the start, with its balance\n"
           "  --fault ENDPOINT:FAULT[:N] the next N requests (default 1) to ENDPOINT meet FAULT; ENDPOINT\n"
           "                             is a file of /Vellamor/ (addCoins.php, addInApp.php, register.php,\n"
           "                             isRegister.php, startInfo.php, setScoreAndProgress.php,\n"
           "                             resetPlayer.php) or \"any\"; faults are met in the order given\n"
           "  --late-ms MS               how long a late answer waits (default 300)\n"
           "  --hold-ms MS               how long a hung or dropped answer holds its connection (default 30000)\n"
           "\n"
           "Faults (\"does the request\": a report is booked, an account registered, before the fault):\n";
    for (const GameServer::FaultName& fault : GameServer::FaultNames()) {
        // Resizing pads short names so that the meanings line up in one column; a name over 20
        // characters would be cut.
        std::string name = fault.name;
        name.resize(20, ' ');
        out << "  " << name << fault.meaning << '\n';
    }
    out << "\nThe first line printed is the server's address; then one line per request with the fault it met.\n";
}

// A whole number from `lowest` to `highest`, nothing after it.
std::optional<int> Number(std::string_view text, int lowest, int highest) {
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 with `stop` short
    // of the end and is refused. A value too large for int sets `error`, and a minus sign parses
    // but still has to pass the range check.
    if (text.empty() || error != std::errc{} || stop != text.data() + text.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// An empty `endpoint` stands for the command line's "any".
struct FaultSwitch {
    std::string endpoint;
    GameServer::Fault fault;
    int count = 1;
};

// "ENDPOINT:FAULT[:N]".
std::optional<FaultSwitch> ReadFault(std::string_view text) {
    const size_t first = text.find(':');
    if (first == std::string_view::npos || first == 0) return std::nullopt;
    const std::string_view endpoint = text.substr(0, first);
    std::string_view rest = text.substr(first + 1);
    const size_t second = rest.find(':');
    // Without a second colon, `second` is npos and substr takes all of `rest`. For
    // "addCoins.php:drop-reply:2", `rest` is "drop-reply:2", the fault name "drop-reply" and the
    // count 2.
    const std::optional<GameServer::Fault> fault = GameServer::FaultNamed(rest.substr(0, second));
    const std::optional<int> count =
        second == std::string_view::npos ? 1 : Number(rest.substr(second + 1), 1, 1'000'000'000);
    if (!fault || !count) return std::nullopt;
    return FaultSwitch{endpoint == "any" ? std::string() : std::string(endpoint), *fault, *count};
}

// "ID:COINS".
bool ReadAccount(std::string_view text, GameServer& server) {
    // The last colon splits the text, so an ID may itself hold colons: "a:b:50" is account "a:b"
    // with 50 coins. An empty ID is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::optional<int> coins = Number(text.substr(colon + 1), 0, 1'000'000'000);
    if (!coins) return false;
    GameServer::Account account;
    account.coins = *coins;
    server.Put(std::string(text.substr(0, colon)), account);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    int port = 8080;
    GameServer server;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            Usage(std::cout);
            return 0;
        }
        // Every option other than help takes the next argument as its value, whatever it looks
        // like. At the end of the line the value is empty, which all the readers refuse.
        const std::string_view value = i + 1 < argc ? argv[++i] : "";
        // Stays false for an unknown option, which therefore ends in the same error as a bad
        // value.
        bool read = false;
        if (option == "--port") {
            const std::optional<int> number = Number(value, 0, 65535);
            read = number.has_value();
            port = number.value_or(port);
        } else if (option == "--late-ms" || option == "--hold-ms") {
            const std::optional<int> number = Number(value, 0, 600'000);
            read = number.has_value();
            if (number) (option == "--late-ms" ? server.lateMilliseconds : server.holdMilliseconds) = *number;
        } else if (option == "--account") {
            read = ReadAccount(value, server);
        } else if (option == "--fault") {
            const std::optional<FaultSwitch> fault = ReadFault(value);
            read = fault.has_value();
            if (fault) server.Queue(fault->endpoint, fault->fault, fault->count);
        }
        if (!read) {
            std::cerr << "gemfall_gameserver: cannot read " << option << (value.empty() ? "" : " ") << value << "\n\n";
            Usage(std::cerr);
            return 2;
        }
    }
    std::mutex printing;
    // The callback holds the mutex for the whole line so that lines printed from different threads
    // do not mix. It keeps a reference to `printing`, so it must not run once main's locals are
    // gone.
    server.heard = [&printing](const std::string& request, std::optional<GameServer::Fault> fault) {
        std::lock_guard lock(printing);
        std::cout << request << (fault ? std::string("  [") + GameServer::NameOf(*fault) + "]" : "") << '\n'
                  << std::flush;
    };
    if (!server.Start(port)) {
        std::cerr << "gemfall_gameserver: cannot listen on 127.0.0.1:" << port << '\n';
        return 1;
    }
    // Installed only after a successful start; until then these signals keep the effect they had
    // when the program was launched.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    {
        std::lock_guard lock(printing);
        std::cout << "Game server at " << server.host() << "/Vellamor/ - start the game with --server " << server.host()
                  << '\n'
                  << std::flush;
    }
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Called while `printing` still exists: declared after `server`, the mutex is destroyed before
    // it.
    server.Stop();
    return 0;
}
