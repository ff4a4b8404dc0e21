/*
 * Reports a commander's death in two steps around the harm. setdeathref copies who and where he is
 * into the single dref while he lives; deathmsg then checks his hit points and words the message
 * from that copy. Each setdeathref replaces the one before.
 */
#include "world/messages/deathmsg.h"

#include <cstdio>
#include <cstring>

#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/provinces/landname.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"

namespace {

struct deathref {
    int unr = -1, cnr = -1, mnr = -1, nation = -1, lnr = -1;
    char name[100] = {};
};
deathref dref;

}  // namespace

void setdeathref(int unr)
{
    // Cleared before the checks, so a rejected unit cannot leave the previous one behind for
    // deathmsg.
    dref = deathref{};
    if (unr < 0 || unr >= MAXUNITS || unit[unr].hp <= 0) return;
    const unitrec &u = unit[unr];
    dref.unr = unr;
    dref.cnr = u.cnr >= 0 && u.cnr < MAXCOMS ? u.cnr : -1;
    dref.mnr = u.mnr;
    dref.nation = u.owner;
    dref.lnr = u.lnr;
    if (dref.cnr >= 0) std::snprintf(dref.name, sizeof dref.name, "%s", com[dref.cnr].name);
}

int deathmsg(const char *cause)
{
    // A unit with no commander slot was stored with cnr -1 and gets no message.
    if (dref.unr < 0 || dref.cnr < 0 || unit[dref.unr].hp > 0) return -1;
    const int m = newmsg(-1, dref.nation, 1, dref.lnr);
    if (m < 0) return -1;
    const char *type = dref.mnr >= 0 && dref.mnr < monstercap ? monster[dref.mnr].name : "";
    std::snprintf(msg[m].text, MSGTEXTLEN, "%s the %s died from %s.\n\n%s was located in %s during the incident.",
                  dref.name, type, cause ? cause : "", dref.name, landname(dref.lnr, -1, 1));
    return m;
}
