#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// HTTP GET without blocking the frame: a request is started by Get and advanced by Poll, once a frame.
// Only http:// and https:// addresses are fetched; certificates are checked; redirects are not
// followed (a request answered with one fails).
class Http {
public:
    class Request {
    public:
        bool isDone() const { return done_; }
        // Empty unless the request failed: no connection, a redirect, an HTTP status of 400 or more, or
        // over its time limit.
        const std::string& error() const { return error_; }
        // The response body (also kept when the server answered with an error status).
        const std::string& text() const { return text_; }
        // The HTTP status, 0 when no answer came.
        long statusCode() const { return statusCode_; }

    private:
        friend class Http;
        bool done_ = false;
        std::string error_;
        std::string text_;
        long statusCode_ = 0;
    };

    static constexpr double kDefaultTimeoutSeconds = 30.0;
    // Bodies larger than this end the request with an error.
    static constexpr size_t kLargestBody = 8u << 20;

    // Starts a GET that ends as an error once `timeoutSeconds` have passed (the default when not positive).
    static std::shared_ptr<const Request> Get(const std::string& url, double timeoutSeconds = kDefaultTimeoutSeconds);
    // Advances every transfer without waiting; the frame loop calls it once a frame.
    static void Poll();
    // Waits until every transfer has ended (each by its time limit at the latest), then polls. The
    // headless loop calls it in place of Poll, so that a run against a server goes the same way
    // each time: an answer arrives in the frame after its request.
    static void PollSettled();
    // Ends every transfer still running as failed with "cancelled" (a new run).
    static void CancelAll();
    // Blocking: whether a GET of `url` succeeds, or answers with a redirect, within `timeoutSeconds`.
    static bool CanOpen(const std::string& url, double timeoutSeconds);

    // Whether `url` starts with http:// or https:// (any case) and has something after it.
    static bool IsWebAddress(std::string_view url);

    // URL-escapes a query value: UTF-8 bytes, a space as "+", control bytes, bytes above 126 and
    // @&;:<>=?"'/\!#%+$,{}|^[]` as "%" and two lowercase hex digits.
    static std::string Escape(std::string_view text);

    // The game server's address; empty means the game plays offline.
    static void SetBaseAddress(std::string address);
    static const std::string& BaseAddress();

private:
    static void Finish(Request& request, long statusCode, std::string text, std::string error);
};

}  // namespace engine
