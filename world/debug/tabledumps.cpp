/*
 * Walks the monster, item and history tables and prints the rows worth a look. The item list adds
 * a weapon score and an attribute score per item; the resistance, cost and turn dumps filter by
 * value. Scores and costs go to standard output, flushed at the end, while resistances and turns
 * go to the log.
 */
#include "world/debug/tabledumps.h"

#include <cstdint>
#include <cstdio>

#include "runtime/log.h"
#include "world/game/endstats.h"
#include "world/provinces/land.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/unitattr.h"

namespace {

// Forge cost raises: what the item costs, not what it gives.
constexpr int64_t COSTRAISE1 = 1400;
constexpr int64_t COSTRAISE2 = 1401;

// The scores add up, so a weapon with several flags gets each weight, and a negative weight lowers
// the total.
struct flagweight {
    uint64_t bit;
    int score;
};
// What a flag adds to a weapon's worth; a two-handed grip costs the
// wielder his shield.
constexpr flagweight FLAGWEIGHTS[] = {
    {wf_armorpiercing, 10}, {wf_armornegating, 20}, {wf_mrnegates, 15}, {wf_mrnegateseasily, 15},
    {wf_fire, 5},           {wf_cold, 5},           {wf_shock, 5},      {wf_poison, 5},
    {wf_acid, 5},           {wf_charge, 5},         {wf_soulslaying, 20}, {wf_twohanded, -10},
};

struct resname {
    ukey key;
    const char *word;
};
constexpr resname RESISTANCES[] = {
    {ukey::fireres, "fireres"}, {ukey::coldres, "coldres"}, {ukey::poisonres, "poisonres"}, {ukey::shockres, "shockres"}};

// A row counts only if it has a name and is not the table's end marker, so gaps in the numbering
// are passed over.
bool montypeused(int m) { return monster[m].name[0] && !ismonend(m); }
// Items at the itemlevel_free level are left out too, from both the scores and the resistance
// dump.
bool itemused(int i) { return item[i].name[0] && !isitemend(i) && item[i].constlevel != itemlevel_free; }
bool outsidenormal(int64_t v) { return v < -20 || v > 20; }

}  // namespace

int weaponscore(int wnr)
{
    // Row 0 and numbers outside the table score 0, so callers may pass an item's weapon field
    // unchecked.
    if (wnr <= 0 || wnr >= weaponcap) return 0;
    const weaprec &w = weapon[wnr];
    // Damage 5, attack 1 and length 2 give 10 + 3 + 4 = 17; a two-handed grip then brings it to 7.
    int s = static_cast<int>(w.dmg) * 2 + w.att * 3 + w.len * 2;
    // An effect or a secondary weapon adds a flat amount, whatever it does.
    if (w.effect != 0) s += 5;
    if (w.secondary > 0) s += 10;
    for (const flagweight &f : FLAGWEIGHTS)
        if (w.flags & f.bit) s += f.score;
    return s;
}

int itemattrscore(int inr)
{
    if (inr <= 0 || inr >= MAXITEMS) return 0;
    const itemrec &it = item[inr];
    int s = it.armor > 0 ? 10 : 0;
    // The list ends at the first zero key or at its full length. Attributes count 5 each
    // regardless of their value, so armour and two attributes make 20.
    for (int a = 0; a < itemattrcap && it.attr[a].key != 0; a++)
        if (it.attr[a].key != COSTRAISE1 && it.attr[a].key != COSTRAISE2) s += 5;
    return s;
}

void itemscores()
{
    for (int i = 1; i < MAXITEMS; i++) {
        if (!itemused(i)) continue;
        const itemrec &it = item[i];
        // itemscores skips higher item types and items without a valid weapon, so weaponscore's 0
        // for a bad number never shows up here.
        if (it.type > it_shield || it.weapon <= 0 || it.weapon >= weaponcap) continue;
        if (it.ispare != 0 || it.ispare2 != 0) continue;
        const int w = weaponscore(it.weapon), a = itemattrscore(i);
        std::printf("%d\t%d\t%d\t%s\n", w + a, w, a, it.name);
    }
    std::fflush(stdout);
}

void resdump()
{
    for (int m = 1; m < monstercap; m++) {
        if (!montypeused(m)) continue;
        for (const resname &r : RESISTANCES) {
            const int v = monattr(m, r.key);
            if (outsidenormal(v)) mess("%s (%d) has %s %d\n", monster[m].name, m, r.word, v);
        }
    }
    for (int i = 1; i < MAXITEMS; i++) {
        if (!itemused(i)) continue;
        for (const resname &r : RESISTANCES) {
            // Tested at full width and narrowed only for printing, so a huge value can't wrap into
            // the normal range and be missed.
            const int64_t v = itemattr(i, r.key);
            if (outsidenormal(v)) mess("%s (%d) has %s %d\n", item[i].name, i, r.word, static_cast<int>(v));
        }
    }
}

void fixedcosts()
{
    for (int m = 1; m < monstercap; m++) {
        if (!montypeused(m)) continue;
        const int g = monster[m].gcost;
        if (g < 1 || g > 4999 || monattr(m, ukey::pathcost) != 0) continue;
        std::printf("%d %s  mcost %d\n", m, monster[m].name, g);
    }
    std::fflush(stdout);
}

void turndump()
{
    // The current turn is included, and the loop also stops at the end of the history array.
    // Provinces start at 1 and are bounded by both the history and the land table.
    for (int t = 0; t <= endstats.turns && t < STATTURNS; t++) {
        mess("--- turn %d ---\n", t);
        for (int l = 1; l < STATLANDS && l < MAXLAND; l++) {
            const int v = endstats.landval[0][t][l];
            if (v != 0) mess("%s\t%d\n", land[l].name, v);
        }
    }
}
