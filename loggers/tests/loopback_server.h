#pragma once

#include <atomic>
#include <string>
#include <thread>

// A one-connection-at-a-time HTTP server on 127.0.0.1 for the fetch tests: each connection gets the
// same canned answer, after an optional wait; the last request's text is kept. No outside address
// is ever used.
namespace tilma::test {

class LoopbackServer {
public:
    // `answer` is sent as it is (status line, headers and body); `waitMs` before it.
    explicit LoopbackServer(std::string answer, int waitMs = 0);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path = "/") const;
    std::string lastRequest() const;

    // An answer with status `code` and `body`, its Content-Length as given (the body's own when negative).
    static std::string answer(int code, const std::string& body, long contentLength = -1);

private:
    void serve();

    int listener_ = -1;
    int port_ = 0;
    std::string answer_;
    int waitMs_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::atomic<std::string*> lastRequest_{nullptr};
    std::thread thread_;
};

} // namespace tilma::test
