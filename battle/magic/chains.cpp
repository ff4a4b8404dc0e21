/*
 * Lands a spell or a missile on one battle square and walks the chain of spells or weapons behind
 * it. Each step scales the table's damage and area, calls blastsquare and lets the outcome help
 * decide whether the next link follows. The fx_ functions fit battle calls to the signatures of
 * the fxcalls table, through which moving sprites reach this code. setblastcalls has to fill that
 * table before a sprite lands, and resetbattlemagic does so along with clearing the shared blast
 * state.
 */
#include "battle/magic/chains.h"

#include <algorithm>

#include "world/battle/battlefield.h"
#include "battle/batsound.h"
#include "battle/magic/blast.h"
#include "battle/magic/blastlist.h"
#include "battle/magic/communion.h"
#include "world/tables/spell.h"
#include "battle/magic/spellscore.h"
#include "runtime/log.h"
#include "battle/units/batops.h"
#include "battle/view/batscene.h"
#include "scene3d/fxcalls.h"
#include "world/armies/commagic.h"
#include "world/provinces/land.h"
#include "world/tables/weapon.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

// Trades each full thousand for one level: 2005 at level 3 goes to 1008 and then to 11, which is 5
// + 2 * 3. Values below 1000, negative ones included, come back unchanged.
int64_t levelscaled(int64_t v, int level)
{
    while (v > 999) v = v - 1000 + level;
    return v;
}

int64_t missilescaled(int64_t v)
{
    return v >= 1000 ? v % 1000 + v / 1000 : v;
}

// The chains pass the damage of these effects on whole, since scaling a code of 1000 or more would
// turn it into another code.
int damageiscode(int e)
{
    switch (e) {
    case 1: case 10: case 11: case 21: case 23: case 31: case 43: case 54: case 126: case 130:
    case 165: case 166:
        return 1;
    default:
        return (e >= 144 && e <= 150) || (e >= 500 && e <= 699);
    }
}

int spellchainarea(int a, int level, int first)
{
    // An area of 10000 or more is scaled even for the first member: 11003 at level 4 becomes 1003
    // and then 7. Any other first member has its area cut to 1, except that 0 and 600 to 999 stay
    // as they are.
    if (a >= 10000) return int(levelscaled(a - 10000, level));
    if (first) return ((a >= 1 && a <= 599) || (a >= 1000 && a <= 9999)) ? 1 : a;
    if (a >= 1000) return int(levelscaled(a, level));
    return a;
}

int missilechainarea(int a, int first)
{
    // Counting from 1 in steps of 999 adds the thousands to the rest and keeps the area within 1
    // to 999: 12003 gives 3 + 2 = 5, and 1999 gives 1 where missilescaled would give 1000.
    if (a >= 10000) return a <= 10999 ? a - 10000 : (a - 10001) % 999 + 1;
    if (first) return ((a >= 1 && a <= 599) || (a >= 1000 && a <= 9999)) ? 1 : a;
    if (a >= 1000) return (a - 1) % 999 + 1;
    return a;
}

static int64_t wattr(int w, int key, int64_t dflt)
{
    for (const auto &a : weapon[w].attr) {
        // Key 0 ends the list, and the first entry with the key wins.
        if (a.key == 0) break;
        if (a.key == key) return a.value;
    }
    return dflt;
}

// The spell a chain member leads to, 0 none.
static int nextinchain(int s)
{
    int n = spell[s].nextspell;
    if (n == 0) {
        const uint64_t f = spell[s].sflags;
        // Without a named successor, flag 59 or 60 leads to the next spell in the table. Attribute
        // 724 does the same, but only where its terrain mask shares a bit with the battle's
        // province.
        if (f & ((1ull << 59) | (1ull << 60))) {
            n = s + 1;
        } else {
            int64_t t = spellattr(s, ukey(724));
            if (t != 0 && batland >= 0 && batland < MAXLAND && (landmap[batland].terrain & uint64_t(t))) n = s + 1;
        }
    }
    // A negative successor or one whose area is 0 ends the chain.
    if (n <= 0 || n >= MAXSPELLS || spell[n].aoe == 0) return 0;
    return n;
}

void spellblastsquare(int cnr, int snr, int lvl, int x, int y)
{
    if (x <= 0 || y <= 0 || snr < 1) return;
    dbg2("spellblastsquare cnr%d, spl%d, lvl%d\n", cnr, snr, lvl);
    const int cu = cnr >= 0 && cnr < MAXCOMS ? com[cnr].unr : -1;
    int s = snr, members = 0, res = 0;
    bool first = true;
    while (s >= 1 && s < MAXSPELLS) {
        if (++members > MAXCHAIN) {
            // A mod chained the spell into itself: the chain stops here.
            dbg("infinite nextspell loop '%s'\n", spell[snr].name);
            return;
        }
        const spellrec &r = spell[s];
        int64_t dmg = damageiscode(r.effect) ? r.damage : levelscaled(r.damage, lvl);
        int area = spellchainarea(r.aoe, lvl, first);
        dbg2("  spellblastsquare: %s (nof%d, dmg%d&%d, aoe%d, eff%d)\n", r.name, r.nbr, int(dmg),
             int(dmg >> 32), area, r.effect);
        int pen = 1;
        if (cnr >= 0 && cu >= 0) {
            // Penetration gains one for every two levels above the requirement: level 5 with a
            // communion bonus of 1 against a required 3 gives (6 - 3) / 2 = 1, plus attribute 162.
            // With no caster it stays 1.
            int p = r.path[0];
            int lv = p >= 0 ? gm(cnr, p) + commbonus(cnr, p) : 0;
            pen = (lv - r.pathlevel[0]) / 2 + int(unitattr(cu, ukey(162), 1));
        }
        // The first member lands once per call; later ones land as often as their scaled number of
        // effects says, and at least once.
        int count = first ? 1 : std::max(1, int(levelscaled(r.nbr, lvl)));
        for (int i = 0; i < count; i++)
            res = blastsquare(cu, x, y, 10, dmg, area, r.effect, r.sflags | (1ull << 30), 0, r.explspr[0],
                              r.explspr[1], pen, r.path[0], 0, 0, s, 0, 0);
        int next = nextinchain(s);
        // Flag 60 both links to the next spell and demands a result above 0. With several effects
        // res holds just the last one's result, whereas missileblastsquare keeps the best.
        if (next && (r.sflags & (1ull << 60)) && res <= 0) {
            dbg2("no nextifdmg, due to no damage\n");
            next = 0;
        }
        s = next;
        first = false;
    }
}

void missileblastsquare(int unr, int wnr, int x, int y, int64_t spec, int64_t xspec)
{
    if (x <= 0 || y <= 0 || wnr < 1 || wnr >= weaponcap) return;
    dbg2("missileblastsquare (%d, %s(%d) at %d,%d)\n", unr, weapon[wnr].name, wnr, x, y);
    int w = wnr, members = 0;
    bool first = true;
    bool noarea = false;
    while (w >= 1 && w < weaponcap) {
        if (++members > MAXCHAIN) {
            dbg("infinite nextmissile loop '%s'\n", weapon[wnr].name);
            return;
        }
        const weaprec &r = weapon[w];
        int64_t dmg = damageiscode(r.effect) ? r.dmg : missilescaled(r.dmg);
        int area = noarea ? 0 : missilechainarea(r.aoe, first);
        dbg2("  missileblastsquare: %s (nof%d, dmg%d&%d, aoe%d, eff%d, xspec0x%x)\n", r.name, r.nratt,
             int(dmg), int(dmg >> 32), area, r.effect, unsigned(xspec));
        int pen = (unr >= 0 && wattr(w, 611, 0) > 0) ? int(unitattr(unr, ukey(162), 1)) : 0;
        int path = int(wattr(w, 163, -1));
        int count = first ? 1 : std::max(1, int(r.nratt));
        int best = -1;
        for (int i = 0; i < count; i++)
            best = std::max(best, blastsquare(unr, x, y, 10, dmg, area, r.effect,
                                              uint64_t(spec) | r.flags | (1ull << 30), uint64_t(xspec), r.explspr[0],
                                              r.explspr[1], pen, path, 0, w, 0, first ? 1 : 0, 0));
        // The sign carries the condition: a positive successor follows only if some blast returned
        // more than 0, a negative one follows regardless under its positive number, and 0 ends the
        // chain.
        int next = r.secondary;
        if (next > 0) {
            dbg2("nextwep %d, d %d\n", next, best);
            if (best <= 0) next = 0;
        } else {
            next = -next;
        }
        if (next <= 0 || next >= weaponcap) break;
        noarea = weapon[next].aoe == 0;
        w = next;
        first = false;
    }
}

static void fx_missile(int unit, int weapon, int x, int y, int64_t s1, int64_t s2)
{
    missileblastsquare(unit, weapon, x, y, s1, s2);
}

static int fx_addblasts(int u, int x, int y, int area, int weapon, int spell, int16_t *xs, int16_t *ys, int cap)
{
    int n = addblasts(u, x, y, area, weapon, spell);
    // The caller's arrays hold cap entries, so further squares of the blast list are dropped and
    // the returned count is the number copied.
    n = std::min(n, cap);
    for (int i = 0; i < n; i++) {
        xs[i] = blasts.x[i];
        ys[i] = blasts.y[i];
    }
    return n;
}

static void fx_blast(int, int blastarg, int u, int x, int y, int64_t dmg, int eff, int blastval)
{
    blastsquare(u, x, y, 0, dmg, blastarg >= 0 ? blastarg : 0, eff, 0, 0, -1, 0, 1, blastval, 0, 0, 0, 0, 0);
}

static void fx_batpos(int u, int *x, int *y)
{
    getbatpos(u, x, y);
}

static void fx_sound(int sound, int volume, int pan, int spread)
{
    batsound(sound, volume, pan, spread);
}

static int fx_soundvol(int x, int y)
{
    return bv_soundvol(x, y);
}

static int fx_soundpan(int x, int)
{
    return soundpan(x);
}

// The moving sprites ask the battle where a unit stands (a spell flies from
// its caster's square, an explosion shows on its unit) and play their
// impact sounds through the battle's queue.
void setblastcalls()
{
    fxcalls.missileblastsquare = fx_missile;
    fxcalls.spellblastsquare = spellblastsquare;
    fxcalls.addblasts = fx_addblasts;
    fxcalls.blastsquare = fx_blast;
    fxcalls.getbatpos = fx_batpos;
    fxcalls.batsound = fx_sound;
    fxcalls.bv_soundvol = fx_soundvol;
    fxcalls.soundpan = fx_soundpan;
    setscenecalls();
}

void resetbattlemagic()
{
    clearblasts();
    clearbounces();
    lastblastvictim = -1;
    forcedblastlnr = forcedblastnation = -1;
    castsquad = -1;
    resetspellaicache();
    setblastcalls();
}
