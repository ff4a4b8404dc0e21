// The packet transport between a game process and a plain peer (or a
// second game process) over loopback.
#include "net/transport/transport.h"

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <zlib.h>

#include "net/transport/frames.h"
#include "rig.h"
#include "runtime/checksum.h"

namespace {

using namespace netrig;
using bytes = std::vector<unsigned char>;

// Puts four bytes together, lowest first: 100, 0, 0, 0 gives 100. The top byte needs the cast
// because its shift could run into the sign bit of an int. Nothing checks the length, so b must
// hold at least at + 4 bytes.
uint32_t le32(const bytes &b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24; }

// Reads one part frame (a 'g') from a plain peer; its header in h.
bool getpart(int fd, uint32_t h[4], bytes *data)
{
    // Silence for 5 seconds and a frame of another kind both give false, with h and data left as
    // they were.
    rawframe f = rawframeget(fd, 5000);
    if (!f.ok || f.kind != 'g') return false;
    bytes p = f.payload;
    // A packed payload is the plain length in four bytes and then a zlib stream, so p is resized
    // to that length first and the stream is read from byte 4.
    if (f.packing == 'J') {
        p.resize(le32(f.payload, 0));
        uLongf n = p.size();
        if (uncompress(p.data(), &n, f.payload.data() + 4, f.payload.size() - 4) != Z_OK) return false;
    }
    // The 16 bytes of header are the whole packet's length and checksum, then this part's offset
    // and checksum. The part's own data follows.
    for (int i = 0; i < 4; i++) h[i] = le32(p, 4 * static_cast<size_t>(i));
    if (data) data->assign(p.begin() + 16, p.end());
    return true;
}

// The transport's edge cases, one row each, with the mends of a slot's
// generations and of a part that is never acknowledged.
struct transportcase {
    const char *name;
    // A plain function pointer, so a row's lambda can capture nothing and takes what it needs from
    // the rig.
    void (*run)(Rig &t);
};

const transportcase transportcases[] = {
    {"packets are packed when that shrinks them",
     [](Rig &t) {
        const int port = t.serve();
        const int fd = t.peer(port);
        const int conn = acceptwithin(2000);
        ASSERT_EQ(conn, 0);
        sendtext(conn, std::string(100, 'k'));
        // Packing costs 4 bytes for the length and 6 for zlib's head and checksum. That leaves one
        // byte out of 11 for the data, so this text goes plain while the 100 bytes shrink.
        sendtext(conn, std::string(11, 'k'));
        rawframe a = rawframeget(fd, 2000);
        ASSERT_TRUE(a.ok);
        EXPECT_EQ(a.kind, 'f');
        EXPECT_EQ(a.packing, 'J');
        EXPECT_EQ(le32(a.payload, 0), 100u);
        bytes plain(100);
        uLongf n = plain.size();
        ASSERT_EQ(uncompress(plain.data(), &n, a.payload.data() + 4, a.payload.size() - 4), Z_OK);
        EXPECT_EQ(plain, bytes(100, 'k'));
        rawframe b = rawframeget(fd, 2000);
        EXPECT_EQ(b.packing, 'H');
        EXPECT_EQ(b.payload, bytes(11, 'k'));
        // A keep-alive is the byte alone.
        tcp_ping(conn);
        EXPECT_EQ(rawframeget(fd, 2000, true).kind, 'e');
     }},
    {"keep alives and slow heads make no packets",
     [](Rig &t) {
        const int port = t.serve();
        const int fd = t.peer(port);
        ASSERT_EQ(acceptwithin(2000), 0);
        // One write carries two keep-alives, a packet, a third keep-alive and another packet. Each
        // poll must hand over one packet, and -2 then says that nothing is left.
        bytes b{'e', 'e'};
        for (unsigned char c : packet("Ostvall")) b.push_back(c);
        b.push_back('e');
        for (unsigned char c : packet("Nordmark")) b.push_back(c);
        rawput(fd, b);
        EXPECT_EQ(pollfor(2000), 0);
        EXPECT_EQ(current(), "Ostvall");
        EXPECT_EQ(pollfor(2000), 0);
        EXPECT_EQ(current(), "Nordmark");
        EXPECT_EQ(pollfor(200), -2);
        // The kind byte alone, its packing byte on a later poll: the frame
        // keeps its kind (a part information sets the expected length).
        rawput(fd, {'i'});
        EXPECT_EQ(pollfor(100), -2);
        // The rest of the frame: packing, a length of 4, then 0x000f4240, which is 1,000,000.
        rawput(fd, {'H', 4, 0, 0, 0, 0x40, 0x42, 0x0f, 0});
        for (int i = 0; i < 200 && tcp_expectedlen != 1000000; i++) pollfor(5);
        EXPECT_EQ(tcp_expectedlen, 1000000);
        // An empty packet is a packet; the connection stays.
        rawput(fd, frame('f', 'H', {}));
        EXPECT_EQ(pollfor(2000), 0);
        EXPECT_EQ(tcp_curlen(), 0);
        rawput(fd, packet("still here"));
        EXPECT_EQ(pollfor(2000), 0);
        EXPECT_EQ(current(), "still here");
     }},
    {"a frame above the bound closes the connection on a server",
     [](Rig &t) {
        const int port = t.serve();
        const struct {
            // The lengths are 1000 MiB plus 1 and 16 MiB plus 1. Only the six bytes of head are
            // sent, so the close has to come from the announced length, not from data.
            uint32_t len;
        } rows[] = {{1048576001u}, {(16u << 20) + 1}};
        for (const auto &r : rows) {
            const int fd = t.peer(port);
            const int conn = acceptwithin(2000);
            ASSERT_GE(conn, 0);
            // The counter is read again for each row, since the check is that one bad head adds
            // exactly one to it.
            const int before = tcp_faultcloses();
            bytes head{'f', 'H'};
            for (int i = 0; i < 4; i++) head.push_back(static_cast<unsigned char>(r.len >> (8 * i)));
            rawput(fd, head);
            EXPECT_EQ(rawclosed(fd, 3000), 1) << r.len;
            EXPECT_EQ(tcp_faultcloses(), before + 1);
        }
     }},
    {"packets of one connection keep their order",
     [](Rig &t) {
        const int port = t.serve();
        const int a = t.peer(port), b = t.peer(port);
        ASSERT_EQ(acceptwithin(2000), 0);
        ASSERT_EQ(acceptwithin(2000), 1);
        for (int i = 0; i < 300; i++) {
            sendtext(0, "a" + std::to_string(i));
            // The second connection gets every third packet, 100 in all, mixed in between those of
            // the first. Neither stream may lose its own order through the other.
            if (i % 3 == 0) sendtext(1, "b" + std::to_string(i));
        }
        for (int i = 0; i < 300; i++) {
            rawframe f = rawframeget(a, 3000);
            ASSERT_TRUE(f.ok);
            ASSERT_EQ(std::string(f.payload.begin(), f.payload.end()), "a" + std::to_string(i));
            if (i % 3 == 0) {
                rawframe g = rawframeget(b, 3000);
                ASSERT_EQ(std::string(g.payload.begin(), g.payload.end()), "b" + std::to_string(i));
            }
        }
     }},
    {"a refused part goes again at half the size",
     [](Rig &t) {
        const int port = t.serve();
        const int fd = t.peer(port);
        ASSERT_EQ(acceptwithin(2000), 0);
        tcp_newpacket();
        for (int i = 0; i < 3000000; i++) tcp_pb(i % 251);
        sendpacketr(0);
        // Nothing has been acknowledged yet: progress starts at 0 and the sending is not done.
        EXPECT_EQ(tcp_partsendprogress(0), 0);
        EXPECT_EQ(tcp_partsenddone(0), 0);
        pollfor(20, false);
        // The whole length goes ahead in an information frame, before the first part.
        rawframe info = rawframeget(fd, 5000);
        ASSERT_EQ(info.kind, 'i');
        EXPECT_EQ(le32(info.payload, 0), 3000000u);
        uint32_t h[4];
        bytes data;
        ASSERT_TRUE(getpart(fd, h, &data));
        EXPECT_EQ(h[0], 3000000u);
        EXPECT_EQ(h[2], 0u);
        // A first part holds 2,500,000 bytes at most, so these 3,000,000 need more than one.
        EXPECT_EQ(data.size(), 2500000u);
        EXPECT_EQ(h[3], checksum(data.data(), static_cast<int64_t>(data.size())));
        // The second payload byte is the verdict: 0 refuses the part, 1 accepts it. After a
        // refusal the offset stays at 0 and the size is halved to 1,250,000.
        rawput(fd, frame('h', 'H', {55, 0}));
        pollfor(200, false);
        ASSERT_TRUE(getpart(fd, h, &data));
        EXPECT_EQ(h[2], 0u);
        EXPECT_EQ(data.size(), 1250000u);
        rawput(fd, frame('h', 'H', {55, 1}));
        pollfor(200, false);
        // Progress is a whole percentage of what was acknowledged, cut and not rounded: 1,250,000
        // of 3,000,000 is 41.67, so 41.
        EXPECT_EQ(tcp_partsendprogress(0), 41);
        ASSERT_TRUE(getpart(fd, h, &data));
        EXPECT_EQ(h[2], 1250000u);
        EXPECT_EQ(data.size(), 1250000u);  // no doubling at this size
        rawput(fd, frame('h', 'H', {55, 1}));
        pollfor(200, false);
        ASSERT_TRUE(getpart(fd, h, &data));
        EXPECT_EQ(h[2], 2500000u);
        // The last part is just what remains: 3,000,000 less the 2,500,000 already accepted.
        EXPECT_EQ(data.size(), 500000u);
        rawput(fd, frame('h', 'H', {55, 1}));
        for (int i = 0; i < 200 && !tcp_partsenddone(0); i++) pollfor(5, false);
        EXPECT_EQ(tcp_partsenddone(0), 1);
        // Once the sending is done there is no progress to report, which reads as -1 and not as
        // 100.
        EXPECT_EQ(tcp_partsendprogress(0), -1);
     }},
    {"an unacknowledged part goes again and the fifth silence closes",
     [](Rig &t) {
        // A short wait, so that five silences, about 750 ms, fit well into the 8 seconds the loop
        // below allows.
        tcplimit().partwaitms = 150;
        const int port = t.serve();
        const int fd = t.peer(port);
        ASSERT_EQ(acceptwithin(2000), 0);
        tcp_newpacket();
        for (int i = 0; i < 50000; i++) tcp_pb(i);
        sendpacketr(0);
        int parts = 0;
        bool closed = false;
        const int until = ticks() + 8000;
        while (ticks() < until && !closed) {
            pollfor(10, false);
            pollfd q{fd, POLLIN, 0};
            if (poll(&q, 1, 0) <= 0) continue;
            unsigned char k = 0;
            // The peek leaves the byte in the socket, so the whole frame can still be read below.
            // A result of 0 or less means the connection has ended.
            if (recv(fd, &k, 1, MSG_PEEK) <= 0) {
                closed = true;
                break;
            }
            if (k == 'g') {
                uint32_t h[4];
                ASSERT_TRUE(getpart(fd, h, nullptr));
                // Each repeat begins at offset 0 again, as no part was ever acknowledged.
                EXPECT_EQ(h[2], 0u);
                parts++;
            } else if (!rawframeget(fd, 500).ok) {
                closed = true;
            }
        }
        EXPECT_TRUE(closed || rawclosed(fd, 2000));
        // The first sending and four repeats. The silence after the fifth closes the connection
        // instead of starting a sixth.
        EXPECT_EQ(parts, 5);
        // Done is also 1 after the connection was given up, so it says that the sending has ended,
        // not that the packet arrived.
        EXPECT_EQ(tcp_partsenddone(0), 1);
     }},
    {"an acknowledgement for nothing is ignored",
     [](Rig &t) {
        const int port = t.serve();
        const int fd = t.peer(port);
        ASSERT_EQ(acceptwithin(2000), 0);
        // The acknowledgement and a real packet share one write, so the packet can only come out
        // if the stray frame was stepped over whole.
        bytes b = frame('h', 'H', {55, 1});
        for (unsigned char c : packet("after")) b.push_back(c);
        rawput(fd, b);
        EXPECT_EQ(pollfor(2000), 0);
        EXPECT_EQ(current(), "after");
     }},
    {"what was queued for a slots old peer never reaches the new one",
     [](Rig &t) {
        const int port = t.serve();
        const int old = t.peer(port);
        ASSERT_EQ(acceptwithin(2000), 0);
        // More than the kernel holds for a peer that does not read: the rest
        // stays queued for the old connection.
        tcp_newpacket();
        tcp_growbuffer(30 << 20);
        uint32_t x = 2463534242u;  // noise: it goes plain, all 24 MiB of it
        for (int i = 0; i < (24 << 20); i++) {
            // Three xorshift steps make the next number. The seed must not be 0, because zero
            // would stay zero and the packet would then pack to almost nothing.
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            tcp_pb(static_cast<int>(x >> 24));
        }
        tcp_send(0);
        sendtext(0, "meant for the old peer");
        // Gives the sending side time to fill the socket's buffers, so that what still counts as
        // queued is really stuck.
        mysleep(200);
        EXPECT_GE(tcp_sendqueued(0), 1) << "in use " << socket_inuse(0) << " faults " << tcp_faultcloses();
        tcp_closecon(0);
        close(old);
        // The descriptor is closed already and the next peer may be given the same number, so the
        // rig's entry for it is cleared.
        t.peers[0] = -1;
        const int fresh = t.peer(port);
        // The new peer has to land in slot 0 again, or the checks below would prove nothing about
        // a reused slot.
        ASSERT_EQ(acceptwithin(2000), 0);
        EXPECT_EQ(tcp_sendqueued(0), 0);
        EXPECT_TRUE(rawget(fresh, 1, 500).empty());
        sendtext(0, "welcome");
        rawframe f = rawframeget(fresh, 2000);
        EXPECT_EQ(std::string(f.payload.begin(), f.payload.end()), "welcome");
     }},
    {"a second init starts no threads",
     [](Rig &t) {
        t.serve();
        // Linux keeps one entry per thread in /proc/self/task. Names that begin with a dot are the
        // folder's own entries and are not counted.
        auto threads = [] {
            int n = 0;
            DIR *d = opendir("/proc/self/task");
            while (dirent *e = readdir(d)) n += e->d_name[0] != '.';
            closedir(d);
            return n;
        };
        const int before = threads();
        // Once with a larger count and once with a smaller one: neither may add a thread.
        tcp_init(8);
        tcp_init(1);
        EXPECT_EQ(threads(), before);
     }},
    {"already sending part wise stops",
     [](Rig &t) {
        t.serve();
        tcp_newpacket();
        tcp_pi(1);
        sendpacketr(0);
        // EXPECT_EXIT runs the call in a child process, so the exit ends that child and the test
        // goes on. The first sendpacketr is still unfinished, as no peer exists to acknowledge
        // anything.
        EXPECT_EXIT(sendpacketr(0), testing::ExitedWithCode(1), "sendpacketr, already sending");
     }},
    // The client's end: a game process connected to a second game process
    // that sends it 6,000,000 bytes part by part.
    {"a large packet arrives in three parts each after the last acknowledgement",
     [](Rig &t) {
        // The sender picks its own port and tells it through a file.
        const std::string portfile = (std::filesystem::temp_directory_path() /
                                      ("vrnparty" + std::to_string(getpid()))).string();
        std::filesystem::remove(portfile);
        ASSERT_GT(t.spawn("netparty", {"sendr", portfile, "6000000"}), 0);
        int port = 0;
        // Waits up to 5 seconds for the sender to write its port. Port stays 0 while the file is
        // missing or empty.
        for (int i = 0; i < 500 && !port; i++) {
            std::ifstream(portfile) >> port;
            if (!port) mysleep(10);
        }
        std::filesystem::remove(portfile);
        ASSERT_GT(port, 0);
        if (getenv("NETDEBUG")) debuglevel = 2;
        ASSERT_EQ(socket_init(0, 0), 1);
        tcp_init(1);
        int tries = 0;
        while (!socket_connect("127.0.0.1", port) && tries++ < 400) mysleep(10);
        // On the client's side -1 stands for the connection to the server, and tpc_ap returns the
        // same number for a packet from there.
        ASSERT_EQ(socket_inuse(-1), 1);
        std::vector<int> lens;
        int from = -2;
        const int until = ticks() + 20000;
        while (from == -2 && ticks() < until) {
            from = tpc_ap();
            // A poll that completes no packet still leaves the length of the frame it handled,
            // which lets the loop record the frames before the last.
            if (from == -2 && tcp_curlen() > 0) {
                lens.push_back(tcp_curlen());
            }
            if (from == -2) mysleep(1);
        }
        int code = -9;
        const int gone = t.ended(t.children.empty() ? -1 : t.children[0], &code);
        EXPECT_EQ(from, -1) << "sender ended " << gone << " with " << code << ", frames " << lens.size();
        // The information frame has 4 bytes and two parts have 2,500,000 plus their 16 of header.
        // The third part, the last 1,000,000 bytes, completes the packet, so that poll returns -1
        // and adds nothing here.
        EXPECT_EQ(lens, (std::vector<int>{4, 2500016, 2500016}));
        ASSERT_EQ(tcp_curlen(), 6000000);
        EXPECT_EQ(tcp_readpos(), 0);
        bool same = true;
        for (int i = 0; i < 6000000 && same; i++) same = tcp_curdata()[i] == static_cast<unsigned char>(i * 7);
        EXPECT_TRUE(same);
     }},
};

class Transport : public Rig, public testing::WithParamInterface<transportcase> {};

TEST_P(Transport, Holds)
{
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(Edges, Transport, testing::ValuesIn(transportcases), [](const auto &info) {
    std::string n;
    // Test names may hold only letters, digits and underscores, so the rest becomes an underscore.
    // Two rows that differ only in such characters would clash.
    for (const char *c = info.param.name; *c; c++) n += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
});


// A client stops when its server sends what no server would.
class ClientStops : public Rig {
protected:
    int server = -1, fd = -1;
    // One thread plays both ends. The kernel completes a connection to a listening socket before
    // accept is called, so the client can connect first and be accepted afterwards.
    void connectclient()
    {
        int port = 0;
        server = rawlisten(&port);
        ASSERT_EQ(socket_init(0, 0), 1);
        tcp_init(1);
        while (!socket_connect("127.0.0.1", port)) mysleep(5);
        fd = accept(server, nullptr, nullptr);
        // The accepted socket becomes entry 0 of peers, which a test that closes it by hand relies
        // on.
        peers.push_back(fd);
        peers.push_back(server);
    }
    void sendandwait(const bytes &b)
    {
        connectclient();
        rawput(fd, b);
        // Polls for about 5 seconds. If the client has not stopped by then the function returns,
        // and EXPECT_EXIT counts that as a failure.
        for (int i = 0; i < 500; i++) {
            tpc_ap();
            mysleep(10);
        }
    }
};

TEST_F(ClientStops, OnABadKindByte)
{
    // The message gives the byte as a number, and 'x' is 120.
    EXPECT_EXIT(sendandwait({'x'}), testing::ExitedWithCode(1), "Bad packet from server. b=120");
}

TEST_F(ClientStops, OnAFrameAboveTheBound)
{
    // The length bytes 01 00 80 3E, lowest first, are 0x3E800001 or 1,048,576,001, which is 1000
    // MiB plus 1.
    EXPECT_EXIT(sendandwait({'f', 'H', 0x01, 0x00, 0x80, 0x3E}), testing::ExitedWithCode(1),
                "Bad packet from server, g=-1");
}

TEST_F(ClientStops, OnABadWholeChecksum)
{
    bytes part;
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; i++) part.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    // Parentheses matter here: this is 50 bytes of value 9, while braces would make two bytes, 50
    // and 9.
    const bytes data(50, 9);
    put(50);
    // One flipped bit spoils the whole packet's checksum, while the part's own below stays right.
    // The part covers all 50 bytes, so only the last check, over the whole, can fail.
    put(checksum(data.data(), 50) ^ 1);
    put(0);
    put(checksum(data.data(), 50));
    part.insert(part.end(), data.begin(), data.end());
    EXPECT_EXIT(sendandwait(frame('g', 'H', part)), testing::ExitedWithCode(1), "partpack got bad fullcrc");
}

TEST_F(ClientStops, NotWhenTheServerLeaves)
{
    connectclient();
    rawput(fd, packet("bye"));
    close(fd);
    peers[0] = -1;
    // What was sent before the close is still handed over. After it the client sees -2, as when
    // nothing has come, and goes on running.
    EXPECT_EQ(pollfor(2000, false), -1);
    EXPECT_EQ(current(), "bye");
    EXPECT_EQ(pollfor(200, false), -2);
}

}  // namespace
