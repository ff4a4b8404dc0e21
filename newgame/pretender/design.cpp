/*
 * Prices a pretender design, judges whether it is legal and builds the god commander it belongs
 * to. A design is spread over three places: scales, prison and blessings in dominion, the god's
 * index and paid path levels in kingdom, and the dominion strength and live path levels in com.
 * gdp adds up the cost from all three, and fg uses that sum together with the chassis, blessing,
 * path and prison rules. cgu makes the commander but leaves kingdom[nation].god to the caller, who
 * must set it before gdp, fg or storedesignmagic can use the new god.
 */
#include "newgame/pretender/design.h"

#include <algorithm>
#include <cstdlib>

#include "units/commander.h"
#include "units/unitfx.h"
#include "mods/genconst.h"
#include "newgame/pretender/blesslist.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/bless.h"
#include "world/nations/designvals.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationcount.h"
#include "world/provinces/fort.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/monpath.h"
#include "world/units/monshape.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"

namespace {

constexpr int designpaths = 9;  // Fire .. Blood; Holy is never designed
constexpr int maxpaidlevel = 10;
constexpr int scalecount = 6;

constexpr ukey mk_shapechange = static_cast<ukey>(193);
constexpr ukey mk_secondshape = static_cast<ukey>(194);
constexpr ukey mk_firstshape = static_cast<ukey>(195);
constexpr ukey mk_startdom = static_cast<ukey>(242);
constexpr ukey mk_pathcost = static_cast<ukey>(243);
constexpr ukey mk_minprison = static_cast<ukey>(600);
constexpr ukey mk_homerealm = static_cast<ukey>(602);
constexpr ukey uk_madeas = static_cast<ukey>(636);

constexpr nkey nk_homerealm = static_cast<nkey>(289);
constexpr nkey nk_uwnation = static_cast<nkey>(293);
constexpr nkey nk_noundeadgods = static_cast<nkey>(361);
constexpr int nk_defscale = 490;  // 490 + s: the scale value that costs nothing
constexpr int nk_scalemin = 120;  // 120 + s: scale s may not be below the value
constexpr int nk_scalemax = 126;  // 126 + s: scale s may not be above minus the value

constexpr int ai_controller = 2;

int startdom(int mnr)
{
    return monattr(mnr, mk_startdom);
}

}  // namespace

int workoutgodtype(int nation)
{
    if (isdisciple(nation)) return 2;
    return hasdisciples(nation) ? 1 : 0;
}

int domscalecost(int nation, int cnr, int basedom)
{
    fatalif(nation < 0 || nation >= MAXNATIONS || cnr < 0 || cnr >= MAXCOMS, "domscalecost: bad p");
    const int steps = com[cnr].domstr - basedom;
    int cost = 7 * trianglesum(steps, 100);
    const dominionrec &d = dominion[nation];
    for (int s = 0; s < scalecount; s++) {
        int dev;
        // For scale 2 the distance from the nation's ideal counts, never negative, so leaning
        // either way gives points back: ideal 1 and scale -1 make dev 2, which takes 80 off the
        // cost if the cap allows two steps. For the other scales the sign matters, and dev -2 adds
        // 80.
        if (s == 2)
            dev = std::abs(d.scale[2] - idealcold(nation, -1));
        else
            dev = d.scale[s] - nationdefattr(nation, static_cast<nkey>(nk_defscale + s));
        // Steps to the second-named side cost without limit; steps to the
        // first-named side give points back only up to the cap.
        cost += -40 * std::min(dev, static_cast<int>(tempscalecap));
    }
    return cost;
}

int gdp(int nation, int godtype)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "gdp: bad p");
    const int c = kingdom[nation].god;
    bugcheck(c < 0 || c >= MAXCOMS, "gdp: bad c (p%d, c%d, gt%d)", nation, c, godtype);
    if (c < 0 || c >= MAXCOMS) return 0;
    const int u = com[c].unr;
    bugcheck(u < 0 || u >= MAXUNITS, "gdp: bad u (p%d, c%d, u%d, gt%d)", nation, c, u, godtype);
    if (u < 0 || u >= MAXUNITS) return 0;
    const int m = unit[u].mnr;
    fatalif(m < 1 || m >= monstercap, "gdp: bad m");
    if (godtype < 0) godtype = workoutgodtype(nation);
    dbg2("GDP for player %d cnr %d unr %d = %s\n", nation, c, u, monster[m].name);

    int cost = godchassiscost(nation, m, godtype);
    dbg2("  chassis %d\n", cost);
    // A disciple pays nothing for dominion or scales. Others have dominion strength measured from
    // the chassis's starting value, taken as at least 1.
    if (godtype != 2) cost += domscalecost(nation, c, std::max(1, startdom(m)));
    dbg2("  dominion %d\n", cost);

    const int newpath = std::max(10, monattr(m, mk_pathcost));
    for (int p = 0; p < designpaths; p++) {
        const int paid = kingdom[nation].pathbyte[p];
        if (paid <= 0) continue;
        const int own = monpath(m, p);
        // Level 1 costs newpath, and each later level costs 8 times its distance from the
        // chassis's own level. With own 0, newpath 10 and paid 3 that is 10 + 16 + 24 = 50; with
        // own 2 and paid 4 it is 8 + 16 = 24.
        for (int j = own + 1; j <= paid && j <= maxpaidlevel; j++) cost += j == 1 ? newpath : 8 * (j - own);
    }
    dbg2("  magic %d\n", cost);

    // Prison 1 is the neutral point: 0 adds 150 and 2 gives 200 back. A disciple pays the 150
    // whatever its prison value.
    if (godtype == 2)
        cost += 150;
    else if (dominion[nation].prison == 0)
        cost += 150;
    else if (dominion[nation].prison == 2)
        cost -= 200;
    dbg2("  final %d\n", cost);
    return cost;
}

int fsds(int nation, int mnr)
{
    fatalif(nation >= MAXNATIONS, "fsds");
    if (nation < 0) return 1;
    dominionrec &d = dominion[nation];
    const int b = basemonster(mnr);
    for (int s = 0; s < scalecount; s++) {
        const int def = defscale(nation, b, s);
        // First the scale is held within two steps of the default for the chassis's base monster:
        // with def 1, a scale of 5 drops to 3.
        const int v = std::clamp(static_cast<int>(d.scale[s]), def - 2, def + 2);
        d.scale[s] = static_cast<int8_t>(std::clamp(v, -5, 5));
    }
    const nationrec &r = ::nation[nation];
    // The nation's own limits come after the chassis clamp and so override it. Entries are applied
    // in list order up to the first zero key. Key 122 with value 3 lifts scale 2 to at least 3,
    // while key 128 with value 3 pulls it down to -3 or less.
    for (int i = 0; i < NATIONATTRS && r.attrkey[i] != 0; i++) {
        const int key = r.attrkey[i];
        const int v = static_cast<int>(r.attrval[i]);
        if (key >= nk_scalemin && key < nk_scalemin + scalecount) {
            int8_t &sc = d.scale[key - nk_scalemin];
            if (sc < v) sc = static_cast<int8_t>(v);
        } else if (key >= nk_scalemax && key < nk_scalemax + scalecount) {
            int8_t &sc = d.scale[key - nk_scalemax];
            if (sc > -v) sc = static_cast<int8_t>(-v);
        }
    }
    return 1;
}

void storedesignmagic(int nation)
{
    if (nation < FIRSTPLAYABLE || nation >= MAXNATIONS) return;
    uint8_t *paid = kingdom[nation].pathbyte;
    const int c = kingdom[nation].god;
    // Without a valid god every paid level becomes 0, which also wipes levels stored earlier.
    for (int p = 0; p < NPATHS; p++) paid[p] = (c >= 0 && c < MAXCOMS) ? com[c].path[p] : 0;
}

int godchassisok(int nation, int mnr, int godtype)
{
    if (mnr < 1 || mnr >= monstercap) return 0;
    const int dom = startdom(mnr);
    if (dom < 1 && monattr(mnr, mk_pathcost) <= 0) return 0;
    // Only the first of a chain of shapes is a chassis.
    for (ukey k : {mk_shapechange, mk_firstshape, mk_secondshape}) {
        const int other = monattr(mnr, k);
        if (other >= 1 && other < mnr) return 0;
    }
    // Starting dominion divides the roles: a disciple's chassis may have at most 2, a team
    // leader's needs at least 3, and godtype 0 has no such limit.
    if (godtype == 2 && dom > 2) return 0;
    if (godtype == 1 && dom < 3) return 0;
    if (nation == -1) return 1;
    if (nation < 0 || nation >= MAXNATIONS) return 0;

    const uint64_t f = monster[mnr].flags;
    if (nationdefattr(nation, nk_uwnation) > 0) {
        if (!(f & (mf_amphibian | mf_aquatic | mf_pooramphibian))) return 0;
    } else if (f & mf_aquatic) {
        return 0;
    }
    const nationrec &r = ::nation[nation];
    // The nation's explicit list is settled before the undead and home realm rules: a listed
    // number admits the type even if its realm does not match, and the negated number bars it.
    for (int i = 0; i < NATGODS && r.god[i] != 0; i++) {
        if (r.god[i] == mnr) return 1;
        if (r.god[i] == -mnr) return 0;
    }
    if (nationdefattr(nation, nk_noundeadgods) > 0 && (f & mf_undead)) return 0;
    const int realm = monattr(mnr, mk_homerealm);
    // Walks the nation's home realms one by one; -1 marks the end, so a nation with none takes
    // only the types listed above.
    for (int n = 0;; n++) {
        const int home = nationdefattrnth(nation, nk_homerealm, -1, n);
        if (home == -1) return 0;
        if (home == realm) return 1;
    }
}

int randchassis(int nation, int godtype)
{
    for (int tries = 0; tries <= 500000; tries++) {
        const int m = rndn(lastmonster + 1);
        if (godchassisok(nation, m, godtype)) return m;
    }
    fatal("Nation %d has no valid god. (hm %d)", nation, lastmonster);
    return -1;
}

int aidpbonus(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    if (kingdom[nation].controller != ai_controller) return 0;
    // Each step of aiset[0] above 2 is worth 50 points: 5 gives 150, while 2 or less gives 0.
    return std::max(0, (kingdom[nation].aiset[0] - 2) * 50);
}

int magpathok(int nation)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "fg: bad p");
    const int c = kingdom[nation].god;
    if (c < 0 || c >= MAXCOMS) return 1;
    // A nation with several god units pools their paths for its blessings.
    const int gods = countgods(nation, -1, 99);
    const dominionrec &d = dominion[nation];
    const int n = std::clamp(d.nbless, 0, MAXBLESS);
    for (int i = 0; i < n; i++) {
        const int b = d.blesses[i];
        if (b < 0 || b >= MAXBLESSTYPES) continue;
        const blessrec &r = bless[b];
        const int need[2][2] = {{r.path0, r.cost0}, {r.path1, r.cost1}};
        for (const auto &q : need) {
            // A cost below 1 or a path outside 0 to NPATHS - 1 asks for nothing. A failure in path
            // 3 answers -13 and one in path 0 answers -10, so failures stay below zero and a
            // caller can test for <= 0.
            if (q[0] < 0 || q[0] >= NPATHS || q[1] < 1) continue;
            if (com[c].path[q[0]] < q[1] && gods <= 1) {
                dbg2("FGMINMAGIC %d\n", q[0]);
                return -10 - q[0];
            }
        }
    }
    return 1;
}

int fg(int nation, int gameturn, int godtype)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "fg: bad p");
    dbg("FG player %d, gameturn %d, godtype %d\n", nation, gameturn, godtype);
    if (gameturn >= 0) return 0;
    // Turn -2 judges an unstated godtype as an ordinary pretender; other negative turns work it
    // out from the disciple relations.
    if (godtype < 0) godtype = gameturn == -2 ? 0 : workoutgodtype(nation);
    const int c = kingdom[nation].god;
    bugcheck(c < 0 || c >= MAXCOMS, "fg: bad c %d", c);
    if (c < 0 || c >= MAXCOMS) return 1;
    const int u = com[c].unr;
    bugcheck(u < 0 || u >= MAXUNITS, "fg: bad u %d", u);
    if (u < 0 || u >= MAXUNITS) return 1;
    const dominionrec &d = dominion[nation];

    // Designs arrive from other players and servers: a list the bless table
    // cannot hold is illegal before anything is looked up by it.
    if (d.nbless < 0 || d.nbless > MAXBLESS) {
        dbg("FG bad b count %d\n", d.nbless);
        return 1;
    }
    for (int i = 0; i < d.nbless; i++)
        if (d.blesses[i] < 0 || d.blesses[i] >= MAXBLESSTYPES) {
            dbg("FG bad b %d\n", d.blesses[i]);
            return 1;
        }

    const int m = unit[u].mnr;
    // The god may be standing in its other shape, as cgu itself can create it, so either of the
    // two shapes may satisfy the chassis rule.
    const int other = (m >= 1 && m < monstercap) ? monattr(m, mk_shapechange) : 0;
    if (!godchassisok(nation, m, godtype) && !(other > 0 && godchassisok(nation, other, godtype))) {
        dbg("FG bad m %d (player %d, godtype %d)\n", m, nation, godtype);
        return 1;
    }

    const int points = gdp(nation, godtype);
    dbg("FG %d %d/%d\n", nation, points, DESIGNPOINTS);
    if (points > DESIGNPOINTS) return 1;

    // cnr -1 makes mblp count the paid levels, so the blessings must be covered by what the design
    // bought; the later path loop makes sure the god has no level beyond those.
    const int need = blesscost(nation, -1), have = mblp(nation, -1, -1);
    if (need > have) {
        dbg("FGB %d>%d\n", need, have);
        return 1;
    }

    for (int i = 0; i < d.nbless; i++) {
        const blessrec &r = bless[d.blesses[i]];
        const int code = r.domreq[0][0], level = r.domreq[0][1];
        if (code >= 0 && code < 6 && d.scale[code] < level) {
            dbg("FGSCALE %d<%d\n", d.scale[code], level);
            return 1;
        }
        if (code >= 6 && code < 12 && d.scale[code - 6] > -level) {
            dbg("FGNSCALE %d>%d\n", d.scale[code - 6], -level);
            return 1;
        }
        if (blessforbidden(nation, d.blesses[i])) {
            dbg("FGBLESSRES %d, p%d\n", d.blesses[i], nation);
            return 1;
        }
    }

    const int paths = magpathok(nation);
    if (paths <= 0) {
        dbg("FGMAGPATHOK %d\n", paths);
        return 1;
    }

    for (int p = 0; p < designpaths; p++)
        if (com[c].path[p] > kingdom[nation].pathbyte[p]) {
            dbg("FGSM %d %d %d\n", p, com[c].path[p], kingdom[nation].pathbyte[p]);
            return 1;
        }

    const int minprison = monattr(m, mk_minprison);
    if (minprison >= 1 && godtype != 2 && d.prison < minprison) {
        dbg("FGMINPRIS %d %d\n", d.prison, minprison);
        return 1;
    }
    return 0;
}

int cgu(int nation, int mnr)
{
    fatalif(mnr < 1 || mnr > 19999, "cgu: bad type");
    // A chassis whose other shape is the frailer one walks the world in it.
    const int other = monattr(mnr, mk_shapechange);
    if (other > 0 && other < monstercap && monster[other].hp < monster[mnr].hp) mnr = other;
    const int c = newcom_nowhere(mnr, nation);
    fatalif(c < 0 || c >= MAXCOMS, "bad godunit c");
    const int u = com[c].unr;
    fatalif(u < 0 || u >= MAXUNITS, "bad godunit u");
    com[c].comspare = 0;
    unit[u].flags2 |= ufbit(uf2_god);
    com[c].domstr = static_cast<uint8_t>(std::max(1, startdom(mnr)));
    setunitfx(u, uk_madeas, mnr);
    return c;
}

int designpathstep(int nation, int cnr, int path, int own, int dir)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS || path < 0 || path >= designpaths, "dps: bad c");
    uint8_t &lvl = com[cnr].path[path];
    if (dir > 0 && lvl < maxpaidlevel) lvl++;
    if (dir < 0 && lvl > own) lvl--;
    // Copies from the god recorded in kingdom, so cnr has to be that god already; otherwise the
    // paid levels would not follow this step.
    storedesignmagic(nation);
    return lvl;
}

int designscalestep(int nation, int mnr, int scale, int dir)
{
    fatalif(nation < 0 || nation >= MAXNATIONS || scale < 0 || scale >= scalecount, "dss: bad p");
    dominionrec &d = dominion[nation];
    d.scale[scale] = static_cast<int8_t>(std::clamp(d.scale[scale] + dir, -3, 3));
    // fsds runs last and rechecks all six scales, so the answer can lie outside -3..3 or show no
    // change: with a default of 0 and scale 2, a step up gives 3 and is cut back to 2.
    fsds(nation, mnr);
    return d.scale[scale];
}
