/*
 * Screens the spells a commander might cast in battle, and keeps caster and unit readings for as
 * long as one choice lasts. startchoice fills a spellchooser once; spellcandidate then tests
 * spells against it one by one. The choice readers answer from the innermost living choicelevels,
 * which its constructor links into openlevels and its destructor unlinks. With none open they call
 * the plain functions, and the caster readers also do so when the open one belongs to another
 * commander.
 */
#include "battle/magic/spellchoice.h"

#include <algorithm>
#include <cstdint>

#include "world/battle/battlefield.h"
#include "magic/items/itemspells.h"
#include "world/tables/spell.h"
#include "magic/spells/spellbook.h"
#include "battle/magic/spellscore.h"
#include "world/units/unitarmor.h"
#include "battle/magic/spellaicache.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "battle/magic/castspell.h"
#include "battle/magic/communion.h"
#include "world/armies/commagic.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

int choicelevelmode = 0;
long long choicelevelhits = 0, choicelevelmisses = 0;

namespace {

constexpr int UNTAKEN = -999999;
choicelevels *openlevels = nullptr;

// The kept answer of the open choice, taken with `take` the first time.
int kept(int cnr, int path, int (&slot)[10], int (*take)(int, int))
{
    // In checking mode the reading is taken again and a difference counted, but the kept value is
    // still the one returned.
    int &v = slot[path];
    if (v == UNTAKEN) return v = take(cnr, path);
    choicelevelhits++;
    if (choicelevelmode > 0 && take(cnr, path) != v) choicelevelmisses++;
    return v;
}

// What the open choice read of the units it weighs spells on: one slot a
// unit and reading, for the choice's generation.
struct unitslot {
    // A slot counts only while this equals the open choice's generation, so a new number empties
    // the whole table without touching it.
    uint32_t gen;
    int unr;
    int what;
    int64_t value;
};
constexpr int UNITSLOTS = 8192;
unitslot unitkept[UNITSLOTS];
uint32_t choicegen = 0;

// The readings kept.
enum : int { rd_prot, rd_protinv, rd_mr, rd_fireres, rd_coldres, rd_poisonres, rd_shockres, rd_count };

int64_t readunit(int unr, int what)
{
    switch (what) {
    case rd_prot: return getprot(unr, 0);
    case rd_protinv: return getprot(unr, uint64_t{1} << 21);
    case rd_mr: return getmr(unr);
    case rd_fireres: return unitattr(unr, ukey::fireres, 1);
    case rd_coldres: return unitattr(unr, ukey::coldres, 1);
    case rd_poisonres: return unitattr(unr, ukey::poisonres, 1);
    default: return unitattr(unr, ukey::shockres, 1);
    }
}

// A reading of the unit, kept by the open choice; a unit under trial
// (spellaimark) is read afresh.
int64_t keptread(int unr, int what)
{
    // The mark is found by remainder, so a unit sharing its mark with one under trial is read
    // afresh too, which costs time but not correctness.
    if (!openlevels || openlevels->cnr < 0 || unr < 0 || unr >= MAXUNITS || spellaimark[unr % SPELLAIMARKS])
        return readunit(unr, what);
    // Different readings can fall on one slot: unit 1170's rd_mr gives 1170 * 7 + 2 = 8192, slot
    // 0, the place of unit 0's rd_prot. Hence unit and reading are compared as well, and the later
    // reading overwrites the earlier.
    unitslot &p = unitkept[size_t(unr * rd_count + what) % UNITSLOTS];
    if (p.gen == openlevels->gen && p.unr == unr && p.what == what) {
        choicelevelhits++;
        if (choicelevelmode > 0 && readunit(unr, what) != p.value) choicelevelmisses++;
        return p.value;
    }
    const int64_t v = readunit(unr, what);
    p = {openlevels->gen, unr, what, v};
    return v;
}

bool keeps(int cnr, int path)
{
    return openlevels && openlevels->cnr == cnr && cnr >= 0 && path >= 0 && path < 10;
}

}  // namespace

// A negative mode stores -1 as the commander, which fails the tests of both keeps and keptread, so
// all readings take the plain road.
choicelevels::choicelevels(int c) : cnr(choicelevelmode < 0 ? -1 : c), outer(openlevels)
{
    forget();
    openlevels = this;
}

// This restores the enclosing choice whatever is open now, so scopes must end in reverse order of
// their start. The enclosing one still has its own generation, and its surviving unit slots answer
// again.
choicelevels::~choicelevels() { openlevels = outer; }

void choicelevels::forget()
{
    for (int p = 0; p < 10; p++) level[p] = bonus[p] = gems[p] = UNTAKEN;
    prec = UNTAKEN;
    // Zero is the mark of an unused slot. When the counter wraps, old stamps could match new
    // generations, so the slots are cleared and counting restarts at 1.
    if (++choicegen == 0) {
        for (unitslot &p : unitkept) p.gen = 0;
        choicegen = 1;
    }
    gen = choicegen;
}

int choicegm(int cnr, int path)
{
    if (!keeps(cnr, path)) return gm(cnr, path);
    return kept(cnr, path, openlevels->level, gm);
}

int choicecommbonus(int cnr, int path)
{
    if (!keeps(cnr, path)) return commbonus(cnr, path);
    return kept(cnr, path, openlevels->bonus, commbonus);
}

int choicegems(int cnr, int path)
{
    if (!keeps(cnr, path)) return combatgems(cnr, path);
    return kept(cnr, path, openlevels->gems, combatgems);
}

int choiceprec(int cnr)
{
    const int u = cnr >= 0 && cnr < MAXCOMS ? com[cnr].unr : -1;
    if (!keeps(cnr, 0)) return getprec(u);
    int &v = openlevels->prec;
    if (v == UNTAKEN) return v = getprec(u);
    choicelevelhits++;
    if (choicelevelmode > 0 && getprec(u) != v) choicelevelmisses++;
    return v;
}

int choiceprot(int unr, uint64_t wflags)
{
    // Of the weapon's flags, protection reads only whether invulnerability
    // counts: spells of other flags share the answer.
    return int(keptread(unr, (wflags & (uint64_t{1} << 21)) ? rd_protinv : rd_prot));
}

int choicemr(int unr) { return int(keptread(unr, rd_mr)); }

int64_t choiceres(int unr, ukey key)
{
    switch (key) {
    case ukey::fireres: return keptread(unr, rd_fireres);
    case ukey::coldres: return keptread(unr, rd_coldres);
    case ukey::poisonres: return keptread(unr, rd_poisonres);
    case ukey::shockres: return keptread(unr, rd_shockres);
    default: return unitattr(unr, key, 1);
    }
}

// The choice count is written only on the way to returning 0, so the other chooser functions need
// a successful start.
int startchoice(spellchooser &ch, int c, int fav, int gems, int skipcap, const char *who)
{
    ch.cnr = c;
    ch.unr = com[c].unr;
    ch.fav = fav > 0 ? fav : 0;
    ch.gems = gems;
    ch.skipcap = skipcap;
    ch.who = who;
    const int u = ch.unr;
    if (u < 0 || u >= MAXUNITS) return -9;
    ch.nation = unit[u].owner;
    ch.inbook.reset();
    // The book ends at its first negative entry; numbers beyond the spell table are passed over to
    // keep the bitset index in range.
    if (ch.nation >= 0 && ch.nation < MAXNATIONS)
        for (int i = 0; i < SPELLBOOKLEN && spellbook[ch.nation][i] >= 0; i++)
            if (spellbook[ch.nation][i] < MAXSPELLS) ch.inbook.set(static_cast<size_t>(spellbook[ch.nation][i]));
    const bool firstside = unit[u].owner == leftplayer;
    // The unit's flag makes it sparing, except on leftplayer's side in a battle land whose terrain
    // has bit 29.
    ch.conservative = (unit[u].flags2 & (1ull << 31)) &&
                      !(batland >= 0 && (landmap[batland].terrain & (1ull << 29)) && firstside);
    if (unit[u].fatigue > 99 || unit[u].hp < 1 || unit[u].lnr < 0) return -9;
    if (!haspaths(c) && gispl(c, 0) < 1) return -9;
    resetspellaicache();
    ch.choices = esc(c);
    return 0;
}

int randomfavchance(const spellchooser &ch)
{
    // An ordered favourite returns before any draw is made.
    if (ch.fav > 0) return 0;
    const int64_t K = unitattr(ch.unr, ukey(389), 1);
    if (K > 0 && rndn(100) < K) {
        dbg("random favchance = %d\n", int(K));
        // With 20 choices the chance is 5; with none or one it is 50; above 100 the division gives
        // 0 and is lifted to 1.
        return std::max(1, 100 / std::max(ch.choices, 2));
    }
    return 0;
}

// The tests run in a fixed order because some draw random numbers: moving a test across a draw
// changes which spells consume one, and so the later rolls.
int spellcandidate(const spellchooser &ch, int s, int withmod)
{
    const spellrec &r = spell[s];
    const int u = ch.unr, c = ch.cnr;
    const bool isfav = s == ch.fav;
    if (r.school < 0 || r.path[0] < 0 || r.effect >= 10000) return -1;
    if (!ch.inbook.test(static_cast<size_t>(s))) {
        // A spell outside the book still passes when this attribute is at least 1 and reaches the
        // spell's reslevel.
        const int64_t a = unitattr(u, ukey(388), 1);
        if (a < 1 || a < r.reslevel) return -1;
    }
    if (spellattr(s, ukey(779)) > 0 && isfixedmorale(u)) return -1;
    // Both values are themselves attribute keys: the unit must have the first at 1 or more and the
    // second below 1.
    const int64_t need = spellattr(s, ukey(718)), bar = spellattr(s, ukey(719));
    if (need > 0 && unitattr(u, ukey(need), 1) < 1) return -1;
    if (bar > 0 && unitattr(u, ukey(bar), 1) >= 1) return -1;
    // With 60 choices the skip chance is 10 percent; with 90 and a skipcap of 30 it is 30, not 40.
    // The favourite is never skipped and draws nothing.
    if (ch.choices > 50 && !isfav && rndn(100) < std::min(ch.choices - 50, ch.skipcap)) {
        dbg2("%s: No eval %s, choices %d\n", ch.who, r.name, ch.choices);
        return -1;
    }
    if (r.fatigue >= 100) {
        if (ch.conservative && !isfav) {
            dbg2("%s: No eval %s due to conservative\n", ch.who, r.name);
            return -1;
        }
        if (!ch.gems) {
            dbg2("%s: No eval %s due to gems\n", ch.who, r.name);
            return -1;
        }
    }
    // The level is compared without the communion bonus, so a sparing caster passes over spells he
    // could reach only with that help.
    if (ch.conservative && !isfav && choicegm(c, r.path[0]) < r.pathlevel[0]) {
        dbg2("calcbestspell: No eval %s due to conservative and higher level (%d vs %d)\n", r.name,
             gm(c, r.path[0]), r.pathlevel[0]);
        return -1;
    }
    const int64_t bad = spellattr(s, ukey(735));
    if (bad >= 1 && choicegm(c, r.path[0]) >= bad && !isfav) {
        dbg2("calcbestspell: No eval %s due to aibadlvl\n", r.name);
        return -1;
    }
    if (!isfav) {
        const int64_t no = spellattr(s, ukey(742));
        if (no > 0) {
            dbg2("comp_castspell: eval %s  auto bad %d\n", r.name, int(no));
            return -1;
        }
        if (stupidspell(c, s)) {
            dbg2("comp_castspell: eval %s  spell is stupid now\n", r.name);
            return -1;
        }
    }
    if (withmod) {
        // The tests from here on bind the favourite too.
        const int64_t m = spellattr(s, ukey(743));
        if (m < -99) {
            dbg2("comp_castspell: eval %s  auto bad100 %d\n", r.name, int(m));
            return -1;
        }
        if (spellattr(s, ukey(745)) > 0) {
            int n = 0;
            for (int v = 0; v <= highestunit; v++) {
                if (unit[v].hp <= 0 || unit[v].lnr != batland || unit[v].owner == ch.nation) continue;
                n += unit[v].cnr >= 0 ? 2 : 1;
            }
            // At fatigue 200 a sparing caster wants dn(8) + 5 enemies and another dn(3) + 2, with
            // an enemy commander counted as two.
            const int want = ch.conservative ? dn(8) + 1 + r.fatigue / 50 : dn(3) + 1 + r.fatigue / 200;
            if (n < want) {
                dbg2("comp_castspell: eval %s  too few targets\n", r.name);
                return -1;
            }
        }
    }
    return 1;
}
