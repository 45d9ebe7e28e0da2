// Fetching a forecast over HTTP(S) with libcurl.

#include "tilma/loggers/forecast_source.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tilma::loggers {

// Every fetch sends this text as its User-Agent header.
const char* const kUserAgent = "TILMA fruit disease warnings (forecast data source)";

namespace {

constexpr long kMostRedirections = 3;
constexpr long kFirstHttpError = 400;

// receive gets this context through CURLOPT_WRITEDATA. tooLarge lets fetchUrl tell a stop caused
// by the size limit apart from other write failures.
struct Received {
    std::string* body;
    std::size_t largest;
    bool tooLarge = false;
};

// libcurl calls this for each chunk it receives. Returning 0 makes libcurl end the transfer with a
// write error. For example, with a 32 MiB limit and 31.9 MiB already held, a 200 KiB chunk stops
// it.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* context) {
    auto* received = static_cast<Received*>(context);
    const std::size_t bytes = size * count;
    if (received->body->size() + bytes > received->largest) {
        received->tooLarge = true;
        return 0; // ends the transfer
    }
    received->body->append(data, bytes);
    return bytes;
}

// libcurl sets itself up once per process before its first use.
void setUpCurl() {
    static std::once_flag once;
    // std::call_once runs curl_global_init a single time, even when threads fetch at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool fetchUrl(const std::string& url, const FetchOptions& options, std::string& body, std::string& error) {
    setUpCurl();
    // The handle is released by curl_easy_cleanup on every return.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        error = "the network library could not start";
        return false;
    }
    // The body is collected in a local string, so the caller's `body` changes only on success.
    std::string received;
    Received context{&received, options.largestBody};
    char message[CURL_ERROR_SIZE] = "";
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirections are held to http and https as well, so a redirect cannot switch to another
    // protocol.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMostRedirections);
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // timeouts without signals: the host has threads
    // An empty string lets libcurl request every encoding it supports and decode the answer
    // itself.
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    const CURLcode result = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // The size check comes first, because hitting the limit shows up as a write error. The result
    // code alone would give a generic message.
    if (context.tooLarge) {
        error = "the answer of " + url + " is too large for a forecast";
        return false;
    }
    if (result == CURLE_OPERATION_TIMEDOUT) {
        error = "no answer from " + url + " within " + std::to_string(options.timeoutSeconds) + " seconds";
        return false;
    }
    if (result != CURLE_OK) {
        error = "the forecast could not be fetched from " + url + ": " +
                (message[0] ? std::string(message) : std::string(curl_easy_strerror(result)));
        return false;
    }
    // An HTTP error status does not fail curl_easy_perform here, so it is checked separately. For
    // example, a 404 gives "<url> answered with HTTP error 404".
    if (status >= kFirstHttpError) {
        error = url + " answered with HTTP error " + std::to_string(status);
        return false;
    }
    body = std::move(received);
    return true;
}

} // namespace tilma::loggers
