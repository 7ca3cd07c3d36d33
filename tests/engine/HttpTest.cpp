/*
 * Tests the HTTP client against real sockets on the loopback address, so no outside network is
 * needed. LoopbackServer answers from its own threads with prepared replies, and RefusedPort
 * supplies an address that turns connections away. A request made by Http::Get moves on only when
 * Poll is called, so the fixture's PollUntilDone plays the part of the frame loop and also
 * measures how long a single poll takes. CanOpen and PollSettled, in contrast, return only when
 * they have their result.
 */
#include "engine/Http.h"

#include "engine/Log.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "tests/support/EngineFixture.h"

using engine::Http;
using engine::Log;
using namespace std::chrono_literals;

namespace {

// A loopback server on 127.0.0.1 that answers each path with a set reply.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
    };

    // `locations`: the Location header of a path's reply, as a redirect sends it.
    explicit LoopbackServer(std::map<std::string, Reply> replies, std::map<std::string, std::string> locations = {})
        : replies_(std::move(replies)), locations_(std::move(locations)) {
        // Runs on the server's threads. The maps need no lock because nothing changes them after
        // construction.
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const auto found = replies_.find(request.path);
            const Reply reply = found == replies_.end() ? Reply{404, "not here"} : found->second;
            // Waits in slices of 5 ms, so that a server being destroyed need not sit out the 3 s
            // of "/slow".
            for (auto waited = 0ms; waited < reply.delay && !stopping_; waited += 5ms) std::this_thread::sleep_for(5ms);
            response.status = reply.status;
            if (const auto location = locations_.find(request.path); location != locations_.end())
                response.set_header("Location", location->second);
            response.set_content(reply.body, "text/plain");
            // Counts replies to unknown paths as well, so a count of 0 means that no request was
            // answered at all.
            ++answered;
        });
        server_.set_keep_alive_max_count(1);  // no idle connection holds up the stop
        // Bound before the thread starts, so the port is known and Url is usable once the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) ADD_FAILURE() << "no loopback socket";
        // The constructor then waits until the server runs; otherwise a test's first request could
        // arrive too early.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        // The flag goes up first to release handlers still in their delay; the join then waits for
        // the listening thread before the members it uses are destroyed.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    // Atomic because server threads raise it while the test reads it.
    std::atomic<int> answered{0};

    std::string Url(std::string_view target) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
    }

private:
    std::map<std::string, Reply> replies_;
    std::map<std::string, std::string> locations_;
    httplib::Server server_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A loopback address nobody listens on.
// A loopback port bound and not listening: a connection to it is refused, and while this lives
// no server started meanwhile (other tests run side by side) can take it.
class RefusedPort {
public:
    RefusedPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        // The port stays 0, which lets the system pick a free one; getsockname then tells which it
        // was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0)
            ADD_FAILURE() << "no loopback port to probe";
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        // The port is stored in network byte order and must be turned round before it is printed.
        url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    }
    ~RefusedPort() { ::close(socket_); }
    // A copy would close the same socket a second time.
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;
    const std::string& url() const { return url_; }

private:
    int socket_;
    std::string url_;
};

class HttpTest : public EngineFixture {
protected:
    // Polls as the frame loop does until the request is done or `limit` has passed.
    bool PollUntilDone(const Http::Request& request, std::chrono::milliseconds limit = 5000ms) {
        // The steady clock is not moved by changes to the system's time, so the limit holds.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!request.isDone() && std::chrono::steady_clock::now() < end) {
            const auto before = std::chrono::steady_clock::now();
            Http::Poll();
            // Only the poll is timed, not the sleep after it. The longest value stays for the test
            // to check that polling never blocks the frame.
            longestPoll_ = std::max(longestPoll_, std::chrono::steady_clock::now() - before);
            std::this_thread::sleep_for(1ms);
        }
        return request.isDone();
    }

    std::chrono::steady_clock::duration longestPoll_{};
    // One path for each outcome: a plain answer, one too late for a 0.3 s limit, one merely slow,
    // a server error, and a body one byte over the limit.
    LoopbackServer server_{{
        {"/hello", {200, "hi there"}},
        {"/slow", {200, "late", 3000ms}},
        {"/abitslow", {200, "soon", 400ms}},
        {"/broken", {500, "oops"}},
        {"/huge", {200, std::string(Http::kLargestBody + 1, 'x')}},
    }};
};

TEST_F(HttpTest, GetCompletesByPolling) {
    const auto request = Http::Get(server_.Url("/hello?name=" + Http::Escape("Ana Marija")), 5);
    EXPECT_FALSE(request->isDone()) << "nothing happens until the frame polls";
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "hi there");
    EXPECT_EQ(request->statusCode(), 200);
}

TEST_F(HttpTest, FailuresEndAsErrors) {
    // Lives through the whole loop, so its port stays taken and refuses the connection.
    const RefusedPort refused;
    // Status 0 means that no HTTP answer came: the connection was refused, or the address is not
    // one the client takes. "/huge" keeps its 200 and still fails, because its body is too long.
    const struct {
        std::string url;
        long status;
    } cases[] = {
        {server_.Url("/missing?fbId=12345678"), 404},
        {server_.Url("/broken"), 500},
        {server_.Url("/huge"), 200},
        {refused.url(), 0},
        {"Vellamor/webPLayer/timeNow.php", 0},
        {"file:///etc/passwd", 0},
        {"ftp://127.0.0.1/", 0},
    };
    for (const auto& c : cases) {
        const auto request = Http::Get(c.url, 5);
        ASSERT_TRUE(PollUntilDone(*request)) << c.url;
        EXPECT_NE(request->error(), "") << c.url;
        EXPECT_EQ(request->statusCode(), c.status) << c.url;
    }
    EXPECT_TRUE(Log::Contains("/missing failed: HTTP status 404"));
    EXPECT_FALSE(Log::Contains("12345678")) << "query values stay out of the log";
}

// A redirect would carry the query, the player's id with it, wherever it points: none is followed,
// to another host or to the same one.
TEST_F(HttpTest, RedirectsAreNotFollowed) {
    // Its counter is the proof: it must still be 0 after both redirects.
    LoopbackServer elsewhere({{"/taken", {200, "taken"}}});
    const std::string targets[] = {elsewhere.Url("/taken?fbId=12345678"), server_.Url("/hello")};
    for (const std::string& target : targets) {
        LoopbackServer moving({{"/moved", {302, "", 0ms}}}, {{"/moved", target}});
        const auto request = Http::Get(moving.Url("/moved?fbId=12345678"), 5);
        ASSERT_TRUE(PollUntilDone(*request)) << target;
        EXPECT_EQ(request->error(), "HTTP status 302: a redirect, not followed") << target;
        EXPECT_EQ(request->statusCode(), 302) << target;
        // CanOpen asks only whether the site answers, so the 302 that is an error for Get counts
        // as success here.
        EXPECT_TRUE(Http::CanOpen(moving.Url("/moved"), 5)) << "a redirect still tells the site is there";
    }
    EXPECT_EQ(elsewhere.answered, 0);
}

TEST_F(HttpTest, AnswerPastTheTimeLimitIsAnErrorAndPollNeverWaitsForIt) {
    const auto started = std::chrono::steady_clock::now();
    const auto request = Http::Get(server_.Url("/slow"), 0.3);
    ASSERT_TRUE(PollUntilDone(*request));
    // The reply takes 3 s, so ending within 2 s shows that the 0.3 s limit stopped the request and
    // leaves room for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_EQ(request->error(), "no answer within 0.3 s");
    EXPECT_EQ(request->text(), "");
    EXPECT_LT(longestPoll_, 100ms);
}

TEST_F(HttpTest, RequestsRunSideBySide) {
    const auto slow = Http::Get(server_.Url("/abitslow"), 5);
    const auto fast = Http::Get(server_.Url("/hello"), 5);
    ASSERT_TRUE(PollUntilDone(*fast));
    // The slow request was made first and takes 400 ms, so the fast one can only finish ahead of
    // it if they do not queue.
    EXPECT_FALSE(slow->isDone());
    ASSERT_TRUE(PollUntilDone(*slow));
    EXPECT_EQ(slow->text(), "soon");
    EXPECT_EQ(fast->text(), "hi there");
}

// The headless loop's poll: every request handed over is done when it returns, answered or past
// its time limit, so the frame after a request meets its answer.
TEST_F(HttpTest, PollSettledReturnsOnlyOnceEveryRequestHasEnded) {
    const auto slow = Http::Get(server_.Url("/abitslow"), 5);
    const auto fast = Http::Get(server_.Url("/hello"), 5);
    // Runs out after 0.3 s while the slow one needs 0.4 s, so the call below has to wait for one
    // failure and two answers.
    const auto late = Http::Get(server_.Url("/slow"), 0.3);
    Http::PollSettled();
    EXPECT_EQ(slow->text(), "soon");
    EXPECT_EQ(fast->text(), "hi there");
    ASSERT_TRUE(late->isDone());
    EXPECT_EQ(late->error(), "no answer within 0.3 s");
    Http::PollSettled();  // with nothing in flight it returns at once
}

TEST_F(HttpTest, CanOpenTellsWhetherTheAddressAnswers) {
    EXPECT_TRUE(Http::CanOpen(server_.Url("/hello"), 5));
    EXPECT_FALSE(Http::CanOpen(server_.Url("/missing"), 5));
    // The temporary lives until the end of the full expression, so the port is still held while
    // CanOpen tries it.
    EXPECT_FALSE(Http::CanOpen(RefusedPort().url(), 5));
    EXPECT_FALSE(Http::CanOpen("not an address", 5));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(Http::CanOpen(server_.Url("/slow"), 0.3));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

TEST(Http, EscapeWritesQueryValues) {
    // A blank becomes "+". Other bytes outside letters, digits and ~*()-_. become "%" and two
    // lowercase hex digits, byte by byte in UTF-8, so "đ" turns into "%c4%91".
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"", ""},
        {"Ana Marija", "Ana+Marija"},
        {"Đorđe", "%c4%90or%c4%91e"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"~*()-_.Az09", "~*()-_.Az09"},
        {"tab\tnl\n\x7f", "tab%09nl%0a%7f"},
        {"1,99", "1%2c99"},
    };
    for (const auto& c : cases) EXPECT_EQ(Http::Escape(c.text), c.escaped) << c.text;
}

}  // namespace
