#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace tilma::test {

LoopbackServer::LoopbackServer(std::string answer, int waitMs) : answer_(std::move(answer)), waitMs_(waitMs) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reads the chosen one back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // Any failed step throws before the thread starts, so no server exists without a port.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no loopback socket");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    // serve sees the flag within one 50 ms poll, so join returns promptly.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
    delete lastRequest_.exchange(nullptr);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LoopbackServer::lastRequest() const {
    const std::string* request = lastRequest_.load();
    return request ? *request : std::string();
}

// A negative contentLength means the body's own size. A larger value with a shorter body yields an
// answer that ends early.
std::string LoopbackServer::answer(int code, const std::string& body, long contentLength) {
    return "HTTP/1.1 " + std::to_string(code) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(contentLength < 0 ? static_cast<long>(body.size()) : contentLength) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void LoopbackServer::serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        std::string request;
        char buffer[4096];
        // Reads only up to the end of the headers, stopping on 1 s of silence or when the client
        // closes.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 1000) <= 0)
                break;
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        delete lastRequest_.exchange(new std::string(request));
        // Waiting stops early when the test ends, so a timed-out client never holds the test.
        for (int waited = 0; waited < waitMs_ && !stopping_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Resumes partial sends; MSG_NOSIGNAL keeps a client that has already closed from raising
        // SIGPIPE.
        for (std::size_t sent = 0; sent < answer_.size() && !stopping_;) {
            const ssize_t put = ::send(client, answer_.data() + sent, answer_.size() - sent, MSG_NOSIGNAL);
            if (put <= 0)
                break;
            sent += static_cast<std::size_t>(put);
        }
        ::close(client);
    }
}

} // namespace tilma::test
