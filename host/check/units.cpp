// The unit and commander parts of the whole-world check.
#include <array>
#include <cstdio>

#include "units/remove.h"
#include "host/check/bugtrap.h"
#include "host/check/parts.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/comlinks.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/units/unit.h"
#include "world/armies/squad.h"

namespace {

constexpr uint64_t FB_RIDER = uint64_t{1} << 47;
constexpr uint64_t FB_MOUNT = uint64_t{1} << 48;
constexpr int MAXSPELLNR = 8000;

// The description of a unit in a buffer of its own, for messages that name
// two units (unitdesc answers in one shared buffer).
struct desc {
    char s[200];
    explicit desc(int unr) { snprintf(s, sizeof s, "%s", unitdesc(unr)); }
};

// The debug dump of the two units of a broken group link.
void dumpboth(int a, int b)
{
    dbg("dump a: %s\n", desc(a).s);
    dbg("dump b: %s\n", desc(b).s);
}

void checkgroup(int u, const char *tag)
{
    unitrec &r = unit[u];
    for (int i = 0; i < MOUNTSLOTS && r.mount[i] >= 0; i++) {
        const int m = r.mount[i];
        fatalif(m >= MAXUNITS, "bc: bad mount unr");
        if (unit[m].master != u) {
            dumpboth(u, m);
            desc a(u), b(m);
            dbg("bc: *** %s has mount with wrong master (%s) [%s]\n", a.s, b.s, tag);
            r.mount[0] = -1;
            return;
        }
        if (unit[m].hp <= 0 && (unit[m].flags2 & FB_MOUNT)) {
            dumpboth(u, m);
            desc a(u), b(m);
            fatal("bc: %s has a dead mount (%s) [%s]", a.s, b.s, tag);
        }
    }
}

// Whether each province 2..1988 lies on a plane, asked once per check
// rather than once per unit standing there.
std::array<bool, 1989> onplane;

// A record that none of checkoneunit's checks acts on: no commander, no
// group, no rider or mount bit, every field the checks bound within its
// bounds. Most of the table reads so (free records, plain units), and a
// few reads pass it over.
bool quiet(const unitrec &r)
{
    const bool alive = r.hp > 0;
    return (r.cnr < 0) & (r.master == -1) & ((r.flags2 & (FB_RIDER | FB_MOUNT)) == 0) &
           (r.owner < MAXNATIONS) & ((r.owner >= 0) | !alive) & ((r.xp >= 0) | !alive) &
           (static_cast<uint32_t>(r.mnr) <= 19999u) & (static_cast<uint32_t>(r.carrieditem + 1999) <= 3998u) &
           ((r.lnr < 2) | (r.lnr > 1988) || onplane[size_t(r.lnr)]);
}

void checkoneunit(int u, const char *tag)
{
    unitrec &r = unit[u];
    if (r.cnr >= 0 && u2c(u) != r.cnr)
        fatal("damn inconsistency! [%s]", tag);
    // The kill below may hand the body to another nation; the record was
    // broken all the same, so the owner test further on reads the old value.
    const int owner = r.owner;
    if (r.hp > 0 && btoutside(r.owner, 0, MAXNATIONS - 1)) {
        dbg("*** bc: bad owner, unit %d owner %d [%s]\n", u, r.owner, tag);
        btunitfault(u, "bc: Bad owner");
        killgroup(u);
    }
    if (r.lnr >= 2 && r.lnr <= 1988 && !onplane[size_t(r.lnr)]) {
        mess("bc: unit has lnr %d (%d|%d) [%s]\n", r.lnr, highestland, highestplane >= 0 ? plane[0].last : -1,
             tag);
        bug3(1, "bc: bad lnr", u);
    }
    if (btoutside(r.mnr, 0, 19999)) {
        dbg("*** bc: bad type, unit %d type %d [%s]\n", u, r.mnr, tag);
        bug3(1, "bc: Bad type", u);
    }
    if (r.hp > 0 && r.xp < 0) {
        btunitfault(u, "bad xp");
        r.xp = 0;
    }
    // Dead units too: a record with such an owner is written to no file.
    if (owner >= MAXNATIONS || r.owner >= MAXNATIONS)
        fatal("bc: unit has owner %d [%s]", owner >= MAXNATIONS ? owner : r.owner, tag);
    if ((r.flags2 & FB_RIDER) && r.master == -1) {
        dbg("*** bc: rider %s with master -1 [%s]\n", unitdesc(u), tag);
        bug3(1, "bc: rider with master -1", u);
    }
    if ((r.flags2 & FB_MOUNT) && r.master == -1) {
        dbg("*** bc: mount %s with master -1 [%s]\n", unitdesc(u), tag);
        bug3(1, "bc: mount with master -1", u);
    }
    if (r.cnr < 0 && btoutside(r.carrieditem, -1999, 1999)) {
        dbg("*** bad uequip %d %d [%s]\n", u, r.carrieditem, tag);
        btunitfault(u, "bad uequip");
        r.carrieditem = 0;
    }
    if (r.hp > 0 && r.master == -2)
        checkgroup(u, tag);
    if (r.hp > 0 && r.master >= 0) {
        if (r.master >= MAXUNITS) {
            fatal("%s has bad master %d [%s]", unitdesc(u), r.master, tag);
            return;
        }
        if (unit[r.master].master != -2) {
            dumpboth(u, r.master);
            desc a(u), b(r.master);
            fatal("bc: Mount %s's master (%s) is not -2 [%s]", a.s, b.s, tag);
        }
    }
}

// Which commander first claimed each unit in this pass: stamps spare
// clearing the table at every check.
std::array<uint32_t, MAXUNITS> claimstamp;
std::array<int32_t, MAXUNITS> claimedby;
uint32_t stampnow = 0;

}  // namespace

int checkallplain = 0;

void bt_units(const char *tag)
{
    const int top = highestunit < MAXUNITS ? highestunit : MAXUNITS - 1;
    for (int l = 2; l <= 1988; l++) onplane[size_t(l)] = land2plane(l) >= 0;
    for (int u = 0; u <= top; u++)
        if (checkallplain || !quiet(unit[u]))
            checkoneunit(u, tag);
}

void bt_commanders(const char *tag)
{
    const int top = highestcom < MAXCOMS ? highestcom : MAXCOMS - 1;
    if (++stampnow == 0) {
        claimstamp.fill(0);
        stampnow = 1;
    }
    for (int c = 0; c <= top; c++) {
        const int u = com[c].unr;
        if (u > highestunit)
            fatal("com %d has bad unr %d [%s]", c, u, tag);
        if (u < 0 || u >= MAXUNITS)
            continue;
        if (claimstamp[u] != stampnow) {
            // Only a living unit makes later commanders on it twins.
            if (unit[u].hp > 0) {
                claimstamp[u] = stampnow;
                claimedby[u] = c;
            }
            continue;
        }
        const int first = claimedby[u];
        dbg("*** Warning: bc: twin commanders, unit %d type %d [%s]\n", u, unit[u].mnr, tag);
        btunitfault(u, "bc: twin commanders");
        killgroup(u);
        com[first].unr = -1;
        com[c].unr = -1;
        comsquadschanged();
        unit[u].cnr = -1;
        // A freed unit reads as "no one", as a free slot does; a type of -1
        // would stop every later check at the unit's type.
        unit[u].mnr = 0;
    }

    for (int c = 0; c <= top; c++) {
        comrec &k = com[c];
        const int u = k.unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0)
            continue;
        for (int p = 0; p < NPATHS; p++) {
            if (k.gems[p] > 100) {
                dbg("*** bad gems %d %d [%s]\n", p, k.gems[p], tag);
                btunitfault(u, "bad gems");
                k.gems[p] = 0;
            }
            // Levels are kept in a byte; one past 127 is no level any rule
            // gives and reads as negative here.
            if (static_cast<int8_t>(k.path[p]) < 0) {
                dbg("*** bad magic %d %d [%s]\n", p, k.path[p], tag);
                btunitfault(u, "bad magic");
                k.path[p] = 0;
            }
        }
        for (int i = 0; i < COMSQUADS && k.squadval[i] != -1; i++) {
            if (k.squadval[i] < MAXSPELLNR)
                continue;
            dbg("*** bad spellist %s %d %d [%s]\n", unitdesc(u), i, k.squadval[i], tag);
            btunitfault(u, "bad spellist");
            k.squadval[i] = -1;
        }
    }

    for (int c = 0; c <= top; c++) {
        comrec &k = com[c];
        const int u = k.unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0)
            continue;
        for (int s = 0; s < ITEMSLOTS; s++) {
            if (!btoutside(k.itemslot[s], -1999, 1999))
                continue;
            dbg("*** bad equipment %d %d [%s]\n", s, k.itemslot[s], tag);
            btunitfault(u, "bad equip");
            k.itemslot[s] = 0;
        }
    }
}
