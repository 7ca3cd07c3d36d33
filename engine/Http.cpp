#include "engine/Http.h"

#include "engine/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {

namespace {
constexpr double kLongestTimeoutSeconds = 24 * 3600;
constexpr long kMostRedirects = 5;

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
    std::shared_ptr<Http::Request> request;
    std::string body;
    bool tooLarge = false;
    char detail[CURL_ERROR_SIZE] = {};
};

struct HttpState {
    ~HttpState() {
        for (const auto& transfer : transfers) curl_multi_remove_handle(multi, transfer->easy);
        transfers.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::string baseAddress;
};
HttpState& State() {
    static HttpState state;
    return state;
}

void StartCurl() {
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (started != CURLE_OK) Log::Write("Http: libcurl did not start: ", curl_easy_strerror(started));
}

bool IsWebAddress(std::string_view url) {
    const auto startsWith = [url](std::string_view scheme) {
        return url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("http://") || startsWith("https://");
}

// Query values may carry the player's data: logs show the address up to the query.
std::string_view WithoutQuery(std::string_view url) { return url.substr(0, url.find('?')); }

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

bool Configure(Transfer& transfer, const std::string& url, double timeoutSeconds) {
    transfer.easy = curl_easy_init();
    if (!transfer.easy) return false;
    transfer.url = url;
    transfer.timeoutSeconds = timeoutSeconds > 0 && std::isfinite(timeoutSeconds)
                                  ? std::min(timeoutSeconds, kLongestTimeoutSeconds)
                                  : Http::kDefaultTimeoutSeconds;
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMostRedirects);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::lround(transfer.timeoutSeconds * 1000)));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.detail);
    return true;
}

long StatusOf(const Transfer& transfer) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// Why the transfer failed, or nothing when it succeeded.
std::string Describe(const Transfer& transfer, CURLcode result, long status) {
    if (result == CURLE_OK) return status >= 400 ? "HTTP status " + std::to_string(status) : std::string();
    if (transfer.tooLarge) return "the answer is larger than " + std::to_string(Http::kLargestBody) + " bytes";
    if (result == CURLE_OPERATION_TIMEDOUT) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", transfer.timeoutSeconds);
        return std::string("no answer within ") + seconds + " s";
    }
    return transfer.detail[0] ? transfer.detail : curl_easy_strerror(result);
}

}  // namespace

void Http::Finish(Request& request, long statusCode, std::string text, std::string error) {
    request.statusCode_ = statusCode;
    request.text_ = std::move(text);
    request.error_ = std::move(error);
    request.done_ = true;
}

std::shared_ptr<const Http::Request> Http::Get(const std::string& url, double timeoutSeconds) {
    auto request = std::make_shared<Request>();
    if (!IsWebAddress(url)) {
        Log::Write("Http: not fetching \"", WithoutQuery(url), "\": not an http or https address");
        Finish(*request, 0, {}, "not an http or https address");
        return request;
    }
    StartCurl();
    auto& state = State();
    if (!state.multi) state.multi = curl_multi_init();
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    if (!state.multi || !Configure(*transfer, url, timeoutSeconds) ||
        curl_multi_add_handle(state.multi, transfer->easy) != CURLM_OK) {
        Log::Write("Http: could not start GET ", WithoutQuery(url));
        Finish(*request, 0, {}, "could not start the request");
        return request;
    }
    state.transfers.push_back(std::move(transfer));
    return request;
}

void Http::Poll() {
    auto& state = State();
    if (state.transfers.empty()) return;
    int running = 0;
    curl_multi_perform(state.multi, &running);
    int waiting = 0;
    while (CURLMsg* message = curl_multi_info_read(state.multi, &waiting)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto found = std::find_if(state.transfers.begin(), state.transfers.end(),
                                        [easy = message->easy_handle](const auto& t) { return t->easy == easy; });
        if (found == state.transfers.end()) continue;
        Transfer& transfer = **found;
        const long status = StatusOf(transfer);
        std::string error = Describe(transfer, message->data.result, status);
        if (!error.empty()) Log::Write("Http: GET ", WithoutQuery(transfer.url), " failed: ", error);
        Finish(*transfer.request, status, std::move(transfer.body), std::move(error));
        curl_multi_remove_handle(state.multi, transfer.easy);
        state.transfers.erase(found);
    }
}

void Http::CancelAll() {
    auto& state = State();
    for (const auto& transfer : state.transfers) {
        curl_multi_remove_handle(state.multi, transfer->easy);
        Finish(*transfer->request, 0, {}, "cancelled");
    }
    state.transfers.clear();
}

bool Http::CanOpen(const std::string& url, double timeoutSeconds) {
    if (!IsWebAddress(url)) return false;
    StartCurl();
    Transfer transfer;
    if (!Configure(transfer, url, timeoutSeconds)) return false;
    const CURLcode result = curl_easy_perform(transfer.easy);
    return Describe(transfer, result, StatusOf(transfer)).empty();
}

std::string Http::Escape(std::string_view text) {
    static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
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

void Http::SetBaseAddress(std::string address) { State().baseAddress = std::move(address); }

const std::string& Http::BaseAddress() { return State().baseAddress; }

}  // namespace engine
