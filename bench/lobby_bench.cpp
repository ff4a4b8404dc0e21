// The lobby client's list: reading a list of 25000 games as the lobby sends
// it, and building the lobby screen's frame from that many games with a
// filter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/box/builders.h"
#include "gui/layout/layout.h"
#include "net/lobby/lobbygame.h"
#include "net/lobbyclient/lobbyclient.h"
#include "net/packet/packet.h"
#include "runtime/log.h"
#include "screens/lobby/lobbyscreens.h"

namespace {

// The list message's body after its type byte: count, then the games.
std::vector<unsigned char> listbody(int count)
{
    std::vector<unsigned char> b;
    auto put = [&b](int64_t v, int bytes) {
        for (int i = 0; i < bytes; i++) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 255));
    };
    put(count, 4);
    for (int i = 0; i < count; i++) {
        put(1 + i % 5, 2);
        put(i % 3 == 0 ? 1 : 0, 2);
        put(1000 + i, 4);
        put(i % 50 == 0 ? 7 : 1000 + i % 400, 8);
        put(3600 * (i % 24), 4);
        char name[32];
        std::snprintf(name, sizeof name, "Realm_%d", i);
        b.insert(b.end(), name, name + std::strlen(name) + 1);
        const char *msg = i % 4 == 0 ? "Two humans wanted, hosting at dusk" : "";
        b.insert(b.end(), msg, msg + std::strlen(msg) + 1);
    }
    return b;
}

void readlist(const std::vector<unsigned char> &body)
{
    auto *p = static_cast<unsigned char *>(std::malloc(body.size()));
    std::memcpy(p, body.data(), body.size());
    std::free(tcp_takecurrent());
    tcp_setcurrent(p, static_cast<int>(body.size()));
    netlobbyrecgames();
}

void BM_LobbyGameList25000(benchmark::State &state)
{
    const int level = debuglevel;
    debuglevel = 0;
    const std::vector<unsigned char> body = listbody(MAXLOBBYGAMES);
    // The table's pages are touched by the first list after the program
    // starts (about a second on a busy machine): the lists after it are
    // what a player waits for at every refresh.
    readlist(body);
    for (auto _ : state) readlist(body);
    benchmark::DoNotOptimize(lastlobbygame());
    std::free(tcp_takecurrent());
    debuglevel = level;
}
BENCHMARK(BM_LobbyGameList25000)->Unit(benchmark::kMillisecond);

void BM_LobbyScreenFrame25000Filtered(benchmark::State &state)
{
    const int level = debuglevel;
    debuglevel = 0;
    readlist(listbody(MAXLOBBYGAMES));
    std::free(tcp_takecurrent());
    int rows = 0;
    for (auto _ : state) {
        rows = buildlobbyscreen("realm_12", 7, 0);
        clearbox();
    }
    state.counters["rows"] = rows;
    for (int i = 0; i <= lastlobbygame(); i++) lobbyrec(i).status = LGST_EMPTY;
    setlastlobbygame(-1);
    debuglevel = level;
}
BENCHMARK(BM_LobbyScreenFrame25000Filtered)->Unit(benchmark::kMicrosecond);

}  // namespace
