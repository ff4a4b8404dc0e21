// A scripted lobby client for the lobby server tests: commands separated
// by ';', one printed line per answer:
//
//   connect PORT              to 127.0.0.1:PORT
//   hello ID [VERSION]        prints "welcome R N" (N games listed)
//   create NAME PASS ERA      prints "created R INDEX ID"
//   join ID PASS              prints "joined R"
//   list                      prints "list N NAME:CREATOR.."
//   info                      prints "info INDEX STATUS CREATOR NAME SLOTS C/N.."
//   pretenders                prints "pretenders NAME|NAME.." (the gods of the slots)
//   del ID / msg TEXT / slot S C N T F / watch / timeleft S / points P
//   settings INDEP MAPSIZE MASTER [MAP]   sends the settings with those fields
//   adminlog                  prints the administration log's length and text
//   status                    prints "status GAMES ACTIVE LINES"
//   await TYPE MS             prints "got TYPE" when it comes within MS (with
//                             the text of a maintenance message)
//   start [FILE..]            starts the game: a random map, or these map
//                             files uploaded part-wise (NAME=PATH sends the
//                             file at PATH under the name NAME)
//   design SLOT NUMBER PATH   uploads the design file for the slot
//   turn N PASS PATH          fetches the nation's turn file into PATH:
//                             prints "turn N R SIZE"
//   getorders N PASS PATH     the same for the order file: "orders N R SIZE"
//   orders N PASS PATH        uploads the order file: "orderack R"
//   revert TURN               prints "reverted R"
//   forcehost / quickhost Q   force a hosting / quick hosting on or off
//   mapinfo                   prints "mapinfo PLANES NAME SIZE IMAGES.."
//   map NAME                  prints "map SIZE"
//   waitinfo STATUS TURN MS   asks for the game's information until its
//                             status and turn are these: "info.." as info
//   send HEX                  a packet of the bytes as written (type first)
//   closed MS                 "closed" when the server closed within MS, else "open"
//   sleep MS
//
// Exit 0 when the script ran, 2 a bad script, 3 no connection, 4 no answer.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "net/lobby/lobbymsg.h"
#include "net/packet/packet.h"
#include "net/protocol/filefields.h"
#include "net/protocol/messages.h"
#include "runtime/fileops.h"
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

// Waits for the answer of the type; a maintenance, schedule or settings
// notice on the way is passed over.
int must(int want)
{
    int got = answer();
    while ((got == lmsg::MAINTMSG || got == lmsg::SCHEDULE || got == lmsg::SETTINGS) && want != got) got = answer();
    if (got == -2) {
        std::printf("no answer\n");
        std::exit(4);
    }
    if (got != want) std::printf("got %d\n", got);
    return got == want;
}

void send() { tcp_send(-1); }

// A file as an order-file field: ',', its length and its bytes.
bool putorderfield(const std::string &path)
{
    const int size = filesize(path.c_str());
    if (size < 0) return false;
    std::vector<unsigned char> bytes(size);
    if (size && loadfilebuf(path.c_str(), bytes.data(), size) != size) return false;
    tcp_growbuffer(size + 1000);
    tcp_pb(',');
    tcp_pi(size);
    tcp_pbs(bytes.data(), size);
    return true;
}

void printrec(int lg)
{
    const lobbygame &g = lobbyrec(lg < 0 ? 0 : lg);
    std::printf("info %d %d %" PRId64 " %s", lg, g.status, g.creator, g.name);
    if (g.status == LGST_SETUP) {
        std::printf(" %d", g.lastslot + 1);
        for (int s = 0; s <= g.lastslot; s++) std::printf(" %d/%d", g.sctrl[s], g.snat[s]);
        std::printf(" msg=%s\n", g.message);
        return;
    }
    std::printf(" turn=%d", g.turn);
    for (int n = 0; n < LGNATIONS; n++)
        if (g.nctrl[n] != 0) std::printf(" %d:%d:%d", n, g.nctrl[n], g.nstate[n] & 1);
    std::printf(" msg=%s\n", g.message);
}

void printinfo() { printrec(readlginfo()); }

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
            // Notices that were on the way are passed over.
            const int start = ticks();
            int got = 0;
            while (got >= 0 && ticks() - start < ms) got = answer(ms - (ticks() - start));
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
            printinfo();
        } else if (cmd == "pretenders") {
            // The god's name of each slot in set-up, '|' between them.
            tcp_pb(lmsg::INFOREQ);
            send();
            if (!must(lmsg::INFO)) continue;
            const lobbygame &g = lobbyrec(std::max(readlginfo(), 0));
            std::printf("pretenders");
            for (int s = 0; s <= g.lastslot && s < LGSLOTS; s++) std::printf("%s%s", s ? "|" : " ", g.spret[s]);
            std::printf("\n");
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
            std::string master, map;
            w >> indep >> mapsize >> master >> map;
            if (master == "-") master.clear();
            lgsettings st;
            st.indep = (uint8_t)indep;
            st.mapsize = (uint8_t)mapsize;
            std::snprintf(st.mapfile, sizeof st.mapfile, "%s", map.c_str());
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
        } else if (cmd == "waitinfo") {
            int status = 0, turn = 0, ms = 0;
            w >> status >> turn >> ms;
            const int start = ticks();
            for (;;) {
                tcp_newpacket();
                tcp_pb(lmsg::INFOREQ);
                send();
                if (!must(lmsg::INFO)) break;
                const int lg = readlginfo();
                const lobbygame &g = lobbyrec(lg < 0 ? 0 : lg);
                if ((g.status == status && (status != LGST_PLAYING || g.turn == turn)) || ticks() - start > ms) {
                    printrec(lg);
                    break;
                }
                mysleep(100);
            }
        } else if (cmd == "start") {
            tcp_pb(lmsg::START);
            for (std::string f; w >> f;) {
                const size_t eq = f.find('=');
                const std::string name = eq == std::string::npos ? f.substr(f.rfind('/') + 1) : f.substr(0, eq);
                const std::string path = eq == std::string::npos ? f : f.substr(eq + 1);
                const int size = filesize(path.c_str());
                std::vector<unsigned char> bytes(size > 0 ? size : 0);
                if (size > 0) loadfilebuf(path.c_str(), bytes.data(), size);
                tcp_growbuffer(tcp_builtlen() + (int)bytes.size() + 1000);
                tcp_pb(1);
                tcp_pstr(name.c_str());
                tcp_pi((int)bytes.size());
                tcp_pbs(bytes.data(), (int)bytes.size());
            }
            if (tcp_builtlen() > 1) tcp_pb(0);
            if (tcp_builtlen() > (1 << 20)) sendpacketr(-1);
            else send();
        } else if (cmd == "design") {
            int slot = 0, number = 0;
            std::string path;
            w >> slot >> number >> path;
            tcp_pb(lmsg::DESIGNUP);
            tcp_ps(slot);
            tcp_ps(number);
            if (!putorderfield(path)) return 2;
            send();
        } else if (cmd == "turn" || cmd == "getorders") {
            int n = 0;
            std::string pass, path;
            w >> n >> pass >> path;
            if (pass == "-") pass.clear();
            const int type = cmd == "turn" ? lmsg::TURNREQ : lmsg::ORDERREQ;
            tcp_pb(type);
            tcp_ps(n);
            tcp_pstr(pass.c_str());
            send();
            if (!must(type + 1)) continue;
            const int got = getshort(), r = (signed char)getbyte();
            int size = -1;
            if (r >= 1) size = getfile2(path.c_str(), 524288000);
            std::printf("%s %d %d %d\n", cmd == "turn" ? "turn" : "orders", got, r, size);
        } else if (cmd == "orders") {
            int n = 0;
            std::string pass, path;
            w >> n >> pass >> path;
            if (pass == "-") pass.clear();
            tcp_pb(lmsg::ORDERUP);
            tcp_ps(n);
            tcp_pstr(pass.c_str());
            if (!putorderfield(path)) return 2;
            send();
            if (must(lmsg::ORDERACK)) std::printf("orderack %d\n", (signed char)getbyte());
        } else if (cmd == "revert") {
            int turn = 0;
            w >> turn;
            tcp_pb(lmsg::REVERT);
            tcp_ps(turn);
            send();
            if (must(lmsg::REVERTED)) std::printf("reverted %d\n", getshort());
        } else if (cmd == "forcehost") {
            tcp_pb(lmsg::FORCEHOST);
            send();
        } else if (cmd == "quickhost") {
            int q = 1;
            w >> q;
            lobbygame g{};
            g.quickhost = (uint8_t)q;
            tcp_pb(lmsg::SETSCHEDULE);
            buildlgschedule(g);
            send();
        } else if (cmd == "mapinfo") {
            tcp_pb(lmsg::MAPINFOREQ);
            send();
            if (!must(lmsg::MAPINFO)) continue;
            const int high = getshort();
            std::printf("mapinfo %d", high);
            for (int p = 0; p <= high && p < 10; p++) {
                char pname[256], mname[256];
                getstring(pname, sizeof pname);
                getstring(mname, sizeof mname);
                const int size = getint();
                getint();
                std::printf(" %s %d", mname, size);
                for (;;) {
                    char iname[256];
                    getstring(iname, sizeof iname);
                    const int isize = getint();
                    getint();
                    if (iname[0]) std::printf(" %s:%d", iname, isize);
                    if (getbyte() != 1) break;
                }
            }
            std::printf("\n");
        } else if (cmd == "map") {
            std::string name;
            w >> name;
            tcp_pb(msg::MAPREQ);
            tcp_pstr(name.c_str());
            send();
            if (must(msg::MAP)) std::printf("map %d\n", getint());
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
