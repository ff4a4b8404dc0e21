/*
 * Picks the spell a computer-led commander casts this turn, aims it and hands it to castspell.
 * comp_castspell first tries the favourite, then scores the spell table and last the spells of his
 * items, keeping one best spell with its target square. anticipatespell then shifts that square
 * for flying spells, before the log line is written and the cast is made.
 */
#include "battle/magic/compcast.h"

#include <algorithm>
#include <cstring>

#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "battle/orders/missile.h"
#include "world/battle/batlog.h"
#include "battle/magic/castspell.h"
#include "magic/items/itemspells.h"
#include "world/tables/spell.h"
#include "battle/magic/spellchoice.h"
#include "battle/magic/spelleval.h"
#include "battle/magic/spellscore.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/nations/names.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {
// Meant to outweigh ordinary scores, so a favourite wins as soon as evalspell finds it worth
// casting at all.
constexpr int FAVBONUS = 1000000;
}

int anticipatespell(int c, int s, int *x, int *y)
{
    const spellrec &r = spell[s];
    // A spell that strikes at once needs no lead; a flying one is aimed
    // where its victim will be when it lands.
    if (r.flightspr[0] < 0 || !onfield(*x, *y)) return 0;
    const int t = battlefield.unit[*x][*y][0];
    if (t < 0) return 0;
    int skill = int(spellattr(s, ukey(302)));
    // With no skill of its own, a spell with a positive attribute 739 counts as 100 and keeps its
    // aim; the rest get 1.
    if (skill == 0) skill = spellattr(s, ukey(739)) > 0 ? 100 : 1;
    if (skill >= 100) return 0;
    const int u = com[c].unr;
    // antic works on copies, so the caller's aim is untouched when it fails.
    int ax = *x, ay = *y;
    if (!antic(u, t, skill, &ax, &ay)) return 0;
    dbg2("spell target anticipation (%s -> %s, sm %d) %d,%d -> %d,%d\n", unitname(u), unitname(t), skill, *x, *y, ax,
         ay);
    const int moved = ax != *x || ay != *y;
    *x = ax;
    *y = ay;
    return moved;
}

int comp_castspell(int c, int fav, int view, int round, int mayusegems)
{
    fatalif(c >= MAXCOMS, "com_castspl: bad cnr");
    if (c < 0) {
        dbg("com_castspl: bad cnr %d\n", c);
        return -1;
    }
    choicelevels levels(c);
    spellchooser ch;
    if (startchoice(ch, c, fav, mayusegems, 50, "comp_castspell") < 0) return -9;
    const int u = ch.unr;
    // A unit still under delay may not cast unless its attribute 334 is above 0.
    if (batdelay(unit[u]) > 0 && unitattr(u, ukey(334), 1) <= 0) return -9;
    int J = randomfavchance(ch);
    int best = -1, bestscore = 0, bx = -1, by = -1, bestitem = 0;
    bool done = false;
    // A favourite with a score above 0 ends the search at once. Otherwise both loops run, and the
    // first skips it as already judged.
    if (ch.fav > 0 && ch.fav < MAXSPELLS && spellcandidate(ch, ch.fav, 0) > 0) {
        int tx, ty;
        const int sc = evalspell(c, ch.fav, 0, round, mayusegems, &tx, &ty);
        if (sc > 0) {
            best = ch.fav;
            bestscore = sc + FAVBONUS;
            bx = tx;
            by = ty;
            done = true;
        }
    }
    for (int s = 150; !done && s < MAXSPELLS && !isspellend(s); s++) {
        const spellrec &r = spell[s];
        if (s == ch.fav || (r.reslevel >= 128 && r.reslevel <= 254)) continue;
        if (spellcandidate(ch, s, 0) <= 0) continue;
        int tx, ty;
        int sc = evalspell(c, s, 0, round, mayusegems, &tx, &ty);
        // Every worthwhile spell has a J percent chance of becoming the random favourite, but only
        // one can, since J drops to 0 after a hit. The two named spells are never favoured this
        // way.
        if (sc > 0 && J > 0 && rndn(100) < J && std::strcmp(r.name, "Communion Slave") != 0 &&
            std::strcmp(r.name, "Returning") != 0) {
            dbg("random favspell = %s\n", r.name);
            sc += FAVBONUS;
            J = 0;
        }
        if (sc > bestscore) {
            dbg2("best spell so far  %s (score%d)\n", r.name, sc);
            best = s;
            bestscore = sc;
            bx = tx;
            by = ty;
        } else if (sc > 0) {
            dbg2("loser spell %s (score %d)\n", r.name, sc);
        }
    }
    for (int n = 0; !done && n < 50; n++) {
        const int g = gispl(c, n);
        if (g <= 0) break;
        int tx, ty;
        int sc = evalspell(c, g, 1, round, 0, &tx, &ty);
        const bool isfav = sc > 0 && g == ch.fav;
        if (isfav) sc += FAVBONUS;
        // The strict comparison lets the commander's own spell win a tie against an item's. Item
        // spells are scored without gems.
        if (sc > bestscore) {
            dbg2("best spl so far (item) %s (score%d)\n", spell[g].name, sc);
            best = g;
            bestscore = sc;
            bx = tx;
            by = ty;
            bestitem = 1;
            if (isfav) break;
        } else {
            dbg2("loser spell (item) %s (score %d)\n", spell[g].name, sc);
        }
    }
    // -9 means that nothing was cast, -10 that castspell refused the chosen spell.
    if (bestscore <= 0) return -9;
    fatalif(best < 0, "ccs bs<0");
    levels.close();
    const spellrec &r = spell[best];
    anticipatespell(c, best, &bx, &by);
    batlog_mark(1);
    batlog(u, -1, 1, "%s casts %s", com[c].name, r.name);
    const int gems = mayusegems ? spellgems(c, best, combatgems(c, r.path[0]), 0, 0, ch.conservative, nullptr) : 0;
    const int res = castspell(c, best, gems, bx, by, bestitem, view);
    if (res < 0) dbg("Spell casted (returned %d)\n", res);
    batlog_flush();
    return res < 0 ? -10 : best;
}
