// A scripted lobby client for the lobby server tests: commands separated
// by ';', one printed line per answer:
//
//   connect PORT              to 127.0.0.1:PORT
//   hello ID [VERSION]        prints "welcome R N" (N games listed)
//   create NAME PASS ERA      prints "created R INDEX ID"
//   join ID PASS              prints "joined R"
//   list                      prints "list N NAME:CREATOR.."
//   info                      prints "info INDEX STATUS CREATOR NAME SLOTS C/N.."
//   del ID / msg TEXT / slot S C N T F / watch / timeleft S / points P
//   settings INDEP MAPSIZE MASTER   sends the settings with those fields
//   adminlog                  prints the administration log's length and text
//   status                    prints "status GAMES ACTIVE LINES"
//   await TYPE MS             prints "got TYPE" when it comes within MS (with
//                             the text of a maintenance message)
//   send HEX                  a packet of the bytes as written (type first)
//   closed MS                 "closed" when the server closed within MS, else "open"
//   sleep MS
//
// Exit 0 when the script ran, 2 a bad script, 3 no connection, 4 no answer.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "net/lobby/lobbymsg.h"
#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "scriptclient.h"

namespace {

int answer(int ms = 20000)
{
    const int start = ticks();
    while (ticks() - start < ms) {
        if (tpc_ap() != -2) return getbyte();
        if (!socket_inuse(-1)) return -1;
        mysleep(5);
    }
    return -2;
}

// Waits for the answer of the type; a maintenance notice on the way is
// passed over.
int must(int want)
{
    int got = answer();
    while (got == lmsg::MAINTMSG && want != lmsg::MAINTMSG) got = answer();
    if (got == -2) {
        std::printf("no answer\n");
        std::exit(4);
    }
    if (got != want) std::printf("got %d\n", got);
    return got == want;
}

void send() { tcp_send(-1); }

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
            continue;
        }
        if (cmd == "sleep") {
            int ms = 0;
            w >> ms;
            mysleep(ms);
            continue;
        }
        if (cmd == "closed") {
            int ms = 0;
            w >> ms;
            const int got = answer(ms);
            std::printf("%s\n", got == -1 || !socket_inuse(-1) ? "closed" : "open");
            continue;
        }
        if (cmd == "await") {
            int type = 0, ms = 0;
            w >> type >> ms;
            for (int got; (got = answer(ms)) >= 0;)
                if (got == type) {
                    std::printf("got %d", type);
                    if (type == lmsg::MAINTMSG) {
                        char text[2000];
                        getstring(text, sizeof text);
                        std::printf(" %s", text);
                    }
                    std::printf("\n");
                    break;
                }
            continue;
        }
        tcp_newpacket();
        if (cmd == "hello") {
            long long id = 0;
            int version = 605;
            w >> id;
            w >> version;
            tcp_pb(lmsg::HELLO);
            tcp_ps(LOBBYHELLOMAGIC);
            tcp_ps(version);
            tcp_pi64(id);
            tcp_ps(1);
            send();
            if (!must(lmsg::WELCOME)) continue;
            const int r = getshort();
            if (r == -3) {
                char text[2500];
                getstring(text, sizeof text);
                std::printf("welcome -3 %s\n", text);
            } else {
                std::printf("welcome %d %d\n", r, r >= 0 ? readlglist() : 0);
            }
        } else if (cmd == "create") {
            std::string name, pass;
            int era = 1;
            w >> name >> pass >> era;
            if (pass == "-") pass.clear();
            tcp_pb(lmsg::CREATE);
            tcp_ps(1);
            tcp_pstr(name.c_str());
            tcp_pstr(pass.c_str());
            tcp_ps(era);
            send();
            if (!must(lmsg::CREATED)) continue;
            const int r = getshort();
            if (r == 1) {
                const int idx = getint(), id = getint();
                std::printf("created 1 %d %d\n", idx, id);
            } else {
                std::printf("created %d\n", r);
            }
        } else if (cmd == "join") {
            long long id = 0;
            std::string pass;
            w >> id >> pass;
            if (pass == "-") pass.clear();
            tcp_pb(lmsg::JOIN);
            tcp_pi((int)id);
            tcp_pstr(pass.c_str());
            send();
            if (must(lmsg::JOINED)) std::printf("joined %d\n", getshort());
        } else if (cmd == "list") {
            tcp_pb(lmsg::LISTREQ);
            send();
            if (!must(lmsg::LIST)) continue;
            const int n = readlglist();
            std::printf("list %d", n);
            for (int i = 0; i < n; i++) std::printf(" %s:%" PRId64, lobbyrec(i).name, lobbyrec(i).creator);
            std::printf("\n");
        } else if (cmd == "info") {
            tcp_pb(lmsg::INFOREQ);
            send();
            if (!must(lmsg::INFO)) continue;
            const int lg = readlginfo();
            const lobbygame &g = lobbyrec(lg < 0 ? 0 : lg);
            std::printf("info %d %d %" PRId64 " %s %d", lg, g.status, g.creator, g.name, g.lastslot + 1);
            for (int s = 0; s <= g.lastslot; s++) std::printf(" %d/%d", g.sctrl[s], g.snat[s]);
            std::printf(" msg=%s\n", g.message);
        } else if (cmd == "del") {
            long long id = 0;
            w >> id;
            tcp_pb(lmsg::DELETE);
            tcp_pi((int)id);
            send();
        } else if (cmd == "msg") {
            std::string text;
            std::getline(w >> std::ws, text);
            tcp_pb(lmsg::SETMSG);
            tcp_pstr(text.c_str());
            send();
        } else if (cmd == "slot") {
            int s, c, n, t, f;
            w >> s >> c >> n >> t >> f;
            tcp_pb(lmsg::SETSLOT);
            tcp_ps(s), tcp_ps(c), tcp_ps(n), tcp_pb(t), tcp_pb(f);
            send();
        } else if (cmd == "watch") {
            tcp_pb(lmsg::WATCH);
            tcp_pb(1);
            tcp_pb(0);
            send();
        } else if (cmd == "timeleft" || cmd == "points") {
            int v = 0;
            w >> v;
            tcp_pb(cmd == "timeleft" ? lmsg::SETTIMELEFT : lmsg::ASCPOINTS);
            if (cmd == "timeleft") tcp_pi(v);
            else tcp_ps(v);
            send();
        } else if (cmd == "settings") {
            int indep = 0, mapsize = 0;
            std::string master;
            w >> indep >> mapsize >> master;
            if (master == "-") master.clear();
            lgsettings st;
            st.indep = (uint8_t)indep;
            st.mapsize = (uint8_t)mapsize;
            tcp_pb(lmsg::SETSETTINGS);
            buildlgsettings(st, master.c_str());
            send();
        } else if (cmd == "adminlog") {
            tcp_pb(lmsg::ADMINLOGREQ);
            send();
            if (!must(lmsg::ADMINLOG)) continue;
            const int len = getint();
            std::string text(len > 1 && len < 10000000 ? len : 0, '\0');
            if (!text.empty()) getbytes(text.data(), len);
            for (char &ch : text)
                if (ch == '\n') ch = '|';
            std::printf("adminlog %d %s\n", len, text.c_str());
        } else if (cmd == "status") {
            tcp_pb(lmsg::STATUSREQ);
            send();
            if (!must(lmsg::STATUS)) continue;
            getshort();
            const int games = getint(), active = getint();
            getint();
            getint();
            const int lines = getshort();
            std::printf("status %d %d %d\n", games, active, lines);
        } else if (cmd == "send") {
            std::string hex;
            w >> hex;
            for (const unsigned char b : hexbytes(hex)) tcp_pb(b);
            send();
        } else {
            std::fprintf(stderr, "bad command '%s'\n", cmd.c_str());
            return 2;
        }
    }
    tcp_closecon(-1);
    return 0;
}
