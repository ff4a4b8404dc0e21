/*
 * Lays out land 0 as a copy of a province or as a named special place, and moves commanders and
 * their guards between lands. When a commander leaves in mode 0 or 1, blood gems go into a ring of
 * stash slots; a move in mode 2 gives them back to him, while returnstash pays them to a nation
 * instead. The stash and the land last left are shared state of these functions, so the order of
 * calls matters. Separate helpers count owned lands, reveal sites, kill population and pick a unit
 * type's shape by terrain.
 */
#include "host/provinces/landzero.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/provinces/provops.h"
#include "newgame/gangs.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/hostorder.h"
#include "world/armies/longmarch.h"
#include "world/game/settings.h"
#include "world/magic/enchquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

// Percentage points added to each guard's chance of staying behind in mode 1. The next movetoland
// that gets as far as moving its commander uses it up and sets it back to 0.
int escortloss = 0;

namespace {

constexpr int NAMECUT = 35;
constexpr int PATH_BLOOD = 8;
constexpr int ORDER_GUARDCOMMANDER = 4;
constexpr int GUARDBASE = 5;
constexpr ukey K_EXTRAGUARDS = static_cast<ukey>(1060);
constexpr ukey K_BODYGUARD = ukey::bodyguard;
constexpr int SITEKEY_LAB = 15, SITEKEY_TEMPLE = 16, SITEKEY_FORT = 17;
constexpr int TB_UNDERGROUND = 40;

struct specialplace {
    int place;
    const char *name;
    uint64_t terrain;
    // Copied whole into the land record, so its type and length must match the record's array.
    int8_t scale[NSCALES];
};

constexpr specialplace specials[] = {
    {PLACE_VOID, "The Void", tmask(tb_void) | tmask(TB_UNDERGROUND), {0, 0, 0, 0, 0, -5}},
    {PLACE_INFERNO, "Inferno", tmask(tb_waste) | tmask(TB_UNDERGROUND), {5, 0, -5, 3, 0, 0}},
    {PLACE_KOKYTOS, "Kokytos", tmask(tb_waste) | tmask(TB_UNDERGROUND), {5, 0, 5, 3, 0, 0}},
    {PLACE_ARENA, "The Arena", tmask(tb_waste) | tmask(TB_UNDERGROUND), {0, 0, 0, 3, 0, -3}},
};

// A cnr of -1 marks a free slot.
struct stashslot {
    int cnr = -1;
    int count = 0;
};
stashslot stash[STASHSLOTS];
// The slot filled last; starting at -1 makes the first move use slot 0.
int stashring = -1;
// One value for all slots, overwritten by each move that takes place.
int stashfrom = -1;

// A name of at most 35 characters into a 36-byte record field.
void cutname(char *dst, const char *src)
{
    const size_t n = strnlen(src, NAMECUT);
    std::memcpy(dst, src, n);
    dst[n] = 0;
}

}  // namespace

int stashcom(int slot) { return slot >= 0 && slot < STASHSLOTS ? stash[slot].cnr : -1; }
int stashcount(int slot) { return slot >= 0 && slot < STASHSLOTS ? stash[slot].count : 0; }
int stashland() { return stashfrom; }

int nbrownedlands(int nation)
{
    int n = 0;
    const int top = highestland < MAXLAND ? highestland : MAXLAND - 1;
    // Starts at 1, so a copy in land 0, which carries its original's owner, is not counted as
    // well.
    for (int l = 1; l <= top; l++)
        if (land[l].owner == nation)
            n++;
    return n;
}

// Answers 1 for a special place or a valid province number. Otherwise it answers 0, but land 0 has
// been cleared and renamed by then. Special places are looked up first, so their numbers win over
// provinces.
int replicateland(int place)
{
    // Whatever fought there last is gone before the place is laid out anew.
    killand(0);
    clearland(0);
    landrec &z = land[0];
    for (const specialplace &s : specials) {
        if (s.place != place)
            continue;
        cutname(z.name, s.name);
        landmap[0].terrain = s.terrain;
        z.domstr = 0;
        z.owner = 1;
        z.fortowner = 1;
        z.domnation = -1;
        std::memcpy(z.scale, s.scale, sizeof z.scale);
        // The scales were written straight into the record, so values cached for land 0 must go.
        clearscalecache(0);
        return 1;
    }
    if (place >= 1 && place < MAXLAND) {
        const landrec &p = land[place];
        char name[80];
        std::snprintf(name, sizeof name, "%.*s (special)", NAMECUT, p.name);
        // The suffix is cut too: a 30-character name keeps just " (spe" of it.
        cutname(z.name, name);
        landmap[0].terrain = landmap[place].terrain;
        z.domstr = p.domstr;
        z.domnation = p.domnation;
        z.owner = p.owner;
        z.unrest = p.unrest;
        z.popnr = p.popnr;
        std::memcpy(z.scale, p.scale, sizeof z.scale);
        z.fortowner = p.owner;
        clearscalecache(0);
        return 1;
    }
    dbg("bad replicateland lnr %d\n", place);
    cutname(z.name, "Strange Land");
    return 0;
}

// Mode 0 moves the commander alone, mode 1 adds a few guards from squads ordered to guard him, and
// other modes bring all living squad members standing in the same land. Nobody moves unless the
// commander's unit is alive and stands in from.
void movetoland(int cnr, int from, int to, int mode)
{
    if (cnr < 0)
        return;
    fatalif(cnr >= MAXCOMS, "movetoland: bad cnr");
    comrec &c = com[cnr];
    // Done before the checks on the unit, so the slot is freed even if the commander has died or
    // stands elsewhere.
    if (mode == 2) {
        for (stashslot &s : stash) {
            if (s.cnr != cnr)
                continue;
            c.gems[PATH_BLOOD] = static_cast<uint8_t>(c.gems[PATH_BLOOD] + s.count);
            s.cnr = -1;
            s.count = 0;
        }
    }
    const int u = c.unr;
    if (u < 0)
        return;
    fatalif(u > highestunit || u >= MAXUNITS, "movetoland: bad unr");
    if (unit[u].hp <= 0 || unit[u].lnr != from)
        return;
    const int mod = escortloss;
    escortloss = 0;
    dbg2("  moving %s to land %d\n", c.name, to);
    stashfrom = from;
    setulnr(u, to);
    if (mode == 0 || mode == 1) {
        // Once all slots have been used, the oldest is overwritten.
        stashring = (stashring + 1) % STASHSLOTS;
        stashslot &s = stash[stashring];
        s.cnr = cnr;
        s.count = 0;
        int keep = 0;
        // In 20 cases of 100 he may keep some gems, otherwise none. With 10 gems and keep at 3, 7
        // are stashed and 3 stay on him.
        if (rndn(100) < 20)
            keep = drn(4);
        if (c.gems[PATH_BLOOD] > keep) {
            s.count = c.gems[PATH_BLOOD] - keep;
            c.gems[PATH_BLOOD] = static_cast<uint8_t>(keep);
        }
    }
    if (mode == 0)
        return;
    const int limit = GUARDBASE + static_cast<int>(getitemfx(cnr, K_EXTRAGUARDS, 1));
    int candidates = 0;
    const int top = highestunit < MAXUNITS ? highestunit : MAXUNITS - 1;
    for (int sq = 0; sq < COMSQUADS; sq++) {
        const int key = c.squad[sq];
        if (key < 0)
            continue;
        if (mode == 1 && c.batorder[sq] != ORDER_GUARDCOMMANDER)
            continue;
        for (int v = 0; v <= top; v++) {
            const unitrec &r = unit[v];
            if (r.squad != key || r.hp <= 0 || r.lnr != from || v == u)
                continue;
            if (mode == 1) {
                // The limit counts guards tested, not guards who come along: without extra guards
                // from items, five are tested over all squads together.
                if (candidates >= limit)
                    return;
                candidates++;
                // Bodyguard 2 with no escort loss gives 30 percent to stay; bodyguard 6 gives -10,
                // raised to 5.
                const int stay = std::clamp(mod + 50 - 10 * static_cast<int>(unitattr(v, K_BODYGUARD, 1)), 5, 95);
                if (rndn(100) < stay)
                    continue;
            }
            setulnr(v, to);
        }
    }
}

// The gems reach the treasury only if the land last left has a lab and an owner numbered 5 or
// higher. Otherwise the slot is emptied without payment.
void returnstash(int cnr)
{
    for (stashslot &s : stash) {
        // Free slots hold -1, so without the second test a negative cnr would match them.
        if (s.cnr != cnr || cnr < 0)
            continue;
        const int l = stashfrom;
        if (l > 0 && l < MAXLAND && s.count > 0 && land[l].lab && land[l].owner >= 5 && land[l].owner < MAXNATIONS)
            kingdom[land[l].owner].gems[PATH_BLOOD] += s.count;
        s.cnr = -1;
        s.count = 0;
    }
}

// Answers how many sites became known to the nation. The search level is raised for its whole team
// and never lowered, but the sites themselves are marked only for the nation and the fort's owner.
int revealsites(int nation, int lnr, int path, int level)
{
    if (nation < 0 || lnr < 1 || path < 0 || path >= 10)
        return 0;
    fatalif(nation >= MAXNATIONS || lnr >= MAXLAND, "revealsites: bad args");
    landrec &l = land[lnr];
    for (int n = 5; n < MAXNATIONS; n++)
        if (n == nation || sameteam(n, nation))
            if (l.searched[n][path] < level)
                l.searched[n][path] = static_cast<uint8_t>(std::clamp(level, 0, 255));
    int found = 0;
    for (int i = 0; i < LANDSITES; i++) {
        const int s = l.sites[i];
        if (s <= 0 || s >= MAXSITES)
            continue;
        const siterec &r = site[s];
        if (r.path != path || r.level > level || l.siteknown[nation][i])
            continue;
        l.siteknown[nation][i] = 1;
        if (l.fortowner >= 0 && l.fortowner < MAXNATIONS)
            l.siteknown[l.fortowner][i] = 1;
        found++;
        // A key of 0 ends the attribute list.
        for (int a = 0; a < siteattrcap && r.attr[a][0] != 0; a++) {
            const int64_t key = r.attr[a][0];
            if (key == SITEKEY_LAB)
                l.lab = 1;
            else if (key == SITEKEY_TEMPLE)
                l.temple = 1;
            else if (key == SITEKEY_FORT && l.fortnr == 0) {
                // The attribute's value is the fort's number; a fort already standing is kept.
                l.fortnr = static_cast<uint8_t>(r.attr[a][1]);
                // A fort found standing needs no building.
                const int top = highestcom < MAXCOMS ? highestcom : MAXCOMS - 1;
                for (int c = 0; c <= top; c++) {
                    const int u = com[c].unr;
                    if (u >= 0 && u < MAXUNITS && unit[u].lnr == lnr && com[c].hostorder == ho_buildfort)
                        com[c].hostorder = ho_defend;
                }
            }
        }
    }
    return found;
}

// The deaths are held between 0 and the population present. The answer can be lower than the true
// toll by less than a tenth: for 200 dead it is 200 minus rndn(20).
int slaughterpop(int lnr, int amount)
{
    if (lnr < 0)
        return 0;
    fatalif(lnr >= MAXLAND, "slaughterpop: bad lnr");
    const int m = std::max(0, std::min<int>(amount, land[lnr].population));
    takepop(lnr, m, 50);
    // The dice grow with the dead and stop at 50: 10 dead roll 20, and 25 or more roll 50. The sum
    // is capped to fit the 16-bit field.
    land[lnr].unrest = static_cast<int16_t>(std::min(land[lnr].unrest + drnsum(std::min(2 * m, 50), 4), 32767));
    return m - rndn(m / 10);
}

// Changes shape once and does not look up the new type in turn. A type without a positive shape
// value for this terrain comes back unchanged.
int provshape(int lnr, int mnr)
{
    if (mnr <= 0 || lnr < 0)
        return mnr;
    const ukey k = issea(lnr) ? ukey::watershape : ukey::landshape;
    const int s = monattr(mnr, k);
    return s > 0 ? s : mnr;
}
