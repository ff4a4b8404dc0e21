/*
 * Keeps a process's TCP connections in one table of slots, beside a main socket that either
 * listens or connects out. After socket_init, socket_accept puts a new peer in the lowest free
 * slot, socket_waitready names the connections with input, and the read and write calls find the
 * descriptor by slot number. An epoll set carries those same numbers. Closing a slot gives back
 * its place in the count per address and raises its generation, so that late work for the old peer
 * can be told apart.
 */
#include "platform/unix/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

// The process-wide socket table. The flags are read by the receive thread
// outside the transport's lock to choose its road, so they are atomic; the
// rest is touched only under that lock (or by a process without the
// transport, on one thread).
struct sockettable {
    std::atomic<int> inited{0};
    std::atomic<int> serving{0};
    int port = 0;
    // Read outside the lock by the tests and status displays, so atomic.
    std::atomic<int> mainfd{-1};
    std::atomic<int> epfd{-1};
    // -1 marks a free slot.
    std::atomic<int> fd[MAXCON];
    uint32_t peer[MAXCON];  // the peer's IPv4 address, host order
    // The extra entry, at index MAXCON, belongs to the main socket.
    std::atomic<uint32_t> gen[MAXCON + 1];
    // Loops over the slots end here instead of running through all MAXCON.
    std::atomic<int> highest{-1};
    int slotlimit = MAXCON;
    std::unordered_map<uint32_t, int> fromaddr;  // open connections per peer address
    sockettable()
    {
        // 0 is a valid descriptor, so free slots have to start at -1.
        for (auto &f : fd) f = -1;
        for (auto &g : gen) g = 0;
    }
};

sockettable &tab()
{
    // Allocated and not deleted, so the table outlives the static destructors at exit and a thread
    // still running then finds it intact.
    static sockettable *t = new sockettable;
    return *t;
}

void syserr(const char *label)
{
    dbg("%s: %s\n", label, std::strerror(errno));
}

// The epoll word of a connection: its number (MAXCON for the main socket).
void watch(int fd, int conn)
{
    sockettable &t = tab();
    if (t.epfd < 0 || fd < 0) return;
    epoll_event ev{};
    // Without EPOLLET the watch is level-triggered: bytes left unread are reported again by the
    // next wait. EPOLLRDHUP also wakes the waiter when the peer shuts its sending side.
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.u32 = static_cast<uint32_t>(conn < 0 ? MAXCON : conn);
    // EEXIST is no error here, because socket_connect can be repeated on a main socket that is
    // already watched.
    if (epoll_ctl(t.epfd, EPOLL_CTL_ADD, fd, &ev) != 0 && errno != EEXIST) syserr("epoll_ctl");
}

int fdof(int conn)
{
    sockettable &t = tab();
    // Every negative number leads to the main socket; callers that accept only -1 check that
    // themselves.
    if (conn < 0) return t.mainfd;
    if (conn >= MAXCON) return -1;
    return t.fd[conn];
}

// The open-file limit bounds the connections a server can hold: it is
// raised to the hard limit, and slots stay below it with room for the
// game's own files.
int raisefilelimit()
{
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0) return MAXCON;
    if (r.rlim_cur < r.rlim_max) {
        rlimit want = r;
        want.rlim_cur = r.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &want) == 0) r = want;
    }
    // Infinity is tested before the cast to int below, which could not hold it.
    if (r.rlim_cur == RLIM_INFINITY || r.rlim_cur >= static_cast<rlim_t>(MAXCON + 100)) return MAXCON;
    // A limit of 4096 leaves 3996 slots; a limit of 100 or less still leaves one.
    int n = static_cast<int>(r.rlim_cur) - 100;
    if (n < 1) n = 1;
    dbg("open-file limit %d: at most %d connections\n", static_cast<int>(r.rlim_cur), n);
    return n;
}

void forgetpeer(int slot)
{
    sockettable &t = tab();
    auto it = t.fromaddr.find(t.peer[slot]);
    // The entry goes with the address's last connection, so the map does not grow with every
    // address ever seen.
    if (it != t.fromaddr.end() && --it->second <= 0) t.fromaddr.erase(it);
}

// Closes one slot's descriptor; 0 when the system refused.
int closeslot(int a, const char *label)
{
    sockettable &t = tab();
    // A free slot counts as success, so closing all slots can run across gaps.
    if (t.fd[a] < 0) return 1;
    // Closing the last descriptor of a socket also takes it out of the epoll set. The slot is
    // given up even when close reports an error, since Linux has released the number by then and a
    // second close could hit another file.
    const int r = close(t.fd[a]);
    forgetpeer(a);
    t.fd[a] = -1;
    t.gen[a]++;
    if (r != 0) {
        syserr(label);
        return 0;
    }
    return 1;
}

void lowerhighest()
{
    // With slots 0, 1 and 5 open, closing 5 brings highest down to 1, past the free ones between.
    sockettable &t = tab();
    while (t.highest >= 0 && t.fd[t.highest] < 0) t.highest--;
}

}  // namespace

socketsettings &socketset()
{
    static socketsettings s;
    return s;
}

int socket_init(int port, int listen)
{
    sockettable &t = tab();
    if (t.inited) return 1;
    dbg("socket_init: port %d, listen %d, udp %d\n", port, listen, 0);
    t.port = port;
    t.serving = listen ? 1 : 0;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        dbg("Can't create socket\n");
        return 0;
    }
    auto fail = [&](const char *label) {
        // Logged before close, which could change errno.
        syserr(label);
        close(fd);
        return 0;
    };
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return fail("Set non blocking failed1");
    int one = 1;
    if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) < 0) return fail("Set TCP_NODELAY failed");
    t.slotlimit = MAXCON;
    if (listen) {
        // A restarted server binds its port at once, without waiting out
        // the old connections' closing time.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        t.slotlimit = raisefilelimit();
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        const char *only = socketset().listenaddr;
        if (only[0] && inet_pton(AF_INET, only, &a.sin_addr) != 1) {
            dbg("bind: bad address %s\n", only);
            close(fd);
            return 0;
        }
        if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) < 0) return fail("bind");
        // The kernel cuts this queue length to its own maximum.
        if (::listen(fd, 10000) < 0) return fail("listen");
    }
    // The main socket is not added here: a client's joins in socket_connect, and a server finds
    // waiting peers by calling socket_accept, not through epoll.
    t.epfd = epoll_create1(EPOLL_CLOEXEC);
    if (t.epfd < 0) return fail("epoll_create1");
    t.mainfd = fd;
    t.gen[MAXCON]++;
    t.highest = -1;
    // Set last, so a thread that sees it set also finds mainfd and epfd in place.
    t.inited = 1;
    return 1;
}

void socket_deinit()
{
    sockettable &t = tab();
    if (!t.inited) return;
    dbg("socket_deinit\n");
    for (int a = 0; a <= t.highest; a++) {
        if (t.fd[a] < 0) continue;
        // A failed close is only logged and the loop goes on, while socket_close(-1) stops at the
        // first failure.
        if (close(t.fd[a]) != 0) {
            dbg("*** failed to close sock %d\n", a);
            syserr("socket close");
        }
        forgetpeer(a);
        t.fd[a] = -1;
        t.gen[a]++;
    }
    t.highest = -1;
    t.fromaddr.clear();
    if (t.mainfd >= 0 && close(t.mainfd) != 0) {
        dbg("*** failed to close main sock\n");
        syserr("socket close");
    }
    t.mainfd = -1;
    t.gen[MAXCON]++;
    if (t.epfd >= 0) close(t.epfd);
    t.epfd = -1;
    t.inited = 0;
}

int socket_hostname(char *buf)
{
    if (!buf) return 0;
    if (gethostname(buf, 100) != 0) {
        dbg("gethostname failed\n");
        buf[0] = 0;
        return 0;
    }
    // A name that was cut short may come back without a terminator.
    buf[99] = 0;
    return 1;
}

int socket_myip(char *buf)
{
    char name[100];
    if (!socket_hostname(name)) return 0;
    char ip[100];
    // The answer is what the resolver gives for the host's own name, which can be a loopback
    // address.
    if (!s_namelookup(name, ip, sizeof ip)) {
        dbg("gethostbyname failed\n");
        return 0;
    }
    mystrcpy(buf, ip, 100);
    dbg("Host name  : %s\n", name);
    dbg("IP Address : %s\n", buf);
    return 1;
}

int s_namelookup(const char *name, char *out, int outlen)
{
    fatalif(name == nullptr, "s_namelookup: bad nadr");
    // A null out with outlen 0 is allowed and only asks whether the name resolves.
    fatalif(out == nullptr && outlen > 0, "s_namelookup: bad dip");
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &res) != 0 || !res) return 0;
    dbg("Host name: %s\n", name);
    if (outlen > 0) {
        char ip[INET_ADDRSTRLEN] = "";
        // Only the first address found is used; the AF_INET hint makes the cast to sockaddr_in
        // valid.
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(res->ai_addr)->sin_addr, ip, sizeof ip);
        mystrcpy(out, ip, outlen);
        dbg("IPadr: %s\n", out);
    }
    freeaddrinfo(res);
    return 1;
}

int socket_accept()
{
    sockettable &t = tab();
    if (!t.inited || !t.serving || t.mainfd < 0) return -1;
    // With 0, 1 and 3 open this gives 2; without a gap it gives highest + 1.
    int slot = 0;
    while (slot <= t.highest && t.fd[slot] >= 0) slot++;
    // Checked before accept4, so with a full table the peer stays in the kernel's queue instead of
    // being dropped.
    if (slot >= t.slotlimit) return -1;
    sockaddr_in a{};
    socklen_t len = sizeof a;
    // On Linux an accepted socket does not inherit the non-blocking mode, so it is asked for here.
    const int fd = accept4(t.mainfd, reinterpret_cast<sockaddr *>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return -1;
    const uint32_t from = ntohl(a.sin_addr.s_addr);
    int &count = t.fromaddr[from];
    // The limit is read at each accept, so a change applies to the next peer. With 256, the 257th
    // connection from one address is closed at once.
    if (count >= socketset().peraddr) {
        char ip[INET_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET, &a.sin_addr, ip, sizeof ip);
        dbg("connection from %s refused: %d open from that address already\n", ip, count);
        close(fd);
        return -1;
    }
    count++;
    // The accepted socket would inherit the main socket's TCP_NODELAY; the
    // connections of a server keep the system's coalescing of small writes.
    int zero = 0;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &zero, sizeof zero);
    t.fd[slot] = fd;
    t.peer[slot] = from;
    t.gen[slot]++;
    if (slot > t.highest) t.highest = slot;
    // Watched only after the slot is filled, so an event cannot name a slot that has no descriptor
    // yet.
    watch(fd, slot);
    dbg("accepted on %d (fd%d)\n", slot, fd);
    return slot;
}

int socket_read(int conn, void *buf, int max)
{
    dbg2("sockread: maxlen %d\n", max);
    // As unsigned, negative numbers become huge, so one comparison catches both ends of the range.
    fatalif(conn != -1 && static_cast<unsigned>(conn) >= MAXCON, "socket_read: bad co");
    sockettable &t = tab();
    const int fd = fdof(conn);
    if (fd < 0) return conn < 0 ? -1 : 0;
    // A recv of length 0 would return 0 and be taken for a close by the peer.
    if (max <= 0) return 0;
    const ssize_t n = recv(fd, buf, static_cast<size_t>(max), MSG_DONTWAIT);
    if (n > 0) {
        dbg2("  sockread: %d bytes\n", static_cast<int>(n));
        return static_cast<int>(n);
    }
    if (n == 0) {
        // The peer closed its end: nothing more will come, and the slot
        // is wanted by the next peer.
        dbg("connection %d closed\n", conn);
        socket_close(conn);
        return -1;
    }
    // Saved before the logging below can change it.
    const int e = errno;
    // ENOTCONN is what a client's main socket gives before its connection stands, so it means
    // nothing yet, not a failure.
    if (e == EAGAIN || e == EWOULDBLOCK || e == EINTR || e == ENOTCONN) return 0;
    dbg("recv: %s (connection %d)\n", std::strerror(e), conn);
    (void)t;
    // For conn -1 this closes the whole table, not just the main socket.
    socket_close(conn);
    return -1;
}

int socket_connect(const char *address, int port)
{
    sockettable &t = tab();
    if (!t.inited || t.mainfd < 0 || !address) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, address, &a.sin_addr) != 1) return 0;
    errno = 0;
    const int r = connect(t.mainfd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    // The socket is non-blocking, so the first call usually fails with the connection still under
    // way; a later one gets 0 or EISCONN once it stands.
    if (r != 0 && errno != EISCONN) return 0;
    dbg("connect %d errno %d\n", r, errno);
    watch(t.mainfd, -1);
    return 1;
}

int socket_send(int conn, const void *data, int len, int tries)
{
    dbg2("sending %d(len %d) to %d\n", len > 0 && data ? *static_cast<const unsigned char *>(data) : 0, len, conn);
    fatalif(conn >= MAXCON, "socket_send: bad co");
    const auto *p = static_cast<const unsigned char *>(data);
    int idle = 0;
    // With tries 3 the limit is 30 and the 31st idle wait in a row gives up, after about 3.1
    // seconds.
    const int limit = tries > 0 ? tries * 10 : 0;
    while (len > 0) {
        // Looked up again each round, so a connection closed during the sleep ends the send.
        const int fd = fdof(conn < 0 ? -1 : conn);
        if (fd < 0) return 0;
        const int chunk = len < 1000 ? len : 1000;
        // MSG_NOSIGNAL turns a write to a broken connection into an error instead of a SIGPIPE
        // that would end the process.
        const ssize_t n = send(fd, p, static_cast<size_t>(chunk), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            p += n;
            len -= static_cast<int>(n);
            // Progress starts the count anew, so a slow peer that keeps taking bytes is not given
            // up.
            idle = 0;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            syserr("send");
            break;
        }
        mysleep(100);
        if (++idle > limit) break;
    }
    if (len <= 0) return 1;
    // Part of the data may have gone out already and the caller is not told how much, so the
    // stream cannot be resumed.
    if (conn >= -1) socket_close(conn);
    return 0;
}

void socket_close(int conn)
{
    sockettable &t = tab();
    if (conn == -1) {
        // The slots go first, then the main socket; the epoll set and inited stay until
        // socket_deinit.
        for (int a = 0; a <= t.highest; a++)
            if (!closeslot(a, "close(newfd[a])")) return;
        t.highest = -1;
        if (t.mainfd >= 0) {
            const int r = close(t.mainfd);
            t.mainfd = -1;
            t.gen[MAXCON]++;
            if (r != 0) syserr("close(sockfd)");
        }
        return;
    }
    if (conn < 0 || conn > t.highest || conn >= MAXCON || t.fd[conn] < 0) return;
    const int ok = closeslot(conn, "close(newfd[connbr])");
    lowerhighest();
    (void)ok;
}

int socket_count()
{
    sockettable &t = tab();
    int n = 0;
    for (int a = 0; a <= t.highest; a++)
        if (t.fd[a] >= 0) n++;
    return n;
}

int socket_highest() { return tab().highest; }
int socket_serving() { return tab().serving; }
int socket_inited() { return tab().inited; }
int socket_slotlimit() { return tab().slotlimit; }

int socket_inuse(int conn)
{
    if (conn < -1 || conn >= MAXCON) return 0;
    return fdof(conn) >= 0;
}

uint32_t socket_gen(int conn)
{
    if (conn < -1 || conn >= MAXCON) return 0;
    return tab().gen[conn < 0 ? MAXCON : conn];
}

int socket_write(int conn, const void *data, int len)
{
    fatalif(conn < -1 || conn >= MAXCON, "socket_write: bad co");
    const int fd = fdof(conn);
    if (fd < 0) return -1;
    if (len <= 0) return 0;
    const ssize_t n = send(fd, data, static_cast<size_t>(len), MSG_NOSIGNAL | MSG_DONTWAIT);
    // May be less than len; the caller has to keep the rest and offer it again.
    if (n >= 0) return static_cast<int>(n);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ENOBUFS) return 0;
    return -1;
}

int socket_waitready(int ms, int *conns, int max)
{
    sockettable &t = tab();
    // Read once, so the check and the wait use the same descriptor.
    const int ep = t.epfd;
    if (ep < 0 || max <= 0) {
        // Sleeps the time out, so a caller that polls in a loop does not spin while there is no
        // epoll set.
        mysleep(ms);
        return 0;
    }
    epoll_event ev[256];
    // One call reports at most 256 connections; the others stay ready for the next call.
    const int n = epoll_wait(ep, ev, max < 256 ? max : 256, ms);
    // A timeout and an interrupted wait both answer 0.
    if (n <= 0) return 0;
    for (int i = 0; i < n; i++) {
        const int c = static_cast<int>(ev[i].data.u32);
        conns[i] = c == MAXCON ? -1 : c;
    }
    return n;
}

void socket_peername(int conn, char *buf, int n)
{
    if (!buf || n <= 0) return;
    // Written first, so every early return below leaves a valid text.
    mystrcpy(buf, "?", n);
    const int fd = fdof(conn);
    if (fd < 0) return;
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (getpeername(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) return;
    char ip[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &a.sin_addr, ip, sizeof ip)) snprintf(buf, static_cast<size_t>(n), "%s:%d", ip, ntohs(a.sin_port));
}

int socket_nodelay(int conn)
{
    const int fd = fdof(conn);
    if (fd < 0) return -1;
    int v = 0;
    socklen_t len = sizeof v;
    if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &v, &len) != 0) return -1;
    return v ? 1 : 0;
}

int socket_port()
{
    const int fd = tab().mainfd;
    if (fd < 0) return -1;
    sockaddr_in a{};
    socklen_t len = sizeof a;
    // Asks the system instead of using the stored port, which would be 0 when the system chose
    // one.
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) return -1;
    return ntohs(a.sin_port);
}
