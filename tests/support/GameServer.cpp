/*
 * Answers HTTP requests under "/Vellamor/" from a map of accounts held in memory. Each request is
 * logged, takes at most one queued fault, and that fault decides whether Handle does the work and
 * how the reply is spoiled. Server threads and the test's thread share the accounts, faults, log
 * and busy count under mutex_, which is not recursive, so the request handler lets go of it before
 * it calls TakeFault or Handle. Stop wakes held requests through stopped_ and waits for the server
 * to finish.
 */
#include "tests/support/GameServer.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <sstream>
#include <vector>

namespace {
// Exactly the 22 characters the client drops.
constexpr const char* kPrefix = "<?xml version=\"1.0\"?>\n";
// The XML declaration is 21 characters, and the newline makes 22.
static_assert(std::char_traits<char>::length(kPrefix) == 22);

// Escapes text for an attribute in double quotes, the only place it is used; an apostrophe needs
// no escape there.
std::string Xml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Elements are joined in as finished XML, so whoever builds them must already have escaped their
// values.
std::string Reply(const std::string& status, const std::vector<std::string>& elements = {}) {
    std::string text = std::string(kPrefix) + "<reply><result status=\"" + status + "\"/>";
    for (const std::string& element : elements) text += element;
    return text + "</reply>";
}

// The reply with the account it is for on its status element.
std::string ForAccount(std::string body, const std::string& id) {
    // Adding 8 steps over "<result " and puts fbId in front of status. A body without that
    // element, such as the plain time or the short reply, passes unchanged, as does any body when
    // the id is empty.
    const size_t status = body.find("<result status=");
    if (status != std::string::npos && !id.empty()) body.insert(status + 8, "fbId=\"" + Xml(id) + "\" ");
    return body;
}

// Every profile key is written, with an empty value when the account lacks it, so the set of
// attributes is the same for each account.
std::string UserElement(const GameServer::Account& account) {
    std::string element = "<user";
    for (const char* key : {"firstName", "lastName", "username", "country", "birthday"}) {
        const auto found = account.profile.find(key);
        element += std::string(" ") + key + "=\"" + Xml(found == account.profile.end() ? "" : found->second) + "\"";
    }
    return element + " coins=\"" + std::to_string(account.coins) + "\"/>";
}

// The whole text must be one int: "-50" is read, while "", "12x", "+5", " 5" and a value out of
// int's range give none.
std::optional<int> Number(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "1;2;" gives two parts, as a trailing separator adds none, but "1;;2" gives three, the middle
// one empty, which Number then refuses.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::stringstream split(text);
    for (std::string part; std::getline(split, part, ';');) parts.push_back(part);
    return parts;
}
}  // namespace

GameServer::GameServer() = default;

// A std::thread destroyed while joinable ends the program, so the thread is joined here even if
// the test never called Stop.
GameServer::~GameServer() { Stop(); }

bool GameServer::Start(int port) {
    server_ = std::make_unique<httplib::Server>();
    server_->Get(R"(/Vellamor/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string endpoint = request.matches[1];
        std::map<std::string, std::string> query;
        // When a key is repeated in the query, its last value wins.
        for (const auto& [key, value] : request.params) query[key] = value;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request.target.substr(std::string("/Vellamor/").size()));
            // Counted from here on; each way out of the handler has to lower it once.
            ++busy_;
        }
        const std::optional<Fault> fault = TakeFault(endpoint);
        // Called with the mutex free, so the callback may itself call Requests, Find or Queue.
        if (heard) heard(request.target.substr(std::string("/Vellamor/").size()), fault);
        // Changing the id here redirects both the work in Handle and the fbId written on the
        // reply, while the log and the callback keep the request as it was sent.
        if (fault == Fault::OtherAccount) query["fbId"] = "other";
        std::string body;
        if (fault == Fault::Hang || fault == Fault::DropReply) {
            if (fault == Fault::DropReply) Handle(endpoint, query);
            std::unique_lock lock(mutex_);
            // The wait releases the mutex while it sleeps, so other requests go on. It ends after
            // holdMilliseconds or as soon as Stop sets stopping_.
            stopped_.wait_for(lock, std::chrono::milliseconds(holdMilliseconds), [this] { return stopping_; });
            --busy_;
            response.status = 503;
            return;
        }
        if (fault == Fault::CutReply || fault == Fault::ResetAfterDone) {
            const std::string done = Handle(endpoint, query);
            const size_t sent = fault == Fault::CutReply ? done.size() / 2 : 0;
            {
                std::lock_guard lock(mutex_);
                --busy_;
            }
            // The length promised is the whole reply's; the provider gives up after `sent` bytes.
            response.set_content_provider(done.size(), "text/xml",
                                          [done, sent](size_t offset, size_t, httplib::DataSink& sink) {
                                              // For a reply of 200 bytes cut in half, the first
                                              // call writes 100 and returns true; the next comes
                                              // at offset 100 and returns false, which breaks off
                                              // the response. With `sent` at 0 the first call
                                              // already returns false.
                                              if (offset < sent) sink.write(done.data() + offset, sent - offset);
                                              return offset < sent;
                                          });
            return;
        }
        if (fault == Fault::Late) {
            std::unique_lock lock(mutex_);
            // Stop only shortens this delay: the request is still carried out below, after the
            // lock is released.
            stopped_.wait_for(lock, std::chrono::milliseconds(lateMilliseconds), [this] { return stopping_; });
        }
        if (fault == Fault::TransportError) {
            response.status = 500;
        } else if (fault == Fault::Refuse) {
            body = Reply("NO");
        } else if (fault == Fault::ShortReply) {
            // Five characters, against the 22 of the prefix.
            body = "<?xml";
        } else if (fault == Fault::MissingElement) {
            // The answer is thrown away but its effects on the account stay; the reply says "YES"
            // even where Handle said "NO".
            Handle(endpoint, query);
            body = Reply("YES");
        } else if (fault == Fault::MissingAttribute) {
            Handle(endpoint, query);
            body = Reply("YES", {"<user/>"});
        } else {
            body = Handle(endpoint, query);
        }
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        if (response.status == 500) return;
        // Handle gives an empty body for an endpoint it doesn't know.
        if (body.empty()) {
            response.status = 404;
            return;
        }
        response.set_content(ForAccount(body, query["fbId"]), "text/xml");
    });
    server_->set_keep_alive_max_count(1);  // a connection per request, so that Stop does not wait
    // Both ways of binding end in a value of 0 or less on failure, so the one test below covers
    // them.
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) return false;
    // Listening blocks, hence the thread. Start returns only once the server runs, so a request or
    // a Stop right after it meets a running server.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Does nothing without a server, so it may be called twice. Accounts, queued faults and the
// request log outlive it.
void GameServer::Stop() {
    if (!server_) return;
    {
        std::lock_guard lock(mutex_);
        // Set before the join, because a held request would otherwise keep the join waiting for up
        // to holdMilliseconds.
        stopping_ = true;
    }
    stopped_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    // Locked only after the join, since handlers need the mutex to finish. Clearing the flag lets
    // a later Start hold requests again.
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

std::span<const GameServer::FaultName> GameServer::FaultNames() {
    // Static storage keeps the returned span valid after the call.
    static constexpr FaultName kNames[] = {
        {Fault::Refuse, "refuse", "answers status \"NO\"; does nothing"},
        {Fault::TransportError, "transport-error", "answers HTTP 500; does nothing"},
        {Fault::Hang, "hang", "never answers (holds the connection, then closes it); does nothing"},
        {Fault::ShortReply, "short-reply", "answers fewer characters than the reply's prefix; does nothing"},
        {Fault::MissingElement, "missing-element", "does the request, then answers the status element alone"},
        {Fault::MissingAttribute, "missing-attribute",
         "does the request, then answers a data element without attributes"},
        {Fault::Late, "late", "waits the late delay, then does the request and answers"},
        {Fault::DropReply, "drop-reply", "does the request, then never answers (holds the connection, then closes it)"},
        {Fault::CutReply, "cut-reply", "does the request, then closes the connection halfway through the reply"},
        {Fault::ResetAfterDone, "reset-after-done", "does the request, then closes the connection before the reply"},
        {Fault::OtherAccount, "other-account", "does the request for the account \"other\" and answers as for it"},
    };
    return kNames;
}

std::optional<GameServer::Fault> GameServer::FaultNamed(std::string_view name) {
    for (const FaultName& known : FaultNames())
        if (name == known.name) return known.fault;
    return std::nullopt;
}

const char* GameServer::NameOf(Fault fault) {
    for (const FaultName& known : FaultNames())
        if (known.fault == fault) return known.name;
    return "";
}

void GameServer::Queue(const std::string& endpoint, Fault fault, int count) {
    // TakeFault lowers the count before comparing it with 0, so an entry queued with 0 would go to
    // -1 and stay.
    if (count < 1) return;
    std::lock_guard lock(mutex_);
    faults_.push_back({endpoint, fault, count});
}

void GameServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// The oldest matching entry wins. With Refuse queued for "" and then Hang for "addCoins.php", a
// first addCoins request meets Refuse and a second meets Hang; if another endpoint asks first, it
// uses up the Refuse.
std::optional<GameServer::Fault> GameServer::TakeFault(const std::string& endpoint) {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(faults_.begin(), faults_.end(), [&](const QueuedFault& queued) {
        return queued.endpoint.empty() || queued.endpoint == endpoint;
    });
    if (found == faults_.end()) return std::nullopt;
    // Copied out before the erase, which invalidates the iterator.
    const Fault fault = found->fault;
    if (--found->count == 0) faults_.erase(found);
    return fault;
}

std::optional<GameServer::Account> GameServer::Find(const std::string& id) const {
    std::lock_guard lock(mutex_);
    const auto found = accounts_.find(id);
    if (found == accounts_.end()) return std::nullopt;
    return found->second;
}

void GameServer::Put(const std::string& id, Account account) {
    std::lock_guard lock(mutex_);
    // Replaces the whole account, including its levels and booked report ids.
    accounts_[id] = std::move(account);
}

std::vector<std::string> GameServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int GameServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(requests_.size());
}

// Lowered before the response is sent, so 0 doesn't mean that clients have their replies.
int GameServer::busy() const {
    std::lock_guard lock(mutex_);
    return busy_;
}

// Takes the mutex itself, so the caller must not hold it. The time is answered as bare text; other
// known endpoints answer in the XML of Reply.
std::string GameServer::Handle(const std::string& endpoint, const std::map<std::string, std::string>& query) {
    if (endpoint == "webPLayer/timeNow.php") {
        std::lock_guard lock(mutex_);
        return timeNow;
    }
    const auto value = [&](const char* key) {
        const auto found = query.find(key);
        return found == query.end() ? std::string() : found->second;
    };
    const std::string id = value("fbId");
    std::lock_guard lock(mutex_);
    const auto account = accounts_.find(id);
    if (endpoint == "register.php") {
        const std::optional<int> coins = Number(value("coins"));
        if (id.empty() || !coins) return Reply("NO");
        // Registering a known id again overwrites its profile and coins but keeps its levels,
        // purchases and report ids.
        Account& created = accounts_[id];
        for (const char* key : {"firstName", "lastName", "username", "country", "birthday"})
            created.profile[key] = value(key);
        created.coins = *coins;
        return Reply("YES", {UserElement(created)});
    }
    // From here on an unknown id gets "NO" whatever the endpoint, so the empty result at the end
    // needs a known account.
    if (account == accounts_.end()) return Reply("NO");
    Account& known = account->second;
    if (endpoint == "isRegister.php") return Reply("YES", {UserElement(known)});
    if (endpoint == "startInfo.php") {
        std::vector<std::string> elements;
        elements.reserve(known.levels.size());
        for (const auto& [level, result] : known.levels)
            elements.push_back("<level stars=\"" + std::to_string(result.stars) + "\" level=\"" +
                               std::to_string(level) + "\" score=\"" + std::to_string(result.score) + "\"/>");
        return Reply("YES", elements);
    }
    if (endpoint == "setScoreAndProgress.php") {
        const std::vector<std::string> levels = Split(value("level")), stars = Split(value("star")),
                                       scores = Split(value("score"));
        // The lists are matched by position: levels "1;2", stars "3;2" and scores "900;400" give
        // level 2 two stars and 400 points.
        if (levels.size() != stars.size() || levels.size() != scores.size()) return Reply("NO");
        for (size_t i = 0; i < levels.size(); ++i) {
            const auto level = Number(levels[i]), star = Number(stars[i]), score = Number(scores[i]);
            if (!level || !star || !score) return Reply("NO");
            Level& kept = known.levels[*level];
            // Stars and score are kept apart: 3 stars with 500, then 2 stars with 800, leaves 3
            // stars with 800.
            kept.stars = std::max(kept.stars, *star);
            kept.score = std::max(kept.score, *score);
        }
        return Reply("YES");
    }
    if (endpoint == "addCoins.php" || endpoint == "addInApp.php") {
        const std::optional<int> coins = Number(value("coins"));
        if (!coins) return Reply("NO");
        // A report sent again after a lost reply is booked once; one without an id every time.
        const std::string report = value("reportId");
        // insert reports true only for an id not yet in the set. Both endpoints share that set,
        // and a repeated report still gets the current balance.
        if (report.empty() || known.reports.insert(report).second) {
            known.coins += *coins;
            if (endpoint == "addInApp.php") ++known.purchases;
        }
        return Reply("YES", {"<user coins=\"" + std::to_string(known.coins) + "\"/>"});
    }
    if (endpoint == "resetPlayer.php") {
        // Only the levels go; coins, purchases and report ids stay.
        known.levels.clear();
        return Reply("YES");
    }
    return {};
}
