/*
 * Runs HTTP GETs on a separate network thread and hands the results back to the frame's thread.
 * Get wraps a request in a Transfer, which moves from incoming_ through running_ to finished_, and
 * Poll then copies the outcome into the Request the caller holds. The mutex guards the two
 * hand-over lists and their flags, while running_ belongs to the network thread alone. The shared
 * state around it has no lock, so the public calls that use it belong on one thread. CanOpen
 * bypasses the queue and blocks its caller.
 */
#include "engine/Http.h"

#include "engine/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {
// Keeps the limit in milliseconds, 86,400,000 at most, within a 32-bit long.
constexpr double kLongestTimeoutSeconds = 24 * 3600;
constexpr int kLongestWaitMs = 1000;  // the network thread's sleep when nothing happens

// Owns one curl handle. Configure gives libcurl the addresses of this object and of its error
// buffer, so it must not move while the handle lives; the lists therefore hold it by unique_ptr.
struct Transfer {
    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    CURL* easy = nullptr;
    std::string url;
    double timeoutSeconds = Http::kDefaultTimeoutSeconds;
    std::shared_ptr<Http::Request> request;  // read and written on the frame's thread only
    std::string body;
    bool tooLarge = false;
    // Stays false when the handle could not be set up or added; `result` then says nothing.
    bool started = false;
    CURLcode result = CURLE_OK;
    char detail[CURL_ERROR_SIZE] = {};
};

// Called by libcurl for each piece of the body. Returning fewer bytes than were offered makes
// libcurl abort the transfer, and tooLarge lets Describe tell this case from other write errors. A
// body of exactly 8,388,608 bytes still passes; one more byte ends it.
size_t Receive(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + bytes > Http::kLargestBody) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Zero, negative, infinite and NaN limits become 30 seconds; 100,000 is cut to 86,400.
double TimeLimit(double timeoutSeconds) {
    return timeoutSeconds > 0 && std::isfinite(timeoutSeconds) ? std::min(timeoutSeconds, kLongestTimeoutSeconds)
                                                               : Http::kDefaultTimeoutSeconds;
}

// Sets up the handle but sends nothing: the network thread then adds it to its multi handle, while
// CanOpen performs it directly. On false no handle exists, and the destructor has nothing to free.
bool Configure(Transfer& transfer) {
    transfer.easy = curl_easy_init();
    if (!transfer.easy) return false;
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect could take the query, and the player's id in it, to any host: none is followed.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Stops libcurl from using signals, which are process-wide and unsuitable with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Covers the whole transfer, connecting included: 2.5 seconds become 2500 ms.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::lround(transfer.timeoutSeconds * 1000)));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.detail);
    return true;
}

// Gives 0 when there is no handle or no response arrived. The handle keeps this value after it
// leaves the multi handle, so Poll can still read it.
long StatusOf(const Transfer& transfer) {
    long status = 0;
    if (transfer.easy) curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

bool IsRedirect(long status) { return status >= 300 && status < 400; }

// Why the transfer failed, or nothing when it succeeded.
std::string Describe(const Transfer& transfer, CURLcode result, long status) {
    // An HTTP error status is still CURLE_OK to libcurl, so the status is judged separately: 302
    // and 404 give a message, 200 an empty string.
    if (result == CURLE_OK && IsRedirect(status))
        return "HTTP status " + std::to_string(status) + ": a redirect, not followed";
    if (result == CURLE_OK) return status >= 400 ? "HTTP status " + std::to_string(status) : std::string();
    // Tested before the general text, which would only report a failed write.
    if (transfer.tooLarge) return "the answer is larger than " + std::to_string(Http::kLargestBody) + " bytes";
    if (result == CURLE_OPERATION_TIMEDOUT) {
        char seconds[32];
        // %g prints 30 as "30", where std::to_string would give "30.000000".
        std::snprintf(seconds, sizeof seconds, "%g", transfer.timeoutSeconds);
        return std::string("no answer within ") + seconds + " s";
    }
    // The buffer stays empty when libcurl has no details to add; the code's general text stands
    // in.
    return transfer.detail[0] ? transfer.detail : curl_easy_strerror(result);
}

// The static makes the global initialization run once, whichever of NetworkThread and CanOpen
// comes first. A failure is logged on each call.
void StartCurl() {
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (started != CURLE_OK) Log::Write("Http: libcurl did not start: ", curl_easy_strerror(started));
}

// Query values may carry the player's data: logs show the address up to the query.
std::string_view WithoutQuery(std::string_view url) { return url.substr(0, url.find('?')); }

// The transfers run on a thread of their own, so that a frame pays for neither the connecting nor
// the waiting: the frame hands a transfer over and takes back the finished ones at its poll.
class NetworkThread {
public:
    // The thread starts in the body, when all members exist; started from the initializer list it
    // could use the mutex before its construction. Without a multi handle there is no thread, and
    // isRunning tells Get not to call Start.
    NetworkThread() {
        StartCurl();
        multi_ = curl_multi_init();
        if (multi_) thread_ = std::thread([this] { Run(); });
    }
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;
    // The order matters: the thread must be joined before running_ is touched here, and each
    // handle must leave the multi handle before its Transfer frees it and before the multi handle
    // is cleaned up.
    ~NetworkThread() {
        if (!multi_) return;
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        for (const auto& transfer : running_) curl_multi_remove_handle(multi_, transfer->easy);
        running_.clear();
        curl_multi_cleanup(multi_);
    }

    bool isRunning() const { return multi_ != nullptr; }

    // Needs isRunning to be true. A wakeup sent while the thread is not sleeping is remembered by
    // libcurl and ends its next poll at once, so the new transfer does not wait out the sleep.
    void Start(std::unique_ptr<Transfer> transfer) {
        {
            const std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi_);
    }

    // Moves the finished transfers into `out`; free when none has finished.
    void TakeFinished(std::vector<std::unique_ptr<Transfer>>& out) {
        // Most frames stop here at the cost of one atomic load, without contending for the mutex.
        if (!anyFinished_.load(std::memory_order_acquire)) return;
        const std::lock_guard lock(mutex_);
        for (auto& transfer : finished_) out.push_back(std::move(transfer));
        finished_.clear();
        // Cleared under the lock, so that a transfer finishing right now cannot have its flag
        // wiped while it sits in the list.
        anyFinished_.store(false, std::memory_order_relaxed);
    }

    // Waits until at least `count` finished transfers wait to be taken.
    void WaitForFinished(size_t count) {
        std::unique_lock lock(mutex_);
        finishedSignal_.wait(lock, [&] { return finished_.size() >= count || stopping_; });
    }

    // Drops every transfer handed over so far.
    void DropAll() {
        {
            const std::lock_guard lock(mutex_);
            incoming_.clear();
            finished_.clear();
            anyFinished_.store(false, std::memory_order_relaxed);
            // The frame's thread may not touch running_, so it leaves a flag for Run. A transfer
            // may still finish before Run sees it; Poll skips it because its request is already
            // done.
            dropRunning_ = true;
        }
        curl_multi_wakeup(multi_);
    }

private:
    // Each pass takes new work, applies a drop, lets curl progress, publishes what ended and
    // sleeps. The curl calls run without the mutex, so a frame is not held up by them.
    void Run() {
        std::vector<std::unique_ptr<Transfer>> arrived;
        std::vector<std::unique_ptr<Transfer>> done;
        while (true) {
            bool drop = false;
            {
                const std::lock_guard lock(mutex_);
                if (stopping_) return;
                // Swapping with the empty local list keeps the lock short. Taking the drop flag
                // under the same lock ties it to this batch.
                arrived.swap(incoming_);
                drop = std::exchange(dropRunning_, false);
            }
            // Done before the arrivals are added: DropAll emptied incoming_, so whatever arrived
            // was started after the cancel and must survive.
            if (drop) {
                for (const auto& transfer : running_) curl_multi_remove_handle(multi_, transfer->easy);
                running_.clear();
            }
            for (auto& transfer : arrived) {
                // Transfers that cannot start also go to `done`. Otherwise their requests would
                // stay live and PollSettled would wait for them without end.
                transfer->started = Configure(*transfer) && curl_multi_add_handle(multi_, transfer->easy) == CURLM_OK;
                if (transfer->started)
                    running_.push_back(std::move(transfer));
                else
                    done.push_back(std::move(transfer));
            }
            arrived.clear();
            int stillRunning = 0;
            // Does what can be done without blocking and returns.
            curl_multi_perform(multi_, &stillRunning);
            int waiting = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &waiting)) {
                if (message->msg != CURLMSG_DONE) continue;
                const auto found =
                    std::find_if(running_.begin(), running_.end(),
                                 [easy = message->easy_handle](const auto& t) { return t->easy == easy; });
                if (found == running_.end()) continue;
                (*found)->result = message->data.result;
                // The result is copied before this call, because removing the handle invalidates
                // the message.
                curl_multi_remove_handle(multi_, (*found)->easy);
                done.push_back(std::move(*found));
                // The entry is null after the move and must go before the next search dereferences
                // it.
                running_.erase(found);
            }
            if (!done.empty()) {
                const std::lock_guard lock(mutex_);
                for (auto& transfer : done) finished_.push_back(std::move(transfer));
                // Set while the lock is held, after the list is filled; the release pairs with the
                // acquire in TakeFinished.
                anyFinished_.store(true, std::memory_order_release);
                finishedSignal_.notify_all();
            }
            done.clear();
            // Wakes for socket activity, a curl timer or a wakeup, and after one second at the
            // latest.
            curl_multi_poll(multi_, nullptr, 0, kLongestWaitMs, nullptr);
        }
    }

    // Used by the network thread while it runs, except for curl_multi_wakeup, which libcurl allows
    // from other threads.
    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::vector<std::unique_ptr<Transfer>> running_;  // the network thread's own
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<std::unique_ptr<Transfer>> finished_;
    std::condition_variable finishedSignal_;
    std::atomic<bool> anyFinished_ = false;
    bool dropRunning_ = false;
    bool stopping_ = false;
};

// Touched without a lock, unlike the lists inside NetworkThread.
struct HttpState {
    // Started with the first request: a game that plays offline never runs it.
    NetworkThread& Network() {
        if (!network) network = std::make_unique<NetworkThread>();
        return *network;
    }

    // Null until a Get with a valid address. Poll, PollSettled and CancelAll use it only after
    // finding `live` non-empty, which implies that it exists.
    std::unique_ptr<NetworkThread> network;
    std::vector<std::shared_ptr<Http::Request>> live;  // handed over and not yet finished
    std::vector<std::unique_ptr<Transfer>> finished;   // reused by each poll
    std::string baseAddress;
};
HttpState& SharedHttpState() {
    static HttpState state;
    return state;
}

}  // namespace

// Fills in the outcome of a request. The fields are plain, not atomic, so this must stay on the
// thread that reads them.
void Http::Finish(Request& request, long statusCode, std::string text, std::string error) {
    request.statusCode_ = statusCode;
    request.text_ = std::move(text);
    request.error_ = std::move(error);
    request.done_ = true;
}

// The result is never null: a request that cannot start comes back already done, with its error
// set.
std::shared_ptr<const Http::Request> Http::Get(const std::string& url, double timeoutSeconds) {
    auto request = std::make_shared<Request>();
    // Checked before Network(), so a bad address does not start the thread.
    if (!IsWebAddress(url)) {
        Log::Write("Http: not fetching \"", WithoutQuery(url), "\": not an http or https address");
        Finish(*request, 0, {}, "not an http or https address");
        return request;
    }
    auto& state = SharedHttpState();
    NetworkThread& network = state.Network();
    if (!network.isRunning()) {
        Log::Write("Http: could not start GET ", WithoutQuery(url));
        Finish(*request, 0, {}, "could not start the request");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->url = url;
    transfer->timeoutSeconds = TimeLimit(timeoutSeconds);
    transfer->request = request;
    // Each entry here must match one transfer handed over, as PollSettled waits for that many.
    state.live.push_back(request);
    network.Start(std::move(transfer));
    return request;
}

void Http::Poll() {
    auto& state = SharedHttpState();
    if (state.live.empty()) return;
    state.network->TakeFinished(state.finished);
    for (const auto& transfer : state.finished) {
        Request& request = *transfer->request;
        if (request.isDone()) continue;  // cancelled meanwhile
        std::erase(state.live, transfer->request);
        // Must precede Describe, which would take the untouched CURLE_OK for success.
        if (!transfer->started) {
            Log::Write("Http: could not start GET ", WithoutQuery(transfer->url));
            Finish(request, 0, {}, "could not start the request");
            continue;
        }
        const long status = StatusOf(*transfer);
        std::string error = Describe(*transfer, transfer->result, status);
        if (!error.empty()) Log::Write("Http: GET ", WithoutQuery(transfer->url), " failed: ", error);
        // The body is passed on even on failure, so an error page or a partial answer remains
        // readable.
        Finish(request, status, std::move(transfer->body), std::move(error));
    }
    // Frees the transfers and their curl handles but keeps the vector's capacity for the next
    // poll.
    state.finished.clear();
}

void Http::PollSettled() {
    auto& state = SharedHttpState();
    if (state.live.empty()) return;
    // Every live request is one transfer that ends, by its time limit at the latest.
    state.network->WaitForFinished(state.live.size());
    Poll();
}

void Http::CancelAll() {
    auto& state = SharedHttpState();
    if (state.live.empty()) return;
    state.network->DropAll();
    // Callers still holding a request see it done, with status 0. Marking it done also makes Poll
    // ignore a late transfer.
    for (const auto& request : state.live) Finish(*request, 0, {}, "cancelled");
    state.live.clear();
}

bool Http::CanOpen(const std::string& url, double timeoutSeconds) {
    if (!IsWebAddress(url)) return false;
    // The network thread may not exist yet, so curl is started here too.
    StartCurl();
    Transfer transfer;
    transfer.url = url;
    transfer.timeoutSeconds = TimeLimit(timeoutSeconds);
    if (!Configure(transfer)) return false;
    // Runs the transfer on the calling thread. The body is collected and discarded, and one over
    // the size limit makes the answer false.
    const CURLcode result = curl_easy_perform(transfer.easy);
    // A site that answers with a redirect is online, though the redirect is not followed.
    return (result == CURLE_OK && IsRedirect(StatusOf(transfer))) ||
           Describe(transfer, result, StatusOf(transfer)).empty();
}
bool Http::IsWebAddress(std::string_view url) {
    const auto startsWith = [url](std::string_view scheme) {
        return url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("http://") || startsWith("https://");
}

// For single values, not whole addresses, since ':' and '/' are escaped too. "a b&c" becomes
// "a+b%26c": '&' is 0x26, giving digits 2 and 6. A literal '+' becomes "%2b", which keeps it
// distinct from a space.
std::string Http::Escape(std::string_view text) {
    static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // A plain char may be negative for bytes above 127, and its shifted value would then index
        // outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            out += '+';
        } else if (byte < 32 || byte > 126 || kReserved.find(c) != std::string_view::npos) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

void Http::SetBaseAddress(std::string address) { SharedHttpState().baseAddress = std::move(address); }

// Refers to the shared string, so a later SetBaseAddress changes what a kept reference shows.
const std::string& Http::BaseAddress() { return SharedHttpState().baseAddress; }

}  // namespace engine
