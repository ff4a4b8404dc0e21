// Plain sockets on 127.0.0.1 for the benchmarks that talk to the game's
// transport: a listening socket on a free port, and whole reads and writes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>

namespace loopback {

// A socket listening on a free loopback port: its descriptor, the port in
// *port.
inline int listenon(int *port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&s), sizeof s);
    listen(fd, 1);
    socklen_t l = sizeof s;
    getsockname(fd, reinterpret_cast<sockaddr *>(&s), &l);
    *port = ntohs(s.sin_port);
    return fd;
}

// n bytes whole: false when the peer closed first.
inline bool getall(int fd, unsigned char *b, size_t n)
{
    size_t at = 0;
    while (at < n) {
        const ssize_t r = recv(fd, b + at, n - at, 0);
        if (r <= 0) return false;
        at += static_cast<size_t>(r);
    }
    return true;
}

inline void putall(int fd, const void *b, size_t n)
{
    const auto *p = static_cast<const unsigned char *>(b);
    while (n > 0) {
        const ssize_t r = send(fd, p, n, MSG_NOSIGNAL);
        if (r <= 0) return;
        p += r;
        n -= static_cast<size_t>(r);
    }
}

}  // namespace loopback
