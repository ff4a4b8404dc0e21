/*
 * Answers questions about monster types from the monster, nation, site and weapon tables, and
 * keeps no state of its own. The two searches share one test of flag bits and an attribute range.
 * Uniqueness builds on hero status, which is found by looking the type up in the nations'
 * definitions. Most questions about a single type give 0 for a number outside the table, but
 * isuniquemon treats one past the end as fatal.
 */
#include "world/units/montype.h"

#include <algorithm>

#include "world/units/monpath.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/units/itemslots.h"
#include "world/tables/monster.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/units/unitattr.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int HEROKEY1 = 139;       // "hero1".."hero10"
constexpr int HEROKEYS = 10;
constexpr int MULTIHEROKEY1 = 149;  // "multihero1".."multihero7"
constexpr int MULTIHEROKEYS = 7;
constexpr int STARTSITEKEY = 52;
constexpr int STARTSITEKEY2 = 25;
constexpr int RANDENTRIES = 20000;
constexpr int TAGWEIGHTMAX = 100;

bool validmon(int mnr) { return mnr >= 0 && mnr < monstercap; }

// The first value of a key in a nation's definition; found tells whether
// the key is there.
int firstnatvalue(int nat, int key, bool *found)
{
    // The nation number is not checked here, so the caller must pass one inside the table.
    const nationrec &n = nation[nat];
    for (int i = 0; i < NATIONATTRS; i++) {
        if (n.attrkey[i] == 0)
            break;
        if (n.attrkey[i] == key) {
            *found = true;
            return (int)n.attrval[i];
        }
    }
    *found = false;
    return 0;
}

// Only the first value under each key is compared, so a repeat of the same key further down has no
// effect.
bool natnames(int nat, int key1, int count, int mnr)
{
    for (int k = key1; k < key1 + count; k++) {
        bool found;
        int v = firstnatvalue(nat, k, &found);
        if (found && v == mnr)
            return true;
    }
    return false;
}

bool qualifies(int t, uint64_t mask, ukey key, int low, int high)
{
    // All bits of the mask must be set; a mask of 0 lets every type through.
    if ((monster[t].flags & mask) != mask)
        return false;
    if (key == ukey::none)
        return true;
    int v = monattr(t, key);
    return v >= low && v <= high;
}

}  // namespace

// How many entries a qualifying type takes in the draw.
static int drawweight(int t, ukey key)
{
    // Weights count only in a draw by tag. A weight of 250 is held to 100, and one of 0 or less
    // counts as 1.
    if (key != ukey::montag)
        return 1;
    int w = monattr(t, ukey::montagweight);
    return w > 0 ? std::min(w, TAGWEIGHTMAX) : 1;
}

int randmonster(uint64_t mask, ukey key, int low, int high)
{
    // Count the entries first, then walk them again to the drawn one: the
    // same draw as a filled list, without keeping one.
    int n = 0;
    // The total stops at the cap: at 19950 entries a type of weight 100 brings it to 20000, so
    // only 50 of its entries can be drawn.
    for (int t = 0; t <= lastmonster && t < monstercap && n < RANDENTRIES; t++)
        if (qualifies(t, mask, key, low, high))
            n = std::min(n + drawweight(t, key), RANDENTRIES);
    if (n == 0)
        return -1;
    // The draw is used up type by type. With weights 1, 3 and 1, a draw of 2 falls to 1 and then
    // to -2, so the second type is taken. Both walks must use the same test and weights, or the
    // odds shift.
    int r = rndn(n);
    for (int t = 0; t <= lastmonster && t < monstercap; t++) {
        if (!qualifies(t, mask, key, low, high))
            continue;
        r -= drawweight(t, key);
        if (r < 0)
            return t;
    }
    return -1;
}

// Gives the lowest matching type number and uses up no random number.
int findmonflags(uint64_t mask, ukey key, int low, int high)
{
    for (int t = 0; t <= lastmonster && t < monstercap; t++)
        if (qualifies(t, mask, key, low, high))
            return t;
    return -1;
}

int heroof(int mnr)
{
    if (mnr < 1)
        return 0;
    // The first nation that names the type decides, and within a nation the hero keys come before
    // the multi-hero keys.
    for (int nat = 0; nat < MAXNATIONS; nat++) {
        if (natnames(nat, HEROKEY1, HEROKEYS, mnr))
            return 1;
        if (natnames(nat, MULTIHEROKEY1, MULTIHEROKEYS, mnr))
            return 2;
    }
    return 0;
}

int isuniquemon(int mnr)
{
    if (mnr < 1)
        return 0;
    fatalif(mnr >= monstercap, "isuniquemon: bad mnr");
    // Tested before the hero rules, so a type marked unique stays so even when a nation lists it
    // as a multi-hero.
    if (monattr(mnr, ukey::unique) > 0)
        return 1;
    if (monattr(mnr, ukey::latehero) <= 0)
        return 0;
    // A late hero is one of a kind unless some nation may raise it again.
    return heroof(mnr) == 2 ? 0 : 1;
}

int ispretendermon(int mnr)
{
    if (!validmon(mnr))
        return 0;
    return monattr(mnr, ukey::startdom) >= 1 || monattr(mnr, ukey::pathcost) > 0;
}

int monaquatic(int mnr)
{
    if (!validmon(mnr))
        return 0;
    return (monster[mnr].flags & (mf_amphibian | mf_aquatic | mf_pooramphibian)) ? 1 : 0;
}

int monhaspaths(int mnr)
{
    // Code 55 counts Holy and code 53 does not. Mask chances are cut to whole levels, so a lone
    // chance of 50 percent gives 0.
    return mnr >= 0 && monpath(mnr, 55) > 0;
}

int monhasmagic(int mnr)
{
    return mnr >= 0 && monpath(mnr, 53) > 0;
}

int monneedslab(int mnr, int magic)
{
    if (!validmon(mnr))
        return 0;
    // The attribute overrides the rule: above 0 forces a lab, below 0 waives it even for mages,
    // and 0 leaves it to the type's magic.
    int v = monattr(mnr, ukey::reqlab);
    if (v > 0)
        return 1;
    if (v < 0)
        return 0;
    return magic != 0 && monpath(mnr, 53) > 0;
}

int monneedstemple(int mnr)
{
    if (!validmon(mnr))
        return 0;
    int v = monattr(mnr, ukey::reqtemple);
    if (v > 0)
        return 1;
    if (v < 0)
        return 0;
    // With the attribute at 0, only holy types need a temple.
    return (monster[mnr].flags & mf_holy) ? 1 : 0;
}

int monfirstrange(int mnr)
{
    if (!validmon(mnr))
        return 0;
    for (int i = 0; i < monweaponcap; i++) {
        int w = monster[mnr].weapon[i];
        // An entry below 1 ends the weapon list, while a number past the weapon table is merely
        // skipped.
        if (w < 1)
            break;
        if (w < weaponcap && weapon[w].range != 0)
            return weapon[w].range;
    }
    return 0;
}

int monstealth(int mnr)
{
    if (!validmon(mnr))
        return 0;
    uint64_t f = monster[mnr].flags;
    int s = 0;
    // Glamour raises the base only for a type that is already stealthy. The attribute is added
    // either way, so 10 gives 75 with both flags and 10 with neither.
    if (f & mf_stealthy)
        s = (f & mf_glamour) ? 65 : 40;
    return s + monattr(mnr, ukey::stealthy);
}

int monsize(int mnr)
{
    return validmon(mnr) ? monster[mnr].size : 0;
}

int maxsizewithmount(int mnr)
{
    if (!validmon(mnr))
        return 0;
    int s = monster[mnr].size;
    int m = monattr(mnr, ukey::mountmnr);
    if (m >= 1 && m < monstercap)
        s = std::max(s, (int)monster[m].size);
    return s;
}

int moncastledefvalue(int mnr)
{
    if (!validmon(mnr))
        return 0;
    const monrec &t = monster[mnr];
    // Wide enough for any strength a mod can give.
    int64_t s = t.str;
    // Strength counts squared: 10 gives 100, which ends as 110 / 20 = 5, or 210 / 20 = 10 for a
    // flier.
    int64_t c = s * s;
    if (t.flags & mf_flying)
        c *= 2;
    // This morale value cuts the square to an eighth and skips the two halvings below, which can
    // otherwise stack.
    if (t.mor == 50) {
        c = (c + 4) / 8;
    } else {
        // Beasts without hands cannot man the walls as well as soldiers.
        if ((t.flags & mf_animal) && nbrslots(-1, mnr, 1) < 1)
            c = (c + 1) / 2;
        if (monattr(mnr, ukey::undisciplined) > 0)
            c = (c + 1) / 2;
    }
    // The minimum of 1 covers the strength part alone; the attribute is added after it.
    return (int)std::max<int64_t>((c + 10) / 20, 1) + 5 * monattr(mnr, ukey::castledef);
}

int nationsitemon(int nat, int mnr)
{
    if (nat < 0 || nat >= MAXNATIONS)
        return 0;
    const nationrec &n = nation[nat];
    for (int i = 0; i < NATIONATTRS; i++) {
        int k = n.attrkey[i];
        if (k <= 0)
            break;
        if (k != STARTSITEKEY && k != STARTSITEKEY2)
            continue;
        int64_t s = n.attrval[i];
        // A site number outside the table is passed over, and the search goes on with the next
        // start site.
        if (s <= 0 || s >= MAXSITES)
            continue;
        const siterec &sr = site[s];
        for (int j = 0; j < siteattrcap; j++) {
            int64_t key = sr.attr[j][0];
            if (key == 0)
                break;
            if ((key == keynr(nkey::homemon) || key == keynr(nkey::homecom)) &&
                sr.attr[j][1] == mnr)
                return 1;
        }
    }
    return 0;
}

int countmonsterrows()
{
    // The first row with this sprite value marks the end of the used rows; without one the whole
    // table counts.
    for (int t = 0; t < monstercap; t++)
        if (monster[t].spr == -1)
            return t;
    return monstercap;
}
