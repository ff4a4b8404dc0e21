/*
 * Picks one random commander or unit out of those that pass a chain of filters. Each picker walks
 * its table upward, collects the numbers that pass into a bounded list and lets the list draw one,
 * with -1 for an empty list. The commander pickers share one static buffer and the unit pickers
 * another, so a pick must be finished before the next one starts. randsquadunit differs: it keeps
 * a small local list and walks the table in two halves.
 */
#include "units/pickers.h"

#include "world/host/hostquery.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"

namespace {

constexpr int COMPICKS = 10000;
constexpr int UNITPICKS = 2000;
constexpr int SQUADPICKS = 16;
constexpr int objectowner = 135;  // the owner of battlefield objects

// The earliest candidates win a place in the bounded list.
struct picklist {
    int *list;
    int cap;
    int n = 0;
    void add(int v)
    {
        if (n < cap)
            list[n++] = v;
    }
    // An empty list answers without calling rndn, so a failed pick does not advance the generator.
    int draw() const { return n > 0 ? list[rndn(n)] : -1; }
};

int comlist[COMPICKS];
int unitlist[UNITPICKS];

bool complace(int place, int lnr, int fortowner)
{
    if (place == -1)
        return lnr >= 1 && lnr <= 1989;
    // The bound against MAXLAND comes before the lookup, since lnr indexes land.
    if (place == -2)
        return lnr >= 1 && lnr <= 1989 && lnr < MAXLAND && land[lnr].fortowner == fortowner;
    return lnr == place;
}

bool passesmode(int cnr, int unr, int mode)
{
    if (mode > 0)
        return true;
    if (issneaking(unr))
        return false;
    // Reached only by commanders that are not sneaking. Mode 0 takes them all, a negative mode
    // only those whose magicuser is 0.
    return mode == 0 || magicuser(cnr) == 0;
}

}  // namespace

int randcom(int place, int nation, int excluded, int mode)
{
    fatalif(place < -2 || place > 1989, "randcom: bad lnr");
    picklist l{comlist, COMPICKS};
    for (int c = 0; c <= highestcom; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS)
            continue;
        const unitrec &r = unit[u];
        // For place -2 the fort must belong to the commander's own owner, so an ally in its own
        // fort passes. randcom2 compares the fort with the nation asked for instead.
        if (!complace(place, r.lnr, r.owner) || r.hp <= 0 || !sameteam(r.owner, nation) ||
            r.owner == excluded || r.master >= 0 || !passesmode(c, u, mode))
            continue;
        l.add(c);
    }
    return l.draw();
}

int randcom2(int place, int nation, int mode, int mnr, int temporary)
{
    fatalif(place < -2 || place > 1989, "randcom: bad lnr");
    picklist l{comlist, COMPICKS};
    for (int c = 0; c <= highestcom; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS)
            continue;
        const unitrec &r = unit[u];
        // A nonzero batstate marks the units that the temporary argument lets in or keeps out.
        if (r.hp <= 0 || r.master >= 0 || (!temporary && r.batstate != 0))
            continue;
        // Nation -1 lifts the owner test and -1 for mnr below lifts the type test.
        if (!complace(place, r.lnr, nation) || (nation != -1 && r.owner != nation))
            continue;
        if (!passesmode(c, u, mode) || (mnr != -1 && r.mnr != mnr))
            continue;
        l.add(c);
    }
    return l.draw();
}

int randcom_any(int place, int nation, int mode)
{
    return randcom2(place, nation, mode, -1, 1);
}

int randenmcom(int lnr, int nation, int mode)
{
    fatalif(lnr < 0 || lnr > 1989, "randenmcom: bad lnr");
    picklist l{comlist, COMPICKS};
    for (int c = 0; c <= highestcom; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS)
            continue;
        const unitrec &r = unit[u];
        if (r.lnr != lnr || sameteam(r.owner, nation) || r.hp <= 0 || r.master >= 0)
            continue;
        if (mode <= 0 && issneaking(u))
            continue;
        // These two modes are exact values. Mode 2 also lets sneaking commanders through, because
        // the test above stops them only at 0 and below.
        if ((mode == -1 && magicuser(c)) || (mode == 2 && isfixedmorale(u)))
            continue;
        l.add(c);
    }
    return l.draw();
}

int randenmunit(int lnr, int nation)
{
    fatalif(lnr < 0 || lnr > 1989, "randenmunit: bad lnr");
    picklist l{unitlist, UNITPICKS};
    for (int u = 0; u <= highestunit; u++) {
        const unitrec &r = unit[u];
        // Enemy here means any other owner except the one for objects; teams are not asked, unlike
        // in randenmcom. Sneaking units count too.
        if (r.lnr == lnr && r.owner != nation && r.owner != objectowner && r.hp > 0 && r.master < 0)
            l.add(u);
    }
    return l.draw();
}

int randomunit(int place, int owner, int mnr)
{
    fatalif(place < -1 || place > 1989, "randomunit: bad lnr");
    return randomunit2(place, owner, mnr, 1, 1, 0);
}

int randomunit2(int place, int owner, int mnr, int sneaking, int livingonly, int members)
{
    fatalif(place < -1 || place > 1989, "randomunit: bad lnr");
    picklist l{unitlist, UNITPICKS};
    for (int u = 0; u <= highestunit; u++) {
        const unitrec &r = unit[u];
        if ((place != -1 && r.lnr != place) || (owner != -1 && r.owner != owner))
            continue;
        if ((livingonly && r.hp <= 0) || (mnr != -1 && r.mnr != mnr))
            continue;
        // Group members have a master of 0 or more, while single units have -1 and leaders -2, so
        // leaders still pass when members is 0.
        if ((!members && r.master >= 0) || (!sneaking && issneaking(u)))
            continue;
        l.add(u);
    }
    return l.draw();
}

int randsquadunit(int squad)
{
    if (squad == -1)
        return -1;
    int found[SQUADPICKS];
    int n = 0;
    // Half the table from a drawn parity, then the other half: enough to
    // find a few members without visiting every unit.
    const int s = rndn(2);
    // With s = 1 the odd numbers are walked first. If they already yield 16 members, the even ones
    // are not visited and cannot be picked this time.
    for (int pass = 0; pass < 2 && n < SQUADPICKS; pass++) {
        for (int u = pass == 0 ? s : 1 - s; u <= highestunit && n < SQUADPICKS; u += 2) {
            const unitrec &r = unit[u];
            // A negative batx means the unit is not on the battlefield.
            if (r.squad == squad && r.hp > 0 && r.batx >= 0 && r.master < 0)
                found[n++] = u;
        }
    }
    return n > 0 ? found[rndn(n)] : -1;
}
