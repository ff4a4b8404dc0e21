/*
 * Turns the blessings chosen by a team leader's pretender into unit flag words and attribute
 * values for the nations of that team. blessleader resolves the nation, dominion gives the chosen
 * row numbers, and those index the bless table; gpbb gathers the flags and blessattr the
 * attributes. Units that are sacred but not blessed receive only from rows that carry
 * BLESSSACREDKEY.
 */
#include "newgame/bless.h"

#include <algorithm>

#include "startup/exit.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/teams.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"

std::array<blessrec, MAXBLESSTYPES> bless;
int nbrbless = 0;

namespace {

// Until the blessing data is applied, the table holds only its end row.
bool blessinit()
{
    // Zeroed rows have path 0, not -999, so without this countbless would count all 100 empty
    // rows.
    bless[0].path = BLESSEND;
    return true;
}
const bool bless_ready = blessinit();

bool reachesunblessed(const blessrec &b)
{
    for (int i = 0; i < BLESSATTRS && b.attrkey[i] != 0; i++)
        if (b.attrkey[i] == BLESSSACREDKEY && b.attrval[i] >= 1) return true;
    return false;
}

// The team leader whose pretender's blessings a nation's units carry; -1
// when that is no playable nation.
int blessleader(int nat)
{
    if (nat < 0 || nat >= MAXNATIONS) return -1;
    const int lead = teamleader(nat);
    return (lead >= FIRSTPLAYABLE && lead < MAXNATIONS) ? lead : -1;
}

}  // namespace

int countbless()
{
    int n = 0;
    while (n < MAXBLESSTYPES && bless[n].path != BLESSEND) n++;
    nbrbless = n;
    return n;
}

int hasdisciples(int nat)
{
    // A nation that follows another leader cannot have disciples of its own.
    if (nat < 0 || nat >= MAXNATIONS || kingdom[nat].nationnr != nat) return 0;
    for (int i = FIRSTPLAYABLE; i < MAXNATIONS; i++)
        if (i != nat && kingdom[i].nationnr == nat) return 1;
    return 0;
}

void gpbb(int nat, int level, int sacredonly, uint64_t *w1, uint64_t *w2)
{
    const int lead = blessleader(nat);
    if (lead < 0) return;
    const dominionrec &d = dominion[lead];
    const int n = std::clamp(d.nbless, 0, MAXBLESS);
    for (int i = 0; i < n; i++) {
        const int b = d.blesses[i];
        fatalif(b < 0, "gpbb");
        if (b >= MAXBLESSTYPES) continue;
        const blessrec &r = bless[b];
        // A level 5 blessing is dropped at level 2 and kept at level 3; one of level 4 passes at
        // either.
        if (r.level > 4 && level < 3) continue;
        if (sacredonly && !reachesunblessed(r)) continue;
        // Bits are only added, so the caller must zero its words first, as blesswords does.
        if (w1) *w1 |= r.word1;
        if (w2) *w2 |= r.word2;
    }
}

namespace {

uint64_t blesswords(int nat, int sacredonly, bool second)
{
    const int lead = blessleader(nat);
    if (lead < 0) return 0;
    // A pretender that starts imprisoned grants only the lesser blessings.
    const int level = dominion[lead].prison == 0 ? 3 : 2;
    uint64_t a = 0, b = 0;
    gpbb(nat, level, sacredonly, &a, &b);
    return second ? b : a;
}

}  // namespace

uint64_t blessword(int nat, int sacredonly)
{
    return blesswords(nat, sacredonly, false);
}

uint64_t blessword2(int nat, int sacredonly)
{
    return blesswords(nat, sacredonly, true);
}

int blessattr(int unr, ukey key, int sum)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const bool blessed = isblessed(unr) != 0;
    if (!blessed && !issacred(unr)) return 0;
    const int lead = blessleader(unit[unr].owner);
    if (lead < 0) return 0;
    const dominionrec &d = dominion[lead];
    const int n = std::clamp(d.nbless, 0, MAXBLESS);
    int v = 0;
    for (int i = 0; i < n; i++) {
        const int b = d.blesses[i];
        // A negative number is skipped here, where gpbb stops the program.
        if (b < 0 || b >= MAXBLESSTYPES) continue;
        const blessrec &r = bless[b];
        if (!blessed && !reachesunblessed(r)) continue;
        for (int k = 0; k < BLESSATTRS && r.attrkey[k] != 0; k++) {
            if (r.attrkey[k] != keynr(key)) continue;
            // Values 2 and 3 give 5 with sum and 3 without. The maximum starts from 0, so a lone
            // -2 counts only when summing.
            v = sum ? v + r.attrval[k] : std::max(v, r.attrval[k]);
        }
    }
    return (!sum && v <= 0) ? 0 : v;
}
