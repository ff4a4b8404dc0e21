/*
 * Collects the squares and units an area effect covers, and moves bolts that leap from victim to
 * victim. The list is one shared array in use from index 0 to hblast; addblasts empties it first,
 * so it holds one area at a time. Bolts sit in a fixed table where a caster of -2 marks a free
 * slot: newbounce claims one, bounceblast strikes with it until its bounces run out and then frees
 * it, and lowerhbounce shrinks the range in use.
 */
#include "battle/magic/blastlist.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/batsound.h"
#include "world/battle/battlefield.h"
#include "battle/units/batops.h"
#include "battle/magic/hitunit.h"
#include "world/tables/spell.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/battlespr.h"
#include "world/nations/names.h"
#include "world/tables/weapon.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

blastlistrec blasts;
int hblast = -1;
bouncerec bounce[MAXBOUNCES];
int hbounce = -1;

void clearblasts()
{
    hblast = -1;
}

// Compares squares alone, so an entry made for a unit also marks its square as taken.
static bool listed(int x, int y)
{
    for (int i = 0; i <= hblast; i++)
        if (blasts.x[i] == x && blasts.y[i] == y) return true;
    return false;
}

int addblast(int x, int y, int unr)
{
    if (x < 0 || y < 0 || x >= battlefield.width || y >= battlefield.height) return -1;
    if (unr == -1 && listed(x, y)) return -1;
    if (hblast >= MAXBLASTS - 1) {
        dbg("*** out of blasts\n");
        return -1;
    }
    hblast++;
    blasts.x[hblast] = int16_t(x);
    blasts.y[hblast] = int16_t(y);
    blasts.unr[hblast] = unr;
    return hblast;
}

void addblastgroup(int x, int y, int unr, int wholegroup)
{
    if (unr < 0) {
        addblast(x, y, -1);
        return;
    }
    // A master of 0 or more is the index of the group's lead, and the lead itself carries -2. A
    // unit outside such a group is added alone.
    int lead = unit[unr].master >= 0 ? unit[unr].master : unr;
    if (!wholegroup || unit[lead].master != -2) {
        addblast(x, y, unr);
        return;
    }
    addblast(x, y, lead);
    for (int m : unit[lead].mount) {
        if (m < 0) break;
        addblast(x, y, m);
    }
}

void addblastbeam(int x0, int y0, int x1, int y1)
{
    dbg("addblastbeam %d %d -> %d %d\n", x0, y0, x1, y1);
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0) return;
    int n = std::abs(x1 - x0) + std::abs(y1 - y0);
    if (n == 0) return;
    // Positions run in hundredths of a square from the middle of the start square. From (0,0) to
    // (3,1) n is 4 and the steps are 75 and 25, giving (0,0), (1,0), (2,1) and (2,1) again, which
    // addblast drops.
    int px = x0 * 100 + 50, py = y0 * 100 + 50;
    int sx = (x1 - x0) * 100 / n, sy = (y1 - y0) * 100 / n;
    for (int i = 0; i < n; i++) {
        addblast(px / 100, py / 100, -1);
        px += sx;
        py += sy;
    }
}

static int weapattr(int w, int key)
{
    if (w <= 0 || w >= weaponcap) return 0;
    for (const auto &a : weapon[w].attr) {
        if (a.key == 0) break;
        if (a.key == key) return a.value;
    }
    return 0;
}

int addblasts(int unr, int x, int y, int count, int weapon, int spell)
{
    clearblasts();
    int n = std::min(std::max(count, 1), 100);
    addblast(x, y, -1);
    for (int i = 1; i < n; i++) {
        // A walk from the centre until it leaves the squares taken; a walk
        // that wanders off the field is lost.
        int bx = x, by = y;
        for (int guard = 0; guard < 10000; guard++) {
            bx += rndn(3) - 1;
            by += rndn(3) - 1;
            if (!listed(bx, by)) break;
        }
        if (!listed(bx, by)) addblast(bx, by, -1);
    }
    if (unr == -1) return hblast + 1;
    if (weapattr(weapon, 938) >= 1 || spellattr(spell, ukey(938)) > 0) {
        int ux = -1, uy = -1;
        getbatpos(unr, &ux, &uy);
        // Fixed before the loop because the beams append to the same list; their squares must not
        // start beams of their own.
        int last = hblast;
        for (int i = 0; i <= last; i++) addblastbeam(ux, uy, blasts.x[i], blasts.y[i]);
    }
    return hblast + 1;
}

void clearbounces()
{
    for (auto &b : bounce) b.caster = -2;
    hbounce = -1;
}

int newbounce()
{
    // Freed slots below hbounce are used again before the range grows.
    int s = -1;
    for (int i = 0; i <= hbounce && i < MAXBOUNCES; i++)
        if (bounce[i].caster == -2) {
            s = i;
            break;
        }
    if (s < 0) {
        if (hbounce >= MAXBOUNCES - 1) {
            dbg("*** out of bb\n");
            return -1;
        }
        s = ++hbounce;
    }
    // The countdown starts at 0, so the first bounceblast strikes at once unless the caller sets a
    // delay.
    bounce[s] = bouncerec{};
    bounce[s].caster = -1;
    for (auto &u : bounce[s].struck) u = -1;
    return s;
}

void lowerhbounce()
{
    while (hbounce >= 0 && bounce[hbounce].caster == -2) hbounce--;
}

static int isqrt(int v)
{
    return v <= 0 ? 0 : int(std::sqrt(double(v)));
}

void bounceblast(int slot, int elapsed)
{
    if (slot < 0 || slot >= MAXBOUNCES) return;
    bouncerec &b = bounce[slot];
    if (b.caster == -2) return;
    b.countdown = int16_t(b.countdown - elapsed);
    if (b.countdown > 0) return;
    int lastu = b.nstruck > 0 ? b.struck[b.nstruck - 1] : -1;
    int nearc[100], farc[100], nn = 0, nf = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != batland) continue;
        int ux, uy;
        getbatpos(u, &ux, &uy);
        if (ux < 0 || uy < 0) continue;
        // The last victim gets a distance beyond any range, so a bolt never strikes it twice
        // running. Others are rounded down: an offset of (3,5) counts as 5, which is near for a
        // range of 10.
        int d = u == lastu ? 999999 : isqrt((ux - b.x) * (ux - b.x) + (uy - b.y) * (uy - b.y));
        if (d <= b.range / 2) {
            if (nn < 100) nearc[nn++] = u;
        } else if (d <= b.range) {
            if (nf < 100) farc[nf++] = u;
        }
    }
    int t = -1;
    // Units within half the range go first; the outer half is drawn from only when nobody is near.
    if (nn > 0) t = nearc[rndn(nn)];
    else if (nf > 0) t = farc[rndn(nf)];
    if (t < 0) {
        b.bounces = 0;
    } else {
        dbg("bounceblast %d bounces to %s (%d, close %d, faar %d)\n", slot, unitname(t), t, nn, nf);
        if (b.nstruck < BOUNCEHITS) b.struck[b.nstruck++] = t;
        int tx, ty;
        getbatpos(t, &tx, &ty);
        // The bolt leaps from where it last struck to its new victim, with
        // its crack heard from the victim's side of the field.
        fieldlinefx(b.px, b.py, float(tx), float(ty), b.sprite);
        b.px = float(tx);
        b.py = float(ty);
        b.x = int16_t(tx);
        b.y = int16_t(ty);
        if (b.sound > 0) batsound(b.sound, bv_soundvol(tx, ty), soundpan(tx), 10);
        int pen = b.caster >= 0 ? int(unitattr(b.caster, ukey(162), 1)) : 0;
        hitunit(b.caster, t, b.damage, b.effect, b.spec, 0, pen, 4, 0, 0);
        b.bounces--;
    }
    // Time overshot is not carried over, so one call makes at most one leap.
    b.countdown = b.interval;
    if (b.bounces <= 0) b.caster = -2;
}
