// Makes a fixture world pass the host's whole-world check the way a real
// game does: one map plane over every province, and a pretender god for
// every nation in play that lacks one. No random draw is made, so a fixture's
// battles and shuffles stay as they were.
#pragma once

#include <cstring>

#include "world/nations/kingdom.h"
#include "world/provinces/plane.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace consistent {

constexpr uint64_t FB_PRETENDER = uint64_t{1} << 10;

// The pretender stands in godlnr as a unit of type godmnr. A fixture type
// past the table's end row becomes row 1 (a copy), the one row a fixture
// without the game's data then has in use.
inline void makeconsistent(int godmnr, int godlnr)
{
    if (godmnr >= monendrow()) {
        if (monendrow() <= 1) {
            monster[1] = monster[godmnr];
            setmonend(2);
        }
        godmnr = 1;
    }
    highestplane = 0;
    plane[0].first = 1;
    plane[0].last = 1988;
    for (int n = 5; n < MAXNATIONS; n++) {
        kingdomrec &k = kingdom[n];
        if (k.controller != 1 && k.controller != 2)
            continue;
        if (k.capital < 0)
            k.capital = 0;
        if (k.god >= 0)
            continue;
        const int u = highestunit + 1;
        const int c = highestcom + 1;
        clearunit(u);
        clearcom(c);
        unit[u].mnr = static_cast<int16_t>(godmnr);
        unit[u].hp = 10;
        unit[u].lnr = static_cast<int16_t>(godlnr);
        unit[u].owner = static_cast<int16_t>(n);
        unit[u].flags2 |= FB_PRETENDER;
        unit[u].cnr = c;
        com[c].unr = u;
        std::strcpy(com[c].name, "Fixture god");
        highestunit = u;
        highestcom = c;
        k.god = static_cast<int16_t>(c);
    }
}

}  // namespace consistent
