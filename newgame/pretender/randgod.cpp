/*
 * Draws a complete random pretender for a nation within a point budget. randgod repeats whole
 * designs: drawdesign picks a chassis, prison, dominion, scales and magic, finetune then spends
 * what is left or cuts back what is too dear, and chooseblesses fills the list from the bless
 * points of the final path levels. The stages work on the same live records in com, kingdom and
 * dominion, so gdp can price the design at any point. The cheapest design over budget is kept
 * aside and rebuilt when no draw fits.
 */
#include "newgame/pretender/randgod.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "units/commander.h"
#include "units/create.h"
#include "units/remove.h"
#include "world/battle/shape.h"
#include "newgame/pretender/blesslist.h"
#include "newgame/pretender/design.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/aivalues.h"
#include "world/nations/bless.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/monpath.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {

constexpr int designpaths = 9;
constexpr int maxattempts = 75;
constexpr int maxredesigns = 100;  // whole designs drawn anew while over budget

constexpr ukey mk_startdom = static_cast<ukey>(242);
constexpr ukey mk_pathcost = static_cast<ukey>(243);
constexpr ukey mk_minprison = static_cast<ukey>(600);
constexpr ukey mk_maxprison = static_cast<ukey>(1012);
constexpr ukey mk_triplegod = static_cast<ukey>(622);
constexpr ukey mk_triple3mon = static_cast<ukey>(625);
constexpr ukey uk_spiritsight = static_cast<ukey>(607);
constexpr ukey uk_darkvision = static_cast<ukey>(281);
constexpr ukey uk_blind = static_cast<ukey>(171);
constexpr ukey uk_maxage = static_cast<ukey>(479);
constexpr ukey uk_shockres = static_cast<ukey>(199);

nkey nk(int k) { return static_cast<nkey>(k); }
int natattr(int n, int k) { return nationdefattr(n, nk(k)); }
// 1 when the nation has some entry key k of value v.
int natattrhas(int n, int k, int v)
{
    const nationrec &r = ::nation[n];
    for (int i = 0; i < NATIONATTRS && r.attrkey[i] != 0; i++)
        if (r.attrkey[i] == k && r.attrval[i] == v) return 1;
    return 0;
}

constexpr int nk_domkill = 35;
constexpr int nk_favpath = 200;  // 200 + p
constexpr int nk_aiawake = 288;
constexpr int nk_aigoodbless = 319;
constexpr int nk_musthavemag = 320;
constexpr int nk_cold = 340;
constexpr int nk_aiholyranged = 364;
constexpr int nk_minprison = 498;
constexpr int nk_maxprison = 499;
constexpr int nk_heat = 650;
constexpr int nk_aicheapholy = 662;
constexpr int nk_dyingdom = 703;
constexpr int nk_uwnation = 293;

// The path the nation's god must reach level 3 in, -1 none.
int musthavemag(int n)
{
    const nationrec &r = ::nation[n];
    for (int i = 0; i < NATIONATTRS && r.attrkey[i] != 0; i++)
        if (r.attrkey[i] == nk_musthavemag && r.attrval[i] >= 0 && r.attrval[i] < designpaths)
            return static_cast<int>(r.attrval[i]);
    return -1;
}

int godpath(int c, int p) { return com[c].path[p]; }
void setgodpath(int nation, int c, int p, int v)
{
    // The two copies must move together: gdp prices the level in kingdom, pickpath reads the one
    // in com, and randgod stops the program when they differ.
    com[c].path[p] = static_cast<uint8_t>(v);
    kingdom[nation].pathbyte[p] = static_cast<uint8_t>(v);
}
int godtypeof(int c) { return unit[com[c].unr].mnr; }

// Negative when over budget. It is worked out from the live records, so a purchase is tried by
// writing it first and asking afterwards.
int pointsleft(int nation, int budget, int godtype) { return budget - gdp(nation, godtype); }

// The bless filters: 1 when the row is passed over at try t.
int blessskipped(int nation, int b, int t, int sacred, uint64_t f)
{
    auto has = [b](int key) { return blessrowfx(b, key, 0) >= 1; };
    const blessrec &r = bless[b];
    const dominionrec &d = dominion[nation];
    if (hasb(nation, b) >= 0 && !has(551)) return 1;
    if (has(316) && natattr(nation, nk_heat) < 1) return 1;
    // The tests with t < 2500 are wishes, not rules: they pass a row over because of a resistance
    // flag of the sacred unit, but lapse after 2499 tries so that such rows can still use up
    // leftover points.
    if (has(198) && (f & mf_fireres) && t < 2500) return 1;
    if (has(200) && (f & mf_poisonres) && t < 2500) return 1;
    if (has(199) && (f & mf_shockres) && t < 2500) return 1;
    if (has(220) && natattr(nation, nk_cold) < 1) return 1;
    if (has(201) && (f & mf_coldres) && t < 2500) return 1;
    if (has(422) && (f & mf_forestsurvival)) return 1;
    if (has(424) && (f & mf_swampsurvival)) return 1;
    if (has(423) && (f & mf_wastesurvival)) return 1;
    if (has(421) && (f & mf_mountainsurvival)) return 1;
    if (has(576) && (f & mf_snow)) return 1;
    if (has(1069) && !(f & mf_inanimate)) return 1;
    // Without a sacred monster, morale and the attributes below read as 0 and f is 0, so the tests
    // for a missing flag, such as flying or stealthy, still pass the row over.
    const int morale = sacred > 0 ? monster[sacred].mor : 0;
    if ((has(308) || has(368)) && morale >= 18) return 1;
    if (has(190) && morale >= 50) return 1;
    if (has(1065) && (f & mf_inanimate)) return 1;
    if ((has(1068) || has(569)) && !(f & mf_undead)) return 1;
    const int ss = sacred > 0 ? monattr(sacred, uk_spiritsight) : 0;
    const int blind = sacred > 0 ? monattr(sacred, uk_blind) : 0;
    const int dv = sacred > 0 ? monattr(sacred, uk_darkvision) : 0;
    if (has(607) && (ss > 0 || blind > 0)) return 1;
    if (has(281) && (ss > 0 || dv > 0 || blind > 0)) return 1;
    if (has(571) && (f & (mf_amphibian | mf_aquatic))) return 1;
    if (has(175) && !(f & mf_flying)) return 1;
    if (has(390) && !(f & mf_stealthy)) return 1;
    if ((has(1088) || has(537) || has(479)) && (f & (mf_inanimate | mf_demon | mf_undead))) return 1;
    if (has(479) && sacred > 0 && monattr(sacred, uk_maxage) >= 500) return 1;
    if (has(513) && (f & (mf_demon | mf_undead))) return 1;
    if (has(554) && (f & mf_inanimate)) return 1;
    if (has(110) && ((f & (mf_amphibian | mf_aquatic)) || natattr(nation, nk_uwnation) > 0)) return 1;
    if ((r.word1 & (1ull << 27)) && (f & mf_ethereal)) return 1;
    if ((r.word1 & (1ull << 17)) && (f & mf_flying)) return 1;
    if ((r.word1 & (1ull << 31)) && sacred > 0 && monster[sacred].size >= 10) return 1;
    if (has(547) && sacred > 0 && monattr(sacred, uk_shockres) < 0) return 1;
    if (has(297) && !(f & mf_fireres) && natattr(nation, nk_aicheapholy) < 1) return 1;
    if (has(568) && natattr(nation, nk_aicheapholy) > 0) return 1;
    if (has(176) && d.scale[2] < 2) return 1;
    if (has(177) && d.scale[2] > -2) return 1;
    if (has(548) && natattr(nation, nk_aiholyranged) < 1) return 1;
    // This line and the next keep a pair apart from both sides: bit 4 is refused once blessfx
    // reports 6 or more of effect 382, or any of 316, and effect 382 is refused once the nation's
    // bless word has bit 4.
    if ((r.word1 & (1ull << 4)) && (blessfx(nation, 382, 0, 0) >= 6 || blessfx(nation, 316, 0, 0) > 0)) return 1;
    if (has(382) && (blessword(nation, 0) & (1ull << 4))) return 1;
    if (has(614)) return 1;
    return 0;
}

void chooseblesses(int nation)
{
    const int hi = nbrbless - 1;
    if (hi < 2) return;
    const int s = nationsacredmon(nation);
    const uint64_t f = (s > 0 && s < monstercap) ? monster[s].flags : 0;
    const int have = mblp(nation, -1, -1);
    for (int t = 1; t <= 5000; t++) {
        const int b = 1 + rndn(hi);
        const blessrec &r = bless[b];
        if (r.path0 < 0) continue;
        const int c0 = std::max<int>(0, r.cost0), c1 = r.path1 >= 0 ? std::max<int>(0, r.cost1) : 0;
        if (blesscost(nation, -1) + c0 + c1 > have) continue;
        // The total alone is not enough, since points earned in one path cannot pay for another:
        // with 4 points in a path and 3 used, a row costing 2 there is refused however many points
        // remain elsewhere.
        if (r.path0 < designpaths && blesscost(nation, r.path0) + c0 > mblp(nation, -1, r.path0)) continue;
        if (r.path1 >= 0 && r.path1 < designpaths && blesscost(nation, r.path1) + c1 > mblp(nation, -1, r.path1)) continue;
        // Dear rows get the first chance. The least cost is 10 in tries 1 to 49, 8 from try 100
        // and 0 from try 500, so cheap rows only fill what is left.
        if (c0 + c1 < 10 - t / 50) continue;
        if (blessskipped(nation, b, t, s, f)) continue;
        if (!blessscales(nation, b) || blessforbidden(nation, b)) continue;
        if (addblessing(nation, b) < 0) break;
        dbg("ai: p%d got bless '%s' (t %d)\n", nation, r.name, t);
    }
}

void setscales(int nation, int extra, int mnr)
{
    int8_t *sc = dominion[nation].scale;
    for (int s = 0; s < 6; s++) {
        // Starts from -3..3. Outside scale 2, half of the 3s become 0 and then half of all values
        // drop by one, so -4 can occur and the average leans to the side that costs points.
        int v = rndn(7) - 3;
        if (s != 2) {
            if (v == 3 && rndn(2) == 0) v = 0;
            if (rndn(2) == 0) v--;
        }
        sc[s] = static_cast<int8_t>(v);
    }
    auto lower = [sc](int s) { sc[s] = static_cast<int8_t>(sc[s] - 1); };
    // extra acts as a percentage here: with 50, scales 3, 0 and 1 drop a step half of the time,
    // and scales 4 and 5 a quarter of the time.
    if (rndn(100) < extra) {
        lower(3); lower(0); lower(1);
        if (rndn(100) < extra) { lower(4); lower(5); }
    }
    const int dk = natattr(nation, nk_domkill);
    if (dk >= 1) {
        sc[3] = 3; sc[0] = 3; sc[1] = 3; sc[2] = 3;
        sc[4] = static_cast<int8_t>(-2 - rndn(2));
        if (rndn(2) == 0) sc[2] = -3;
    }
    if (dk == 1) {
        sc[3] = 3;
        sc[0] = static_cast<int8_t>(rndn(4));
        sc[1] = static_cast<int8_t>(rndn(4));
        sc[4] = static_cast<int8_t>(-1 - rndn(3));
        sc[2] = static_cast<int8_t>(2 + rndn(2));
        if (rndn(2) == 0) sc[2] = static_cast<int8_t>(-2 - rndn(2));
    }
    for (int s = 0; s < 6; s++) {
        const int v = natattr(nation, 490 + s);
        if (v != 0) sc[s] = static_cast<int8_t>(v);
    }
    const int ideal = idealcold(nation, -1);
    // max and min keep the roll from falling short of the ideal: ideal 3 gives 3 or more, ideal -3
    // gives -3 or less.
    if (ideal > 0) sc[2] = static_cast<int8_t>(std::max(dn(5), ideal));
    else if (ideal < 0) sc[2] = static_cast<int8_t>(std::min(-dn(5), ideal));
    for (int s = 0; s < 6; s++) {
        if (natattrhas(nation, 272, 100 + s)) sc[s] = static_cast<int8_t>(2 + rndn(4));
        if (natattrhas(nation, 273, 100 + s)) sc[s] = static_cast<int8_t>(-2 - rndn(4));
        // Comes after the forced values of keys 272 and 273, so a ban under key 376 wins: entry s
        // clears a positive scale and s + 6 a negative one.
        if (natattrhas(nation, 376, s) && sc[s] > 0) sc[s] = 0;
        if (natattrhas(nation, 376, s + 6) && sc[s] < 0) sc[s] = 0;
    }
    if (extra >= 1 && sc[0] >= 1 && sc[4] >= 1) {
        if (rndn(2) == 0) { sc[0] = 5; sc[4] = -5; }   // Turmoil 5, Luck 5
        else { sc[0] = -5; sc[4] = 5; }                 // Order 5, Misfortune 5
    }
    // Turmoil with Misfortune is turned towards Luck, and strong Order with
    // strong Luck towards Misfortune.
    if (sc[0] >= 2 && sc[4] >= 2) sc[4] = static_cast<int8_t>(-rndn(6));
    if (sc[0] <= -3 && sc[4] <= -3) sc[4] = static_cast<int8_t>(rndn(6));
    // The values set so far may reach 5 or -5; fsds cuts them to what the chassis and nation
    // allow, so it has to come last.
    fsds(nation, mnr);
}

int pickpath(int c, int i, int fav, int willing)
{
    // The favoured path comes first for up to ten picks, until it stands at level 3.
    if (fav >= 0 && i < 10 && godpath(c, fav) < 3) return fav;
    if (i == 0) {
        int n = rndn(8), best = 0;
        for (int p = 0; p < designpaths; p++) {
            if (godpath(c, p) > best) { n = p; best = godpath(c, p); }
            else if (godpath(c, p) == best && rndn(100) < 50) n = p;
        }
        return n;
    }
    if (willing && i < 25) {
        int elem = 0;
        for (int p = 0; p < 4; p++) elem += godpath(c, p);
        // A god with any level in paths 0 to 3 widens there, otherwise in paths 4 to 7. After 25
        // draws without a path below level 3 the answer is -1 and the caller skips that turn.
        const int base = elem >= 1 ? 0 : 4;
        for (int k = 0; k < 25; k++) {
            const int p = base + rndn(4);
            if (godpath(c, p) < 3) return p;
        }
        return -1;
    }
    return (godpath(c, 8) > 0 || fav == 8) ? rndn(9) : rndn(8);
}

// One design drawn whole: the attempts up to the first accepted one. The
// god's commander.
int drawdesign(int nation, int extra, int godtype, int budget)
{
    const int goodbless = rndn(100) < natattr(nation, nk_aigoodbless);
    int fav = -1;
    for (int p = 0; p < designpaths && fav < 0; p++)
        if (natattr(nation, nk_favpath + p) >= 1) fav = p;
    int c = -1;
    for (int attempt = 0; attempt < maxattempts; attempt++) {
        if (c >= 0) {
            // The refused god must leave the tables before the next one is made; kingdom's god is
            // cleared so that it does not point at a removed commander.
            removegroup(com[c].unr);
            kingdom[nation].god = -1;
        }
        dbg("randgod %d %d (retries %d, goodbless %d, gb %d)\n", nation, budget, attempt,
            natattr(nation, nk_aigoodbless), goodbless);
        int m = -1;
        for (int tries = 0; tries <= 100000; tries++) {
            const int t = rndn(lastmonster + 1);
            if (godchassisok(nation, t, godtype)) { m = t; break; }
        }
        if (m < 0) fatal("no legal god chassi (nation %d)", nation);
        c = cgu(nation, m);
        if (c < 0) fatal("randgod: failed to created god unit");
        kingdom[nation].god = static_cast<int16_t>(c);
        storedesignmagic(nation);
        const int newpath = std::max(10, monattr(godtypeof(c), mk_pathcost));
        std::memset(dominion[nation].scale, 0, sizeof dominion[nation].scale);

        const int u = com[c].unr;
        // Changes shape once to measure the strength of that form, then changes on, at most ten
        // times, until the unit is back in the chassis type m.
        shapechange(u);
        const int form = unit[u].mnr;
        for (int k = 0; k < 10 && unit[u].mnr != m; k++) shapechange(u);
        const int monstr = summonstr(form);
        dbg("  Start %d (%s, monstr %d)\n", pointsleft(nation, budget, godtype), monster[form].name, monstr);

        // The attribute holds the limit plus one, with 0 for no limit: 2 gives prison 1 at most,
        // and 0 gives -1, which is replaced by 2.
        int maxpr = monattr(m, mk_maxprison) - 1;
        if (maxpr < 0) maxpr = 2;
        const int natmax = nationdefattr(nation, nk(nk_maxprison));
        maxpr = std::min(maxpr, natmax > 0 ? natmax : 2);
        dominionrec &d = dominion[nation];
        if (godtype == 2) {
            d.prison = 0;
        } else {
            int pr;
            if (rndn(100) < 33) pr = 0;
            else if (rndn(100) < natattr(nation, nk_aiawake)) pr = 0;
            else pr = rndn(100) < 60 ? 1 : 2;
            pr = std::max({pr, monattr(m, mk_minprison), natattr(nation, nk_minprison)});
            d.prison = std::min(pr, maxpr);

            int l = drn(4);
            if (l < 2) l = drn(4);
            if (rndn(100) < extra) l++;
            if (rndn(200) < extra) l++;
            if (goodbless) l = std::max(l, 4);
            if (natattr(nation, nk_dyingdom) > 0) l = std::max(l, 5);
            const int base = std::max(1, monattr(m, mk_startdom));
            if (base == 1 && monstr < 75) l = std::min(l, 6);
            if (monstr >= 40 && base + l == 8) l++;
            com[c].domstr = static_cast<uint8_t>(base + std::min(l, 10 - base));
            setscales(nation, extra, m);

            // A deeper prison returns points, 150 from 0 to 1 and 200 from 1 to 2, so a poor
            // design is pushed down until it has 150. With p at 120 and prison 0, one step makes
            // it 270 and the loop ends. Half the strength of a mobile god counts as if it were
            // points.
            while (d.prison < maxpr) {
                int p = pointsleft(nation, budget, godtype);
                if (!isimmobile(u)) p += unitstr(u) / 2;
                if (p < 50 && maxpr == 2) {
                    d.prison = 2;
                    dbg("  prison maxed, %d\n", p);
                } else if (p < 150) {
                    d.prison++;
                    dbg("  prison raised, %d\n", p);
                } else {
                    break;
                }
            }
        }
        dbg("  Buy magic %d\n", pointsleft(nation, budget, godtype));

        int willing = 0;
        // Cheap new paths favour spreading out: newpath 10 gets two chances, 80 and then 40 in
        // 100, together 88; newpath 20 gets only the second and 30 neither.
        if (newpath <= 15) willing = rndn(100) < 80;
        if (!willing && newpath <= 25) willing = rndn(100) < 40;
        for (int i = 0; i <= 1000; i++) {
            const int left = pointsleft(nation, budget, godtype);
            const int n = pickpath(c, i, fav, willing);
            if (n < 0) continue;
            if (newpath <= 20 && godpath(c, n) >= 4 && rndn(100) < 75) continue;
            const int lv = godpath(c, n);
            if (lv == 0) {
                const int mm = std::min(newpath, 80);
                // A dearer path is opened less often: both draws must beat mm, which happens about
                // 77 times in 100 at newpath 10 and once in 100 at 80. The cap at 80 keeps that
                // last chance for higher costs.
                if (rndn(90) > mm && rndn(90) > mm && left >= newpath) setgodpath(nation, c, n, 1);
            } else if (lv < 10) {
                setgodpath(nation, c, n, lv + 1);
                if (pointsleft(nation, budget, godtype) < 0) setgodpath(nation, c, n, lv);
            }
            if (pointsleft(nation, budget, godtype) < 10) break;
        }
        // The last attempt stands as it is, so a god is returned whatever the tests below would
        // say.
        if (attempt == maxattempts - 1) break;
        int exp1 = -1, exp2 = 0, total = 0;
        for (int p = 0; p < designpaths; p++) {
            if (godpath(c, p) == 1) exp1 = p;
            if (godpath(c, p) == 1 || godpath(c, p) == 2) exp2++;
            total += godpath(c, p);
        }
        const int left = pointsleft(nation, budget, godtype);
        // The dearer a new path, the less a barely begun one is accepted: at newpath 30 or more a
        // single path at level 1 forces a retry, and at 40 or more so do two paths at level 1 or
        // 2.
        if (newpath >= 30 && exp1 >= 0) {
            dbg("retry, exp 1 (%d) points %d\n", exp1, left);
            continue;
        }
        if (exp2 >= 2 && newpath >= 40) {
            dbg("retry, %d exp 2\n", exp2);
            continue;
        }
        // Totals of 12 to 15 are refused in attempts 0 to 49 and accepted from 50 on; below 12
        // only the last attempt gets through.
        if (goodbless && (total < 12 || (total < 16 && attempt < 50))) {
            dbg("retry, no good bless %d\n", total);
            continue;
        }
        const int must = musthavemag(nation);
        if (must >= 0 && godpath(c, must) < 3) {
            dbg("retry, musthavemag %d\n", must);
            continue;
        }
        break;
    }
    return c;
}

// A copy of a design that outlives its commander. It keeps the monster type, not a commander or
// unit index, because that unit is removed before the next draw.
struct savedesign {
    int valid = 0;
    int points = 0;
    int mnr = 0;
    int domstr = 0;
    uint8_t path[NPATHS] = {};
    dominionrec dom{};
};

}  // namespace

int summonstr(int mnr)
{
    if (mnr < 1 || mnr >= monstercap) return 10;
    // The unit exists only to be measured and is removed before returning. A type out of range or
    // a failed creation answers 10.
    const int u = newunit(mnr, 0, -1, cm_preview);
    if (u < 0) return 10;
    const int v = unitstr(u);
    removegroup(u);
    return v;
}

int finetune(int nation, int cnr, int godtype, int extra)
{
    fatalif(nation < 0 || nation >= MAXNATIONS || cnr < 0 || cnr >= MAXCOMS, "finetune: bad p");
    if (godtype < 0) godtype = workoutgodtype(nation);
    const int budget = extra + (godtype == 2 ? DISCIPLEPOINTS : DESIGNPOINTS);
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return gdp(nation, godtype);
    const int m = unit[u].mnr;
    fatalif(m < 0 || m >= monstercap, "finetune: bad m");
    const int least = godtype == 2 ? 0 : std::max(1, monattr(m, mk_startdom));
    storedesignmagic(nation);
    int8_t *sc = dominion[nation].scale;
    if (godtype != 2) {
        int g = pointsleft(nation, budget, godtype);
        dbg("  Fine tune %d  (max %d)\n", g, budget);
        static const char *const what[4] = {"unluck -> %d\n", "unmagic -> %d\n", "chaos -> %d\n", "lazy -> %d\n"};
        const int order[4] = {4, 5, 0, 1};
        // A scale step down normally costs 40, hence the wish for at least 40 points. Scale 4 gets
        // up to four steps, then 5, 0 and 1: with 130 left, three steps on scale 4 leave 10 and
        // the others stay put, provided fsds lets the steps stand.
        for (int k = 0; k < 4; k++)
            for (int pass = 0; pass < 4; pass++)
                if (g > 39 && sc[order[k]] >= -4) {
                    sc[order[k]]--;
                    fsds(nation, m);
                    g = pointsleft(nation, budget, godtype);
                    dbg(what[k], sc[order[k]]);
                }
        for (int s : {4, 3, 1, 5})
            if (pointsleft(nation, budget, godtype) < 0 && sc[s] < 5) {
                sc[s]++;
                fsds(nation, m);
            }
        // The drawn dominion strength is replaced: it starts at 10 and falls until the design fits
        // or reaches the chassis's starting value, so dominion takes up the points that are left.
        com[cnr].domstr = 10;
        while (pointsleft(nation, budget, godtype) < 0 && com[cnr].domstr > least) {
            const int before = pointsleft(nation, budget, godtype);
            com[cnr].domstr--;
            dbg("  dom %d -> %d\n", before, pointsleft(nation, budget, godtype));
        }
    }
    // Last resort: random paths lose a level each, never below what the chassis has by itself.
    // After 300 draws the design may still be too dear, which the returned price shows.
    for (int k = 0; k < 300 && pointsleft(nation, budget, godtype) < 0; k++) {
        const int p = rndn(9);
        if (com[cnr].path[p] > monpath(m, p)) setgodpath(nation, cnr, p, com[cnr].path[p] - 1);
    }
    return gdp(nation, godtype);
}

int randgod(int nation, int extra, int godtype)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "randgod: bad nation");
    if (godtype < 0) godtype = workoutgodtype(nation);
    const int budget = extra + (godtype == 2 ? DISCIPLEPOINTS : DESIGNPOINTS);
    savedesign best;
    int c = -1;
    for (int redesign = 0; redesign < maxredesigns; redesign++) {
        if (c >= 0) {
            removegroup(com[c].unr);
            kingdom[nation].god = -1;
        }
        dominionrec &d = dominion[nation];
        const int keep0 = d.blesses[0];
        std::memset(d.scale, 0, sizeof d.scale);
        d.nbless = 0;
        std::memset(d.blesses, 0, sizeof d.blesses);
        d.blesses[0] = keep0;
        d.prison = 0;
        c = drawdesign(nation, extra, godtype, budget);
        for (int p = 0; p < designpaths; p++)
            if (com[c].path[p] != kingdom[nation].pathbyte[p]) fatal("randgod sm");
        finetune(nation, c, godtype, extra);
        // The list holds the slot 0 row alone (row 0 in a cleared record);
        // the chosen blessings follow it.
        d.nbless = 1;
        // Runs after finetune because that can lower path levels and shift scales, and both decide
        // which blessings may be taken.
        if (godtype != 2) chooseblesses(nation);

        std::memset(d.dname, 0, sizeof d.dname);
        std::snprintf(d.dname[0], sizeof d.dname[0], "%s", com[c].name);
        const int m = godtypeof(c);
        if (monattr(m, mk_triplegod) > 0) {
            const int three = monattr(m, mk_triple3mon) > 0;
            randomname(three ? m + 1 : m, d.dname[1], 2);
            randomname(three ? m + 2 : m, d.dname[2], 2);
        }
        const int points = gdp(nation, godtype);
        dbg("randgod design points: %d/%d, mode %d, t %d, player %d\n", points, budget, godtype, redesign, nation);
        if (points <= budget) return c;
        dbg("%d pnts > %d\n", points, budget);
        if (!best.valid || points < best.points) {
            best.valid = 1;
            best.points = points;
            best.mnr = m;
            best.domstr = com[c].domstr;
            std::memcpy(best.path, com[c].path, sizeof best.path);
            // Copied whole, with blessings, prison and names, because the next round clears these
            // fields in the live record.
            best.dom = d;
        }
    }
    // No design fitted the budget (a chassis that alone costs too much):
    // the cheapest design drawn stands.
    removegroup(com[c].unr);
    // Order matters when rebuilding: the god must be recorded and given its path levels before
    // storedesignmagic copies them to kingdom, and the strength set by cgu is overwritten by the
    // saved one.
    c = cgu(nation, best.mnr);
    fatalif(c < 0, "randgod: failed to created god unit");
    kingdom[nation].god = static_cast<int16_t>(c);
    dominion[nation] = best.dom;
    com[c].domstr = static_cast<uint8_t>(best.domstr);
    std::memcpy(com[c].path, best.path, sizeof best.path);
    storedesignmagic(nation);
    std::snprintf(com[c].name, sizeof com[c].name, "%s", best.dom.dname[0]);
    dbg("randgod: nation %d has no design within %d points; keeping the cheapest, %d\n", nation, budget,
        best.points);
    return c;
}
