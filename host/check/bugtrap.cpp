#include "host/check/bugtrap.h"

#include "host/check/parts.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/comlinks.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/tables/guards.h"
#include "world/tables/lastrow.h"
#include "world/tables/monster.h"
#include "world/units/squadlist.h"
#include "world/units/unit.h"
#include "world/units/unitcount.h"
#include "world/units/unitindex.h"

int bugtraparmed = 0;

namespace {

constexpr int MAXFORT = 50;
constexpr uint64_t FB_PRETENDER = uint64_t{1} << 10;

}  // namespace

void btunitfault(int unr, const char *msg)
{
    if (debuglevel >= 1)
        bug3(1, msg, unr);
}

void bt_guards(const char *tag)
{
    if (!bugtraparmed) {
        // The first check after start only arms: start-up set the words
        // just before it.
        if (guardword1 == GUARDVALUE)
            bugtraparmed = 1;
        return;
    }
    for (int n = 1; n <= NGUARDS; n++)
        if (guardword(n) != GUARDVALUE)
            fatal("bugtrap %d [%s]", n, tag);
}

void bt_research()
{
    for (int n = 0; n < MAXNATIONS; n++) {
        const spellstuffrec &s = spellstuff[n];
        if (s.check != SPELLCHECK)
            fatal("bad research magic %d %d", n, s.check);
        for (int sc = 0; sc < NSCHOOLS; sc++)
            if (s.reslevel[sc] < 0)
                fatal("bad research level %d %d", n, s.reslevel[sc]);
    }
}

void bt_neighbours(const char *tag)
{
    const int top = highestland < MAXLAND ? highestland : MAXLAND - 1;
    for (int l = 1; l <= top; l++) {
        const landmaprec &m = landmap[l];
        for (int i = 0; i < MAXNBR && m.nbr[i] > 0; i++) {
            const int n = m.nbr[i];
            // A link above the highest province is no part of the world
            // either: no file keeps the far side.
            if (n >= MAXLAND || n > top) {
                dbg("bad nbor prov %d (%d) -> %d (hl %d)\n", l, i, n, highestland);
                fatal("bad neighbor [%s]", tag);
                return;
            }
            if (landmap[n].nbr[0] <= 0) {
                dbg("Prov with entrance but no exit %d -> %d (hl %d)\n", l, n, highestland);
                fatal("blackhole prov [%s]", tag);
            }
        }
    }
}

// The provinces of the world, 1 to the highest one. A slot above it is no
// part of the world: no file stores it, no rule reads it as a province,
// and the walks over every slot only copy its fields or compare them with
// a nation. It is checked from the check after a map grows over it.
void bt_provinces(const char *tag)
{
    const int top = lastland();
    for (int l = 1; l <= top; l++)
        for (int s = 0; s < NSCALES; s++)
            if (btoutside(land[l].scale[s], -10, 10))
                fatal("bc: bad scale [%s]", tag);
    for (int l = 1; l <= top; l++) {
        if (land[l].fortnr >= MAXFORT) {
            dbg("Land %d has fort %d (%d)\n", l, land[l].fortnr, MAXFORT);
            fatal("bc: bad fort [%s]", tag);
        }
        if (land[l].fortbuild >= MAXFORT) {
            dbg("Land %d has fic %d (%d)\n", l, land[l].fortbuild, MAXFORT);
            fatal("bc: bad fic [%s]", tag);
        }
    }
    for (int l = 1; l <= top; l++) {
        landrec &r = land[l];
        if (r.population < 0)
            fatal("Land %d has pop %d [%s]", l, r.population, tag);
        if (r.pd > 100)
            fatal("Land %d has defence %d [%s]", l, r.pd, tag);
        if (r.owner < 0) {
            dbg("*** Land %d(/%d) has owner %d\n", l, highestland, r.owner);
            r.owner = 0;
        }
        if (r.fortowner < 0) {
            dbg("*** Land %d(/%d) has fortowner %d\n", l, highestland, r.fortowner);
            r.fortowner = 0;
        }
        if (r.owner >= MAXNATIONS)
            fatal("Land %d has owner %d [%s]", l, r.owner, tag);
        if (r.fortowner >= MAXNATIONS)
            fatal("Land %d has fortowner %d [%s]", l, r.fortowner, tag);
        if ((r.domstr > 0 && r.domnation < 0) || r.domnation >= MAXNATIONS)
            fatal("bc: land %d has domowner %d str %d [%s]", l, r.domnation, r.domstr, tag);
    }
}

void bt_nations(const char *tag)
{
    const int highmon = monendrow() - 1;
    for (int n = 5; n < MAXNATIONS; n++) {
        const kingdomrec &k = kingdom[n];
        if (k.controller != 1 && k.controller != 2)
            continue;
        const int c = k.god;
        if (c < 0 || c > highestcom || c >= MAXCOMS) {
            fatal("bc: king has bad cnr (p%d c%d hc%d) [%s]", n, c, highestcom, tag);
            continue;
        }
        const int u = com[c].unr;
        if (u < 0 || u > highestunit || u >= MAXUNITS) {
            fatal("bc: king has bad unr (p%d c%d u%d) [%s]", n, c, u, tag);
            continue;
        }
        const int m = unit[u].mnr;
        if (m < 1 || m > highmon)
            fatal("bc: king has bad mnr (p%d c%d u%d m%d) [%s]", n, c, u, m, tag);
        if (!(unit[u].flags2 & FB_PRETENDER))
            fatal("bc: king is no god (p%d, %s) [%s]", n, unitdesc(u), tag);
        if (k.nationnr < 0 || k.nationnr >= MAXNATIONS)
            fatal("bc: bad tl %d %d [%s]", n, k.nationnr, tag);
        if (k.capital < 0 || k.capital > highestland || k.capital >= MAXLAND) {
            fatal("bc: bad home %d for p%d [%s]", k.capital, n, tag);
            continue;
        }
        const int other = capitalnation2(k.capital);
        if (other >= 0 && other != n)
            fatal("bc:  p%d shares capital with p%d (c%d) [%s]", n, other, kingdom[other].controller, tag);
    }
}

void bt_laboratories(const char *tag)
{
    for (int n = 5; n < MAXNATIONS; n++) {
        kingdomrec &k = kingdom[n];
        if (k.controller != 1 && k.controller != 2)
            continue;
        for (int i = 0; i < LABITEMS; i++) {
            if (!btoutside(k.labitem[i], -1999, 1999))
                continue;
            dbg("*** bad kingdom equipment %d %d %d [%s]\n", n, i, k.labitem[i], tag);
            if (debuglevel >= 1)
                fatal("bad kingdom equip %d", k.labitem[i]);
            k.labitem[i] = 0;
        }
    }
}

// The units by place, while a phase trusts them, list every unit where the
// table has it: a writer that moved a unit without saying so is a fault,
// repaired by a fresh pass.
void bt_unitindex(const char *tag)
{
    const int faults = unitindexfaults();
    if (faults == 0)
        return;
    dbg("*** unit index: %d units filed out of place [%s]\n", faults, tag);
    if (debuglevel >= 1)
        fatal("unit index: %d out of place [%s]", faults, tag);
    unitsmoved();
}

// The squad lists, while a phase holds them, list every unit holding a key
// under that key: a writer that gave a key without saying so is a fault.
void bt_squadlists(const char *tag)
{
    const int faults = squadlistfaults();
    if (faults == 0)
        return;
    dbg("*** squad lists: %d units missing from their squad's list [%s]\n", faults, tag);
    if (debuglevel >= 1)
        fatal("squad lists: %d missing [%s]", faults, tag);
}

int bugtrap(int depth, const char *tag)
{
    if (!tag)
        tag = "";
    bt_guards(tag);
    if (depth < 1)
        return 0;
    bt_research();
    bt_neighbours(tag);
    if (depth == 9)
        return 0;
    bt_provinces(tag);
    bt_nations(tag);
    bt_laboratories(tag);
    bt_units(tag);
    bt_unitindex(tag);
    bt_squadlists(tag);
    bt_commanders(tag);
    bt_monsters(tag);
    bt_weapons(tag);
    bt_armours(tag);
    bt_mercs(tag);
    bt_sites(tag);
    bt_nationdefs(tag);
    bt_provincesites(tag);
    return 0;
}

void bugtrap0(int depth)
{
    bugtrap(depth, "");
}
