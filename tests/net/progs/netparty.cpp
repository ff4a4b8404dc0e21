// A transport-backed peer for the network tests: a second game process at
// the other end of a connection.
//
//   netparty sendr FILE N   serve on a port the system picks (written to
//                           FILE once listening), and to the first peer send
//                           an N-byte block part by part (byte i is i*7 &
//                           255); then go on polling until the peer leaves
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "net/packet/packet.h"
#include "net/transport/transport.h"
#include "platform/unix/sockets.h"
#include "runtime/log.h"
#include "runtime/platform.h"

int main(int argc, char **argv)
{
    if (argc < 4 || std::strcmp(argv[1], "sendr") != 0) {
        std::fprintf(stderr, "usage: netparty sendr FILE N\n");
        return 2;
    }
    debuglevel = 0;
    const int n = std::atoi(argv[3]);
    if (!socket_init(0, 1)) return 3;
    tcp_init(8);
    // Written whole under another name first, so the test never reads half.
    const std::string tmp = std::string(argv[2]) + ".new";
    if (FILE *f = std::fopen(tmp.c_str(), "w")) {
        std::fprintf(f, "%d\n", socket_port());
        std::fclose(f);
        std::rename(tmp.c_str(), argv[2]);
    }
    int conn = -1;
    for (int i = 0; i < 20000 && conn < 0; i++) {
        conn = tcp_accept();
        if (conn < 0) mysleep(1);
    }
    if (conn < 0) return 4;
    tcp_newpacket();
    tcp_growbuffer(n + 1000);
    for (int i = 0; i < n; i++) tcp_pb(i * 7);
    sendpacketr(conn);
    while (socket_count() > 0) {
        tpc_ap();
        mysleep(1);
    }
    return 0;
}
