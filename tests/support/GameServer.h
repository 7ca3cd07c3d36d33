#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// A game server for tests and for trying the game by hand: every endpoint of the folder "/Vellamor/"
// on an in-memory account store, with faults that can be queued per endpoint for the next requests.
// Each reply's status element names the account it is for ("fbId"). It listens on 127.0.0.1 only.
class GameServer {
public:
    // What the next request to an endpoint meets.
    enum class Fault {
        Refuse,            // status "NO"; nothing done
        TransportError,    // HTTP status 500; nothing done
        Hang,              // no answer until the client gives up (or the server stops); nothing done
        ShortReply,        // fewer characters than the reply's prefix; nothing done
        MissingElement,    // done, but the reply is the status element alone
        MissingAttribute,  // done, but the data element has no attributes
        Late,              // done and answered, but only after `lateMilliseconds`
        DropReply,         // done, then no answer until the client gives up (or the server stops)
        CutReply,          // done, then the connection closes halfway through the reply
        ResetAfterDone,    // done, then the connection closes before any byte of the reply
        OtherAccount,      // answered as for the account "other", and done for it
    };
    // A fault's name on the command line ("drop-reply") and what it does.
    struct FaultName {
        Fault fault;
        const char* name;
        const char* meaning;
    };
    static std::span<const FaultName> FaultNames();
    static std::optional<Fault> FaultNamed(std::string_view name);
    static const char* NameOf(Fault fault);
    struct Level {
        int stars = 0;
        int score = 0;
    };
    struct Account {
        std::map<std::string, std::string> profile;  // firstName, lastName, username, country, birthday
        int coins = 0;
        std::map<int, Level> levels;  // by global level number
        int purchases = 0;
        // Ids of the coin and purchase reports booked: a report sent again is answered, not booked.
        std::set<std::string> reports;
    };

    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Listens on 127.0.0.1 (port 0: any free port) in a thread of its own; false when it cannot bind.
    bool Start(int port = 0);
    void Stop();
    int port() const { return port_; }
    // The host to give the game as "serverHost".
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // A fault for the next `count` requests to `endpoint` ("addCoins.php"; "" for any), after the
    // faults already queued for them.
    void Queue(const std::string& endpoint, Fault fault, int count = 1);
    void ClearFaults();
    int lateMilliseconds = 300;
    // How long a hung or dropped answer holds its connection at most.
    int holdMilliseconds = 30000;
    std::string timeNow = "2026-01-10 12:00:00";
    // Called from the server's threads for every request, with the fault it met; set before Start.
    std::function<void(const std::string& request, std::optional<Fault> fault)> heard;

    // A copy of the account, or none.
    std::optional<Account> Find(const std::string& id) const;
    void Put(const std::string& id, Account account);
    // Every request's path and query, in order of arrival.
    std::vector<std::string> Requests() const;
    int requestCount() const;
    // Requests being answered now.
    int busy() const;

private:
    std::string Handle(const std::string& endpoint, const std::map<std::string, std::string>& query);
    std::optional<Fault> TakeFault(const std::string& endpoint);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    int busy_ = 0;
    struct QueuedFault {
        std::string endpoint;
        Fault fault;
        int count;
    };
    std::deque<QueuedFault> faults_;
    std::map<std::string, Account> accounts_;
    std::vector<std::string> requests_;
};
