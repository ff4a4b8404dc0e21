// The game client: a 6,000,000-byte turn file and a 40 MB map picture
// downloaded over loopback from a plain server thread (written to the game's
// folder and checked as the client does), and the game screen's box built
// for a game of 100 nations.
// Goals: the map picture in under 2 s; the game screen's frame under 2 ms
// of GUI work.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gamefiles/crc.h"
#include "gui/box/builders.h"
#include "gui/layout/layout.h"
#include "net/client/client.h"
#include "loopback.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/checksum.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "screens/network/clientscreens.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"

namespace {

using bytes = std::vector<unsigned char>;

using loopback::getall;
using loopback::putall;

// A server that answers every request of the client with the one answer.
struct fileserver {
    // Both are filled in by the constructor: lfd is the listening socket, and port is where a
    // clientrun has to connect.
    int lfd = -1, port = 0;
    bytes answer;
    std::thread th;
    explicit fileserver(bytes a) : answer(std::move(a))
    {
        // Listening starts here, before the thread does, so the port is known when the constructor
        // returns and a client may connect before run reaches accept.
        lfd = loopback::listenon(&port);
        th = std::thread([this] { run(); });
    }
    // The join returns only once run has ended, which happens when the client sends its leaving
    // packet or the connection drops. The clientrun must therefore be destroyed before its server.
    ~fileserver()
    {
        th.join();
        close(lfd);
    }
    // Serves a single connection, then ends; a second client would need a new fileserver.
    void run()
    {
        const int fd = accept(lfd, nullptr, nullptr);
        if (fd < 0) return;
        // The reply is framed once, ahead of the loop, so a request costs only the sending. After
        // the two marker bytes comes the length, low byte first: an answer of 6,000,007 bytes
        // gives 0x87 0x8D 0x5B 0x00.
        bytes frame{'f', 'H'};
        const auto n = static_cast<uint32_t>(answer.size());
        for (int i = 0; i < 4; i++) frame.push_back(static_cast<unsigned char>(n >> (8 * i)));
        frame.insert(frame.end(), answer.begin(), answer.end());
        for (;;) {
            unsigned char h[6];
            // One byte is read first because an 'e' stands alone, with no length or body after it.
            // Waiting for a full six-byte header there would block.
            if (!getall(fd, h, 1)) break;
            if (h[0] == 'e') continue;
            if (!getall(fd, h + 1, 5)) break;
            // The top byte is made unsigned before its shift, since 24 places could push a bit
            // into the sign of an int.
            const uint32_t len = h[2] | h[3] << 8 | h[4] << 16 | static_cast<uint32_t>(h[5]) << 24;
            bytes req(len);
            if (!getall(fd, req.data(), len)) break;
            if (req.empty() || req[0] == 11) break;  // the client leaves
            putall(fd, frame.data(), frame.size());
        }
        close(fd);
    }
};

// A client in a fresh save folder, connected to the server.
struct clientrun {
    // The caller's savepath, put back by the destructor together with the old debuglevel.
    char keepsave[folderlen];
    std::string root;
    int level;
    explicit clientrun(int port)
    {
        level = debuglevel;
        debuglevel = 0;
        settings.textonly = 1;
        mystrcpy(keepsave, savepath, sizeof keepsave);
        // A writable array, because mkdtemp replaces the X characters in place.
        char t[] = "/tmp/vrnclientbenchXXXXXX";
        root = mkdtemp(t);
        mystrcpy(savepath, root.c_str(), folderlen);
        clientreset();
        mystrcpy(cl().gname, "benchgame", sizeof cl().gname);
        socket_init(0, 0);
        tcp_init(1);
        while (!socket_connect("127.0.0.1", port)) mysleep(5);
        cl().connected = 1;
    }
    // The leaving packet goes first, for it is what ends the server's loop. The short sleep gives
    // it time to go out before the connection is closed.
    ~clientrun()
    {
        tcp_newpacket();
        tcp_pb(11);
        tcp_send(-1);
        mysleep(50);
        tcp_closecon(-1);
        tcp_deinit();
        socket_deinit();
        clientreset();
        // savepath is restored from the copy, while root still names the temporary folder for the
        // removal below.
        mystrcpy(savepath, keepsave, folderlen);
        std::system(("rm -rf '" + root + "'").c_str());
        debuglevel = level;
    }
};

// Repeatable filler: the state wraps modulo 2 to the 32nd and each byte is taken from its bits 16
// to 23. Seed 77 steps to 3366307586, whose third byte is 165, so that is the first byte.
bytes noise(size_t n, uint32_t x)
{
    bytes b(n);
    for (auto &c : b) {
        x = x * 1103515245u + 12345u;
        c = static_cast<unsigned char>(x >> 16);
    }
    return b;
}

void BM_ClientTurnFileDownload(benchmark::State &state)
{
    // A turn file of 6,000,000 bytes with its checksum trailer.
    bytes file = noise(6000000 - 2, 77);
    // The checksum covers the 5,999,998 noise bytes, then is appended low byte first, which brings
    // the file to exactly 6,000,000.
    const int c = calccrc(file.data(), static_cast<int64_t>(file.size()), 0);
    file.push_back(static_cast<unsigned char>(c & 255));
    file.push_back(static_cast<unsigned char>((c >> 8) & 255));
    bytes answer{8, 1, '+'};
    const auto n = static_cast<uint32_t>(file.size());
    for (int i = 0; i < 4; i++) answer.push_back(static_cast<unsigned char>(n >> (8 * i)));
    answer.insert(answer.end(), file.begin(), file.end());
    // Declared before the client so that it is destroyed after it; the other way round, the join
    // would wait for a client that had not yet left.
    fileserver s(answer);
    clientrun run(s.port);
    // The record is put back after the loop, as the benchmark overwrites its file stem.
    const nationrec keep = nation[5];
    mystrcpy(nation[5].filestem, "benchland", sizeof nation[5].filestem);
    for (auto _ : state) {
        // The server looks only at the first byte, and 7 is not the leaving code 11, so it sends
        // the prepared answer.
        tcp_newpacket();
        tcp_pb(7);
        tcp_ps(5);
        tcp_pstr("");
        tcp_send(-1);
        if (waitastralprogress("Receiving turn file", 0, 100) < -1) state.SkipWithError("lost");
        // Two bytes of the answer are dropped here, before tcp_getturnfile reads on from that
        // position.
        getbyte();
        getbyte();
        if (tcp_getturnfile(cl().gname, 5) != 1) state.SkipWithError("the turn file was not stored");
    }
    nation[5] = keep;
    state.SetBytesProcessed(state.iterations() * 6000000);
}
// Wall time is what counts: the work is shared with the server thread, and the client's own
// processor time would leave out its waiting.
BENCHMARK(BM_ClientTurnFileDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClientMapPictureDownload(benchmark::State &state)
{
    const bytes pic = noise(40 * 1024 * 1024, 99);
    // A single code byte, the length and the picture. The 41,943,040 bytes are 0x02800000, sent as
    // 0x00 0x00 0x80 0x02.
    bytes answer{14};
    const auto n = static_cast<uint32_t>(pic.size());
    for (int i = 0; i < 4; i++) answer.push_back(static_cast<unsigned char>(n >> (8 * i)));
    answer.insert(answer.end(), pic.begin(), pic.end());
    fileserver s(answer);
    clientrun run(s.port);
    // Worked out once outside the loop, so that only the download's own work is timed.
    const int crc = static_cast<int>(checksum(pic.data(), static_cast<int64_t>(pic.size())));
    for (auto _ : state) {
        if (!tcp_downloadmap("Receiving map image (1,1)", "bench.tga", static_cast<int>(pic.size()), crc,
                             cl().gname))
            state.SkipWithError("the picture was not stored");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pic.size()));
}
BENCHMARK(BM_ClientMapPictureDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClientGameScreen100Nations(benchmark::State &state)
{
    clientreset();
    clientstate &c = cl();
    mystrcpy(c.gname, "benchgame", sizeof c.gname);
    c.turn = 12;
    c.timeleft = 3600000;
    // Copies nations 5 to 104, so nation n sits at index n - 5 when they are restored.
    std::vector<nationrec> keep(nation.begin() + 5, nation.begin() + 105);
    for (int n = 5; n < 105; n++) {
        std::snprintf(nation[n].name, sizeof nation[n].name, "Nation %d", n);
        std::snprintf(nation[n].filestem, sizeof nation[n].filestem, "nation%d", n);
        // A mix of states for the rows: ten nations (10, 20 and so on to 100) get 2 and the other
        // ninety get 1, while every fourth number sets tableb.
        c.ctrl[n] = n % 10 == 0 ? 2 : 1;
        c.tablea[n] = static_cast<uint8_t>(n % 3);
        c.tableb[n] = n % 4 == 0;
    }
    c.mine[5] = c.mine[6] = 1;
    for (auto _ : state) {
        // The box is cleared inside the timed loop, so items do not pile up from pass to pass; the
        // figure covers both building and clearing.
        buildgamescreen();
        clearbox();
    }
    for (int n = 5; n < 105; n++) nation[n] = keep[static_cast<size_t>(n - 5)];
    clientreset();
}
BENCHMARK(BM_ClientGameScreen100Nations)->Unit(benchmark::kMicrosecond);

}  // namespace
