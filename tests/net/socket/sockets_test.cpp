// The socket table on real loopback sockets.
#include "platform/unix/sockets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../nethelp.h"
#include "runtime/log.h"

namespace {

using namespace nethelp;

// A server table on a free port, torn down whatever the case did.
class Table : public testing::Test {
public:
    void SetUp() override
    {
        oldlevel = debuglevel;
        debuglevel = 0;
        saved = socketset();
    }
    void TearDown() override
    {
        for (int fd : peers) close(fd);
        // Runs before the settings are put back, so the table is torn down under the settings the
        // case gave it.
        socket_deinit();
        socketset() = saved;
        debuglevel = oldlevel;
    }
    // Port 0 lets the system pick a free port, which socket_port() then reports; -1 means the
    // table could not be opened.
    int serve()
    {
        if (!socket_init(0, 1)) return -1;
        return socket_port();
    }
    // Connects a plain client socket, from a given loopback address if one is named. A failed
    // connect is returned but not kept, so TearDown closes valid descriptors.
    int peer(int port, const char *from = nullptr)
    {
        const int fd = rawconnect(port, from);
        if (fd >= 0) peers.push_back(fd);
        return fd;
    }
    // Polls up to 200 times with 5 ms between, about one second, and returns the slot taken. A
    // refused connection also ends in -1, after the whole wait.
    int acceptone()
    {
        for (int i = 0; i < 200; i++) {
            const int s = socket_accept();
            if (s >= 0) return s;
            mysleep(5);
        }
        return -1;
    }
    // Polls until socket_read gives something other than 0: a byte count, or -1 for a closed
    // connection. A result of 0 means ms ran out; 2000 ms makes 400 polls.
    int readwithin(int conn, void *buf, int max, int ms)
    {
        for (int t = 0; t < ms; t += 5) {
            const int r = socket_read(conn, buf, max);
            if (r != 0) return r;
            mysleep(5);
        }
        return 0;
    }
    std::vector<int> peers;
    socketsettings saved;
    int oldlevel = 1;
};

// The socket layer's edge cases, one row each.
struct socketscase {
    const char *name;
    // A plain function pointer, so the lambdas below capture nothing and reach the fixture through
    // t.
    void (*run)(Table &t);
};

const socketscase socketscases[] = {
    {"a second init keeps the first port and role",
     [](Table &t) {
        const int port = t.serve();
        ASSERT_GT(port, 0);
        // The second call still returns 1, although its port and client role are ignored.
        EXPECT_EQ(socket_init(port + 1, 0), 1);
        EXPECT_EQ(socket_port(), port);
        EXPECT_EQ(socket_serving(), 1);
     }},
    {"a peers close reads minus one and frees the slot",
     [](Table &t) {
        const int port = t.serve();
        const int fd = t.peer(port);
        const int slot = t.acceptone();
        ASSERT_EQ(slot, 0);
        EXPECT_EQ(socket_count(), 1);
        rawput(fd, {'h', 'i'});
        char buf[16];
        EXPECT_EQ(t.readwithin(slot, buf, sizeof buf, 2000), 2);
        EXPECT_EQ(socket_read(slot, buf, sizeof buf), 0);  // nothing to read now
        close(fd);
        // The descriptor is already closed; left in the list, TearDown would close that number
        // again, perhaps after it was reused.
        t.peers.clear();
        EXPECT_EQ(t.readwithin(slot, buf, sizeof buf, 2000), -1);
        EXPECT_EQ(socket_count(), 0);
        EXPECT_EQ(socket_highest(), -1);
        // The -1 comes once, with the freeing of the slot; later reads give 0, as on a quiet
        // connection, so a caller has to act on the first -1.
        EXPECT_EQ(socket_read(slot, buf, sizeof buf), 0);  // a free slot
     }},
    {"closing lowers the highest slot past free ones",
     [](Table &t) {
        const int port = t.serve();
        for (int i = 0; i < 3; i++) {
            t.peer(port);
            ASSERT_EQ(t.acceptone(), i);
        }
        EXPECT_EQ(socket_highest(), 2);
        socket_close(2);
        EXPECT_EQ(socket_highest(), 1);
        socket_close(1);
        EXPECT_EQ(socket_highest(), 0);
        socket_close(0);
        EXPECT_EQ(socket_highest(), -1);
        // A freed low slot is taken first.
        for (int i = 0; i < 3; i++) {
            t.peer(port);
            ASSERT_EQ(t.acceptone(), i);
        }
        // Closing a middle slot leaves the highest at 2, so the slots up to socket_highest() may
        // include free ones.
        socket_close(1);
        EXPECT_EQ(socket_highest(), 2);
        t.peer(port);
        EXPECT_EQ(t.acceptone(), 1);
        // Unknown numbers and free slots are left alone.
        socket_close(7);
        socket_close(-5);
        EXPECT_EQ(socket_count(), 3);
     }},
    {"a send to a free slot fails and closes nothing",
     [](Table &t) {
        const int port = t.serve();
        t.peer(port);
        ASSERT_EQ(t.acceptone(), 0);
        EXPECT_EQ(socket_send(5, "x", 1, 60), 0);
        EXPECT_EQ(socket_count(), 1);
        EXPECT_EQ(socket_send(0, "hello", 5, 60), 1);
        EXPECT_EQ(rawget(t.peers[0], 5, 2000), (std::vector<unsigned char>{'h', 'e', 'l', 'l', 'o'}));
     }},
    {"tries zero gives up after one pass without progress",
     [](Table &t) {
        const int port = t.serve();
        t.peer(port);
        ASSERT_EQ(t.acceptone(), 0);
        // Far more than the kernel's buffers hold for a peer that never reads.
        std::vector<unsigned char> big(64 << 20, 3);
        // The time is bounded on both sides: a send with no tries left still waits at least 100 ms
        // for room, but must not hang on the stuck peer.
        const int start = ticks();
        EXPECT_EQ(socket_send(0, big.data(), static_cast<int>(big.size()), 0), 0);
        const int took = ticks() - start;
        EXPECT_GE(took, 100);
        EXPECT_LT(took, 20000);
        EXPECT_EQ(socket_count(), 0);  // given up: the connection is closed
     }},
    {"the main socket has no delay and accepted ones do not",
     [](Table &t) {
        const int port = t.serve();
        // Connection number -1 stands for the main socket; accepted connections count from 0.
        EXPECT_EQ(socket_nodelay(-1), 1);
        t.peer(port);
        ASSERT_EQ(t.acceptone(), 0);
        EXPECT_EQ(socket_nodelay(0), 0);
     }},
    {"a client connects on a later call",
     [](Table &t) {
        int port = 0;
        const int l = rawlisten(&port);
        ASSERT_EQ(socket_init(0, 0), 1);
        EXPECT_EQ(socket_serving(), 0);
        char buf[8];
        // Not connected yet: nothing to read, and the socket stays.
        EXPECT_EQ(socket_read(-1, buf, sizeof buf), 0);
        int calls = 0, r = 0;
        // 0 means not connected yet and 1 connected, so the call is repeated, for about a second
        // at most.
        while ((r = socket_connect("127.0.0.1", port)) == 0 && calls < 200) {
            calls++;
            mysleep(5);
        }
        EXPECT_EQ(r, 1);
        EXPECT_EQ(socket_nodelay(-1), 1);
        const int fd = accept(l, nullptr, nullptr);
        rawput(fd, {'o', 'k'});
        EXPECT_EQ(t.readwithin(-1, buf, sizeof buf, 2000), 2);
        close(fd);
        EXPECT_EQ(t.readwithin(-1, buf, sizeof buf, 2000), -1);
        // Unlike a freed slot, which reads 0, the lost main socket goes on reading -1.
        EXPECT_EQ(socket_read(-1, buf, sizeof buf), -1);  // the main socket is gone
        close(l);
        // An unusable address gives the same 0 as a pending connection, so the result alone does
        // not tell them apart.
        EXPECT_EQ(socket_connect("not an address", port), 0);
     }},
    {"one address holds only its share of the slots",
     [](Table &t) {
        socketset().peraddr = 3;
        const int port = t.serve();
        // All four connect before the server accepts any, since the system completes connections
        // on a listening socket by itself. The fourth therefore sees a close rather than a failed
        // connect.
        for (int i = 0; i < 4; i++) t.peer(port, "127.0.0.1");
        for (int i = 0; i < 3; i++) EXPECT_EQ(t.acceptone(), i);
        EXPECT_EQ(t.acceptone(), -1);  // the fourth is refused at accept
        EXPECT_EQ(rawclosed(t.peers[3], 2000), 1);
        // Another loopback address has its own share.
        t.peer(port, "127.0.0.2");
        // Slot 3 is the next free one, which shows that the refused connection took no slot.
        EXPECT_EQ(t.acceptone(), 3);
        // A freed slot gives the address its share back.
        socket_close(0);
        t.peer(port, "127.0.0.1");
        EXPECT_EQ(t.acceptone(), 0);
     }},
    {"a server may listen on one address and rebinds at once",
     [](Table &t) {
        std::snprintf(socketset().listenaddr, sizeof socketset().listenaddr, "%s", "127.0.0.3");
        const int port = t.serve();
        ASSERT_GT(port, 0);
        EXPECT_LT(rawconnect(port, nullptr), 0);  // 127.0.0.1 is not listened on
        t.peers.push_back(-1);
        t.peers.pop_back();
        // A connection left behind (closing time on the server's side) does
        // not keep a restarted server from its port.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.3", &a.sin_addr);
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        ASSERT_EQ(t.acceptone(), 0);
        // The side that closes first keeps the connection in its closing wait, which can block a
        // new bind to the same port; closing the client first would not test this.
        socket_deinit();  // the server closes first
        close(fd);
        ASSERT_EQ(socket_init(port, 1), 1);
        EXPECT_EQ(socket_port(), port);
        socket_deinit();
        std::snprintf(socketset().listenaddr, sizeof socketset().listenaddr, "%s", "no.such.address");
        EXPECT_EQ(socket_init(port, 1), 0);
        // A failed init leaves the table uninitialised, so a later socket_init starts afresh.
        EXPECT_EQ(socket_inited(), 0);
     }},
    {"a bad connection number stops",
     [](Table &) {
        char buf[4];
        // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run, and
        // matches the text on its stderr. Number 10000 stops the program, while the free slot 5
        // above merely fails a send.
        EXPECT_EXIT(socket_read(10000, buf, 4), testing::ExitedWithCode(1), "socket_read: bad co");
        EXPECT_EXIT(socket_send(10000, buf, 4, 1), testing::ExitedWithCode(1), "socket_send: bad co");
        EXPECT_EXIT(s_namelookup(nullptr, buf, 4), testing::ExitedWithCode(1), "s_namelookup: bad nadr");
     }},
    {"names look up",
     [](Table &) {
        char ip[100] = "";
        EXPECT_EQ(s_namelookup("localhost", ip, sizeof ip), 1);
        EXPECT_STREQ(ip, "127.0.0.1");
        char host[100];
        EXPECT_EQ(socket_hostname(host), 1);
        EXPECT_GT(std::strlen(host), 0u);
     }},
};

class Sockets : public Table, public testing::WithParamInterface<socketscase> {};

TEST_P(Sockets, Holds)
{
    // A failed ASSERT inside a case returns from its lambda alone, so checks added after this call
    // would still run.
    GetParam().run(*this);
}

// Test names may hold only letters, digits and underscores, so "names look up" becomes
// names_look_up. Two case names must still differ after this change.
INSTANTIATE_TEST_SUITE_P(Edges, Sockets, testing::ValuesIn(socketscases), [](const auto &info) {
    std::string n;
    // The cast matters because isalnum is undefined for negative char values.
    for (const char *c = info.param.name; *c; c++) n += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
});


}  // namespace
