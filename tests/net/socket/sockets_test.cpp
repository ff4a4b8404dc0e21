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
protected:
    void SetUp() override
    {
        oldlevel = debuglevel;
        debuglevel = 0;
        saved = socketset();
    }
    void TearDown() override
    {
        for (int fd : peers) close(fd);
        socket_deinit();
        socketset() = saved;
        debuglevel = oldlevel;
    }
    int serve()
    {
        if (!socket_init(0, 1)) return -1;
        return socket_port();
    }
    int peer(int port, const char *from = nullptr)
    {
        const int fd = rawconnect(port, from);
        if (fd >= 0) peers.push_back(fd);
        return fd;
    }
    int acceptone()
    {
        for (int i = 0; i < 200; i++) {
            const int s = socket_accept();
            if (s >= 0) return s;
            mysleep(5);
        }
        return -1;
    }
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

TEST_F(Table, ASecondInitKeepsTheFirstPortAndRole)
{
    const int port = serve();
    ASSERT_GT(port, 0);
    EXPECT_EQ(socket_init(port + 1, 0), 1);
    EXPECT_EQ(socket_port(), port);
    EXPECT_EQ(socket_serving(), 1);
}

TEST_F(Table, APeersCloseReadsMinusOneAndFreesTheSlot)
{
    const int port = serve();
    const int fd = peer(port);
    const int slot = acceptone();
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(socket_count(), 1);
    rawput(fd, {'h', 'i'});
    char buf[16];
    EXPECT_EQ(readwithin(slot, buf, sizeof buf, 2000), 2);
    EXPECT_EQ(socket_read(slot, buf, sizeof buf), 0);  // nothing to read now
    close(fd);
    peers.clear();
    EXPECT_EQ(readwithin(slot, buf, sizeof buf, 2000), -1);
    EXPECT_EQ(socket_count(), 0);
    EXPECT_EQ(socket_highest(), -1);
    EXPECT_EQ(socket_read(slot, buf, sizeof buf), 0);  // a free slot
}

TEST_F(Table, ClosingLowersTheHighestSlotPastFreeOnes)
{
    const int port = serve();
    for (int i = 0; i < 3; i++) {
        peer(port);
        ASSERT_EQ(acceptone(), i);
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
        peer(port);
        ASSERT_EQ(acceptone(), i);
    }
    socket_close(1);
    EXPECT_EQ(socket_highest(), 2);
    peer(port);
    EXPECT_EQ(acceptone(), 1);
    // Unknown numbers and free slots are left alone.
    socket_close(7);
    socket_close(-5);
    EXPECT_EQ(socket_count(), 3);
}

TEST_F(Table, ASendToAFreeSlotFailsAndClosesNothing)
{
    const int port = serve();
    peer(port);
    ASSERT_EQ(acceptone(), 0);
    EXPECT_EQ(socket_send(5, "x", 1, 60), 0);
    EXPECT_EQ(socket_count(), 1);
    EXPECT_EQ(socket_send(0, "hello", 5, 60), 1);
    EXPECT_EQ(rawget(peers[0], 5, 2000), (std::vector<unsigned char>{'h', 'e', 'l', 'l', 'o'}));
}

TEST_F(Table, TriesZeroGivesUpAfterOnePassWithoutProgress)
{
    const int port = serve();
    peer(port);
    ASSERT_EQ(acceptone(), 0);
    // Far more than the kernel's buffers hold for a peer that never reads.
    std::vector<unsigned char> big(64 << 20, 3);
    const int start = ticks();
    EXPECT_EQ(socket_send(0, big.data(), static_cast<int>(big.size()), 0), 0);
    const int took = ticks() - start;
    EXPECT_GE(took, 100);
    EXPECT_LT(took, 20000);
    EXPECT_EQ(socket_count(), 0);  // given up: the connection is closed
}

TEST_F(Table, TheMainSocketHasNoDelayAndAcceptedOnesDoNot)
{
    const int port = serve();
    EXPECT_EQ(socket_nodelay(-1), 1);
    peer(port);
    ASSERT_EQ(acceptone(), 0);
    EXPECT_EQ(socket_nodelay(0), 0);
}

TEST_F(Table, AClientConnectsOnALaterCall)
{
    int port = 0;
    const int l = rawlisten(&port);
    ASSERT_EQ(socket_init(0, 0), 1);
    EXPECT_EQ(socket_serving(), 0);
    char buf[8];
    // Not connected yet: nothing to read, and the socket stays.
    EXPECT_EQ(socket_read(-1, buf, sizeof buf), 0);
    int calls = 0, r = 0;
    while ((r = socket_connect("127.0.0.1", port)) == 0 && calls < 200) {
        calls++;
        mysleep(5);
    }
    EXPECT_EQ(r, 1);
    EXPECT_EQ(socket_nodelay(-1), 1);
    const int fd = accept(l, nullptr, nullptr);
    rawput(fd, {'o', 'k'});
    EXPECT_EQ(readwithin(-1, buf, sizeof buf, 2000), 2);
    close(fd);
    EXPECT_EQ(readwithin(-1, buf, sizeof buf, 2000), -1);
    EXPECT_EQ(socket_read(-1, buf, sizeof buf), -1);  // the main socket is gone
    close(l);
    EXPECT_EQ(socket_connect("not an address", port), 0);
}

TEST_F(Table, OneAddressHoldsOnlyItsShareOfTheSlots)
{
    socketset().peraddr = 3;
    const int port = serve();
    for (int i = 0; i < 4; i++) peer(port, "127.0.0.1");
    for (int i = 0; i < 3; i++) EXPECT_EQ(acceptone(), i);
    EXPECT_EQ(acceptone(), -1);  // the fourth is refused at accept
    EXPECT_EQ(rawclosed(peers[3], 2000), 1);
    // Another loopback address has its own share.
    peer(port, "127.0.0.2");
    EXPECT_EQ(acceptone(), 3);
    // A freed slot gives the address its share back.
    socket_close(0);
    peer(port, "127.0.0.1");
    EXPECT_EQ(acceptone(), 0);
}

TEST_F(Table, AServerMayListenOnOneAddressAndRebindsAtOnce)
{
    std::snprintf(socketset().listenaddr, sizeof socketset().listenaddr, "%s", "127.0.0.3");
    const int port = serve();
    ASSERT_GT(port, 0);
    EXPECT_LT(rawconnect(port, nullptr), 0);  // 127.0.0.1 is not listened on
    peers.push_back(-1);
    peers.pop_back();
    // A connection left behind (closing time on the server's side) does
    // not keep a restarted server from its port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.3", &a.sin_addr);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ASSERT_EQ(acceptone(), 0);
    socket_deinit();  // the server closes first
    close(fd);
    ASSERT_EQ(socket_init(port, 1), 1);
    EXPECT_EQ(socket_port(), port);
    socket_deinit();
    std::snprintf(socketset().listenaddr, sizeof socketset().listenaddr, "%s", "no.such.address");
    EXPECT_EQ(socket_init(port, 1), 0);
    EXPECT_EQ(socket_inited(), 0);
}

TEST_F(Table, ABadConnectionNumberStops)
{
    char buf[4];
    EXPECT_EXIT(socket_read(10000, buf, 4), testing::ExitedWithCode(1), "socket_read: bad co");
    EXPECT_EXIT(socket_send(10000, buf, 4, 1), testing::ExitedWithCode(1), "socket_send: bad co");
    EXPECT_EXIT(s_namelookup(nullptr, buf, 4), testing::ExitedWithCode(1), "s_namelookup: bad nadr");
}

TEST_F(Table, NamesLookUp)
{
    char ip[100] = "";
    EXPECT_EQ(s_namelookup("localhost", ip, sizeof ip), 1);
    EXPECT_STREQ(ip, "127.0.0.1");
    char host[100];
    EXPECT_EQ(socket_hostname(host), 1);
    EXPECT_GT(std::strlen(host), 0u);
}

}  // namespace
