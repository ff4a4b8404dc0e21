/*
 * Judges whether a province is a legal target for a commander's ritual, and picks a province for
 * the computer's site-searching rituals. The check carries its verdict in one value that starts as
 * the target number and turns into a negative code at the first broken rule. Terrain, ownership
 * and duplicate orders come first, and the path search for range runs last, on targets that passed
 * the rest. The chooser runs that same check silently over the whole map, drops provinces with
 * nothing left to gain, and scores the others. Both read the shared land, landmap, unit and
 * commander tables and change none of them.
 */
#include "magic/spells/ritualtarget.h"

#include <algorithm>
#include <cstring>

#include "runtime/boxmsg.h"
#include "world/host/hostquery.h"
#include "world/tables/spell.h"
#include "magic/spells/ritualorders.h"
#include "world/provinces/plane.h"
#include "world/provinces/provdist.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/terrain.h"
#include "world/tables/lastrow.h"
#include "world/units/unit.h"
#include "world/units/unitcount.h"

namespace {

constexpr ukey sk_nogeodst = static_cast<ukey>(704);
constexpr ukey sk_onlygeodst = static_cast<ukey>(701);
constexpr ukey sk_onlygeosrc = static_cast<ukey>(702);
constexpr ukey sk_coastdst = static_cast<ukey>(712);
constexpr ukey sk_onlyfriendlydst = static_cast<ukey>(738);
constexpr ukey sk_onlyowndst = static_cast<ukey>(786);
constexpr ukey sk_ownlabdst = static_cast<ukey>(788);
constexpr ukey sk_owndomdst = static_cast<ukey>(789);
constexpr ukey sk_onetarget = static_cast<ukey>(725);
constexpr ukey sk_walkable = static_cast<ukey>(707);
constexpr ukey sk_nowatertrace = static_cast<ukey>(705);
constexpr ukey sk_nolandtrace = static_cast<ukey>(706);

// The shift is done on a 64-bit one, so terrain bits above 31 can be tested too.
constexpr uint64_t tbit(int bit) { return uint64_t(1) << bit; }
// These masks are compared for equality with the spell's whole terrain value. A value that holds
// one of them plus another bit goes to the general test in stc instead, where one shared bit is
// enough.
constexpr int64_t geo_forest = 128;
constexpr int64_t geo_mountain = 0x800010;
constexpr int64_t geo_waste = 64;
constexpr int64_t geo_swamp = 32;
// Rituals do not cross between a plane with this flag and any other.
constexpr int32_t plane_sealed = 0x100;
constexpr int eff_sitesearch = 10048;

// The text goes through "%s", so a percent sign in a message is not read as a format. With show 0
// nothing appears, which lets rdt probe every province quietly.
void say(int show, const char *text)
{
    if (show) boxmsg("%s", text);
}

// Keeps the low 32 bits and reads them as signed. 0x100000080 becomes 0x80, which is 128 and
// matches the forest mask, while a value with bit 31 set turns negative and skips the terrain
// block in stc, which wants a value above 0.
int32_t low32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// Commanders of the nation, alive, ordered to cast the spell at the target.
bool ritualaimed(int nation, int snr, int target)
{
    return countritualorders(snr, nation, target) > 0;
}

// The path a search ritual's damage value names: 51 counts as Fire, and
// everything from 9 on, the groups of paths included, as one class.
int searchclass(int64_t ch)
{
    if (ch == 51) return 0;
    return int(std::clamp<int64_t>(ch, 0, 9));
}

// Out-of-range nations and paths read as level 0, that is, as not searched. Path 9 is valid here
// because searchclass folds every larger value onto it.
int searchlevel(int nation, int lnr, int path)
{
    if (nation < 0 || nation >= LANDNATIONS || path < 0 || path > 9) return 0;
    return land[lnr].searched[nation][path];
}

int sumsearch(int nation, int lnr, std::initializer_list<int> paths)
{
    int n = 0;
    for (int p : paths) n += searchlevel(nation, lnr, p);
    return n;
}

}  // namespace

int stc(int cnr, int snr, int target, int show)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "stc: bad cnr");
    const int unr = com[cnr].unr;
    fatalif(unr < 0 || unr >= MAXUNITS, "stc: bad u");
    // A bad target is an ordinary answer, not a fatal error, and must be caught before landmap and
    // land are indexed with it.
    if (target < 1 || target >= MAXLAND) return stc_noprov;
    const int from = unit[unr].lnr;
    const int nation = unit[unr].owner;
    const int64_t nogeo = spellattr(snr, sk_nogeodst);
    const int32_t onlygeo = low32(spellattr(snr, sk_onlygeodst));
    const bool srcrule = spellattr(snr, sk_onlygeosrc) != 0;
    const uint64_t g = landmap[target].terrain;
    // As long as r equals target no rule has failed. The later rules test for that first, so the
    // earliest failure keeps its code and one message at most is shown.
    int r = target;

    if ((g & tbit(tb_sea)) && (nogeo & tbit(tb_sea))) {
        say(show, "You can not choose an underwater province");
        r = stc_nowater;
    } else if (!(g & tbit(tb_sea)) && (onlygeo & tbit(tb_sea))) {
        say(show, "You can not choose a province above the surface");
        r = stc_noland;
    } else if ((g & tbit(tb_cave)) && (nogeo & tbit(tb_cave))) {
        say(show, "You can not choose a cave province");
        r = stc_nocave;
    }
    if (r == target && onlygeo > 0) {
        if (onlygeo == geo_forest) {
            if (!(g & tbit(tb_forest))) {
                r = stc_noforest;
                say(show, srcrule ? "That province is not a forest province."
                                  : "That province is not a forest or a kelp forest province.");
            }
        } else if (onlygeo == geo_mountain) {
            if (!(g & (tbit(tb_highlands) | tbit(tb_mountains)))) {
                r = stc_nomountain;
                say(show, srcrule ? "That is not a mountain or highlands province."
                                  : "That is not a mountain, highlands or crystal cave province.");
            }
        } else if (onlygeo == geo_waste) {
            if (!(g & tbit(tb_waste))) {
                r = stc_nowaste;
                say(show, "That is not a waste province.");
            }
        } else if (onlygeo == geo_swamp) {
            if (!(g & tbit(tb_swamp))) {
                r = stc_noswamp;
                say(show, srcrule ? "That is not a swamp or a drip cave province." : "That is not a swamp province.");
            }
        } else if ((g & uint64_t(onlygeo)) == 0) {
            // For a mask of several terrains one match will do: with bits 5 and 6 set, a province
            // having either of them passes.
            r = stc_terrain;
            say(show, "Wrong terrain in target province.");
        }
    }
    const landrec &t = land[target];
    if (r == target && spellattr(snr, sk_coastdst) > 0 && !iscoastal(target)) {
        r = stc_nocoast;
        say(show, "That is not a coastal province.");
    }
    if (r == target && spellattr(snr, sk_onlyfriendlydst) > 0 && !sameteam(t.owner, nation)) {
        r = stc_enemy;
        say(show, "You cannot choose an enemy province.");
    }
    // Stricter than the friendly rule above, which an ally's province also meets.
    if (r == target && spellattr(snr, sk_onlyowndst) > 0 && t.owner != nation) {
        r = stc_notown;
        say(show, "You must choose a province under your control.");
    }
    // The lab rule looks at who owns the fort, not at who owns the province.
    if (r == target && spellattr(snr, sk_ownlabdst) > 0 && (t.fortowner != nation || t.lab == 0)) {
        r = stc_nolab;
        say(show, "The destination must contain one of your labs.");
    }
    if (r == target && spellattr(snr, sk_owndomdst) > 0 && fd(nation, target) < 1) {
        r = stc_nodominion;
        say(show, "That province is not under your dominion.");
    }
    // The one spell whose coastal rule goes by its name.
    if (r == target && snr > 0 && snr < MAXSPELLS && std::strcmp(spell[snr].name, "Tidal Wave") == 0 &&
        !iscoastal(target)) {
        r = stc_tidalcoast;
        say(show, "You must choose a coastal province.");
    }
    if (r == target && spellattr(snr, sk_onetarget) > 0 && ritualaimed(nation, snr, target)) {
        r = stc_twice;
        say(show, "Two rituals of this type cannot target the same province.");
    }
    // Three cases follow from the range: above 0 the distance is measured, 0 allows the caster's
    // own province alone, and below 0 there is no range rule. A target equal to the caster's
    // province passes in all of them.
    if (snr > 0) {
        const int range = ritrange(cnr, snr);
        if (r == target && range > 0 && target != from) {
            // A caster whose location is off the map gets plane -1, which skips the plane test
            // below rather than indexing the plane table with it.
            const int pa = from >= 1 && from < MAXLAND ? land2plane(from) : -1;
            const int pb = land2plane(target);
            if (pa != pb && pa >= 0 && pb >= 0 &&
                ((plane[pa].pflags & plane_sealed) || (plane[pb].pflags & plane_sealed))) {
                say(show, "Ritual can't breach through between these planes.");
                return stc_planes;
            }
            // The trace attributes edit the path mode in this order. Starting from 0x30301, the
            // water rule clears 0x10100 and adds 0x200000, giving 0x220201; the land rule then
            // clears 0x200, giving 0x220001.
            int32_t mode = spellattr(snr, sk_walkable) > 0 ? 0x110301 : 0x30301;
            if (spellattr(snr, sk_nowatertrace) > 0) mode = (mode & ~0x10100) | 0x200000;
            if (spellattr(snr, sk_nolandtrace) > 0) mode &= ~0x200;
            // Preset to NOPATH so that a search which stores no cost counts as unreachable.
            int cost = NOPATH;
            findpath(nation, from, target, mode, nullptr, &cost);
            // Six cost points make one step of range, and the first step begins at cost 0: costs 0
            // to 5 give distance 1, and cost 12 gives 3. NOPATH is kept undivided, so that it is
            // not mistaken for a real distance.
            const int dist = cost < NOPATH ? cost / 6 + 1 : cost;
            if (dist > range) {
                say(show, "Target province is out of range");
                return stc_range;
            }
        } else if (r == target && range == 0 && target != from) {
            r = stc_ownonly;
            say(show, "Can only target the caster's province");
        }
    }
    return r;
}

int rdt(int nation, int cnr, int snr)
{
    // Bad numbers give -1 here, before stc is called, because stc would stop the program on a bad
    // commander.
    if (snr <= 0 || nation < 0 || cnr < 0 || snr >= MAXSPELLS || cnr >= MAXCOMS) return -1;
    const int unr = com[cnr].unr;
    fatalif(unr < 0 || unr >= MAXUNITS, "rdt: bad2");
    const spellrec &s = spell[snr];
    dbg("ritualtarget spl%d (%s)\n", snr, s.name);
    const int64_t ch = s.damage;
    // For value 51 the class is 0, so the cutoff and the duplicate check below look at path 0
    // alone, though the score adds up four paths. Values 52 and 55 both fall into class 9.
    const int h = searchclass(ch);
    if (s.effect != eff_sitesearch) {
        dbg("  no good target found\n");
        return -1;
    }
    const int from = unit[unr].lnr;
    int best = 0, result = -1;
    for (int t = 1; t <= lastland(); t++) {
        // A legal target returns its own number, which is at least 1, so anything at or below 0 is
        // a refusal.
        if (stc(cnr, snr, t, 0) <= 0) continue;
        const landrec &l = land[t];
        if (!sameteam(l.fortowner, nation)) continue;
        // From level 4 on the province counts as fully searched for this class. The next two tests
        // drop provinces that already have such a search ordered, and capitals.
        if (searchlevel(nation, t, h) >= 4) continue;
        if (searchritualordered(nation, t, h)) continue;
        if (capitalnation2(t) != -1) continue;
        // Known sites and earlier searches lower the score. With 2 sites found, level 1 in a
        // single path and distance 3 the result is 10000 - 200 - 100 - 6 = 9694.
        int score = 10000 - 100 * sitesfound(t);
        // The group searches weigh each level at 25 across four paths, so levels adding up to 4
        // cost 100, the same as one level of a single-path search.
        if (ch == 55)
            score -= 25 * sumsearch(nation, t, {0, 2, 4, 5});
        else if (ch == 52)
            score -= 25 * sumsearch(nation, t, {4, 5, 6, 8});
        else if (ch == 51)
            score -= 25 * sumsearch(nation, t, {0, 1, 2, 3});
        else
            score -= 100 * searchlevel(nation, t, h);
        if (l.fortowner != nation) score -= 200;
        if (h == 8 && issea(t)) score -= 5000;
        score -= 2 * provdist6(from, t);
        // One point is less than the 2 taken per unit of distance, so farm and waste merely
        // separate provinces that are otherwise equal.
        if (landmap[t].terrain & tbit(tb_waste)) score += 1;
        if (landmap[t].terrain & tbit(tb_farm)) score -= 1;
        // The strict comparison gives ties to the lowest province number, and since best starts at
        // 0, a score of 0 or less is not chosen.
        if (score > best) {
            best = score;
            result = t;
            dbg("best so far %d, score %d\n", t, score);
        }
    }
    if (result > 0) return result;
    dbg("  no good target found\n");
    return -1;
}
