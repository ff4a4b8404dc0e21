// A plain peer for the network tests: blocking BSD sockets outside the
// game's socket table, so one test process can be the game's end and the
// other end at once.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/platform.h"

namespace nethelp {

// Lets a test act as a raw network peer and drive the game's own end from the same process. The
// raw functions open plain sockets, send bytes built by frame() or packet(), and read replies
// against a time limit. The remaining helpers step the game's transport by polling, and use its
// one current packet and one build buffer. These helpers start no thread, so a test has to send
// from one end first and then poll the other.
inline int rawconnect(int port, const char *from = nullptr)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (from) {
        sockaddr_in s{};
        s.sin_family = AF_INET;
        inet_pton(AF_INET, from, &s.sin_addr);
        // Binding before connecting fixes the source address; the port stays 0, so the system
        // picks a free one.
        if (bind(fd, reinterpret_cast<sockaddr *>(&s), sizeof s) != 0) {
            close(fd);
            return -1;
        }
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A listening plain socket on a free loopback port.
inline int rawlisten(int *port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    listen(fd, 16);
    socklen_t len = sizeof a;
    // The socket was bound with port 0, so the real port is known only after the system has chosen
    // it; getsockname writes it into a, in network byte order.
    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

// send may take only part of the data, so the loop continues from what was accepted. MSG_NOSIGNAL
// turns a write to a closed peer into an error return instead of a SIGPIPE that would end the test
// process. Errors are dropped silently; the test has to notice by what arrives.
inline void rawput(int fd, const std::vector<unsigned char> &b)
{
    size_t at = 0;
    while (at < b.size()) {
        const ssize_t n = send(fd, b.data() + at, b.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return;
        at += static_cast<size_t>(n);
    }
}

// The layout is kind, packing, a four-byte length with the lowest byte first, then the payload. A
// payload of 300 bytes (0x12C) gets the length bytes 2C 01 00 00. rawframeget() reads the same
// layout.
inline std::vector<unsigned char> frame(char kind, char packing, const std::vector<unsigned char> &payload)
{
    std::vector<unsigned char> b{static_cast<unsigned char>(kind), static_cast<unsigned char>(packing)};
    const auto n = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; i++) b.push_back(static_cast<unsigned char>(n >> (8 * i)));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// The text goes in unchanged and without a terminator: "hi" becomes 'f', 'H', 2, 0, 0, 0, 'h',
// 'i'.
inline std::vector<unsigned char> packet(const std::string &s)
{
    return frame('f', 'H', std::vector<unsigned char>(s.begin(), s.end()));
}

// Exactly n bytes within ms; fewer when the time ran out or the peer closed.
inline std::vector<unsigned char> rawget(int fd, size_t n, int ms)
{
    std::vector<unsigned char> b;
    // The deadline is fixed once, so data trickling in piece by piece can't stretch the wait.
    const int until = ticks() + ms;
    while (b.size() < n) {
        const int left = until - ticks();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) break;
        unsigned char tmp[65536];
        // Never asks for more than is still missing, so the bytes of a following frame stay in the
        // socket for the next call.
        const size_t want = n - b.size() < sizeof tmp ? n - b.size() : sizeof tmp;
        const ssize_t got = recv(fd, tmp, want, 0);
        if (got <= 0) break;
        b.insert(b.end(), tmp, tmp + got);
    }
    return b;
}

// 1 when the peer closed the connection within ms.
inline int rawclosed(int fd, int ms)
{
    const int until = ticks() + ms;
    while (ticks() < until) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            unsigned char tmp[65536];
            const ssize_t got = recv(fd, tmp, sizeof tmp, 0);
            // A return of 0 is an orderly close and ECONNRESET an abrupt one; both count. Data
            // that arrives before the close is read and thrown away, since the end of the stream
            // shows only after it.
            if (got == 0 || (got < 0 && errno == ECONNRESET)) return 1;
        }
    }
    return 0;
}

// ok turns true only once the frame is complete. kind and packing may already be set in a frame
// that was cut short, so check ok first.
struct rawframe {
    int kind = 0, packing = 0;
    std::vector<unsigned char> payload;
    bool ok = false;
};

// The next frame (keep-alive bytes skipped unless wanted).
inline rawframe rawframeget(int fd, int ms, bool keepalive = false)
{
    rawframe f;
    for (;;) {
        // The limit holds for each read and not for the whole frame: it starts anew after a
        // skipped keep-alive, and again for the header and the payload.
        auto k = rawget(fd, 1, ms);
        if (k.empty()) return f;
        if (k[0] == 'e') {
            if (keepalive) {
                f.kind = 'e';
                f.ok = true;
                return f;
            }
            continue;
        }
        f.kind = k[0];
        break;
    }
    auto h = rawget(fd, 5, ms);
    if (h.size() < 5) return f;
    f.packing = h[0];
    // The top byte is made unsigned before the shift, because a value of 128 or more shifted by 24
    // would reach the sign bit of an int.
    const uint32_t n = h[1] | h[2] << 8 | h[3] << 16 | static_cast<uint32_t>(h[4]) << 24;
    f.payload = rawget(fd, n, ms);
    f.ok = f.payload.size() == n;
    return f;
}

// Polls the game's end until a packet arrives (its sender), accepting
// newcomers meanwhile; -2 when ms passed.
inline int pollfor(int ms, bool accept = true)
{
    const int until = ticks() + ms;
    while (ticks() < until) {
        // Accepting inside the loop lets a packet from a peer that has only just connected still
        // be found in the same call.
        if (accept) tcp_accept();
        const int r = tpc_ap();
        if (r != -2) return r;
        mysleep(1);
    }
    return -2;
}

// Returns the game's number for the new connection, or -1 when nobody came in time.
inline int acceptwithin(int ms)
{
    const int until = ticks() + ms;
    while (ticks() < until) {
        const int s = tcp_accept();
        if (s >= 0) return s;
        mysleep(1);
    }
    return -1;
}

// An empty result means either no current packet or one of length zero; the two can't be told
// apart here.
inline std::string current()
{
    if (tcp_curlen() <= 0 || !tcp_curdata()) return "";
    return std::string(reinterpret_cast<const char *>(tcp_curdata()), static_cast<size_t>(tcp_curlen()));
}

// Starts a new packet, so a half-built one is lost. The bytes carry no length or terminator of
// their own.
inline void sendtext(int conn, const std::string &s)
{
    tcp_newpacket();
    tcp_pbs(s.data(), static_cast<int>(s.size()));
    tcp_send(conn);
}

}  // namespace nethelp
