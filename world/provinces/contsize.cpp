#include "world/provinces/contsize.h"

#include <cstdint>

#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"

namespace {

// Size of each province's connected area, 0 while not yet measured.
int32_t contcache[MAXLAND];

bool seaof(int lnr)
{
    return (landmap[lnr].terrain & tmask(tb_sea)) != 0;
}

}  // namespace

void clearcontsize()
{
    for (int32_t &c : contcache) c = 0;
}

int contsize(int lnr, int, int usecache)
{
    if (lnr < 1) return 0;
    fatalif(lnr >= MAXLAND, "contsize: bad lnr");
    if (usecache && contcache[lnr] > 0) return contcache[lnr];
    // Walk the area of the same kind; every province reached shares its size.
    static thread_local int16_t queue[MAXLAND];
    static thread_local uint8_t seen[MAXLAND];
    for (uint8_t &s : seen) s = 0;
    const bool sea = seaof(lnr);
    int head = 0, tail = 0;
    queue[tail++] = static_cast<int16_t>(lnr);
    seen[lnr] = 1;
    while (head < tail) {
        const int p = queue[head++];
        for (int i = 0; i < MAXNBR; i++) {
            const int n = landmap[p].nbr[i];
            if (n <= 0) break;
            if (n >= MAXLAND || seen[n] || seaof(n) != sea) continue;
            seen[n] = 1;
            queue[tail++] = static_cast<int16_t>(n);
        }
    }
    for (int i = 0; i < tail; i++) contcache[queue[i]] = tail;
    return tail;
}
