/*
 * Turns the state of the world into one row of statistics and keeps track of which nation may look
 * at whose rows. updatescorelist walks the provinces and units to gather sums, hands them to
 * scorerow for every nation, then stores the province snapshot in endstats. updategraphknowers
 * writes the last visible row into the viewers' kingdom records through setgraphknow, and
 * getgraphknow reads it back by way of graphturn, which cuts it at the last recorded turn.
 */
#include "world/game/scorelist.h"

#include <algorithm>
#include <cstdint>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/game/endstats.h"
#include "world/magic/enchquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/nations/natvalues.h"
#include "world/nations/rescost.h"
#include "world/provinces/fort.h"
#include "world/provinces/income.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/provinces/thronevals.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/montype.h"
#include "world/units/unit.h"

namespace {

constexpr int32_t gf_opengraphs = 1 << 1;      // every nation sees every graph
constexpr int32_t gf_epicresearch = 1 << 12;   // level-9 spells researched one by one
constexpr int VICTORY_ASCENSION = 6;
constexpr int ENCH_ALLSEEING = 15;             // its caster's team sees every graph
constexpr nkey nk_revealgraphs = static_cast<nkey>(262);
// Must stay below 65536: values are stored as 16-bit patterns, so 65000 sits in the int16_t table
// as -536 and becomes 65000 again only when read through uint16_t.
constexpr int SCOREMAX = 65000;

int row(int turn) { return std::clamp(turn, 0, STATTURNS - 1); }

int capped(int64_t v) { return int(std::clamp<int64_t>(v, 0, SCOREMAX)); }

// Sums the cost of every level reached in the seven schools plus each school's respoints, and
// scores a tenth of it: a sum of 1234 gives 123.
int researchscore(int n)
{
    const spellstuffrec &s = spellstuff[n];
    int64_t sum = 0;
    for (int school = 0; school < 7; school++) {
        for (int lvl = 1; lvl <= s.reslevel[school]; lvl++) sum += researchcost(lvl);
        sum += s.respoints[school];
    }
    // The book is read up to its first negative entry, so entries behind a gap would not count.
    if (gameinfo.gameflags & gf_epicresearch)
        for (int i = 0; i < SPELLBOOKLEN && spellbook[n][i] >= 0; i++) {
            const int sp = spellbook[n][i];
            if (sp < MAXSPELLS && spell[sp].reslevel == 9) sum += researchcost(9);
        }
    return capped(sum / 10);
}

// The nine values of one nation; the province and army sums are gathered by
// the caller in one walk over the tables.
void scorerow(int n, int t, const int *provinces, const int *forts, const int64_t *dom, const int64_t *army)
{
    const int c = kingdom[n].controller;
    int v[STATVALUES] = {};
    // Nations of controller 0 or 3 keep the zeros, which are still written below, so a row used
    // again holds no old values for them.
    if (c != 0 && c != 3) {
        v[sc_provinces] = capped(provinces[n]);
        v[sc_forts] = capped(forts[n]);
        v[sc_income] = capped(getkinc0(n));
        // Called for what it leaves in visincome, which is read at once: entries 0..7 are summed
        // as gems, entry 8 is blood.
        visinc(n);
        int64_t gems = 0;
        for (int p = 0; p < 8; p++) gems += visincome[p];
        v[sc_gems] = capped(gems);
        v[sc_blood] = capped(visincome[8]);
        v[sc_research] = researchscore(n);
        v[sc_dominion] = capped(dom[n] / 2);
        v[sc_army] = capped(army[n] / 4);
        if (gameinfo.victory == VICTORY_ASCENSION) v[sc_ascension] = capped(nationthrones(n));
    }
    for (int k = 0; k < STATVALUES; k++) endstats.natval[k][t][n] = int16_t(uint16_t(v[k]));
}

// Returns a reference so that setgraphknow can assign through it. A kind other than 0 or 1 lands
// in ntab3; graphturn pairs kinds and tables the same way, so change both together.
int16_t &knowledge(int viewer, int nation, int kind)
{
    kingdomrec &k = kingdom[viewer];
    return kind == 0 ? k.ntab1[nation] : kind == 1 ? k.ntab2[nation] : k.ntab3[nation];
}

// Every teammate of b sees the group of every nation.
void teamseesall(int b, int t, int group)
{
    for (int m = 5; m < MAXNATIONS; m++)
        if (m == b || sameteam(m, b)) setgraphknow(m, -1, t, group);
}

}  // namespace

void updatescorelist(int turn)
{
    dbg2("updatescorelist %d\n", turn);
    const int t = row(turn);
    // Static arrays keep the sums of the previous call, so they must be zeroed before each tally.
    static int provinces[MAXNATIONS], forts[MAXNATIONS];
    static int64_t dom[MAXNATIONS], army[MAXNATIONS];
    std::fill(std::begin(provinces), std::end(provinces), 0);
    std::fill(std::begin(forts), std::end(forts), 0);
    std::fill(std::begin(dom), std::end(dom), 0);
    std::fill(std::begin(army), std::end(army), 0);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        const landrec &p = land[l];
        if (p.owner >= 0 && p.owner < MAXNATIONS) provinces[p.owner]++;
        if (p.fortnr > 0 && p.fortowner >= 0 && p.fortowner < MAXNATIONS) forts[p.fortowner]++;
        // Each province adds 10 beside its strength, and scorerow halves the total: two provinces
        // of strength 4 and 6 give 14 + 16 = 30, a score of 15.
        if (p.domstr > 0 && p.domnation >= 0 && p.domnation < MAXNATIONS) dom[p.domnation] += p.domstr + 10;
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp > 0 && r.mnr > 0 && r.owner >= 0 && r.owner < MAXNATIONS) army[r.owner] += monsize(r.mnr);
    }
    {
        // The rows change no unit: the world's income bonus is summed once.
        const worldincomehold once;
        for (int n = 0; n < MAXNATIONS; n++) scorerow(n, t, provinces, forts, dom, army);
    }
    // Runs past highestland on purpose: unused provinces are written as 0, so a shared row such as
    // 249 keeps nothing from an earlier recording.
    for (int l = 1; l < STATLANDS && l < MAXLAND; l++) {
        const landrec &p = land[l];
        const bool used = l <= highestland;
        endstats.landval[0][t][l] = used ? p.fortowner : 0;
        endstats.landval[1][t][l] = used ? p.domnation : 0;
        endstats.landval[2][t][l] = used ? corpses(l) : 0;
        uint8_t marks = 0;
        if (used) {
            // Held to three bits so that a large value cannot spill into the throne mark at bit 3.
            if (p.fortnr > 0 && p.fortnr < MAXFORTS) marks |= uint8_t(std::clamp<int>(fort[p.fortnr].fval1, 0, 7));
            if (thronevalue(l) > 0) marks |= 1 << 3;
            if (p.claimed > 0) marks |= 1 << 4;
            if (p.temple > 0) marks |= 1 << 5;
        }
        endstats.landbyte[0][t][l] = used ? uint8_t(p.domstr) : 0;
        endstats.landbyte[1][t][l] = marks;
    }
    // Assigned, not raised: recording an earlier turn lowers the limit that graphturn and
    // landhistory apply.
    endstats.turns = int16_t(t);
}

// Overwrites what the viewer knew, so a smaller turn takes knowledge away. A group other than the
// four kg_ values changes nothing.
void setgraphknow(int viewer, int nation, int turn, int group)
{
    fatalif(viewer < 0 || viewer >= MAXNATIONS, "setgraphknow: bad viewer");
    fatalif(nation < -1 || nation >= MAXNATIONS, "setgraphknow: bad nation");
    // Limited only to what an int16_t holds. Turn 300 is kept as 300, and graphturn cuts it to the
    // last recorded row on reading.
    const int16_t t = int16_t(std::clamp(turn, -1, 32767));
    const int lo = nation < 0 ? 0 : nation, hi = nation < 0 ? MAXNATIONS - 1 : nation;
    for (int b = lo; b <= hi; b++) {
        if (group == kg_all || group == kg_mundane) knowledge(viewer, b, 0) = t;
        if (group == kg_all || group == kg_magic) knowledge(viewer, b, 1) = t;
        if (group == kg_all || group == kg_dominion) knowledge(viewer, b, 2) = t;
    }
}

int getgraphknow(int viewer, int nation, int category)
{
    if (viewer < 5) return -1;
    // Ascension scores have no knowledge table: any viewer from 5 up sees them to the last
    // recorded turn.
    if (category == sc_ascension) return endstats.turns;
    const int kind = category < 0 ? -1
                     : category == sc_gems || category == sc_blood || category == sc_research ? 1
                     : category == sc_dominion ? 2
                                               : 0;
    return graphturn(viewer, nation, kind);
}

void setteamgraphknow(int nation, int other, int turn, int group)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "setteamgraphknow: bad nation");
    for (int n = 5; n < MAXNATIONS; n++)
        if (n == nation || sameteam(n, nation)) setgraphknow(n, other, turn, group);
}

int nationingame(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    const int c = kingdom[nation].controller;
    return c == 1 || c == 2 || c == -1 || c == -2;
}

landhist landhistory(int row, int lnr)
{
    fatalif(lnr < 0 || lnr >= STATLANDS, "landhistory: bad lnr");
    // With nothing recorded turns is -1; the max keeps the upper bound from falling below the
    // lower one, so row 0 is read.
    const int r = std::clamp(row, 0, std::max<int>(endstats.turns, 0));
    return {endstats.landval[0][r][lnr], endstats.landval[1][r][lnr], endstats.landval[2][r][lnr],
            int(int8_t(endstats.landbyte[0][r][lnr])), endstats.landbyte[1][r][lnr]};
}

void updategraphknowers(int turn)
{
    dbg2("updategraphknowers %d\n", turn);
    if (turn < 1) return;
    for (int b = 5; b < MAXNATIONS; b++) {
        // Open graphs need no team or effect checks, and this also opens nations of controller 0,
        // which the closed case skips.
        if (gameinfo.gameflags & gf_opengraphs) {
            for (int v = 5; v < MAXNATIONS; v++) setgraphknow(v, b, turn, kg_all);
            continue;
        }
        if (kingdom[b].controller == 0) continue;
        for (int m = 5; m < MAXNATIONS; m++)
            if (m == b || sameteam(m, b)) setgraphknow(m, b, turn, kg_all);
        if (findench(ENCH_ALLSEEING, -1, b) >= 0 || nationfndf(b, nk_revealgraphs, 999))
            teamseesall(b, turn, kg_all);
        // The effect's value doubles as the group number: 3 opens the magic graphs. Values other
        // than 0, 3 and 5 are only logged.
        for (int v = 0; v <= 7; v++) {
            const int has = nationfndf(b, nk_revealgraphs, v);
            dbg("fnf %d %d %d\n", b, v, has);
            if (has && (v == kg_mundane || v == kg_magic || v == kg_dominion)) teamseesall(b, turn, v);
        }
        if (gamewinner() >= 0) teamseesall(b, turn, kg_all);
    }
}
