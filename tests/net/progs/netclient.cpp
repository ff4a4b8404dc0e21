// A scripted game client for the server tests: it connects to a game server
// through the game's own transport and plays a script of requests, printing
// one line per answer. The script is its arguments joined, commands
// separated by ';':
//
//   connect PORT            connect to 127.0.0.1:PORT
//   hello V                 the hello with version V; prints the answer
//   info                    a game information request; prints the answer
//   await S MS              asks for game information every half second
//                           until its status is S (prints the last answer)
//   send HEX                a packet of the bytes as written (type first)
//   expect                  prints the next answer's type and length
//   played N..              the nations this client plays
//   turn N PASS OUT         fetches N's turn file into OUT
//   orders N PASS FILE      uploads FILE as N's order file
//   order N PASS OUT        fetches N's order file into OUT
//   crcs                    prints the order checksums' bytes in hex
//   mapinfo                 prints each plane's map file and pictures
//   map NAME OUT            fetches the map file or picture into OUT
//   design N FILE           uploads FILE as N's pretender design
//   team N T / role N R / start   the set-up choices
//   watch MS                prints every host status text for MS
//   closed MS               prints "closed" when the server closed the
//                           connection within MS, else "open"
//   sleep MS / bye
//
// Exit code 0 when the script ran, 2 on a bad script, 3 when the connection
// could not be made, 4 when an answer did not come within 60 s.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "net/packet/packet.h"
#include "net/protocol/messages.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "scriptclient.h"

namespace {

int answer()
{
    const int start = ticks();
    while (ticks() - start < 60000) {
        if (tpc_ap() != -2) {
            const int type = getbyte();
            if (type == msg::HOSTSTATUS) continue;
            return type;
        }
        if (!socket_inuse(-1)) return -1;
        mysleep(5);
    }
    std::printf("no answer\n");
    std::exit(4);
}

// Prints the game information being read; answers its status (-1 none).
int printinfo()
{
    const int type = answer();
    if (type != msg::INFO) {
        std::printf("got %d\n", type);
        return -1;
    }
    const int version = getint();
    const int status = getbyte();
    char name[100];
    getstring(name, sizeof name);
    const int era = getbyte();
    getint();
    getbyte();
    const int timeleft = getint();
    char message[5000];
    getstring(message, sizeof message);
    unsigned char c[500], a[500], b[500];
    getbytes(c, 500);
    getbytes(a, 500);
    getbytes(b, 500);
    const int turn = getint();
    const int maystart = getbyte();
    const int key = getint();
    std::printf("info version %d status %d game %s era %d turn %d key %d maystart %d timeleft %d humans", version,
                status, name, era, turn, key, maystart, timeleft);
    for (int n = 0; n < 500; n++)
        if (c[n] == 1) std::printf(" %d", n);
    std::printf(" played");
    for (int n = 0; n < 500; n++)
        if (status == 2 && a[n] == 2) std::printf(" %d", n);
    std::printf("\n");
    return status;
}

void sendfile(int type, int nation, const char *pass, const char *path)
{
    std::vector<unsigned char> body;
    if (FILE *f = std::fopen(path, "rb")) {
        unsigned char chunk[65536];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) body.insert(body.end(), chunk, chunk + got);
        std::fclose(f);
    }
    tcp_newpacket();
    tcp_growbuffer(static_cast<int>(body.size()) + 1000);
    tcp_pb(type);
    tcp_ps(nation);
    if (pass) tcp_pstr(pass);
    tcp_pb(',');
    tcp_pi(static_cast<int>(body.size()));
    if (!body.empty()) tcp_pbs(body.data(), static_cast<int>(body.size()));
    if (body.size() > 100000)
        sendpacketr(-1);
    else
        tcp_send(-1);
}

void savefield(const char *out)
{
    const int mark = getbyte();
    const int len = getint();
    std::vector<unsigned char> body(static_cast<size_t>(len > 0 ? len : 0));
    if (len > 0) getbytes(body.data(), len);
    if (len > 0 && out) savefile(out, body.data(), len);
    std::printf(" mark %c len %d\n", mark, len);
}

}  // namespace

int main(int argc, char **argv)
{
    debuglevel = 0;
    std::stringstream all(scripttext(argc, argv));
    std::string cmdline;
    while (std::getline(all, cmdline, ';')) {
        std::stringstream w(cmdline);
        std::string cmd;
        if (!(w >> cmd)) continue;
        if (cmd == "connect") {
            int port = 0;
            w >> port;
            if (!connectlocal(port)) return 3;
        } else if (cmd == "hello") {
            int v = 0;
            w >> v;
            tcp_newpacket();
            tcp_pb(msg::HELLO);
            tcp_ps(v);
            tcp_send(-1);
            printinfo();
        } else if (cmd == "info") {
            tcp_newpacket();
            tcp_pb(msg::INFOREQ);
            tcp_send(-1);
            printinfo();
        } else if (cmd == "await") {
            int want = 0, ms = 0;
            w >> want >> ms;
            const int start = ticks();
            for (;;) {
                tcp_newpacket();
                tcp_pb(msg::INFOREQ);
                tcp_send(-1);
                const int st = printinfo();
                if (st == want || st < 0 || ticks() - start > ms) break;
                mysleep(500);
            }
        } else if (cmd == "send") {
            std::string h;
            w >> h;
            const auto b = hexbytes(h);
            tcp_newpacket();
            tcp_pbs(b.data(), static_cast<int>(b.size()));
            tcp_send(-1);
        } else if (cmd == "expect") {
            const int t = answer();
            std::printf("got %d len %d\n", t, t < 0 ? 0 : tcp_curlen());
        } else if (cmd == "played") {
            unsigned char mask[500] = {};
            int n;
            while (w >> n)
                if (n >= 0 && n < 500) mask[n] = 1;
            tcp_newpacket();
            tcp_pb(msg::PLAYED);
            tcp_pbs(mask, 500);
            tcp_send(-1);
            std::printf("played ack %d\n", answer());
        } else if (cmd == "turn" || cmd == "order") {
            int n;
            std::string pass, out;
            w >> n >> pass >> out;
            if (pass == "-") pass = "";
            tcp_newpacket();
            tcp_pb(cmd == "turn" ? msg::TURNREQ : msg::ORDERREQ);
            tcp_ps(n);
            tcp_pstr(pass.c_str());
            tcp_send(-1);
            const int t = answer();
            if (t < 0) {
                std::printf("%s closed\n", cmd.c_str());
                continue;
            }
            if (t == msg::ORDER) getshort();
            const int ok = getbyte();
            std::printf("%s %d accepted %d", cmd.c_str(), n, ok);
            if (ok)
                savefield(out.c_str());
            else
                std::printf("\n");
        } else if (cmd == "orders") {
            int n;
            std::string pass, file;
            w >> n >> pass >> file;
            if (pass == "-") pass = "";
            sendfile(msg::ORDERUP, n, pass.c_str(), file.c_str());
            const int t = answer();
            if (t < 0)
                std::printf("orders closed\n");
            else
                std::printf("orders %d saved %d\n", n, getbyte());
        } else if (cmd == "design") {
            int n;
            std::string file;
            w >> n >> file;
            sendfile(msg::DESIGNUP, n, nullptr, file.c_str());
        } else if (cmd == "team" || cmd == "role") {
            int n, v;
            w >> n >> v;
            tcp_newpacket();
            tcp_pb(cmd == "team" ? msg::TEAM : msg::ROLE);
            tcp_ps(n);
            if (cmd == "team")
                tcp_ps(v);
            else
                tcp_pb(v);
            tcp_send(-1);
        } else if (cmd == "start") {
            tcp_newpacket();
            tcp_pb(msg::STARTREQ);
            tcp_send(-1);
        } else if (cmd == "crcs") {
            tcp_newpacket();
            tcp_pb(msg::CRCSREQ);
            tcp_send(-1);
            answer();
            std::printf("crcs 22");
            const unsigned char *d = tcp_curdata();
            for (int i = 1; i < tcp_curlen(); i++) std::printf(" %02x", d[i]);
            std::printf("\n");
        } else if (cmd == "mapinfo") {
            tcp_newpacket();
            tcp_pb(msg::MAPINFOREQ);
            tcp_send(-1);
            if (answer() != msg::MAPINFO) {
                std::printf("mapinfo: another answer\n");
                continue;
            }
            const int high = getshort();
            for (int p = 0; p <= high && p < 10; p++) {
                char name[36], file[256];
                getstring(name, sizeof name);
                getstring(file, sizeof file);
                const int size = getint(), crc = getint();
                std::printf("plane %d '%s' map %s size %d crc %d images", p, name, file, size, crc);
                for (int e = 0; e < 26; e++) {
                    if (e > 0 && getbyte() != 1) break;
                    char img[256];
                    getstring(img, sizeof img);
                    const int isize = getint();
                    getint();
                    std::printf(" %s:%d", img, isize);
                }
                std::printf("\n");
            }
        } else if (cmd == "map") {
            std::string name, out;
            w >> name >> out;
            tcp_newpacket();
            tcp_pb(msg::MAPREQ);
            tcp_pstr(name.c_str());
            tcp_send(-1);
            answer();
            const int len = getint();
            if (len > 0) {
                std::vector<unsigned char> body(static_cast<size_t>(len));
                getbytes(body.data(), len);
                savefile(out.c_str(), body.data(), len);
            }
            std::printf("map %s len %d\n", name.c_str(), len);
        } else if (cmd == "watch") {
            int ms = 0;
            w >> ms;
            const int start = ticks();
            while (ticks() - start < ms) {
                if (tpc_ap() != -2) {
                    const int type = getbyte();
                    char text[500] = "";
                    if (type == msg::HOSTSTATUS) getstring(text, sizeof text);
                    std::printf("status %d '%s' at %d\n", type, text, ticks() - start);
                    std::fflush(stdout);
                }
                mysleep(5);
            }
        } else if (cmd == "closed") {
            int ms = 0;
            w >> ms;
            const int start = ticks();
            bool shut = false;
            while (ticks() - start < ms && !shut) {
                if (tpc_ap() != -2) {
                    if (getbyte() == msg::BYENOTICE) std::printf("notice 12\n");
                }
                shut = !socket_inuse(-1);
                mysleep(5);
            }
            std::printf("%s\n", shut ? "closed" : "open");
        } else if (cmd == "sleep") {
            int ms = 0;
            w >> ms;
            mysleep(ms);
        } else if (cmd == "bye") {
            tcp_newpacket();
            tcp_pb(msg::BYE);
            tcp_send(-1);
            std::printf("bye %d\n", answer());
        } else {
            std::fprintf(stderr, "netclient: unknown command '%s'\n", cmd.c_str());
            return 2;
        }
        std::fflush(stdout);
    }
    tcp_closecon(-1);
    return 0;
}
