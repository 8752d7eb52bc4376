/*
 * Gives the forum tests two ways to speak HTTP to a server on loopback. HttpClient wraps one
 * libcurl handle whose options and cookies carry over from call to call. get or post set the
 * method, then perform points the body and header callbacks at a fresh HttpResult and fills in its
 * status, type and length. RawExchange instead writes the caller's bytes over a socket from
 * OpenConnection and reads until Complete sees a whole answer, the peer closes, or a deadline
 * passes.
 */
#include "forum_http.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace forumtest {
namespace {

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

size_t OnBody(char *data, size_t size, size_t count, void *user)
{
    // Returning the full byte count tells libcurl the data was taken; any other count makes the
    // transfer fail.
    static_cast<HttpResult *>(user)->body.append(data, size * count);
    return size * count;
}

size_t OnHeader(char *data, size_t size, size_t count, void *user)
{
    auto *result = static_cast<HttpResult *>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // Each response starts with a status line, so clearing here keeps only the last response's
    // headers, such as the final page after a redirect. The blank line that ends the head is
    // dropped below.
    if (line.rfind("HTTP/", 0) == 0)
        result->headers.clear(); // a new response (after a redirect or 100)
    else if (!line.empty())
        result->headers.push_back(line);
    return size * count;
}

// True once `answer` holds a whole response: its head and the body its
// Content-Length announces.
bool Complete(const std::string &answer)
{
    // Without a Content-Length the answer never counts as complete, so RawExchange keeps reading
    // until the server closes or time runs out.
    const size_t head = answer.find("\r\n\r\n");
    if (head == std::string::npos)
        return false;
    const std::string lowerHead = Lower(answer.substr(0, head));
    const size_t at = lowerHead.find("content-length:");
    if (at == std::string::npos)
        return false;
    // 15 is the length of "content-length:", and stoul skips the spaces after it. Example: a head
    // ending at offset 100 with "Content-Length: 5" needs 100 + 4 + 5 = 109 bytes.
    const size_t length = std::stoul(lowerHead.substr(at + 15));
    return answer.size() >= head + 4 + length;
}

} // namespace

std::string HttpResult::header(const std::string &name) const
{
    // The colon is part of the match, so asking for "Set-Cookie" does not hit a "Set-Cookie2:"
    // line.
    const std::string wanted = Lower(name) + ":";
    for (const std::string &h : headers) {
        if (Lower(h.substr(0, wanted.size())) == wanted) {
            std::string value = h.substr(wanted.size());
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    }
    return {};
}

HttpClient::HttpClient()
    : m_curl(curl_easy_init())
{
    // An empty cookie file name turns on curl's cookie engine without reading any file.
    curl_easy_setopt(m_curl, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    // An empty proxy overrides proxy environment variables, so loopback requests go straight to
    // the server.
    curl_easy_setopt(m_curl, CURLOPT_PROXY, "");
}

HttpClient::~HttpClient()
{
    curl_easy_cleanup(m_curl);
}

void HttpClient::addCookie(const std::string &setCookieLine)
{
    // The "Set-Cookie: " prefix makes curl parse the line as if a response had sent it.
    curl_easy_setopt(m_curl, CURLOPT_COOKIELIST, ("Set-Cookie: " + setCookieLine).c_str());
}

HttpResult HttpClient::get(const std::string &url, long timeoutMs)
{
    // Options stay on the handle between calls, so this switches back to GET after an earlier
    // post.
    curl_easy_setopt(m_curl, CURLOPT_HTTPGET, 1L);
    return perform(url, timeoutMs);
}

HttpResult HttpClient::post(const std::string &url, const std::string &formBody, long timeoutMs)
{
    curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(formBody.size()));
    // The size is set first, so curl copies exactly that many bytes; because curl keeps its own
    // copy, formBody need not outlive the call.
    curl_easy_setopt(m_curl, CURLOPT_COPYPOSTFIELDS, formBody.c_str());
    return perform(url, timeoutMs);
}

HttpResult HttpClient::perform(const std::string &url, long timeoutMs)
{
    HttpResult result;
    curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    // The callbacks get the address of this call's own result, so each request starts with an
    // empty body and empty headers.
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &result);
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &result);
    // code reports transport failures; status stays 0 when no response arrived.
    result.code = curl_easy_perform(m_curl);
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &result.status);
    const char *type = nullptr;
    if (curl_easy_getinfo(m_curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        result.contentType = type;
    curl_off_t length = -1;
    if (curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        result.contentLength = length;
    return result;
}

int OpenConnection(int port)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed socket() leaves sock at -1, which is returned as it is.
    if (sock >= 0 && ::connect(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

std::string RawExchange(int port, const std::string &bytes, int timeoutMs, bool keepSending)
{
    const int sock = OpenConnection(port);
    std::string answer;
    if (sock >= 0) {
        // The server may answer and close before it has read everything.
        ::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (!keepSending)
            ::shutdown(sock, SHUT_WR);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        char buffer[65536];
        while (!Complete(answer)) {
            // The deadline is fixed once, so each poll waits only for the time still left.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{sock, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                break;
            const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            answer.append(buffer, static_cast<size_t>(n));
        }
        ::close(sock);
    }
    return answer;
}

} // namespace forumtest
