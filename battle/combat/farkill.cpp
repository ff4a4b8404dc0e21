/*
 * Plays a remote-attack ritual out step by step, with its whole state in globals, so only one
 * ritual can run at a time. When efkr is called with farkillstep at 0 it fixes the number of steps
 * and the area code and clears the map of struck squares. Each call then has farkilltarget choose
 * a square, sends the battle twin's effect there and returns the wait before the next call, or 0
 * at the end.
 */
#include "battle/combat/farkill.h"

#include <cstdio>
#include <cstring>

#include "battle/batsound.h"
#include "world/battle/battlefield.h"
#include "battle/units/batops.h"
#include "units/pickers.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/nations/names.h"
#include "world/units/unit.h"

int farkillstep;
int farkillsteps;
int farkillarea;
uint8_t farkillstruck[250][250];

namespace {

// Field-wide rituals that leave some squares alone: the percent of tries
// refused.
int refusalpct(int k)
{
    switch (k) {
    case 661: return 25;
    case 662: return 95;
    case 663: return 50;
    case 664: return 90;
    case 665: return 75;
    default: return 0;
    }
}

bool manysteps(int k) { return k == 661 || k == 663 || k == 666; }

bool freesquare(int x, int y) { return onfield(x, y) && farkillstruck[x][y] == 0; }

// The square struck by this step; false when a field-wide ritual found no
// square left.
bool farkilltarget(int k, int *tx, int *ty)
{
    const int w = battlefield.width;
    const int h = battlefield.height;
    if (k <= 600) {
        const int t = randomunit(batland, -1, -1);
        if (t >= 0) {
            int x = -1, y = -1;
            getbatpos(t, &x, &y);
            // Two throws of -2 to 2 on each axis shift the aim by up to 4 squares, near misses
            // being likelier than far ones.
            for (int n = 0; n < 2; n++) {
                x += rndn(5) - 2;
                y += rndn(5) - 2;
            }
            if (freesquare(x, y)) {
                *tx = x;
                *ty = y;
                return true;
            }
        }
        *tx = 2 + rndn(w - 4);
        *ty = 2 + rndn(h - 4);
        return true;
    }
    const int pct = refusalpct(k);
    for (int tries = 0; tries < 1000; tries++) {
        const int x = 1 + rndn(w - 2);
        const int y = 1 + rndn(h - 2);
        if (!freesquare(x, y)) continue;
        if (pct > 0 && rndn(100) < pct) {
            // A refused square is marked as if struck, so it stays untouched for the rest of the
            // ritual.
            farkillstruck[x][y] = 1;
            continue;
        }
        *tx = x;
        *ty = y;
        return true;
    }
    return false;
}

}  // namespace

int efkr(int cnr, int snr)
{
    fatalif(snr > 7999 || snr < 0, "efkr");
    fatalif(cnr < 0 || cnr >= MAXCOMS, "efkr");
    const int caster = com[cnr].unr;
    const spellrec &s = spell[snr];
    const int L = s.path[0] >= 0 ? gm(cnr, s.path[0]) : 0;
    if (farkillstep == 0) {
        // Each thousand in nbr stands for one L: 2005 with L at 3 becomes 1008, then 11, which is
        // 5 plus twice 3.
        int n = s.nbr;
        while (n >= 1000) n = n - 1000 + L;
        const int k = s.aoe;
        if (k > 600) n = manysteps(k) ? 5000 : 1500;
        farkillsteps = n;
        farkillarea = k;
        std::memset(farkillstruck, 0, sizeof farkillstruck);
    }
    dbg("farkill: execute %s from %s", s.name, comname(cnr));
    char twin[100];
    std::snprintf(twin, sizeof twin, "farkill: %.35s", s.name);
    int b = spellname2nbr(twin);
    if (b < 0) {
        dbg("*** no spell called '%s'", twin);
        b = spellname2nbr("Lightning Bolt");
    }

    const int k = farkillarea;
    int x = -1, y = -1;
    if (b < 0) {
        // Without a battle twin and without the stand-in bolt the step
        // strikes nothing; the ritual still runs its course.
        mess("*** efkr: no battle spell for '%s', step skipped", s.name);
    } else if (farkilltarget(k, &x, &y)) {
        farkillstruck[x][y] = 1;
        if (spell[b].sound > 0) batsound(spell[b].sound, bv_soundvol(), 128, 25);
        addmvspl(caster, b, L, x, y, caster >= 0 ? unit[caster].owner : -1);
    } else {
        // With no square left, one step is made the total, so the test below ends the ritual.
        farkillsteps = 1;
    }

    farkillstep++;
    if (farkillstep >= farkillsteps) return 0;
    // The wait runs from 10 to 19, 59 or 209 ticks, shortest for rituals of many steps.
    const int u = manysteps(k) ? 10 : k > 600 ? 50 : 200;
    return rndn(u) + 10;
}
