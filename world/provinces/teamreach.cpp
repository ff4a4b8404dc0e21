#include "world/provinces/teamreach.h"

#include <array>
#include <cstdint>

#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"

namespace {

bool seaprov(int lnr) { return (landmap[lnr].terrain & tmask(tb_sea)) != 0; }

// Searches of the same kind that found nothing: the most steps one had from
// each province, in the current question (stamp). A second search from there
// with no more steps can find nothing either, so it is passed over; without
// this a search of a few dozen steps would walk every path of the map.
std::array<int32_t, MAXLAND> donewith;
std::array<uint32_t, MAXLAND> donestamp;
uint32_t stamp = 0;

int search(int nation, int lnr, int steps)
{
    if (sameteam(nation, land[lnr].owner)) return lnr;
    if (steps <= 0) return -1;
    const bool anykind = steps >= 100;
    if (!anykind && donestamp[lnr] == stamp && donewith[lnr] >= steps) return -1;
    const int next = anykind ? steps - 101 : steps - 1;
    const bool sea = seaprov(lnr);
    const landmaprec &m = landmap[lnr];
    for (int i = 0; i < MAXNBR; i++) {
        const int nb = m.nbr[i];
        if (nb <= 0) break;
        if (nb >= MAXLAND || (m.nbrflag[i] & bf_impassable)) continue;
        if (!anykind && seaprov(nb) != sea) continue;
        const int r = search(nation, nb, next);
        if (r >= 0) return r;
    }
    // A search that may change kind at its first step finds other provinces
    // than one that may not, so only the latter is remembered.
    if (!anykind && (donestamp[lnr] != stamp || donewith[lnr] < steps)) {
        donestamp[lnr] = stamp;
        donewith[lnr] = steps;
    }
    return -1;
}

}  // namespace

int nearteamland(int nation, int lnr, int steps)
{
    if (lnr < 1 || lnr >= MAXLAND) return -1;
    if (++stamp == 0) {
        donestamp.fill(0);
        stamp = 1;
    }
    return search(nation, lnr, steps);
}
