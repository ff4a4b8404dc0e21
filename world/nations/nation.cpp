/*
 * Holds the nation table, gives it its starting rows, and answers questions about a nation from
 * its own definition, its team leader's definition or pretender design, or the provinces, monster
 * types and units tied to it. A nation's attributes are key and value pairs read from the front up
 * to the first 0 key, and the same key may occur more than once. The attribute lookups answer a
 * nation number outside the table with 0 or the caller's default. Questions about provinces go by
 * the fort holder, not by who has units there.
 */
#include "world/nations/nation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/tables/lastrow.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/nations/nationteams.h"
#include "world/provinces/recruit.h"
#include "world/provinces/sites.h"
#include "world/nations/teams.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

std::array<nationrec, MAXNATIONS> nation;

namespace {

// The shipped rows over a table that is already all zeros.
void fillbuiltinnations()
{
    // Only fields that differ from zero are written here and in the end row, so the table must be
    // all zeros beforehand. Row 0 keeps row state 0, which is neither the empty nor the end mark.
    nationrec &indep = nation[0];
    snprintf(indep.name, sizeof indep.name, "%s", "Independents");
    snprintf(indep.epithet, sizeof indep.epithet, "%s", "Free Folk of the Wilds");
    snprintf(indep.filestem, sizeof indep.filestem, "%s", "indep");

    nationrec &end = nation[1];
    snprintf(end.name, sizeof end.name, "%s", "end");
    end.rowstate = NATROW_END;
}

}  // namespace

// Clears every row before refilling, so rows that mods changed or added are lost as well.
void setbuiltinnations()
{
    memset(nation.data(), 0, sizeof(nation));
    fillbuiltinnations();
}

// The table holds its shipped rows before anything can read it; a dynamic
// initialiser writes only those rows, so the rest of the 1.2 MB table stays
// among the untouched zeroed statics.
static const bool nations_ready = (fillbuiltinnations(), true);

namespace {

bool validnation(int nat)
{
    return nat >= 0 && nat < MAXNATIONS;
}

// The nation whose pretender and definition speak for a playable nation's
// team; nations 0..4 speak for themselves.
int leaderof(int nat)
{
    // Indexes the kingdom table directly, so callers check nat first. The leader number comes from
    // data, and is range-checked again before it selects a row.
    return nat < FIRSTPLAYABLE ? nat : kingdom[nat].nationnr;
}

int combine(int a, int b, int sum)
{
    // For 3 and 5 this gives 8 with sum set and 5 without. Starting from 0, a lone -2 lowers a sum
    // but leaves the larger-of result at 0.
    return sum ? a + b : std::max(a, b);
}

// Monster rows a nation-wide scan looks at: up to the end row.
int lastmontype()
{
    // The result is the last type to look at, so loops use <=: an end row at 120 below the cap
    // gives 119.
    return std::min(monendrow(), monstercap) - 1;
}

}  // namespace

// A stored 0 and a missing key look the same here; nationdefattrnth with a default of its own
// tells them apart.
int nationdefattr(int nat, nkey key)
{
    return nationdefattrnth(nat, key, 0, 0);
}

int nationdefattr2(int nat, nkey key)
{
    return nationdefattr(nat, key);
}

int nationdefattrnth(int nat, nkey key, int def, int n)
{
    if (!validnation(nat) || n < 0) return def;
    const nationrec &r = nation[nat];
    int k = 0;
    for (int i = 0; i < NATIONATTRS && r.attrkey[i] != 0; i++) {
        if (r.attrkey[i] != keynr(key)) continue;
        // k counts the matches passed so far. If the key occurs with values 7 and 9, n = 1 passes
        // the 7 and returns 9, while n = 2 falls through to def.
        if (k++ == n) return static_cast<int>(r.attrval[i]);
    }
    return def;
}

int nationdefhasattr(int nat, nkey key, int value)
{
    if (!validnation(nat)) return 0;
    const nationrec &r = nation[nat];
    // Looks at every occurrence of the key, not just the first, and compares the stored 64-bit
    // value without narrowing it.
    for (int i = 0; i < NATIONATTRS && r.attrkey[i] != 0; i++)
        if (r.attrkey[i] == keynr(key) && r.attrval[i] == value) return 1;
    return 0;
}

int teamnationdefattr(int nat, nkey key)
{
    if (!validnation(nat)) return 0;
    return nationdefattr(leaderof(nat), key);
}

int kingdomattr(int nat, nkey key)
{
    if (!validnation(nat)) return 0;
    const int lead = leaderof(nat);
    // The leader number indexes the dominion table below, so it needs its own check even though
    // nat has passed.
    if (!validnation(lead)) return 0;
    const dominionrec &d = dominion[lead];
    for (int i = 0; i < DOMATTRS && d.attrkey[i] != 0; i++)
        if (d.attrkey[i] == keynr(key)) return static_cast<int>(d.attrval[i]);
    return 0;
}

int nationdefattrsum(int nat, nkey key, int sum, int team)
{
    // The definition value is the starting point: with 2 there and provinces giving 1 and 4, the
    // answer is 7 with sum set and 4 without.
    int v = nationdefattr(nat, key);
    if (!validnation(nat)) return v;
    for (int l = 1; l <= lastland(); l++) {
        const int h = land[l].fortowner;
        if (h != nat && !(team && sameteam(h, nat))) continue;
        v = combine(v, landsiteattr(l, key, sum, 0), sum);
    }
    return v;
}

int teamsiteattrsum(int nat, nkey key, int sum)
{
    // Unlike nationdefattrsum, this leaves the definition out and takes in the whole team's
    // provinces.
    int v = 0;
    if (!validnation(nat)) return 0;
    for (int l = 1; l <= lastland(); l++) {
        if (!sameteam(land[l].fortowner, nat)) continue;
        v = combine(v, landsiteattr(l, key, sum, 0), sum);
    }
    return v;
}

int nationfndf(int nat, nkey key, int value)
{
    if (value != 0 && nationdefhasattr(nat, key, value)) return 1;
    if (!validnation(nat)) return 0;
    // Checked before the loop because highestland bounds the indexing of land.
    fatalif(highestland >= MAXLAND, "fndf");
    for (int l = 1; l <= highestland; l++) {
        if (land[l].fortowner != nat) continue;
        if (fndf(l, key, value, 0)) return 1;
    }
    return 0;
}

int isseanation(int nat)
{
    return nationdefattr(nat, nkey::uwnation) >= 1;
}

int nationsacredmon(int nat)
{
    if (!validnation(nat)) return -1;
    // A positive type named in the definition wins outright; the monster scans run only without
    // one.
    const int own = nationdefattr(nat, nkey::sacredmon);
    if (own > 0) return own;
    int best = -1, bestcost = 0;
    const int last = lastmontype();
    for (int t = 1; t <= last; t++) {
        if (!(monster[t].flags & mf_holy) || canrecruit(t, nat, 0) != 1) continue;
        const int c = gmc(t, 0, 0, -1);
        // The first candidate is taken whatever its cost. Later ones must be strictly dearer, so
        // equal costs keep the lowest type number.
        if (best < 0 || c > bestcost) {
            best = t;
            bestcost = c;
        }
    }
    if (best >= 0) return best;
    // No sacred troops at home: the dearest sacred type it may raise elsewhere.
    for (int t = 1; t <= last; t++) {
        if (!(monster[t].flags & mf_holy) || canrecruit(t, nat, 0) != 2) continue;
        // Blends two gmc results one to three in whole numbers: 40 and 20 give (40 + 60) / 4 = 25.
        const int c = (gmc(t, 0, 0, -1) + 3 * gmc(t, 0, 1, -1)) / 4;
        if (best < 0 || c > bestcost) {
            best = t;
            bestcost = c;
        }
    }
    return best;
}

int recmonattr(int nat, ukey key, int *type)
{
    // Set before any check, so the caller reads -1 on every path that finds nothing.
    if (type) *type = -1;
    if (!validnation(nat)) return 0;
    const int last = lastmontype();
    for (int t = 1; t <= last; t++) {
        if (canrecruit(t, nat, 0) <= 0) continue;
        const int v = monattr(t, key);
        // Zero counts as not having the attribute, and the first type with another value ends the
        // scan, even if a later type has a larger one.
        if (v == 0) continue;
        if (type) *type = t;
        return v;
    }
    return 0;
}

int nationhasunitattr(int nat, ukey key)
{
    // Clamped so that the scan stays inside the unit table.
    const int last = std::min(highestunit, MAXUNITS - 1);
    for (int u = 0; u <= last; u++) {
        if (unit[u].hp <= 0 || unit[u].owner != nat) continue;
        if (unitattr(u, key, 1) != 0) return 1;
    }
    return 0;
}

int poptypeattr(int poptype, nkey key)
{
    if (poptype < 0 || poptype >= MAXPOPTYPES) return 0;
    for (int i = 0; i < POPTYPEATTRS && poptypedef[poptype][i][0] >= 1; i++)
        if (poptypedef[poptype][i][0] == keynr(key)) return poptypedef[poptype][i][1];
    return 0;
}

int nationbyname(std::string_view name)
{
    // A string_view need not end in a zero byte but strcasecmp requires one, hence the copy. Names
    // too long to fit with that byte cannot match any row.
    char want[sizeof nation[0].name];
    if (name.size() >= sizeof want) return -1;
    memcpy(want, name.data(), name.size());
    want[name.size()] = 0;
    for (int i = FIRSTPLAYABLE; i < MAXNATIONS; i++) {
        const nationrec &r = nation[i];
        if (r.rowstate == NATROW_END) break;
        if (r.rowstate == NATROW_EMPTY) continue;
        if (strcasecmp(r.name, want) == 0) return i;
    }
    return -1;
}

int maxnationsinera(int era)
{
    int end = MAXNATIONS;
    for (int i = FIRSTPLAYABLE; i < MAXNATIONS; i++)
        if (nation[i].rowstate == NATROW_END) {
            end = i;
            break;
        }
    int n = 0;
    for (int i = FIRSTPLAYABLE; i < end; i++) {
        const nationrec &r = nation[i];
        if (r.rowstate == NATROW_EMPTY || r.era != era) continue;
        // A mod that redefines a nation under the same name replaces it.
        bool later = false;
        // Only the last row of a name within the era counts: if rows 10, 20 and 30 share one, 10
        // and 20 are dropped and 30 adds one. Case matters in this comparison, unlike in
        // nationbyname.
        for (int j = i + 1; j < end && !later; j++)
            later = nation[j].rowstate != NATROW_EMPTY && nation[j].era == era &&
                    strncmp(nation[j].name, r.name, sizeof r.name) == 0;
        if (!later) n++;
    }
    dbg2("maxnationsinera %d = %d\n", era, n);
    return n;
}

int nationpathbyte(int nat, int path)
{
    if (nat < FIRSTPLAYABLE || nat >= MAXNATIONS || path < 0 || path >= 10) return 0;
    return kingdom[nat].pathbyte[path];
}

int teampathbyte(int nat, int path)
{
    if (nat < FIRSTPLAYABLE || nat >= MAXNATIONS) return 0;
    // nationpathbyte checks the leader number in turn, so a leader below the playable range yields
    // 0.
    return nationpathbyte(kingdom[nat].nationnr, path);
}
