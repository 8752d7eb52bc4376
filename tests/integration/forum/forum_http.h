#pragma once
// HTTP over loopback for the demo-forum tests: libcurl (which resolves
// *.localhost names to 127.0.0.1 itself) and raw sockets for malformed requests.
#include <curl/curl.h>

#include <string>
#include <vector>

namespace forumtest {

struct HttpResult {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    std::string contentType;
    std::vector<std::string> headers; // "Name: value" lines of the last response
    long long contentLength = -1;      // the Content-Length announced, -1 when none

    std::string header(const std::string &name) const; // first value, case-insensitive name; empty if missing
};

// One curl handle with its cookie engine on: cookies set by one answer go
// with the next requests, as in a browser.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    HttpResult get(const std::string &url, long timeoutMs = 10000);
    HttpResult post(const std::string &url, const std::string &formBody, long timeoutMs = 10000);
    // Adds a cookie as a Set-Cookie line would ("NAME=value; domain=...").
    void addCookie(const std::string &setCookieLine);

private:
    HttpResult perform(const std::string &url, long timeoutMs);
    CURL *m_curl;
};

// A connection to 127.0.0.1:port that sends nothing until closed (-1 when it failed).
int OpenConnection(int port);

// Sends raw bytes to 127.0.0.1:port (then ends the sending side, unless
// keepSending), and reads until the server closes, the answer's head and
// announced body have arrived, or the time-out passes.
std::string RawExchange(int port, const std::string &bytes, int timeoutMs = 10000, bool keepSending = false);

} // namespace forumtest
