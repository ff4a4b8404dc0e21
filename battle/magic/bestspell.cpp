/*
 * Scores the spells a commander could cast now and returns the number of the highest, or -9. Known
 * spells go first, scored by evalspell and scaled by their own attribute; spells from gispl follow
 * and compete with the same running best. A favourite wins through a large bonus, not by skipping
 * the contest, so it still has to score above 0 by itself. A waiting communion effect or a random
 * roll can make a spell the favourite along the way.
 */
#include "battle/magic/bestspell.h"

#include <algorithm>
#include <cstring>

#include "world/battle/battlefield.h"
#include "magic/items/itemspells.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "battle/magic/spellchoice.h"
#include "battle/magic/spelleval.h"
#include "battle/magic/spellscore.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {
constexpr int FAVBONUS = 1000000;

// Takes the unit effect off the unit.
void clearfx(int u, int key)
{
    for (int i = 0; i < UNITEFFECTS; i++)
        if (unit[u].effkey[i] == key) {
            unit[u].effkey[i] = 0;
            unit[u].effval[i] = 0;
        }
}

int radiusfor(int area)
{
    if (area == 1) return 0;
    if (area == 2 || area == 3 || area == 1000 || area == 1001) return 1;
    return 2;
}

}  // namespace

int calcbestspell(int c, int fav, int round, int mayusegems)
{
    fatalif(c >= MAXCOMS, "calcbestspell: bad cnr");
    if (c < 0) return -9;
    choicelevels levels(c);
    spellchooser ch;
    if (startchoice(ch, c, fav, mayusegems, 60, "calcbestspell") < 0) return -9;
    const int u = ch.unr;
    int J = randomfavchance(ch);
    if (ch.fav <= 0) {
        const bool master = getunitfx(u, ukey(620)) >= 1, slave = getunitfx(u, ukey(621)) >= 1;
        // A waiting master or slave effect sets the favourite only when none was ordered. Both
        // effects are cleared even if no fitting spell was found, so the wish is tried once.
        if (master || slave) {
            const char *name = nullptr;
            if (gm(c, 4) > 0) name = master ? "Communion Master" : "Communion Slave";
            else if (gm(c, 8) > 0) name = master ? "Sabbath Master" : "Sabbath Slave";
            if (name) {
                const int s = spellname2nbr(name);
                if (s > 0) ch.fav = s;
            }
            clearfx(u, 620);
            clearfx(u, 621);
            levels.forget();
        }
    }
    dbg2(" %s calcbestspell (turn %d, favspell %s) (mayusegems %d, choices %d)\n", com[c].name, round,
         ch.fav > 0 ? spell[ch.fav].name : "none", mayusegems, ch.choices);
    int best = -9, bestscore = 0;
    for (int s = 150; s < MAXSPELLS && !isspellend(s); s++) {
        const spellrec &r = spell[s];
        if (r.reslevel >= 128 && r.reslevel <= 254) continue;
        if (spellcandidate(ch, s, 1) <= 0) continue;
        int tx, ty;
        int sc = evalspell(c, s, 0, round, mayusegems, &tx, &ty);
        if (sc > 0) {
            const int64_t m = spellattr(s, ukey(743));
            // Attribute 743 is a percentage on top of 100: a score of 40 with 50 becomes 60. The
            // floor of 1 keeps a strongly negative value from ruling the spell out.
            sc = int(std::max<int64_t>(1, (m + 100) * sc / 100));
            dbg2("calcbestspell: eval %s  result %d (aimod %d)\n", r.name, sc, int(m));
            // One success at most: the chance drops to 0 once a spell has been made the favourite.
            if (J > 0 && rndn(100) < J && std::strcmp(r.name, "Communion Slave") != 0) {
                dbg("random favspell = %s\n", r.name);
                ch.fav = s;
                J = 0;
            }
            if (s == ch.fav) sc += FAVBONUS;
        }
        if (sc > bestscore) {
            // Looked at only when the spell would take the lead, which spares the count of
            // neighbours for the rest. The score may drop here, hence the second comparison below.
            if (r.effect == 10 || r.effect == 11 || r.effect == 23) {
                if (spellpointcheck(ch.nation, s)) sc = 1;
                else if (r.aoe > 0) {
                    const int rad = radiusfor(r.aoe);
                    const int n = countsamenear(u, s, rad);
                    if (n > 0) {
                        const int m = std::min(n, 5);
                        dbg2("%d (rad %d) nearby preparing %s, reduce score\n", n, rad, r.name);
                        // Division rounded up, so the score stays at least 1: 10 shared by 3 gives
                        // 4.
                        sc = (sc - 1 + m) / m;
                    }
                }
            }
        }
        if (sc > bestscore) {
            dbg2("best spell so far  %s (score%d)\n", r.name, sc);
            best = s;
            bestscore = sc;
        } else if (sc > 0) {
            dbg2("loser spell %s (score %d)\n", r.name, sc);
        }
    }
    // The list ends at the first number not above 0. These spells are scored without gems and
    // without attribute 743, and a tie leaves the earlier pick in place.
    for (int n = 0; n < 50; n++) {
        const int g = gispl(c, n);
        if (g <= 0) break;
        int tx, ty;
        int sc = evalspell(c, g, 1, round, 0, &tx, &ty);
        if (sc > 0 && g == ch.fav) sc += FAVBONUS;
        if (sc > bestscore) {
            dbg2("best spl so far (item) %s (score%d)\n", spell[g].name, sc);
            best = g;
            bestscore = sc;
        } else {
            dbg2("loser spell (item) %s (score %d)\n", spell[g].name, sc);
        }
    }
    if (bestscore <= 0) return -9;
    fatalif(best < 0, "cbs bs<0");
    return best;
}
