// After a battle: the field turns back into the strategic map.
#include "battle/setup/aftermath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/batsound.h"
#include "battle/combat/damage.h"
#include "battle/combat/death.h"
#include "battle/engine/batmove.h"
#include "battle/engine/batrun.h"
#include "world/battle/battlefield.h"
#include "units/batitems.h"
#include "battle/units/batops.h"
#include "units/pickers.h"
#include "units/remove.h"
#include "world/battle/shape.h"
#include "battle/view/bvrun.h"
#include "battle/engine/battlecount.h"
#include "units/afflictions.h"
#include "world/tables/item.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "magic/spells/magicpaths.h"
#include "media/sound/mixer.h"
#include "runtime/english.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "battle/setup/batstart.h"
#include "scene3d/battlefx/battlespr.h"
#include "scene3d/battlefx/movingspr.h"
#include "runtime/exit.h"
#include "world/armies/armyval.h"
#include "world/armies/longmarch.h"
#include "world/armies/squad.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/recruit.h"
#include "world/tables/attrkeys.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/batroster.h"
#include "world/units/montype.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/xpitem.h"

// Settles a finished battle and answers two questions about its units. battleaftermath kills
// stragglers, strips battle effects, undoes shape changes, hands out dropped items and removes
// temporary units. Its steps find their units through batland, which is why that is cleared last.
// cleanupbattle only resets the battle's state and view, settling nobody. fieldowner and
// fieldownerinuse tell whether a single owner holds the field, and soult maps a unit to the type
// its body rises as.
char batfoundtext[BATFOUNDLEN];
int batfinder = -1;

namespace {

constexpr int mon_bloodslave = 326;
constexpr uint64_t hf_unstoppable = uint64_t{1} << 54;

bool bit(uint64_t w, int b) { return (w >> b) & 1; }

// The summoned (kind 1) or province-defence (kind 3) units of the province,
// and those of the special-monster nation, leave the world; with
// singlebattle also the units that live for one battle.
void removetemps(int lnr, int kind, int singlebattle)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.mnr <= 0) continue;
        // A negative lnr also matches, so temporary units that fled the field are removed along
        // with those still in the province.
        if ((r.batstate == kind || r.owner == 3) && (r.lnr == lnr || r.lnr < 0)) {
            if (r.mnr >= 0 && monattr(r.mnr, ukey(1127)) > 0 && lnr < MAXLAND) land[lnr].lval5++;
            unsquare(u);
            vfx_unlink(u);
            removegroup(u);
        } else if (singlebattle && r.hp > 0 && (r.lnr == lnr || r.lnr == -9) &&
                   unitattr(u, ukey(409), 1) > 0 && bit(r.flags, 45)) {
            unsquare(u);
            vfx_unlink(u);
            removegroup(u);
        }
    }
}

// Decides whether a unit that broke gets away or dies. canret is 0 for death, 1 for a plain
// retreat and 2 for a retreat marked with ordpar -555.
void settlebroken(int u)
{
    unitrec &r = unit[u];
    int canret = 1;
    // With a last stand in force, broken defenders die unless there is a castle and their side
    // won. Attackers under their own last stand die in any case.
    if (r.owner == rightplayer && laststand_def > 0)
        canret = batcastle <= 0 ? 0 : (rightplayer == batwinner ? 2 : 0);
    if (r.owner == leftplayer && laststand_att > 0) canret = 0;
    if (debuglevel >= 1) dbg("broken unit: %s, canret %d\n", unitdesc(u), canret);
    if (batland > 0 && canret != 0) {
        r.order = 10;
        r.ordtarget = speclnr > 0 ? speclnr : batland;
        r.ordpar = canret == 2 ? -555 : 0;
        setulnr(u, -10);
        r.batx = r.baty = -1;
    } else {
        // Putting lostitemhi back hides whatever slaygroup adds above it, so handoutitems does not
        // give out the belongings of units slain here.
        const int kept = lostitemhi;
        setulnr(u, batland);
        slaygroup(u);
        lostitemhi = static_cast<int16_t>(kept);
    }
}

// Each dropped item gets up to 20 tries at a random commander in the province. A commander of the
// wrong nation, or one getitem refuses, costs a try; having no commander at all ends the tries. An
// item still unplaced after that goes to nobody.
void handoutitems()
{
    for (int i = 0; i <= lostitemhi && i < LOSTITEMS; i++) {
        for (int k = 0; k < 20; k++) {
            const int b = randcom2(batland, -1, 0, -1, 0);
            const int nation = b >= 0 ? comnation(b) : -1;
            if (b < 0 || nation < 0) break;
            // -1 leaves the item open to any nation.
            if (lostitemnation[i] != -1 && lostitemnation[i] != nation) continue;
            if (getitem(b, lostitem[i]) < 0) continue;
            const int inr = lostitem[i];
            dbg("Found magic item '%s' for %s (try %d)\n", item[inr].name, com[b].name, k);
            itemviolation(com[b].unr, 2);
            // The first finder's nation claims the report; finds by other nations are handed over
            // but not written into batfoundtext.
            if (batfinder == -1) batfinder = nation;
            if (nation == batfinder) {
                char line[200];
                // Items of construction level 4 or 6 are announced with "the", others with "a".
                const int cl = item[inr].constlevel;
                std::snprintf(line, sizeof line, (cl == 4 || cl == 6) ? " %s found the %s." : " %s found a %s.",
                              com[b].name, item[inr].name);
                const size_t have = std::strlen(batfoundtext);
                std::snprintf(batfoundtext + have, BATFOUNDLEN - have, "%s", line);
                fixtext2(batfoundtext, 0);
            }
            break;
        }
    }
}

}  // namespace

void battleaftermath()
{
    // The fingerprint is only worth its cost when the log takes it.
    if (debuglevel >= 1) dbg("- Battle Aftermath (check=%d) -\n", unitchecksum());
    // The aftermath walks the whole table, as the host does.
    rosterstop();
    batview_open = 0;

    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.batx != -2 || r.lnr != batland) continue;
        // One blow may not finish a unit, so up to ten are dealt, stopping once it is dead or has
        // left the province.
        for (int k = 0; k < 10 && r.hp > 0 && r.lnr == batland; k++) damage(-1, u, 999, hf_unstoppable, 0, 0);
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].lnr == batland && unit[u].hp > 0) settleundying(u);

    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0) continue;
        const int c = r.cnr;
        // This part runs for each living unit in the world; only the block below is limited to
        // those who fought.
        for (int key : {186, 580, 255, 250, 299, 578, 620, 621, 667}) clearunitfx(u, ukey(key));
        r.clouds = 0;
        const int64_t n = unitattr(u, ukey(570), 1);
        if (n > 0 && c >= 0 && bit(r.flags, 44)) addcomgems(c, 5, static_cast<int>(n), 0);
        if (r.lnr == batland || r.lnr == -9) {
            r.batx = r.baty = -1;
            r.fatigue = 0;
            r.moralemod = 0;
            // Broken units earn 1 experience, those who stayed on the field 4.
            addxp(u, r.lnr == -9 ? 1 : 4);
            clearbateffects(u);
            getiba(u);
            // Drops a squad number that no longer leads to a commander.
            if (r.squad != -1 && squad2com(r.squad) == -1) r.squad = -1;
            revertshape(u);
        }
        // Comes last because settlebroken changes lnr, and the steps above recognise a broken unit
        // by -9. The hp is checked again since the unit may have died on the way.
        if (r.hp > 0 && r.lnr == -9 && r.master < 0) settlebroken(u);
    }

    // Newest record first, so a unit that changed twice goes back through its middle shape and
    // ends on the oldest one.
    for (int i = std::min(hshapechg, SHAPECHGMAX - 1); i >= 0; i--) {
        const int u = shapechg[i].unr, t = shapechg[i].mnr;
        if (u < 0 || u >= MAXUNITS) continue;
        dbg("change back %s to %d\n", monrow(unit[u].mnr).name, t);
        // shapechange is not told which type to reach, so it is repeated until the type matches;
        // ten tries bound the loop if it never does.
        for (int k = 0; k < 10 && unit[u].hp > 0 && unit[u].mnr != t; k++) {
            shapechange(u);
            if (unit[u].cnr >= 0) itemusability(u);
        }
    }

    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != batland || r.mnr != mon_bloodslave || r.order != 8) continue;
        // The unit named by the order gains one gem of kind 8 if it is a commander still in the
        // province; the bloodslave dies either way.
        const int g = r.ordtarget;
        if (g >= 0 && g < MAXUNITS && unit[g].cnr >= 0 && unit[g].lnr == batland) addcomgems(unit[g].cnr, 8, 1, 0);
        damage(-1, u, 9999, 0, 0, 0);
        if (r.hp > 0) {
            mess("*** killunit didn't kill %s\n", unitname(u));
            damage(-1, u, 9999, 0, 0, 0);
        }
    }

    // Needs batland, as commanders are drawn from that province.
    if (batinter == 0) handoutitems();

    // Spent enchantments are emptied first, so that the loop below can lower highestench past the
    // free slots at the end.
    for (int i = 0; i <= highestench && i < MAXENCH; i++)
        if (ench[i].enchnr != 0 && ench[i].power < 1) ench[i].enchnr = 0;
    while (highestench >= 0 && ench[highestench].enchnr == 0) highestench--;

    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (com[c].unr < 0) continue;
        int fixed = 0;
        for (int s = 0; s < ITEMSLOTS; s++)
            if (com[c].itemslot[s] != 0 && (com[c].itemflag[s] & 256)) {
                // Clears only bit 256 and keeps the rest: 257 becomes 1.
                com[c].itemflag[s] = static_cast<int16_t>(com[c].itemflag[s] & ~256);
                fixed++;
            }
        if (fixed) dbg("%s had %d magic items repaired\n", com[c].name, fixed);
    }

    dbg("Remove all temp units\n");
    fatalif(batland < 0, "ratu: bad lnr");
    // Summoned units go before the battlecount calls, province defence only after them.
    removetemps(batland, 1, 0);
    remount(batland);
    remount(-9);
    battlecount(leftplayer, batland, 1, 0, 2);
    battlecount(rightplayer, batland, 3, 0, 2);
    battlecount(rightplayer, batland, 5, 3, -1);
    ratu(batland, 1, 1);
    removetemps(batland, 3, 0);
    freedeadcommanders();
    dbg("-------------------\n");
    batland = -1;
}

void cleanupbattle()
{
    dbg("cleanupbattle\n");
    rosterstop();
    batview_open = 0;
    batcamreset();
    clearms();
    // With no rows or columns left, fieldowner finds nobody and returns -2.
    battlefield.width = battlefield.height = 0;
    batland = -1;
    // The path cache and tick counter are reset only after this wait, so a battle still running
    // does not lose them midway.
    waitforbatsimexit();
    clearbatpathcache();
    batticks = 0;
    soundslowdown = 0;
    batland = -1;
}

// Takes singlebattle before kind, the reverse of removetemps; swapping two small numbers would
// compile without complaint.
void ratu(int lnr, int singlebattle, int kind)
{
    dbg("Remove all temp units\n");
    fatalif(lnr < 0, "ratu: bad lnr");
    removetemps(lnr, kind, singlebattle);
    dbg("  done\n");
}

namespace {

// The unit that holds square (x, y) for its owner: the first real unit
// listed there that lives, -1 none. A fallen unit still listed holds
// nothing.
inline int squareholder(int x, int y)
{
    const int32_t *sq = battlefield.unit[x][y];
    for (int i = 0; i < BFSQUNITS; i++) {
        const int v = sq[i];
        if (v == -1) break;
        if (v < 0 || v >= MAXUNITS || unit[v].owner == OBJECTNATION || unit[v].hp <= 0) continue;
        return v;
    }
    return -1;
}

// Folds the holder of one more square into the owner found so far; false
// once two owners are seen.
inline bool foldowner(int u, int &result)
{
    if (u < 0) return true;
    // Under endcond 1 a holder with fatigue 100 or more does not count, and its square is passed
    // over even if others stand there.
    if (endcond == 1 && unit[u].fatigue >= 100) return true;
    if (result == -2)
        result = unit[u].owner;
    else if (unit[u].owner != result)
        return false;
    return true;
}

}  // namespace

int fieldowner()
{
    int result = -2;
    // Reads every eighth row first, then the rows between: at height 20, rows 0, 8, 16, then 1, 9,
    // 17. Two owners far apart show up early and end the search with -1.
    for (int p = 0; p < 8; p++)
        for (int y = p; y < battlefield.height; y += 8)
            for (int x = 0; x < battlefield.width; x++)
                if (!foldowner(squareholder(x, y), result)) return -1;
    return result;
}

int fieldownerinuse()
{
    // The answer is the same whatever order the squares are read in.
    const int w = std::min<int>(battlefield.width, BFMAX), h = std::min<int>(battlefield.height, BFMAX);
    int result = -2;
    for (int y = 0; y < h; y++) {
        int k = 0;
        const uint8_t *cols = fieldsquares(y, &k);
        for (int j = 0; j < k; j++)
            if (cols[j] < w && !foldowner(squareholder(cols[j], y), result)) return -1;
    }
    return result;
}

// The tests run from special to general and the first match wins, so moving one changes results. A
// negative unit gives -1, but one past the table is fatal.
int soult(int u)
{
    if (u < 0) return -1;
    fatalif(u >= MAXUNITS, "soult: bad unr");
    const int m = unit[u].mnr;
    fatalif(m < 0, "soult: bad m");
    const uint64_t f = monrow(m).flags;
    if (bit(f, 5) || bit(f, 15) || bit(f, 41) || bit(unit[u].flags2, 10)) return -1;
    if (bit(f, 20) || bit(f, 25) || bit(f, 30)) return -1;
    const int s = monsize(m), r = monrescost(m);
    // Types with bit 2 are settled entirely here and need requirement 68 or 20. The only random
    // draws are in this branch: size 3 at cost 12 gives 1725 or 1726.
    if (bit(f, 2)) {
        if (!monreq2(m, 68) && !monreq2(m, 20)) return -1;
        if (s <= 2) return 1731;
        if (s == 3) return r < 10 ? 1724 : 1725 + rndn(2);
        return r < 10 ? 1716 : 1717 + rndn(2);
    }
    if (m == 529) return 197;
    if (m == 156) return 771;
    if ((m >= 160 && m <= 173) || m == 177) return r > 14 ? 922 : 921;
    if ((m >= 127 && m <= 132) || (m >= 202 && m <= 205) || m == 215 || m == 252) return 918;
    // Types that leave no body to raise, checked before the general rules by size and cost would
    // give them one.
    static constexpr int none[] = {27,  87,  109, 121, 138, 150, 157, 247, 265, 266, 269, 284, 294, 295,
                                   299, 330, 359, 360, 366, 407, 430, 438, 445, 464, 465, 466, 467, 469,
                                   470, 487, 490, 514, 516, 517, 521, 525, 540, 543, 560, 561, 562, 563,
                                   592, 609, 610, 611, 614, 627, 640, 660, 751, 752, 753, 754, 755, 756,
                                   757, 758, 759, 769, 770, 780, 787, 901, 902, 903, 904, 1885, 1887, 1897};
    for (int k : none)
        if (m == k) return -1;
    if (monattr(m, ukey(500)) > 0) return -1;
    if (s >= 8) return -1;
    // Large bodies go by cost: size 6 at cost 12 gives 916, at 25 gives 917. Those with bit 1 fall
    // through to the rules below.
    if (s >= 6 && !bit(f, 1)) return r >= 25 ? 917 : (r >= 10 ? 916 : 315);
    if (s <= 2) return 3075;
    if (bit(f, 3) || bit(f, 11)) return r > 14 ? 920 : 919;
    if (bit(f, 29)) return r > 14 ? 922 : 921;
    if (s == 4 && bit(f, 12)) return 918;
    // What remains is ordinary bodies by cost: 2 gives 197, 12 gives 914 and 20 gives 915.
    if (r <= 2) return 197;
    return r > 14 ? 915 : 914;
}
