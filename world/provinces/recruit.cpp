/*
 * Works out who can be recruited in a province and, the other way round, by what means a nation
 * can recruit a given type. createslist goes through the nation's list sections, the population
 * type, the known sites and the terrain attributes, and slappend tests each candidate before
 * adding it to slist. monreq and canrecruit leave slist alone and read natreclist and the nation's
 * attributes. natreclist and popreclist are copies that syncreclists fills from the nation and
 * population tables. slist is one shared buffer, so slisthas and slistmountfor overwrite the list
 * a caller has built.
 */
#include "world/provinces/recruit.h"

#include <algorithm>

#include "world/host/hostquery.h"
#include "world/units/monpath.h"
#include "world/tables/spell.h"
#include "world/provinces/plane.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/land.h"
#include "world/tables/moncost.h"
#include "world/units/monshape.h"
#include "world/tables/monster.h"
#include "world/units/montype.h"
#include "world/nations/nation.h"
#include "world/provinces/poptypes.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitcount.h"
#include "world/tables/worldrecs.h"

// One flat row per nation: entries before the first marker are fort units, a negative marker opens
// the next section, -1 ends the row. In {7, 9, -2, 12, -1} types 7 and 9 are fort units and 12 is
// a fort commander.
int32_t natreclist[MAXNATIONS][RECLISTLEN];
int32_t popreclist[MAXPOPTYPES][RECLISTLEN];
int16_t slist[SLISTCAP];
// Index of the last entry in use, so the length is highestslist + 1 and -1 means empty. Entries
// past it are leftovers of earlier builds.
int highestslist = -1;

void clearreclists()
{
    for (auto &l : natreclist) std::fill(std::begin(l), std::end(l), -1);
    for (auto &l : popreclist) std::fill(std::begin(l), std::end(l), -1);
}

// The lists are copies, so a change to the nation or population tables shows in them only after
// another call.
void syncreclists()
{
    static_assert(RECLISTLEN == NATRECS && RECLISTLEN == POPRECS, "recruit lists share one layout");
    // Entries of 0 ("no one") are left out; the copy always ends at -1.
    auto copy = [](const int32_t *src, int32_t *dst) {
        // Section markers are not 0 and keep their place between the entries: {5, 0, -2, 8, -1}
        // becomes {5, -2, 8, -1, -1, ...}.
        int o = 0;
        for (int i = 0; i < RECLISTLEN && src[i] != -1; i++)
            if (src[i] != 0) dst[o++] = src[i];
        std::fill(dst + o, dst + RECLISTLEN, -1);
    };
    for (int n = 0; n < MAXNATIONS; n++) copy(nation[n].rec, natreclist[n]);
    for (int p = 0; p < MAXPOPTYPES; p++) copy(poptype[p], popreclist[p]);
}

namespace {

// Static storage starts as zeros, which would read as rows full of type 0 with no end marker, so
// the lists are cleared during start-up.
const int reclists_ready = (clearreclists(), 1);

// Set once a list has met its capacity, so that a crowded province is
// reported once per list rather than once per recruit left out.
bool slistfullnoted = false;

constexpr nkey nk(int n) { return static_cast<nkey>(n); }

// Rests on the numbering of the sl_ modes: commander modes are 10 and above, unit modes below.
bool commode(int mode) { return mode >= 10; }

uint64_t terrainof(int lnr) { return landmap[lnr].terrain; }
bool hasbit(uint64_t t, int bit) { return (t & tmask(bit)) != 0; }

bool inslist(int mnr)
{
    for (int i = 0; i <= highestslist; i++)
        if (slist[i] == mnr) return true;
    return false;
}

// Room for one more entry; a full list drops the rest of this province's
// offer (mods may give a nation more recruits than one list holds) and says
// so once.
bool slistroom(int lnr)
{
    // highestslist is an index, so the last free slot is gone once it reaches SLISTCAP - 1.
    if (highestslist < SLISTCAP - 1) return true;
    if (!slistfullnoted) {
        mess("*** slist full: recruits of lnr %d beyond %d left out\n", lnr, SLISTCAP);
        slistfullnoted = true;
    }
    return false;
}

// Has no bounds check of its own: slappend asks slistroom first and pushes at most one entry per
// call.
void slistpush(int mnr)
{
    slist[++highestslist] = static_cast<int16_t>(mnr);
}

// 1 when some living unit of the nation anywhere matches the reference.
int ownsmon(int mref, int nat)
{
    const int last = std::min(highestunit, MAXUNITS - 1);
    for (int u = 0; u <= last; u++)
        if (unit[u].hp > 0 && unit[u].owner == nat && montypematch(mref, unit[u].mnr)) return 1;
    return 0;
}

// The requirements of scales, dominion and other beings present.
bool qualifies(int lnr, int nat, int mnr)
{
    const int heat = monattr(mnr, ukey::heatrec);
    const int cold = monattr(mnr, ukey::coldrec);
    if (heat || cold) {
        // Both attributes are offset by 10, which leaves 0 free to mean no demand. A heatrec of 12
        // needs a cold scale of -2 or lower, a coldrec of 12 one of 2 or higher.
        const int c = getscale(lnr, sc_cold);
        if (heat && c > 10 - heat) return false;
        if (cold && c < cold - 10) return false;
    }
    const int dom = monattr(mnr, ukey::domrec);
    // Both parts must hold: with a domrec of 3, a domstr of 2 fails, and so does a domstr of 5
    // when fd gives 0 for this nation.
    if (dom > 0 && (fd(nat, lnr) <= 0 || land[lnr].domstr < dom)) return false;
    const int present = monattr(mnr, ukey::monpresentrec);
    if (present && findunitmon(present, nat, lnr, 1) < 0) return false;
    // ownsmon may walk the whole unit table, so it is asked only for types that have met every
    // other demand.
    const int owns = monattr(mnr, ukey::ownsmonrec);
    if (owns && !ownsmon(owns, nat)) return false;
    return true;
}

// Shared body of slau and slac.
void slappend(int lnr, int mnr, int mode, bool commander)
{
    if (lnr < 0 || lnr >= MAXLAND) {
        fatalerror(commander ? "slac: bad lnr" : "slau: bad lnr");
        return;
    }
    // Dropping numbers below 1 without a word lets addterrainrecruits pass on attribute values
    // unchecked, including the 0 of a missing one.
    if (mnr < 1 || mnr >= monstercap) return;
    if (!slistroom(lnr)) return;
    const int nat = land[lnr].fortowner;
    if (nat < 0 || nat >= MAXNATIONS) return;
    // At sea a type must pass monaquatic, but on land only the mf_aquatic flag bars it. A type
    // that passes monaquatic without carrying the flag can therefore be had in both.
    if (issea(lnr)) {
        if (!monaquatic(mnr)) return;
    } else if (monster[mnr].flags & mf_aquatic) {
        return;
    }
    // A reclimit of -3 with a bonus of 2 sums to -1 and is refused; a bonus of 3 brings it to 0
    // and lets the type through.
    if (reclimitbonus(nat, lnr) + monattr(mnr, ukey::reclimit) < 0) return;
    const bool ok = qualifies(lnr, nat, mnr);
    // Several sources may offer the same type; the first one to get it listed wins and later
    // offers are dropped.
    if (inslist(mnr)) return;
    // The two "no" modes collect what is refused: types that fail qualifies or lack a building
    // they need. Types turned away by the tests above appear in neither kind of list.
    const bool nomode = mode == sl_unitsno || mode == sl_comsno;
    if (!ok) {
        if (nomode) slistpush(mnr);
        return;
    }
    const int reqlab = monattr(mnr, ukey::reqlab);
    const int reqtemple = monattr(mnr, ukey::reqtemple);
    // reqlab and reqtemple have three meanings: above 0 demands the building, below 0 waives it,
    // and 0 takes the default. The default is a lab for commanders whose monpath 53 is above 0 and
    // a temple for mf_holy types.
    const bool needlab = reqlab > 0 || (commander && reqlab == 0 && monpath(mnr, 53) > 0);
    const bool needtemple = reqtemple > 0 || (reqtemple == 0 && (monster[mnr].flags & mf_holy));
    if (needlab || needtemple) {
        const bool have = (!needlab || land[lnr].lab) && (!needtemple || land[lnr].temple);
        // A type that needs both buildings where only the lab stands is left out under sl_units
        // and listed under sl_unitsno. The return below also keeps types that need a building away
        // from the sl_comsai thinning.
        if (have ? !nomode : nomode) slistpush(mnr);
        return;
    }
    if (!commander) {
        if (mode == sl_units) slistpush(mnr);
        return;
    }
    // The refusal modes end here, since nothing is missing. In the thinning below && stops at the
    // first false test, so rndn is drawn only for leaders who meet all the other conditions.
    if (mode != sl_coms && mode != sl_comsai) return;
    // Leaders who cannot lead and have no covert trade are seldom worth a
    // computer player's gold.
    if (mode == sl_comsai && (monster[mnr].flags2 & m2_noleader) &&
        monattr(mnr, ukey::assassin) <= 0 && monattr(mnr, ukey::spy) <= 0 &&
        monattr(mnr, ukey::seduce) <= 0 && rndn(100) < 90)
        return;
    slistpush(mnr);
}

void slappendmode(int lnr, int mnr, int mode)
{
    if (commode(mode))
        slac(lnr, mnr, mode);
    else
        slau(lnr, mnr, mode);
}

// Terrain recruits: (condition, unit key, commander key) in the game's
// order; keys without a fort split are given once.
struct terrainrec {
    int unitkey;
    int comkey;
};

void addsiterecruits(int lnr, int nat, int mode)
{
    // Marks where this function's entries begin, so the sort at the end leaves the order of
    // earlier entries alone.
    const int first = highestslist + 1;
    for (int slot = 0; slot < LANDSITES; slot++) {
        const int s = land[lnr].sites[slot];
        if (s <= 0 || s >= MAXSITES || !land[lnr].siteknown[nat][slot]) continue;
        // Found in a pass of its own, because the recruit attributes may stand before the one that
        // names the nation.
        bool national = false;
        for (int i = 0; i < siteattrcap && site[s].attr[i][0] != 0; i++)
            if (site[s].attr[i][0] == static_cast<int>(nkey::nat) && site[s].attr[i][1] == nat)
                national = true;
        const bool capital = kingdom[nat].capital == lnr;
        for (int i = 0; i < siteattrcap && site[s].attr[i][0] != 0; i++) {
            const int key = static_cast<int>(site[s].attr[i][0]);
            const int val = static_cast<int>(site[s].attr[i][1]);
            // A throne's claim bars its gifts until someone has claimed it.
            if (key == 276 && land[lnr].claimed == 0) break;
            // want is 1 to offer val, 0 for a recruit key whose condition fails and -1 for any
            // other key. Keys 11 and 12 serve nations the site does not name, 374 and 375 those it
            // does, 29 and 30 a capital.
            int want;
            if (commode(mode))
                want = key == 12 ? !national : key == 30 ? capital : key == 375 ? national : -1;
            else
                want = key == 11 ? !national : key == 29 ? capital : key == 374 ? national : -1;
            if (want == 1) slappendmode(lnr, val, mode);
        }
    }
    if (highestslist >= first) {
        dbg2("sls %d-%d\n", first, highestslist);
        slistsort(first, highestslist, commode(mode));
    }
}

void addterrainrecruits(int lnr, int nat, int mode)
{
    const uint64_t t = terrainof(lnr);
    const bool sea = issea(lnr);
    const bool cave = hasbit(t, tb_cave);
    const bool open = !cave && !sea;
    const bool fort = land[lnr].fortnr > 0;
    const bool capital = kingdom[nat].capital == lnr;
    // Holds exactly the eleven add calls and the fort entry below. add does not check the bound,
    // so another terrain line needs a larger array.
    terrainrec keys[12];
    int nkeys = 0;
    auto add = [&](bool cond, int nofort, int withfort) {
        if (cond) keys[nkeys++] = {fort ? withfort : nofort, (fort ? withfort : nofort) + 1};
    };
    // Without a fort a forest reads key 294 for units and 295 for commanders; with a fort it reads
    // 692 and 693.
    add(open && hasbit(t, tb_forest), 294, 692);
    add(open && hasbit(t, tb_farm), 730, 732);
    add(open && hasbit(t, tb_swamp), 296, 726);
    add(open && hasbit(t, tb_waste), 300, 728);
    add(cave, 302, 720);
    add(cave && hasbit(t, tb_swamp), 722, 724);
    add(open && (hasbit(t, tb_mountains) || hasbit(t, tb_highlands)), 298, 690);
    add(sea && !hasbit(t, tb_deepsea), 304, 304);
    add(sea && hasbit(t, tb_deepsea), 306, 306);
    add(iscoastal(lnr) != 0, 736, 736);
    add(fort && !capital && issurface(lnr), 688, 688);
    // The fort pairs run the other way, with the commander key one below the unit key, so they
    // cannot go through add.
    if (fort) keys[nkeys++] = sea ? terrainrec{187, 186} : terrainrec{164, 163};
    // The rank is the outer loop, so every key's first type is offered before any key's second.
    // This settles the order of the list and who is left out when it fills up.
    for (int j = 0; j < 10; j++)
        for (int k = 0; k < nkeys; k++) {
            const int key = commode(mode) ? keys[k].comkey : keys[k].unitkey;
            slappendmode(lnr, nationdefattrnth(nat, nk(key), 0, j), mode);
        }
}

}  // namespace

void slau(int lnr, int mnr, int mode) { slappend(lnr, mnr, mode, false); }
void slac(int lnr, int mnr, int mode) { slappend(lnr, mnr, mode, true); }

void slistaddsection(int nat, int marker, int mode, int lnr)
{
    if (nat < 0 || nat >= MAXNATIONS) return;
    // Section 0 has no marker of its own: it is whatever stands before the first negative entry.
    int section = 0;
    for (int i = 0; i < RECLISTLEN; i++) {
        const int v = natreclist[nat][i];
        if (v == -1) break;
        if (v < 0) {
            section = v;
            continue;
        }
        if (section != marker) continue;
        // The marker picks slac or slau while mode is passed through unchanged, so the caller must
        // keep the two in step, as createslist does.
        if (marker == -2 || marker == -4 || marker == -6)
            slac(lnr, v, mode);
        else
            slau(lnr, v, mode);
    }
}

void createslist(int lnr, int mode, int keep)
{
    // With keep set, new entries go behind the old ones and types already listed are not repeated.
    // Without it the list is emptied before the checks, so an early return leaves it empty.
    if (!keep) highestslist = -1;
    slistfullnoted = false;
    if (lnr >= MAXLAND || lnr < 0) {
        fatal("csl: bad lnr %d", lnr);
        return;
    }
    const int nat = land[lnr].fortowner;
    if (nat < 0 || nat >= MAXNATIONS) {
        fatalerror("csl: bad player");
        return;
    }
    dbg2("    createslist lnr %d\n", lnr);
    const bool com = commode(mode);
    // Underground provinces use none of the nation's sections and depend on population, sites and
    // terrain alone.
    if (issurface(lnr)) {
        if (land[lnr].fortnr > 0) {
            // The main fort section counts only in the nation's own element: a sea nation's fort
            // on land skips it, as does a land nation's fort at sea. The coastal section has no
            // such test.
            if ((isseanation(nat) != 0) == (issea(lnr) != 0)) slistaddsection(nat, com ? -2 : 0, mode, lnr);
            if (iscoastal(lnr)) slistaddsection(nat, com ? -6 : -5, mode, lnr);
        } else {
            slistaddsection(nat, com ? -4 : -3, mode, lnr);
        }
    }
    const int pop = land[lnr].popnr;
    // A capital draws nothing from its population type, nor does a nation with noforeignrec.
    if (kingdom[nat].capital != lnr && nationdefattr(nat, nkey::noforeignrec) <= 0 && pop >= 0 &&
        pop < MAXPOPTYPES) {
        // Turns true at the marker -2, so a unit build takes the entries before the marker and a
        // commander build those after it.
        bool compart = false;
        for (int i = 0; i < RECLISTLEN; i++) {
            const int v = popreclist[pop][i];
            if (v == -1) break;
            if (v == -2) compart = true;
            if (v < 0) continue;
            if (compart == com) slappendmode(lnr, v, mode);
        }
    }
    addsiterecruits(lnr, nat, mode);
    addterrainrecruits(lnr, nat, mode);
    if (issurface(lnr)) {
        int choice = 0;
        // Each kind owns four keys: two choices, each with a unit and a commander key. Kind 3 with
        // choice 1 gives 404 + 8 + 2 = 414 for units and 415 for commanders. choice is 0 or 1
        // whenever c is above 0.
        const int c = terrainclass(lnr, &choice);
        if (c > 0)
            for (int j = 0; j < 10; j++)
                slappendmode(lnr, nationdefattrnth(nat, nk(404 + 4 * (c - 1) + 2 * choice + com), 0, j),
                             mode);
    }
    dbg2("    slist created lnr %d, terr %d\n", lnr, highestslist + 1);
}

void createslist0(int lnr, int mode) { createslist(lnr, mode, 0); }

int slistfind(int mnr)
{
    if (mnr <= 0) return -1;
    for (int i = 0; i <= highestslist; i++)
        if (slist[i] == mnr) return i;
    // Only when the exact type is absent does one with the same basemonster count, so an exact
    // match wins even if it stands later in the list.
    const int base = basemonster(mnr);
    for (int i = 0; i <= highestslist; i++)
        if (basemonster(slist[i]) == base) return i;
    return -1;
}

int slistkey(int mnr, int commander)
{
    if (mnr < 0) return 0;
    // Doubling the cost leaves the last bit for range, which then only breaks ties. Cost 10 gives
    // 19 with a first range of 14 or more and 20 with a shorter one; cost 11 starts at 21.
    return -1 + 2 * gmcavg(mnr, commander, -1) + (monfirstrange(mnr) < 14 ? 1 : 0);
}

void slistsort(int first, int last, int commander)
{
    // The bounds are clamped to the entries in use, so an oversized range is harmless.
    first = std::max(first, 0);
    last = std::min(last, highestslist);
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = first; i < last; i++) {
            const int a = slistkey(slist[i], commander);
            const int b = slistkey(slist[i + 1], commander);
            dbg2("%s %d / %s %d\n", monster[std::max<int>(slist[i], 0)].name, a,
                 monster[std::max<int>(slist[i + 1], 0)].name, b);
            // Only a strictly smaller key moves up, which keeps equal entries in their order.
            // Swapping equal keys too would keep the outer loop running for ever.
            if (b < a) {
                std::swap(slist[i], slist[i + 1]);
                swapped = true;
            }
        }
    }
}

namespace {

// Builds the province's commander and unit lists in turn and asks each
// entry the question.
template <typename F>
int slistany(int lnr, int mnr, int coms, int units, F test)
{
    if (lnr <= 0 || mnr <= 0 || lnr >= MAXLAND) return 0;
    const int nat = land[lnr].fortowner;
    // Checked here because createslist treats a province without a fort holder as an error, while
    // for this question the answer is simply no.
    if (nat < 0 || nat >= MAXNATIONS) return 0;
    for (int pass = 0; pass < 2; pass++) {
        if (pass == 0 ? !coms : !units) continue;
        // Rebuilds the shared slist, so this must not run while a caller is still walking its own
        // list. These modes leave out types whose lab or temple is missing.
        createslist(lnr, pass == 0 ? sl_coms : sl_units, 0);
        for (int i = 0; i <= highestslist; i++)
            if (test(slist[i])) return 1;
    }
    return 0;
}

}  // namespace

// mnr is the mount: the question is whether some recruit names it in mountmnr, and the mount
// itself need not be on offer.
int slistmountfor(int mnr, int lnr, int coms, int units)
{
    return slistany(lnr, mnr, coms, units,
                    [mnr](int t) { return monattr(t, ukey::mountmnr) == mnr; });
}

// Compares exact numbers, without the basemonster fallback of slistfind.
int slisthas(int mnr, int lnr, int coms, int units)
{
    return slistany(lnr, mnr, coms, units, [mnr](int t) { return t == mnr; });
}

namespace {

// The terrain kind 1..5 of a fortified land province that is not the
// capital of the nation holding it (0 otherwise), as both the recruitment
// classes and the fort defences read it: caves and highlands 2, swamps 5,
// wastes 4, forests 3, mountains 2 or 1 by the province's fixed draw, else
// 1. who names the holder that counts; *nat gets it, *d the draw.
int fortkind(int lnr, int16_t landrec::*who, int *nat, unsigned *d)
{
    if (lnr < 0 || lnr >= MAXLAND || issea(lnr) || land[lnr].fortnr == 0) return 0;
    *nat = land[lnr].*who;
    if (*nat < 0 || *nat >= MAXNATIONS || kingdom[*nat].capital == lnr) return 0;
    *d = static_cast<uint8_t>(lnr / 23 + gameinfo.gameseed + lnr / 3);
    const uint64_t t = terrainof(lnr);
    // The first match decides, so the order matters: a forested swamp is 5, and a cave is 2
    // whatever else it holds.
    if (hasbit(t, tb_cave)) return 2;
    if (hasbit(t, tb_swamp)) return 5;
    if (hasbit(t, tb_waste)) return 4;
    if (hasbit(t, tb_forest)) return 3;
    if (hasbit(t, tb_highlands)) return 2;
    // The draw rests on the province number and the game seed, so it stays the same all game.
    // Province 46 with seed 7 gives 2 + 7 + 15 = 24, which is even and makes the kind 2.
    if (hasbit(t, tb_mountains)) return *d % 2 == 0 ? 2 : 1;
    return 1;
}

}  // namespace

int terrainclass(int lnr, int *choice)
{
    if (choice) *choice = -1;
    int nat = -1;
    unsigned d = 0;
    const int c = fortkind(lnr, &landrec::fortowner, &nat, &d);
    if (c == 0) return 0;
    const int a = 404 + 4 * (c - 1);
    // A choice exists when the nation names a unit for it. The commander keys, a + 1 and a + 3,
    // are not consulted.
    const bool first = nationdefattrnth(nat, nk(a), 0, 0) != 0;
    const bool second = nationdefattrnth(nat, nk(a + 2), 0, 0) != 0;
    if (!first && !second) return 0;
    // With both on offer the lowest bit of the draw picks one; otherwise the only one present is
    // taken.
    if (choice) *choice = first && second ? static_cast<int>(d & 1) : (first ? 0 : 1);
    return c;
}

int pdterrain(int lnr, int *variant)
{
    if (variant) *variant = 0;
    int nat = -1;
    unsigned d = 0;
    // Goes by the province's owner, where terrainclass goes by the holder of the fort.
    const int k = fortkind(lnr, &landrec::owner, &nat, &d);
    if (k == 0) return 0;
    // A variant exists when the nation names a commander or a unit for it.
    auto has = [&](int v) {
        // Kinds lie 12 keys apart and variants 6. Kind 2 with variant 1 starts at 416 + 24 + 6 =
        // 446, and 446 to 449 are asked.
        const int b = 416 + 12 * k + 6 * v;
        for (int i = 0; i < 4; i++)
            if (nationdefattrnth(nat, nk(b + i), 0, 0) != 0) return true;
        return false;
    };
    const bool first = has(0), second = has(1);
    if (!first && !second) return 0;
    if (variant) *variant = first && second ? static_cast<int>(d & 1) : (first ? 0 : 1);
    return k;
}

namespace {

// Nation keys that name one type recruitable in some kind of province, with
// the mask bits they add. The lower key of a pair names the unit, the upper
// the commander, except that 163/164 and 186/187 run the other way.
struct reqkeyrec {
    int key;
    uint32_t bits;
    // 1 for a unit, 2 for a commander, as monreq answers it.
    int kind;
};
constexpr uint32_t bit(int b) { return 1u << b; }
constexpr reqkeyrec reqkeys[] = {
    {164, rq_fort, 1},          {163, rq_fort, 2},
    {187, rq_uwfort, 1},        {186, rq_uwfort, 2},
    {294, bit(4), 1},           {295, bit(4), 2},
    {296, bit(6), 1},           {297, bit(6), 2},
    {298, bit(5), 1},           {299, bit(5), 2},
    {300, bit(7), 1},           {301, bit(7), 2},
    {302, bit(10) | bit(11), 1}, {303, bit(10) | bit(11), 2},
    {688, bit(29), 1},          {689, bit(29), 2},
    {690, bit(19), 1},          {691, bit(19), 2},
    {692, bit(18), 1},          {693, bit(18), 2},
    {720, bit(24) | bit(25), 1}, {721, bit(24) | bit(25), 2},
    {722, bit(11), 1},          {723, bit(11), 2},
    {724, bit(25), 1},          {725, bit(25), 2},
    {726, bit(20), 1},          {727, bit(20), 2},
    {728, bit(21), 1},          {729, bit(21), 2},
    {730, bit(9), 1},           {731, bit(9), 2},
    {732, bit(23), 1},          {733, bit(23), 2},
    {736, bit(8), 1},           {737, bit(8), 2},
    {738, bit(22), 1},          {739, bit(22), 2},
};

// A start site's offer of the type: 2 as a commander, 1 as a unit, 0 none.
int startsiteoffer(int s, int mnr)
{
    if (s < 0 || s >= MAXSITES) return 0;
    int kind = 0;
    for (int i = 0; i < siteattrcap && site[s].attr[i][0] != 0; i++) {
        const int key = static_cast<int>(site[s].attr[i][0]);
        if (site[s].attr[i][1] != mnr) continue;
        // A commander key wins in either order: it overwrites a unit found earlier, and a unit key
        // counts only while nothing has been found.
        if (key == 12 || key == 30)
            kind = 2;
        else if ((key == 11 || key == 29) && kind == 0)
            kind = 1;
    }
    return kind;
}

// The recruitment limit of the type leaves the nation room for one more.
bool underlimit(int mnr, int nat)
{
    const int v = monattr(mnr, ukey::reclimit);
    if (v == 0) return true;
    // A negative limit is a debt that bonuses must pay off: -3 becomes -2 and needs a bonus of 3
    // to reach 1. A positive limit passes unless the bonus is negative.
    int c = v < 0 ? v + 1 : v;
    // The realm's limit grows with every recruitment-raising site its forts
    // hold; one nation's people are so many that the limit hardly binds.
    c += nat == 33 ? 20 : nationdefattrsum(nat, nkey::site377, 1, 0);
    return c >= 1;
}

}  // namespace

int monreq(int mnr, int nat, uint32_t *mask)
{
    if (mask) *mask = 0;
    if (mnr < 0 || nat < 0 || nat >= MAXNATIONS) return 0;
    // r gathers the bits of every way found, while kind keeps only the latest. The list sections
    // are read first and the nation's attributes after them, so an attribute overrides a section.
    uint32_t r = 0;
    int kind = 0;
    int section = 0;
    for (int i = 0; i < RECLISTLEN; i++) {
        const int v = natreclist[nat][i];
        if (v == -1) break;
        if (v < 0) {
            section = v;
            continue;
        }
        if (v != mnr) continue;
        switch (section) {
        case 0: r |= rq_fort; kind = 1; break;
        case -2: r |= rq_fort; kind = 2; break;
        case -3: r |= rq_nofort; kind = 1; break;
        case -4: r |= rq_nofort; kind = 2; break;
        case -5: r |= rq_coastfort; kind = 1; break;
        case -6: r |= rq_coastfort; kind = 2; break;
        default: break;
        }
    }
    // Must come before the attribute pass: the comparisons need r to hold one section's bits and
    // nothing else.
    if (kind && nationdefattr(nat, nkey::uwnation) > 0) {
        if (r == rq_fort)
            r = rq_uwfort;
        else if (r == rq_nofort)
            r = rq_uwnofort;
    }
    const nationrec &def = nation[nat];
    for (int i = 0; i < NATIONATTRS && def.attrkey[i] > 0; i++) {
        const int key = def.attrkey[i];
        const int64_t val = def.attrval[i];
        // The value of these two keys is a site number, not a type. The continue keeps site 40
        // from being taken for type 40.
        if (key == 52 || key == 25) {
            const int k = val >= 0 ? startsiteoffer(static_cast<int>(val), mnr) : 0;
            if (k) {
                r |= rq_startsite;
                kind = k;
            }
            continue;
        }
        if (val != mnr) continue;
        for (const reqkeyrec &q : reqkeys)
            if (q.key == key) {
                // Merged, so a type offered twice keeps one set of bits.
                r |= q.bits;
                kind = q.kind;
                if (key == 690) dbg2("monreq: %s mountainforreq, type 1\n", monster[mnr].name);
            }
    }
    if (r == 0) return 0;
    // mnr has no upper check in this function, so the index is clamped for the name.
    dbg3("monreq: %s, re 0x%x, ty %d\n", monster[std::min(mnr, monstercap - 1)].name, r, kind);
    if (mask) *mask = r;
    return kind;
}

int monreq2(int mnr, int nat)
{
    const int k = monreq(mnr, nat, nullptr);
    if (k > 0) return k;
    if (mnr < 0) return 0;
    const int b = basemonster(mnr);
    // The base type is asked only when the type itself gave nothing and is not its own base.
    if (b != mnr && b >= 0) {
        const int kb = monreq(b, nat, nullptr);
        if (kb > 0) return kb;
    }
    return 0;
}

int canrecruit(int mnr, int nat, int flag)
{
    if (mnr < 0 || nat < 0 || mnr >= monstercap || nat >= MAXNATIONS) return 0;
    // The limit holds even when flag is set; flag only lifts the tests on the mask.
    if (!underlimit(mnr, nat)) return 0;
    uint32_t r = 0;
    const int k = monreq(mnr, nat, &r);
    // rq_fort must be present with all its bits, while the other masks need just one in common. A
    // type that meets none of these conditions answers 0 unless flag is set.
    if ((r & (rq_startsite | rq_notcapital)) || (r & rq_fort) == rq_fort ||
        ((r & rq_coastfort) && nationdefattr(nat, nkey::coastnation) > 0) ||
        (nationdefattr(nat, nkey::uwnation) > 0 && (r & rq_uwfort)) || r == 0 || flag)
        return k;
    return 0;
}

int anynationrecruits(int mnr)
{
    if (mnr < 0 || mnr >= monstercap) return 0;
    // Nations 0 to 4 are passed over, and the lowest-numbered nation with an answer decides the
    // kind.
    for (int n = 5; n < MAXNATIONS; n++) {
        if (!underlimit(mnr, n)) continue;
        const int k = monreq(mnr, n, nullptr);
        if (k > 0) return k;
    }
    return 0;
}

int poptypeof(int mnr, int *part)
{
    if (part) *part = 0;
    // Starts at 1, which leaves 0 free to mean that no population type has it. part becomes 1 for
    // an entry after the marker -2, a commander, and 0 for a unit.
    for (int p = 1; p < MAXPOPTYPES; p++) {
        int section = 0;
        for (int i = 0; i < RECLISTLEN; i++) {
            const int v = popreclist[p][i];
            if (v == -1) break;
            if (v == -2) section = 1;
            if (v < 0 || v != mnr) continue;
            if (part) *part = section;
            return p;
        }
    }
    return 0;
}

int ritualsummons(int mnr)
{
    int end = 0;
    while (end < MAXSPELLS && !isspellend(end)) end++;
    for (int s = 150; s < end; s++) {
        const int e = spell[s].effect;
        // For these effects damage is compared as a type number. The lowest matching spell is
        // returned, and 0 can only mean none because the search starts at 150.
        if ((e == 10001 || e == 10031 || e == 10037 || e == 10038) && spell[s].damage == mnr) return s;
    }
    return 0;
}
