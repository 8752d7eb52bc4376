/*
 * Wraps a socket as an httplib stream that caps each request's bytes and total time. Reads go
 * through a 4096-byte buffer. beginRequest resets the per-request counters and deadline between
 * requests, and bytes already buffered count against the next request. read records in readEnd why
 * it gave no data.
 */
#include "bounded_stream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

namespace tolva {
namespace {

using namespace std::chrono;

void AddressOf(const sockaddr_storage &addr, std::string &ip, int &port)
{
    // An unknown family leaves ip empty and port as the caller had it.
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto &a = reinterpret_cast<const sockaddr_in &>(addr);
        inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        port = ntohs(a.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto &a = reinterpret_cast<const sockaddr_in6 &>(addr);
        inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
        port = ntohs(a.sin6_port);
    }
    ip = text;
}

} // namespace

BoundedStream::BoundedStream(socket_t sock, Limits limits)
    : m_sock(sock)
    , m_limits(limits)
{
    beginRequest();
}

bool BoundedStream::waitFor(short events, milliseconds timeout) const
{
    pollfd p{m_sock, events, 0};
    // Remaining time is recomputed after each EINTR, so interrupted polls never stretch the total
    // wait past timeout.
    const auto until = steady_clock::now() + timeout;
    for (;;) {
        const auto left = duration_cast<milliseconds>(until - steady_clock::now());
        const int n = ::poll(&p, 1, static_cast<int>(std::max<long>(0, left.count())));
        if (n > 0)
            return true; // ready, or hung up / failed: the next call tells which
        if (n == 0 || errno != EINTR)
            return false;
    }
}

bool BoundedStream::hasInput() const
{
    return m_begin < m_end || waitFor(POLLIN, milliseconds(0));
}

void BoundedStream::beginRequest()
{
    // Already buffered bytes belong to the next pipelined request and count against its limit.
    m_read = m_end - m_begin; // bytes of this request that already arrived
    m_written = 0;
    m_deadline = steady_clock::now() + m_limits.requestTime;
    m_readEnd = ReadEnd::None;
}

bool BoundedStream::is_readable() const
{
    return m_begin < m_end || waitFor(POLLIN, m_limits.readTimeout);
}

bool BoundedStream::is_writable() const
{
    return waitFor(POLLOUT, m_limits.writeTimeout);
}

ssize_t BoundedStream::read(char *ptr, size_t size)
{
    if (m_begin == m_end) {
        if (m_read >= m_limits.requestBytes) {
            m_readEnd = ReadEnd::TooLarge;
            return -1;
        }
        const auto left = duration_cast<milliseconds>(m_deadline - steady_clock::now());
        // Waits at most the shorter of the request's remaining time and the per-read timeout; a
        // passed deadline fails at once.
        if (left.count() <= 0 || !waitFor(POLLIN, std::min(left, m_limits.readTimeout))) {
            m_readEnd = ReadEnd::TimedOut;
            return -1;
        }
        // Never asks for more than the limit leaves: with 196608 allowed and 196600 read, want is
        // 8.
        const size_t want = std::min(m_buffer.size(), m_limits.requestBytes - m_read);
        ssize_t n;
        do {
            n = ::recv(m_sock, m_buffer.data(), want, 0);
        } while (n < 0 && errno == EINTR);
        // An orderly close returns 0 and an error returns -1; both are marked Closed.
        if (n <= 0) {
            m_readEnd = ReadEnd::Closed;
            return n;
        }
        m_read += static_cast<size_t>(n);
        m_begin = 0;
        m_end = static_cast<size_t>(n);
    }
    const size_t n = std::min(size, m_end - m_begin);
    std::memcpy(ptr, m_buffer.data() + m_begin, n);
    m_begin += n;
    return static_cast<ssize_t>(n);
}

ssize_t BoundedStream::write(const char *ptr, size_t size)
{
    if (!is_writable())
        return -1;
    ssize_t n;
    do {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE.
        n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n > 0)
        m_written += static_cast<size_t>(n);
    return n;
}

void BoundedStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    // If the call fails, ip and port keep their previous values.
    if (::getpeername(m_sock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        AddressOf(addr, ip, port);
}

void BoundedStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(m_sock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        AddressOf(addr, ip, port);
}

} // namespace tolva
