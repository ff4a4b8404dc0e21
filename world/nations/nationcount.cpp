/*
 * Answers counting questions by walking the whole province, commander or unit table on each call;
 * nothing is cached, so results follow the current state. Most commander counts go through one
 * filter, which ties a commander to a living unit and applies the nation and province conditions.
 * The god and prophet counts bypass it because they must also see dead units. A unit's province
 * number can be negative, and those counts treat certain negative values as separate places.
 */
#include "world/nations/nationcount.h"

#include <algorithm>

#include "world/armies/aivalues.h"
#include "world/host/hostquery.h"
#include "world/tables/item.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/provinces/land.h"
#include "world/tables/lastrow.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

// Tested against flags2, whereas the prophet bit below belongs to flags; the two words must not be
// mixed up.
constexpr uint64_t f2_god = uint64_t{1} << 10;
constexpr uint64_t f1_prophet = uint64_t{1} << 25;

bool landpasses(int lnr, int mode)
{
    const bool sea = (landmap[lnr].terrain & tmask(tb_sea)) != 0;
    if (mode == lc_land) return !sea;
    if (mode == lc_sea) return sea;
    // Any mode other than the land and sea ones lets every province through.
    return true;
}

// The unit of a living commander of the nation (-1 any) in the province
// (-1 anywhere), or -1.
int livingcom(int c, int nat, int lnr)
{
    const int unr = com[c].unr;
    // A commander may have no valid unit. Because of this check, callers can use any result of 0
    // or more as an index into the unit table.
    if (unr < 0 || unr >= MAXUNITS) return -1;
    const unitrec &u = unit[unr];
    if (u.hp <= 0) return -1;
    if (nat != -1 && u.owner != nat) return -1;
    if (lnr != -1 && u.lnr != lnr) return -1;
    return unr;
}

}  // namespace

int countlandsbyowner(int nat, int mode)
{
    int n = 0;
    // With nat -1 the holder is not looked at, so provinces without a playable holder count too.
    for (int l = 1; l <= lastland(); l++)
        if ((nat == -1 || land[l].fortowner == nat) && landpasses(l, mode)) n++;
    return n;
}

int teamlands(int nat, int mode)
{
    int n = 0;
    for (int l = 1; l <= lastland(); l++) {
        const int h = land[l].fortowner;
        // Holders 0..4 are shut out before the team test, so provinces of the independents never
        // count, whatever nat is.
        if (h > 4 && sameteam(h, nat) && landpasses(l, mode)) n++;
    }
    return n;
}

int countuwnations()
{
    int n = 0;
    for (int i = 5; i < MAXNATIONS; i++)
        if ((kingdom[i].controller == 1 || kingdom[i].controller == 2) && isseanation(i)) n++;
    return n;
}

int threatlands(int nat, int threshold, int mode)
{
    int n = 0;
    for (int l = 1; l <= lastland(); l++) {
        const int h = land[l].fortowner;
        if (h < 5 || sameteam(h, nat) || !landpasses(l, mode)) continue;
        // The threat is worked out only for provinces that passed the cheaper tests above.
        if (landthreat(nat, l) >= threshold) n++;
    }
    return n;
}

int nationresearchpts(int nat)
{
    int r = 0;
    for (int c = 0; c <= lastcom(); c++)
        if (livingcom(c, nat, -1) >= 0 && com[c].hostorder == ho_research) r += comresearch(c, 0);
    return r;
}

int countgods(int nat, int lnr, int mode)
{
    int n = 0;
    for (int c = 0; c <= lastcom(); c++) {
        // The living-commander filter is not used here, since several modes count gods whose unit
        // is dead.
        const int unr = com[c].unr;
        if (unr < 0 || unr >= MAXUNITS) continue;
        const unitrec &u = unit[unr];
        if (u.owner != nat || !(u.flags2 & f2_god)) continue;
        if (lnr != -1 && u.lnr != lnr) continue;
        const bool alive = u.hp > 0;
        bool counts;
        // A living god in province 12 counts in mode 1 and one at -7 in mode 0. A dead god at -15
        // counts in mode 0 but not in mode -2, which leaves out the listed places.
        switch (mode) {
        case 1: counts = alive && u.lnr > -6; break;
        case 0: counts = !alive || u.lnr == -7 || u.lnr == -6; break;
        case -2: {
            const int p = u.lnr;
            counts = !alive && p != -23 && p != -21 && p != -18 && p != -17 && p != -16 && p != -15 && p != -6;
            break;
        }
        // Does not ask whether the god is alive.
        case -3: counts = unitattr(unr, ukey::mountmnr, 0) != 0 && u.master != -2; break;
        default: counts = true; break;
        }
        if (counts) n++;
    }
    return n;
}

int countprophets(int nat)
{
    int n = 0;
    for (int i = 0; i <= lastunit(); i++) {
        const unitrec &u = unit[i];
        if (u.owner != nat || !(u.flags & f1_prophet)) continue;
        // Scans units, not commanders. A dead prophet at -21 counts, while one whose unit still
        // has an ordinary province number does not.
        const int p = u.lnr;
        // A dead prophet waiting in one of the places of return still counts.
        if (u.hp > 0 || p == -23 || p == -21 || p == -18 || p == -16 || p == -6) n++;
    }
    return n;
}

int comgemsum(int nat, int path, int atlab)
{
    // Guards the index into the commander's gems.
    if (path < 0 || path > 8) return 0;
    int n = 0;
    for (int c = 0; c <= lastcom(); c++) {
        const int unr = livingcom(c, nat, -1);
        if (unr < 0) continue;
        const int l = unit[unr].lnr;
        // Needed before land is indexed; it also drops commanders off the map when atlab is not
        // set.
        if (l < 0 || l >= MAXLAND) continue;
        // The laboratory must stand in a province held by the nation itself; a team mate's does
        // not count.
        if (atlab && !(land[l].lab && land[l].fortowner == nat)) continue;
        n += com[c].gems[path];
    }
    return n;
}

int maxcompath(int nat, int lnr, int path)
{
    // Stays 0 when no commander qualifies, so the result is never negative.
    int best = 0;
    for (int c = 0; c <= lastcom(); c++)
        if (livingcom(c, nat, lnr) >= 0) best = std::max(best, gm(c, path));
    return best;
}

int findcom(int nat, int lnr, int order)
{
    for (int c = 0; c <= lastcom(); c++)
        if (livingcom(c, nat, lnr) >= 0 && com[c].hostorder == order) return c;
    return -1;
}

int countcomsbyorder(int nat, int lnr, int low, int high)
{
    // Commander numbers start at 0, so a skip of -1 leaves nobody out.
    return countcomsbyorder2(nat, lnr, low, high, -1);
}

int countcomsbyorder2(int nat, int lnr, int low, int high, int skip)
{
    int n = 0;
    for (int c = 0; c <= lastcom(); c++) {
        if (c == skip || livingcom(c, nat, lnr) < 0) continue;
        const int o = com[c].hostorder;
        // Both ends are included; equal low and high select a single order.
        if (o >= low && o <= high) n++;
    }
    return n;
}

int64_t sumcomorderattr(int nat, int lnr, int order, ukey key)
{
    int64_t s = 0;
    for (int c = 0; c <= lastcom(); c++) {
        const int unr = livingcom(c, nat, lnr);
        if (unr >= 0 && com[c].hostorder == order) s += unitattr(unr, key, 1);
    }
    return s;
}

int cfgrs(int nat, int lnr, int path)
{
    int n = 0;
    for (int c = 0; c <= lastcom(); c++) {
        if (livingcom(c, nat, lnr) < 0 || com[c].hostorder != ho_forge) continue;
        const int inr = com[c].orderarg[0];
        // For a forging commander the first order argument is the item number. One past the table
        // stops the program before item is indexed.
        fatalif(inr > MAXITEMS - 1, "cfgrs");
        // A negative item number matches no particular path, but is still counted when path is -1.
        if (path != -1 && (inr < 0 || item[inr].mainpath != path)) continue;
        n++;
    }
    return n;
}

int commonunits(int nat, int lnr, int *type1, int *count1, int *type2, int *count2)
{
    constexpr int maxtypes = 100;
    int types[maxtypes], counts[maxtypes];
    int nt = 0, total = 0;
    for (int i = 0; i <= lastunit(); i++) {
        const unitrec &u = unit[i];
        if (u.hp <= 0 || u.owner != nat) continue;
        if (lnr != -1 && u.lnr != lnr) continue;
        // Riders count once, by the master of their mount group.
        if (u.master >= 0) continue;
        // Counted before the type is looked up, so the total includes units whose type no longer
        // fits in the table.
        total++;
        int k = 0;
        while (k < nt && types[k] != u.mnr) k++;
        if (k == nt) {
            // Once 100 types are known, a further type gets no count of its own, but units of the
            // known types are still counted.
            if (nt == maxtypes) continue;
            types[nt] = u.mnr;
            counts[nt++] = 0;
        }
        counts[k]++;
    }
    // Most common first; equal counts keep the order first seen.
    for (int a = 0; a < nt; a++)
        for (int b = a + 1; b < nt; b++)
            if (counts[b] > counts[a]) {
                // Both arrays are swapped together so that an index keeps naming one type and its
                // count.
                std::swap(counts[a], counts[b]);
                std::swap(types[a], types[b]);
            }
    // Each output may be null. Units of types 7, 7, 9, 7, 9 give type 7 with 3, type 9 with 2 and
    // a total of 5; with a single type the second pair is -1 and 0.
    if (type1) *type1 = nt > 0 ? types[0] : -1;
    if (count1) *count1 = nt > 0 ? counts[0] : 0;
    if (type2) *type2 = nt > 1 ? types[1] : -1;
    if (count2) *count2 = nt > 1 ? counts[1] : 0;
    return total;
}

int nationlandstr(int nat, int lnr, int sneaking)
{
    int s = 0;
    for (int i = 0; i <= lastunit(); i++) {
        const unitrec &u = unit[i];
        // Nation and province are compared directly, so -1 is no wildcard here as it is in the
        // commander counts.
        if (u.hp <= 0 || u.owner != nat || u.lnr != lnr) continue;
        if (sneaking && !issneaking(i)) continue;
        s += unitstr(i);
    }
    return s;
}

int countcomsorder(int lnr, int order, ukey key, int least)
{
    int n = 0;
    for (int c = 0; c <= lastcom(); c++) {
        const int unr = livingcom(c, -1, lnr);
        if (unr < 0 || com[c].hostorder != order) continue;
        // Without a key the threshold is ignored. The nation is left open, so commanders of every
        // owner are counted.
        if (key != ukey::none && unitattr(unr, key, 1) < least) continue;
        n++;
    }
    return n;
}
