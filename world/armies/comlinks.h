// Units and their commanders: the two-way link, the units a commander leads,
// leadership limits, squad-key clean-up, army numbers and the fatal unit
// checks.
#pragma once

#include "world/units/unit.h"

// The unit of a commander; -1 for a negative number.
int c2u(int cnr);
// u2c's own answer for a number beyond the table or a broken link: both stop
// the game.
int u2c_rare(int unr);
// The commander of a unit, -1 when it is none. A broken link stops the game.
// Every attribute lookup asks this first, so the sound link is answered here.
inline int u2c(int unr)
{
    if (unr < 0) return -1;
    if (unr < MAXUNITS) {
        const int c = unit[unr].cnr;
        if (c < 0) return -1;
        if (c < MAXCOMS && c <= highestcom && com[c].unr == unr) return c;
    }
    return u2c_rare(unr);
}

// Units led that need ordinary leadership; the outputs (when given) get the
// units needing undead and magic leadership.
int comunits(int cnr, int *undead = nullptr, int *magic = nullptr);
int comunits_total(int cnr);
// -1 empties the whole cache.
void comunits_uncache(int cnr);
void comunits_cache(int on);
// 1 while the counts are kept.
int comunits_caching();

int hassquads(int cnr);
// Units beyond the commander's leadership leave their squads, highest unit
// numbers first.
void enfll(int cnr);
int inarmy(int unr, int cnr);
int unitleader(int unr);
int armynrused(int nation, int armynr);
int getfreearmynr(int nation);
int fixsquadkeys();
int fixsquads(int force);
int removeemptysquads();
// 1: fixsquads and fixsquadkeys find the empty squads by a walk of the
// table of their own after the keys' walk, rather than from the keys that
// walk noted, and ask each unit's leader anew rather than keep the leader
// of the key met last (the plain road, for the tests that hold both roads
// equal).
extern int fusedsquadwalkplain;

// Fatal unit checks: log, dump, box, and the fatal exit with the message.
void bug3(int cond, const char *msg, int unr);
// The debug views of the broken unit that bug3 shows before the end (the
// dump to the log, the message box, the statistics screen). The screens fill
// it; without them bug3 logs and ends.
extern void (*bug3views)(int unr, const char *msg);
void checkunit(int unr, const char *prefix);
void checkcom(int cnr, const char *prefix);
