// Peers that break every rule, each against a serving transport: the
// server goes on, its honest connection keeps getting its packets in
// order, one log line names the connection and the fault, and the memory
// of unfinished frames stays within the budget.
#include "net/transport/transport.h"

#include <fcntl.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "net/transport/frames.h"
#include "rig.h"

namespace {

using namespace netrig;

struct hostile {
    const char *name;
    const char *script;   // the scripted peer's script, after its connect
    const char *says;     // a text of the log line, or "" for none
    int closed;           // the server closes the connection for its fault (1) or not (0)
    std::vector<std::string> delivered;  // packets the server takes from it, in order
    int sendr = 0;        // bytes the server sends it part by part
};

const hostile peers[] = {
    {"kind byte outside e..i", "raw 41", "bad frame kind byte, closed", 1, {}},
    {"old packing I", "head f I 10; bytes 10 1", "old unsupported packing, closed", 1, {}},
    {"packing X", "head f X 10; bytes 10 1", "bad packing byte, closed", 1, {}},
    {"length 1,048,576,001", "head f H 1048576001; bytes 1000 1", "frame length above the bound, closed", 1, {}},
    {"length of the bound plus one", "head f H 16777217", "frame length above the bound, closed", 1, {}},
    {"length 0", "head f H 0; packet after", "", 0, {"", "after"}},
    {"cut inside the length", "raw 66 48 10 00; close", "", 0, {}},
    {"cut inside the payload", "head f H 100; bytes 10 1; close", "", 0, {}},
    {"packed frame with a garbage stream", "zjunk 100; packet after", "broken packed frame dropped, dropped", 0,
     {"after"}},
    {"part with a garbage stream", "zpart 100; read 1500; packet after", "broken packed frame dropped", 0, {}},
    {"zlib bomb", "zpacket 1000 100000000 0; packet after", "broken packed frame dropped, dropped", 0, {"after"}},
    {"zlib bomb claiming its size", "zpacket 1000000000 100000000 0", "unpacked length above the bound, closed", 1,
     {}},
    {"unpacked length 500,000,000", "zpacket 500000000 1000 0", "unpacked length above the bound, closed", 1, {}},
    {"part total 1,000,000,000", "part 1000000000 0 100 1", "part-wise total 1000000000", 1, {}},
    {"part at a negative offset", "part 1000 -5 100 1; packet after", "", 0, {"after"}},
    {"part beyond its total", "part 1000 950 100 1; packet after", "", 0, {"after"}},
    {"part with a bad checksum", "part 1000 0 100 1 crc; packet after", "", 0, {"after"}},
    {"whole checksum wrong", "part 200 0 100 1 full; part 200 100 100 1 full", "partpack got bad fullcrc, closed", 1,
     {}},
    {"acknowledgements for nothing", "ack 55 1; ack 7 1; packet after", "", 0, {"after"}},
    {"a part replayed after it was stored", "part 200 0 100 1; part 200 0 100 1; part 200 100 100 1", "", 0,
     {std::string(200, '\1')}},
    {"keep-alives before and between frames", "raw 65 65; packet a; raw 65; packet b", "", 0, {"a", "b"}},
    {"one byte at a time", "drip 300 65 66 48 01 00 00 00 7a", "", 0, {"z"}},
    {"silence inside a frame", "head f H 100; bytes 5 1; sleep 2500", "silent inside a frame, closed", 1, {}},
    {"never reads while a large packet goes to it", "sleep 6000", "closed", 1, {}, 6000000},
};

class Hostile : public Rig, public testing::WithParamInterface<hostile> {};

// Everything the log said while fn ran.
template <typename Fn>
std::string logof(Fn fn)
{
    std::fflush(stdout);
    char path[] = "/tmp/vrnlogXXXXXX";
    const int tmp = mkstemp(path);
    const int saved = dup(1);
    dup2(tmp, 1);
    fn();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(tmp);
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    unlink(path);
    return s.str();
}

TEST_P(Hostile, TheServerGoesOn)
{
    const hostile &h = GetParam();
    tcplimit().stallms = 1000;
    tcplimit().partwaitms = 400;
    // The log is read: it speaks from the start (never changed while
    // the transport's threads run).
    debuglevel = 1;
    const int port = serve();
    const int honest = peer(port);
    const int faults = tcp_faultcloses();
    ASSERT_EQ(acceptwithin(2000), 0);
    std::vector<std::string> got;
    int64_t most = 0;
    int code = -1;
    const std::string log = logof([&] {
        // The peer stays a while after its script, so that what the server
        // decides about it happens while it is there.
        const int pid = spawn("netpeer", {"connect", std::to_string(port), ";", h.script, "; sleep 400"});
        ASSERT_GT(pid, 0);
        const int bad = acceptwithin(3000);
        ASSERT_EQ(bad, 1);
        if (h.sendr) {
            tcp_newpacket();
            for (int i = 0; i < h.sendr; i++) tcp_pb(i);
            sendpacketr(bad);
        }
        int seq = 0, seen = 0, quiet = -1, next = ticks();
        const int until = ticks() + 20000;
        while (ticks() < until) {
            if (framebytes > most) most = framebytes;
            const int from = tpc_ap();
            if (from == 1) got.push_back(current());
            if (from == 0) {
                EXPECT_EQ(current(), "honest " + std::to_string(seen++));
            }
            if (from == -2) mysleep(1);
            if (ticks() - next >= 0) {
                next += 50;
                sendtext(0, "to honest " + std::to_string(seq));
                rawput(honest, packet("honest " + std::to_string(seq++)));
            }
            if (quiet < 0 && ended(pid, &code)) quiet = ticks();
            if (quiet >= 0 && ticks() - quiet > 600) break;
        }
    });
    EXPECT_EQ(code, 0) << log;
    if (h.says[0]) {
        EXPECT_NE(log.find(std::string("connection 1 (127.0.0.1:")), std::string::npos) << log;
        EXPECT_NE(log.find(h.says), std::string::npos) << log;
    }
    EXPECT_EQ(tcp_faultcloses() - faults, h.closed) << log;
    if (!h.delivered.empty()) {
        EXPECT_EQ(got, h.delivered);
    }
    EXPECT_LE(most, tcplimit().budget);
    // The honest connection still carries packets both ways, in order.
    sendtext(0, "last");
    for (;;) {
        rawframe f = rawframeget(honest, 3000);
        ASSERT_TRUE(f.ok);
        const std::string s(f.payload.begin(), f.payload.end());
        if (s == "last") break;
        ASSERT_EQ(s.rfind("to honest ", 0), 0u) << s;
    }
    rawput(honest, packet("honest end"));
    int from;
    while ((from = pollfor(3000, false)) == 0 && current() != "honest end") {
    }
    EXPECT_EQ(from, 0);
}

INSTANTIATE_TEST_SUITE_P(Peers, Hostile, testing::ValuesIn(peers), [](const auto &info) {
    std::string n;
    for (const char *c = info.param.name; *c; c++) n += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
});

class Crowd : public Rig {};

TEST_F(Crowd, AThousandsOfConnectionsAndOneAddressHoldsOnlyItsShare)
{
    // The log is read: it speaks from the start (never changed while
    // the transport's threads run).
    debuglevel = 1;
    const int port = serve();
    int refused = 0;
    std::string log = logof([&] {
        for (int i = 0; i < 1700; i++) {
            char from[32];
            std::snprintf(from, sizeof from, "127.0.%d.%d", 1 + i / 200, 2 + i % 200);
            peer(port, from);
            if (i % 50 == 0) tcp_accept();
        }
        for (int i = 0; i < 300; i++) peer(port, "127.0.0.1");
        const int until = ticks() + 10000;
        while (socket_count() < 1700 + 256 && ticks() < until) tcp_accept();
        for (int i = 0; i < 200; i++) tcp_accept();
    });
    EXPECT_EQ(socket_count(), 1700 + 256);
    for (size_t at = 0; (at = log.find("connection from 127.0.0.1 refused", at)) != std::string::npos; at++) refused++;
    EXPECT_EQ(refused, 44);
    // Every one of them is served.
    rawput(peers[1699], packet("from the crowd"));
    rawput(peers[0], packet("from the first"));
    std::vector<std::string> got;
    for (int i = 0; i < 2; i++)
        if (pollfor(3000, false) >= 0) got.push_back(current());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"from the crowd", "from the first"}));
}

// A peer floods small packets and never reads the answers: what it sends
// is taken in order until the answers waiting for it pass their limit and
// it is closed, and an honest connection is served all the while.
TEST_F(Crowd, AFloodThatNeverReadsTheAnswers)
{
    // The log is read: it speaks from the start (never changed while
    // the transport's threads run).
    debuglevel = 1;
    const int port = serve();
    const int honest = peer(port);
    ASSERT_EQ(acceptwithin(2000), 0);
    int n = 0, answers = 0, code = -1;
    bool inorder = true;
    const std::string log = logof([&] {
        // It stays after its flood: leaving with answers unread would reset
        // the connection, and what it sent would be lost with it. While the
        // answers it never reads fill the send queue, each answer waits for
        // room, so the whole flood can take most of a minute on a busy
        // machine: the flood is kept to what a loaded machine takes in
        // well within the wait, and the peer stays longer than the loop
        // below waits.
        const int pid = spawn("netpeer", {"connect", std::to_string(port), "; flood 20000 20; sleep 150000"});
        ASSERT_GT(pid, 0);
        ASSERT_EQ(acceptwithin(3000), 1);
        const int faults = tcp_faultcloses();
        const int until = ticks() + 120000;
        while (n < 20000 && ticks() < until && tcp_faultcloses() == faults) {
            const int from = tpc_ap();
            if (from == 1) {
                inorder = inorder && tcp_curlen() == 20 && tcp_curdata()[0] == static_cast<unsigned char>(n);
                n++;
                sendtext(1, "answer the flood");
                if (n % 1000 == 0) sendtext(0, "honest " + std::to_string(answers++));
            }
        }
    });
    EXPECT_TRUE(inorder);
    EXPECT_TRUE(n == 20000 || log.find("packets waiting to go out, closed") != std::string::npos ||
                log.find("packets of a full send queue, closed") != std::string::npos)
        << n << " peer ended with " << code << log.substr(0, 3000);
    for (int i = 0; i < answers; i++) {
        rawframe f = rawframeget(honest, 3000);
        ASSERT_EQ(std::string(f.payload.begin(), f.payload.end()), "honest " + std::to_string(i));
    }
}

TEST_F(Crowd, APeerLeavingHalfWayThroughItsPartsLeavesNothingForTheNextInItsSlot)
{
    const int port = serve();
    int pid = spawn("netpeer", {"connect", std::to_string(port), "; part 1000 0 500 1; sleep 300; cut"});
    ASSERT_EQ(acceptwithin(3000), 0);
    int code = -1;
    while (!ended(pid, &code)) tpc_ap();
    while (socket_inuse(0)) tpc_ap();
    pid = spawn("netpeer", {"connect", std::to_string(port), "; part 600 0 600 2; sleep 300"});
    ASSERT_EQ(acceptwithin(3000), 0);
    const int from = pollfor(3000, false);
    EXPECT_EQ(from, 0);
    // The old peer's half of a 1000-byte packet is gone: the new peer's
    // 600 bytes are a whole packet of their own.
    EXPECT_EQ(current(), std::string(600, '\2'));
}

// Unfinished frames over the process's budget: the connection holding the
// largest goes, the others stay.
TEST_F(Crowd, OverTheBudgetTheLargestUnfinishedFrameGoes)
{
    tcplimit().budget = 1 << 20;
    const int port = serve();
    const int small = peer(port), large = peer(port);
    ASSERT_EQ(acceptwithin(2000), 0);
    ASSERT_EQ(acceptwithin(2000), 1);
    auto head = [](uint32_t n) {
        std::vector<unsigned char> b{'f', 'H'};
        for (int i = 0; i < 4; i++) b.push_back(static_cast<unsigned char>(n >> (8 * i)));
        return b;
    };
    rawput(small, head(1000000));
    rawput(small, std::vector<unsigned char>(300000, 1));
    mysleep(100);
    rawput(large, head(4000000));
    rawput(large, std::vector<unsigned char>(900000, 2));
    EXPECT_EQ(rawclosed(large, 3000), 1);
    EXPECT_LE(framebytes, tcplimit().budget);
    // The smaller frame is finished and delivered.
    rawput(small, std::vector<unsigned char>(700000, 1));
    EXPECT_EQ(pollfor(3000, false), 0);
    EXPECT_EQ(tcp_curlen(), 1000000);
}

// A peer that takes nothing while more than the limit waits for it is
// closed, and what was waiting for it is let go.
TEST_F(Crowd, TooMuchWaitingForOnePeerClosesIt)
{
    tcplimit().queuecap = 4 << 20;
    // The log is read: it speaks from the start (never changed while
    // the transport's threads run).
    debuglevel = 1;
    const int port = serve();
    peer(port);
    ASSERT_EQ(acceptwithin(2000), 0);
    const std::string log = logof([&] {
        std::vector<unsigned char> noise(200000);
        uint32_t x = 1;
        for (auto &c : noise) c = static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 16);
        for (int i = 0; i < 200 && socket_inuse(0); i++) {
            tcp_newpacket();
            tcp_pbs(noise.data(), static_cast<int>(noise.size()));
            tcp_send(0);
            mysleep(5);
        }
    });
    EXPECT_NE(log.find("bytes waiting to go out, closed"), std::string::npos) << log;
    EXPECT_EQ(socket_inuse(0), 0);
    EXPECT_EQ(tcp_sendqueued(0), 0);
}

}  // namespace
