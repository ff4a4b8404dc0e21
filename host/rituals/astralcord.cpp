/*
 * Lets a hostile commander in a given province cut a scrying mage's astral cord, which leaves the
 * mage feeble-minded. severastralcord goes through the commanders by number and stops at the first
 * success, so the mage is struck at most once a call and one finder gets the credit.
 */
#include "host/rituals/astralcord.h"

#include <cstdio>
#include <cstring>

#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/nationteams.h"
#include "world/units/unit.h"

namespace {

constexpr int path_astral = 4;
constexpr uint64_t affl_feebleminded = uint64_t{1} << 25;

}  // namespace

int severastralcord(int cnr, int lnr, int m)
{
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0) return 0;
    const int cu = com[cnr].unr;
    const int nation = unit[cu].owner;
    for (int f = 0; f <= highestcom && f < MAXCOMS; f++) {
        const int fu = com[f].unr;
        if (fu < 0 || fu >= MAXUNITS || unit[fu].hp <= 0 || unit[fu].lnr != lnr) continue;
        if (sameteam(unit[fu].owner, nation)) continue;
        // Level 1 succeeds 40 times in 100 and level 2 80 times; from level 3 the bound is 120 and
        // success is certain, while level 0 can never pass.
        if (rndn(100) >= 40 * gm(f, path_astral)) continue;
        unit[cu].affl |= affl_feebleminded;
        char t[600];
        std::snprintf(t, sizeof t,
                      "A hostile mage discovered %s's astral cord and severed it. %s became feeble minded and will "
                      "probably never fully recover.",
                      com[cnr].name, com[cnr].name);
        // An unusable or free message slot leads to a new message, so the mage's nation is told
        // either way.
        if (m >= 0 && m < MAXMSG && msg[m].msgtype != MSGFREE) {
            const size_t n = std::strlen(msg[m].text);
            std::snprintf(msg[m].text + n, MSGTEXTLEN - n, "%s", t);
        } else {
            t2msg(newmsg(-1, nation, 2, cnr), "%s", t);
        }
        t2msg(newmsg(-1, unit[fu].owner, 2, f),
              "%s discovered a hostile mage scrying upon your land. %s severed the astral cord of the mage called %s. "
              "This will probably render the enemy insane for life.",
              com[f].name, com[f].name, com[cnr].name);
        return 1;
    }
    return 0;
}
