// A game client under test against a scripted server: a plain socket on a
// free loopback port that reads the client's packets and answers what the
// test says, honest or hostile. The client runs without a window, its
// folders in a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <zlib.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../nethelp.h"
#include "gamefiles/crc.h"
#include "net/client/client.h"
#include "runtime/checksum.h"
#include "runtime/folders.h"
#include "runtime/log.h"
#include "screens/network/clientscreens.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"

namespace clientrig {

using bytes = std::vector<unsigned char>;

// A packet built field by field, as the protocol lays it out.
struct pk {
    // Every call appends here and returns the same object, so a packet is written as one chain and
    // read from b at the end.
    bytes b;
    // Only the low eight bits are kept, so byte(-1) appends 255.
    pk &byte(int v)
    {
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    // Low byte first: 700 becomes 188, 2, and -1 becomes 255, 255.
    pk &shrt(int v) { return byte(v & 255).byte((v >> 8) & 255); }
    pk &i32(int v)
    {
        // Low byte first, so 600 becomes 88, 2, 0, 0. The cast to unsigned makes the shifts of a
        // negative number plain bit moves.
        for (int i = 0; i < 4; i++) byte((static_cast<unsigned>(v) >> (8 * i)) & 255);
        return *this;
    }
    // No length is sent, only a closing zero byte, so a text with a zero inside would end early
    // for a reader that stops there.
    pk &str(const std::string &s)
    {
        b.insert(b.end(), s.begin(), s.end());
        return byte(0);
    }
    pk &raw(const bytes &r)
    {
        b.insert(b.end(), r.begin(), r.end());
        return *this;
    }
};

// The defaults describe one acceptable game; a hostile test changes a field and leaves the rest,
// so that field alone explains the outcome.
struct infoargs {
    int version = 600, status = 2, check = 45;
    std::string name = "ringfort";
    int turn = 3, turnkey = 4242, timeleft = 60000;
    // Keep all three at 500 bytes: active reads ctrl up to index 499 without asking for its size.
    bytes ctrl = bytes(500, 0), a = bytes(500, 0), b = bytes(500, 0);
};

inline bytes info(const infoargs &x)
{
    pk p;
    p.byte(4).i32(x.version).byte(x.status).str(x.name).byte(2).i32(0).byte(x.check).i32(x.timeleft).str("");
    // The blocks go out without a length, so one of another size would shift turn and turnkey
    // behind it.
    p.raw(x.ctrl).raw(x.a).raw(x.b).i32(x.turn).byte(0).i32(x.turnkey);
    return p.b;
}

// Bytes with the 16-bit checksum trailer of turn and order files (bad
// spoils it).
inline bytes withcrc(const std::string &body, bool bad = false)
{
    bytes b(body.begin(), body.end());
    // The xor flips bits in both trailer bytes, so a spoiled trailer can never equal the right
    // one.
    const int c = calccrc(b.data(), static_cast<int64_t>(b.size()), 0) ^ (bad ? 0x5a5a : 0);
    b.push_back(static_cast<unsigned char>(c & 255));
    b.push_back(static_cast<unsigned char>((c >> 8) & 255));
    return b;
}

// The cast to int only suits the i32 field builder; the 32 bits stay the same.
inline int crcof(const bytes &b) { return static_cast<int>(checksum(b.data(), static_cast<int64_t>(b.size()))); }

// The scripted server. answer is called for every packet of the client
// (its type and bytes) and returns false to close the connection.
class server {
public:
    // It runs on the server's thread and is read without a lock, so set it before connecting. What
    // it shares with the test needs its own lock or an atomic, and what it captures by reference
    // must stay alive while the thread runs.
    std::function<bool(int type, const bytes &req, server &s)> answer;
    // Indexed by the first payload byte, hence 256 places. A packet is counted before answer sees
    // it, so one that closes the connection counts as well.
    std::atomic<int> count[256] = {};
    int port = 0;

    server()
    {
        // The socket listens, and port is filled in, before the thread starts and before the
        // constructor returns, so a test can use port at once.
        lfd = nethelp::rawlisten(&port);
        th = std::thread([this] { run(); });
    }
    ~server()
    {
        // The loops in run look at stop between their short polls. Only after the join is fd no
        // longer shared, so the sockets are closed last.
        stop = true;
        th.join();
        if (fd >= 0) close(fd);
        close(lfd);
    }
    // Wraps the bytes in a complete frame, while sendraw leaves the framing to the test, which can
    // then send a broken one.
    void send(const bytes &b) { nethelp::rawput(fd, nethelp::frame('f', 'H', b)); }
    void sendraw(const bytes &b) { nethelp::rawput(fd, b); }
    std::atomic<bool> ready{false};

private:
    int lfd = -1, fd = -1;
    std::atomic<bool> stop{false};
    std::thread th;

    // The client closed its end; looks without taking any bytes.
    bool peerclosed() const
    {
        unsigned char b;
        // Zero bytes from a readable socket mean an orderly close. A lack of data shows as EAGAIN
        // or EWOULDBLOCK and counts as still open; other errors count as closed.
        const ssize_t n = recv(fd, &b, 1, MSG_PEEK | MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }
    void run()
    {
        while (!stop) {
            // The 20 ms limit lets the thread notice stop when no client ever comes. One
            // connection is accepted and then served to its end, so each new connection needs a
            // new server.
            pollfd p{lfd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                fd = accept(lfd, nullptr, nullptr);
                break;
            }
        }
        ready = true;
        while (!stop && fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            // A closed connection also polls as readable; the peek tells it from data before the
            // long wait for a frame begins.
            if (peerclosed()) break;
            // A frame that began comes whole: a short time-out here would
            // drop the half already read.
            nethelp::rawframe f = nethelp::rawframeget(fd, 5000);
            if (!f.ok) break;
            bytes payload = f.payload;
            if (f.packing == 'J' && payload.size() >= 4) {
                // A 'J' payload opens with its unpacked length, low byte first: 0, 1, 0, 0 means
                // 256. The last byte is widened before its shift so that it cannot run into the
                // sign bit of an int.
                const uLongf n = payload[0] | payload[1] << 8 | payload[2] << 16 | static_cast<uLongf>(payload[3]) << 24;
                bytes out(n);
                uLongf got = n;
                uncompress(out.data(), &got, payload.data() + 4, static_cast<uLong>(payload.size() - 4));
                // uncompress sets got to the number of bytes it really wrote, which may be less
                // than the length announced.
                out.resize(got);
                payload = out;
            }
            // Without a first byte there is no type to count or to pass on.
            if (payload.empty()) continue;
            count[payload[0]]++;
            // With no answer set, packets are counted and otherwise ignored.
            if (answer && !answer(payload[0], payload, *this)) {
                shutdown(fd, SHUT_RDWR);
                close(fd);
                // Marks the socket as closed, so the destructor does not close the same number
                // again.
                fd = -1;
                break;
            }
        }
    }
};

// Called by nftw for each entry; a result other than zero ends the walk. Folders can go only once
// empty, so the walk must visit their contents first.
inline int removeentry(const char *p, const struct stat *, int, FTW *)
{
    return std::remove(p);
}

// The files below a folder, relative, in name order.
inline std::vector<std::string> listfiles(const std::string &root)
{
    std::vector<std::string> out;
    // A std::function, because the lambda has to call itself by name. Folders are entered but not
    // listed, so the four empty folders made in SetUp give an empty result.
    std::function<void(const std::string &)> walk = [&](const std::string &rel) {
        DIR *d = opendir((root + rel).c_str());
        if (!d) return;
        while (dirent *e = readdir(d)) {
            const std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            const std::string r = rel + "/" + n;
            // Zeroed, so an entry whose stat fails is listed as a file and not entered.
            struct stat st {};
            stat((root + r).c_str(), &st);
            if (S_ISDIR(st.st_mode)) walk(r);
            else out.push_back(r);
        }
        closedir(d);
    };
    walk("");
    // readdir promises no order; sorting lets tests compare with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

// The client keeps its state in globals, so what SetUp replaces is stored in the private fields
// and put back by TearDown. A test that changes further globals must restore them itself.
class ClientRig : public testing::Test {
public:
    void SetUp() override
    {
        // In this style the child of a death test starts the program anew and runs the test from
        // its beginning up to the death statement, instead of forking in the middle of a process
        // with running threads.
        testing::FLAGS_gtest_death_test_style = "threadsafe";
        keepsettings = settings;
        oldlevel = debuglevel;
        debuglevel = getenv("VRN_CLIENTLOG") ? 2 : 0;
        mystrcpy(keepsave, savepath, sizeof keepsave);
        mystrcpy(keepmod, modpath, sizeof keepmod);
        mystrcpy(keepconf, confpath, sizeof keepconf);
        mystrcpy(keepmaps, localmappath, sizeof keepmaps);
        // mkdtemp writes the final name over the X letters, so this must be a writable array and
        // not a pointer to a literal.
        char t[] = "/tmp/vrnclientXXXXXX";
        root = mkdtemp(t);
        for (const char *d : {"/save", "/mods", "/conf", "/maps"}) mkdir((root + d).c_str(), 0700);
        mystrcpy(savepath, (root + "/save").c_str(), folderlen);
        mystrcpy(modpath, (root + "/mods").c_str(), folderlen);
        mystrcpy(confpath, (root + "/conf").c_str(), folderlen);
        mystrcpy(localmappath, (root + "/maps").c_str(), folderlen);
        settings.textonly = 1;
        settings.downlmods = 1;
        // Nations 5 to 8 are saved, and 5 to 7 get fixed names and file stems below, so tests can
        // expect "Haldemar" or haldemar.2h whatever the tables hold.
        for (int n = 0; n < 4; n++) {
            keepnation[n] = nation[5 + n];
            keepking[n] = kingdom[5 + n];
        }
        const char *names[3] = {"Haldemar", "Thornmere", "Ashvale"};
        const char *stems[3] = {"haldemar", "thornmere", "ashvale"};
        for (int n = 0; n < 3; n++) {
            mystrcpy(nation[5 + n].name, names[n], sizeof nation[5 + n].name);
            mystrcpy(nation[5 + n].filestem, stems[n], sizeof nation[5 + n].filestem);
        }
        askpasswordhook = nullptr;
        conflicthook = nullptr;
        cl().numaddr[0] = cl().typedaddr[0] = 0;
        cl().port = 0;
        clientreset();
    }
    void TearDown() override
    {
        // A test that never connected, or closed everything itself, has nothing to take down here.
        // The order is the reverse of connect: connection, tcp layer, sockets.
        if (socket_inited()) {
            tcp_closecon(-1);
            tcp_deinit();
            socket_deinit();
        }
        clientreset();
        cl().numaddr[0] = cl().typedaddr[0] = 0;
        cl().port = 0;
        askpasswordhook = nullptr;
        conflicthook = nullptr;
        for (int n = 0; n < 4; n++) {
            nation[5 + n] = keepnation[n];
            kingdom[5 + n] = keepking[n];
        }
        mystrcpy(savepath, keepsave, folderlen);
        mystrcpy(modpath, keepmod, folderlen);
        mystrcpy(confpath, keepconf, folderlen);
        mystrcpy(localmappath, keepmaps, folderlen);
        // FTW_DEPTH hands over contents before their folder, as removeentry needs, and FTW_PHYS
        // keeps the walk from following links out of the temporary folder.
        nftw(root.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
        settings = keepsettings;
        debuglevel = oldlevel;
    }
    // Connects the client to the scripted server.
    void connect(server &s)
    {
        // A failed ASSERT leaves only this method, not the test that called it.
        ASSERT_TRUE(socket_init(0, 0));
        tcp_init(1);
        // Retries with pauses of 10 ms, for about two seconds, before the test is failed.
        int tries = 0;
        while (!socket_connect("127.0.0.1", s.port) && tries++ < 200) mysleep(10);
        ASSERT_LT(tries, 200);
        cl().connected = 1;
    }
    // The client's state as after a game information of the active game.
    void active(const infoargs &x = infoargs{})
    {
        clientstate &c = cl();
        // The name also becomes the folder under save, hence the "/ringfort/" paths the tests
        // expect.
        mystrcpy(c.gname, x.name.c_str(), sizeof c.gname);
        c.version = x.version;
        c.status = x.status;
        c.turn = x.turn;
        c.turnkey = x.turnkey;
        // The bytes turn signed here, so 255 in ctrl becomes -1.
        for (int n = 0; n < 500; n++) c.ctrl[n] = static_cast<int8_t>(x.ctrl[n]);
    }
    std::string save() const { return root + "/save"; }
    std::string mods() const { return root + "/mods"; }
    std::string root;

private:
    progsettings keepsettings;
    int oldlevel = 0;
    char keepsave[folderlen], keepmod[folderlen], keepconf[folderlen], keepmaps[folderlen];
    nationrec keepnation[4];
    kingdomrec keepking[4];
};

}  // namespace clientrig
