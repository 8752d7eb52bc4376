#pragma once
// The connection stream the HTTP layer reads requests from and writes
// answers to, with bounds the library itself does not set: each request may
// read at most a fixed number of bytes (request line, headers and body
// together) and must arrive within a fixed time. A client that sends an
// endless header block or trickles bytes is cut off instead of holding
// memory or a worker for ever.
#include <httplib.h>

#include <array>
#include <chrono>
#include <string_view>

namespace tolva {

class BoundedStream final : public httplib::Stream {
public:
    struct Limits {
        size_t requestBytes = 192 * 1024;
        std::chrono::milliseconds requestTime{15000};
        std::chrono::milliseconds readTimeout{5000};
        std::chrono::milliseconds writeTimeout{5000};
    };
    // Why the last read gave no data.
    enum class ReadEnd { None, Closed, TimedOut, TooLarge };

    BoundedStream(socket_t sock, Limits limits);

    // True when bytes of the next request are buffered or waiting on the
    // socket, or the peer has closed (the next read tells which); never waits.
    bool hasInput() const;
    // Starts the bounds of a new request.
    void beginRequest();
    size_t readThisRequest() const { return m_read; }
    size_t writtenThisRequest() const { return m_written; }
    ReadEnd readEnd() const { return m_readEnd; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return m_sock; }

private:
    bool waitFor(short events, std::chrono::milliseconds timeout) const;

    socket_t m_sock;
    Limits m_limits;
    std::array<char, 4096> m_buffer{};
    size_t m_begin = 0;
    size_t m_end = 0;
    size_t m_read = 0;
    size_t m_written = 0;
    std::chrono::steady_clock::time_point m_deadline;
    ReadEnd m_readEnd = ReadEnd::None;
};

} // namespace tolva
