#include "scene3d/battlefx/movingspr.h"

#include <algorithm>
#include <climits>

#include "world/battle/battlefield.h"
#include "world/battle/sqflags.h"
#include "scene3d/view/bvstate.h"
#include "world/tables/spell.h"
#include "runtime/arith.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/battlespr.h"
#include "scene3d/fxcalls.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/tables/weapon.h"
#include "world/units/unit.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"

mstable ms;
int hms = -1;
int mslive = 0;
int lms = MAXMS;
std::recursive_mutex mslock;
std::atomic<bool> msshared{false};

namespace {

// Attribute numbers read from spells and weapons.
constexpr ukey at_speed = static_cast<ukey>(302);
constexpr ukey at_fromside = static_cast<ukey>(720);
constexpr ukey at_sound1 = static_cast<ukey>(721);
constexpr ukey at_sound2 = static_cast<ukey>(722);
constexpr ukey at_sound3 = static_cast<ukey>(723);
constexpr ukey at_beam = static_cast<ukey>(739);
constexpr ukey at_straight = static_cast<ukey>(937);

constexpr int invisiblefly = 10156;  // a one-square hop with no look

// The first free entry of the battle's own part of the table, or the one
// after the highest; -1 (with the caller's line logged) when full.
int findfreems(const char *fullmsg, bool raisehms)
{
    for (int i = 0; i <= hms; i++)
        if (ms.tick[i] < 0)
            return i;
    const int i = hms + 1;
    if (i >= MAXMS || i >= lms) {
        dbg("%s", fullmsg);
        return -1;
    }
    if (raisehms)
        hms = i;
    return i;
}

void fill(int m, int fromx, int fromy, int tox, int toy, int path, int spr, int nframes,
          int explspr, int linger, int unit, int weapon, int spell, int owner, int speed,
          int64_t spec1, int64_t spec2)
{
    ms.fromx[m] = (int16_t)fromx;
    ms.fromy[m] = (int16_t)fromy;
    ms.tox[m] = (int16_t)tox;
    ms.toy[m] = (int16_t)toy;
    mslevels(m);
    ms.mirror[m] = tox > fromx ? 1 : 0;
    ms.ofsx[m] = (int16_t)(rndn(7) - 3);
    ms.ofsy[m] = (int16_t)(rndn(7) - 3);
    ms.path[m] = (int16_t)path;
    ms.spr[m] = (int16_t)spr;
    ms.nframes[m] = (int16_t)nframes;
    ms.explspr[m] = (int16_t)explspr;
    ms.linger[m] = (int16_t)linger;
    ms.unit[m] = unit;
    ms.weapon[m] = (int16_t)weapon;
    ms.spell[m] = (int16_t)spell;
    ms.owner[m] = (int16_t)owner;
    ms.speed[m] = speed;
    ms.animtime[m] = 0;
    ms.fxtimer[m] = 0;
    ms.spellarg[m] = 0;
    ms.spec1[m] = spec1;
    ms.spec2[m] = spec2;
    // An invisible missile has nothing to show in flight: it lands at once.
    ms.tick[m] = ms.lastdrawn[m] = spr < 0 ? ms_arrived : 0;
    mslive++;
}

void impactsounds(int s1, int s2, int s3, int x, int y)
{
    const int vol = fxcalls.bv_soundvol(x, y);
    const int pan = fxcalls.soundpan(x, y);
    if (s1 > 0)
        fxcalls.batsound(s1, vol, pan, 10);
    if (s2 > 0)
        fxcalls.batsound(s2, vol / 2, pan, 20);
    if (s3 > 0)
        fxcalls.batsound(s3, vol / 10, pan, 20);
}

void freems(int m)
{
    if (m <= hms && ms.tick[m] >= 0)
        mslive--;
    ms.tick[m] = ms_free;
}

}  // namespace

void mslevels(int m)
{
    const int fx = ms.fromx[m], fy = ms.fromy[m], tx = ms.tox[m], ty = ms.toy[m];
    ms.fromlevel[m] = onfield(fx, fy) ? (float)(getsqflags(fx, fy) & SQF_ELEVATION) : 0.0f;
    ms.tolevel[m] = onfield(tx, ty) ? (float)(getsqflags(tx, ty) & SQF_ELEVATION) : 0.0f;
}

int addms(int fromx, int fromy, int tox, int toy, int path, int spr, int nframes, int explspr,
          int linger, int speed)
{
    mshold hold;
    const int m = findfreems("*** addms: out of spr\n", true);
    if (m < 0)
        return -1;
    fill(m, fromx, fromy, tox, toy, path, spr, nframes, explspr, linger, -1, 0, 0, -1, speed, 0, 0);
    return m;
}

int addmw(int fromx, int fromy, int tox, int toy, int path, int spr, int nframes, int explspr,
          int linger, int unit, int weapon, int spell, int owner, int speed, int64_t spec1,
          int64_t spec2)
{
    mshold hold;
    const int m = findfreems("*** addmw: out of spr\n", true);
    if (m < 0)
        return -1;
    fill(m, fromx, fromy, tox, toy, path, spr, nframes, explspr, linger, unit, weapon, spell, owner,
         speed, spec1, spec2);
    return m;
}

int addweaponms(int x, int y, int unit, int weapon, int64_t spec1, int64_t spec2, int area)
{
    if (weapon < 0 || weapon >= weaponcap || x < 0 || y < 0)
        return -1;
    mshold hold;
    const int espr = ::weapon[weapon].explspr[0];
    const int ecount = ::weapon[weapon].explspr[1];
    const int nation = getunitnation(unit);
    if (area <= 1)
        return addmw(x, y, x, y, 0, -1, 0, espr, ecount, unit, weapon, -1, nation, 1, spec1, spec2);
    static int16_t xs[MAXMS], ys[MAXMS];
    const int n = std::clamp(fxcalls.addblasts(-1, x, y, area, weapon, 0, xs, ys, MAXMS), 0, MAXMS);
    int last = -1;
    for (int i = 0; i < n; i++)
        last = addmw(xs[i] - 1, ys[i], xs[i], ys[i], 0, invisiblefly, 5, espr, ecount, unit, weapon,
                     -1, nation, 1, spec1, spec2);
    return last;
}

int addmvspl(int unit, int spell, int spellarg, int tox, int toy, int owner)
{
    fatalif(unit < 0 || unit > highestunit, "addmvspl: bad unr");
    // Mods may use every spell row, so the whole table is a valid spell.
    fatalif(spell < 0 || spell >= MAXSPELLS, "addmvspl: bad spellnr");
    mshold hold;
    const int m = findfreems("*** addmspell: out of spr\n", false);
    if (m < 0)
        return -1;
    int fx = -1, fy = -1;
    fxcalls.getbatpos(unit, &fx, &fy);
    ms.fromx[m] = (int16_t)fx;
    ms.fromy[m] = (int16_t)fy;
    ms.tox[m] = (int16_t)tox;
    ms.toy[m] = (int16_t)toy;
    mslevels(m);
    ms.mirror[m] = tox > fx ? 1 : 0;
    ms.ofsx[m] = (int16_t)(rndn(7) - 3);
    ms.ofsy[m] = (int16_t)(rndn(7) - 3);
    ms.path[m] = 1;
    if (spellattr(spell, at_straight) > 0)
        ms.path[m] = 0;
    const int64_t side = spellattr(spell, at_fromside);
    if (side > 0) {
        ms.fromy[m] = (int16_t)toy;
        ms.fromx[m] = (int16_t)(tox + 15);
        ms.path[m] = 2;
        if (side >= 2) {
            ms.fromx[m] = (int16_t)(tox + 25);
            ms.path[m] = 3;
        }
    }
    ms.spr[m] = ::spell[spell].flightspr[0];
    ms.nframes[m] = ::spell[spell].flightspr[1];
    ms.spellarg[m] = (int16_t)spellarg;
    ms.owner[m] = (int16_t)owner;
    ms.animtime[m] = 0;
    ms.linger[m] = 0;
    ms.weapon[m] = 0;
    ms.fxtimer[m] = 0;
    ms.speed[m] = 1;
    ms.explspr[m] = -1;
    ms.spell[m] = (int16_t)spell;
    ms.unit[m] = unit;
    if (spellattr(spell, at_beam) > 0) {
        const int look = ms.spr[m];
        ms.spr[m] = -1;
        ms.path[m] = 0;
        ms.nframes[m] = 0;
        ms.speed[m] = 100;
        float ax = 0, az = 0;
        fxcalls.unitsqpos(unit, &ax, &az);
        linefx(ax, az, tox + 0.25f + bfplace.ox, toy + 0.25f + bfplace.oz, look - 10000);
    }
    ms.spec1[m] = 0;
    ms.spec2[m] = 0;
    const int64_t speed = spellattr(spell, at_speed);
    if (speed != 0)
        ms.speed[m] = (int32_t)speed;
    ms.tick[m] = ms.lastdrawn[m] = ms.spr[m] < 0 ? ms_arrived : 0;
    mslive++;
    hms = std::max(hms, m);
    return m;
}

void squareexpl(int x, int y, int explspr, int linger)
{
    if (x < 0 || y < 0 || explspr < 0 || linger <= 0)
        return;
    addms(x, y, x, y, 0, -1, 0, explspr, linger, 1);
}

void addmissileunit(int unit, int explspr, int linger)
{
    if (unit < 0 || explspr < 0 || linger < 1)
        return;
    int x = -1, y = -1;
    fxcalls.getbatpos(unit, &x, &y);
    if (!onfield(x, y))
        return;
    mshold hold;
    const int m = addms(x, y, x, y, 0, -1, 0, explspr, linger, 1);
    if (m < 0)
        return;
    int n = 0, me = 0;
    for (int k = 0; k < BFSQUNITS && battlefield.unit[x][y][k] >= 0; k++) {
        if (battlefield.unit[x][y][k] == unit)
            me = k;
        n++;
    }
    int dx = 16, dy = 16;
    fxcalls.placement(std::max(n, 1), me, &dx, &dy);
    ms.ofsx[m] = (int16_t)(dx - 16);
    ms.ofsy[m] = (int16_t)(dy - 16);
}

void explrain(int chance, int border, int explspr, int linger)
{
    mshold hold;
    for (int y = -border; y < battlefield.height + border; y++) {
        for (int x = -border; x < battlefield.width + border; x++) {
            // Only a watched battle rains these, so they draw from the
            // cosmetic generator and never from the game's.
            if (rnd(100) >= chance)
                continue;
            int m = -1;
            for (int i = lms; i < MAXMS; i++) {
                if (ms.tick[i] < 0) {
                    m = i;
                    break;
                }
            }
            if (m < 0) {
                if (lms - 1 <= hms) {
                    dbg("*** addms: out of spr\n");
                    continue;
                }
                m = --lms;
            }
            ms.fromx[m] = ms.tox[m] = (int16_t)x;
            ms.fromy[m] = ms.toy[m] = (int16_t)y;
            mslevels(m);
            ms.mirror[m] = 0;
            ms.ofsx[m] = (int16_t)(rnd(7) - 3);
            ms.ofsy[m] = (int16_t)(rnd(7) - 3);
            ms.path[m] = 0;
            ms.spr[m] = -1;
            ms.nframes[m] = 0;
            ms.explspr[m] = (int16_t)explspr;
            ms.linger[m] = (int16_t)linger;
            ms.weapon[m] = 0;
            ms.spell[m] = 0;
            ms.unit[m] = -1;
            ms.spellarg[m] = 0;
            ms.owner[m] = -1;
            ms.speed[m] = 1;
            ms.spec1[m] = ms.spec2[m] = 0;
            ms.fxtimer[m] = 0;
            ms.animtime[m] = 0;
            ms.tick[m] = ms.lastdrawn[m] = ms_arrived;
        }
    }
}

namespace {

// One step of one entry, the lock already held.
void steplocked(int m, int dt)
{
    if (ms.tick[m] < 0)
        return;
    if (debuglevel >= 3)
        dbg3("tickspr ms%d dt%d (tick[]%d)\n", m, dt, ms.tick[m]);
    if (ms.tick[m] < ms_arrived) {
        const int ddx = ms.tox[m] - ms.fromx[m], ddy = ms.toy[m] - ms.fromy[m];
        const int d = isqrt(ddx * ddx + ddy * ddy);
        ms.tick[m] += dt;
        if ((float)ms.tick[m] > 32.0f * (float)d)
            ms.tick[m] = ms_arrived;
    }
    if (ms.tick[m] == ms_arrived) {
        const int x = ms.tox[m], y = ms.toy[m];
        const int w = ms.weapon[m], s = ms.spell[m];
        // Blast before sounds, weapon before spell: the blasts change the
        // battle, so their order is part of the replay.
        if (w > 0) {
            fxcalls.missileblastsquare(ms.unit[m], w, x, y, ms.spec1[m], ms.spec2[m]);
            impactsounds(weaponattr(w, at_sound1), weaponattr(w, at_sound2),
                         weaponattr(w, at_sound3), x, y);
        }
        if (s > 0) {
            fxcalls.spellblastsquare(u2c(ms.unit[m]), s, ms.spellarg[m], x, y);
            impactsounds((int)spellattr(s, at_sound1), (int)spellattr(s, at_sound2),
                         (int)spellattr(s, at_sound3), x, y);
        }
        if (ms.linger[m] > 0) {
            ms.fxtimer[m] = 0;
            ms.tick[m] = ms_arrived + 1;
        } else {
            freems(m);
        }
    } else if (ms.tick[m] > ms_arrived) {
        if (ms.tick[m] + dt - (ms_arrived + 1) >= 20 * ms.linger[m])
            freems(m);
        else
            ms.tick[m] += dt;
    }
}

}  // namespace

void tickspr(int m, int dt)
{
    fatalif(m < 0 || m >= MAXMS, "tickspr: bad ms");
    mshold hold;
    steplocked(m, dt);
}

int msflightmode = 0;
int64_t msflightmisses = 0;
int64_t msflighthits = 0;

namespace {

// The steps of one up to `steps` that an entry in flight takes without
// arriving, taken at once: its tick goes on by one a step until it passes
// 32 times the length of its flight (or reaches the arrival), and a step
// that does not arrive does nothing else. How many were taken; the step
// that arrives is left to steplocked.
int flyahead(int m, int steps)
{
    const int t0 = ms.tick[m];
    if (t0 < 0 || t0 >= ms_arrived)
        return 0;
    const int ddx = ms.tox[m] - ms.fromx[m], ddy = ms.toy[m] - ms.fromy[m];
    const int64_t d = isqrt(ddx * ddx + ddy * ddy);
    // The tick of the step that arrives, and the steps before it.
    const int64_t arrive = std::min<int64_t>(32 * d + 1, ms_arrived);
    const int64_t before = std::max<int64_t>(1, arrive - t0) - 1;
    const int k = static_cast<int>(std::min<int64_t>(steps, before));
    if (k <= 0)
        return 0;
    msflighthits++;
    if (msflightmode > 0) {
        // Each step taken as steplocked takes it.
        int t = t0;
        bool arrived = false;
        for (int s = 0; s < k; s++) {
            t += 1;
            if ((float)t > 32.0f * (float)d || t == ms_arrived)
                arrived = true;
        }
        if (arrived || t != t0 + k)
            msflightmisses++;
    }
    ms.tick[m] = t0 + k;
    return k;
}

}  // namespace

void tickallspr(int n)
{
    // One hold for the whole upkeep: the drawing waits at most one call.
    mshold hold;
    // The debug log tells each step of each entry.
    const bool ahead = msflightmode >= 0 && debuglevel < 3;
    for (int pass = 0; pass < n; pass++) {
        // The entries met that are still in use after their steps: once
        // they are all the entries in use, none is left further up (an
        // entry is freed only by its own step, and one launched below
        // where the pass stands is counted in mslive but never met).
        int met = 0;
        bool alldone = false;
        // An arrival may launch more entries: the highest is read anew.
        // Most passes find every entry of the battle's own part free.
        for (int m = 0; m <= hms && mslive > 0; m++) {
            // A free entry does nothing however fast it last flew, and one
            // freed by its step stays free for the rest of its steps: an
            // arrival launches its followers while it still holds the entry.
            if (ms.tick[m] < 0)
                continue;
            if (alldone) {
                // Only while each run is stepped through as well.
                msflightmisses++;
                alldone = false;
            }
            const int steps = std::max(1, ms.speed[m]);
            int s = ahead ? flyahead(m, steps) : 0;
            for (; s < steps && ms.tick[m] >= 0; s++)
                steplocked(m, 1);
            if (ahead && ms.tick[m] >= 0 && ++met >= mslive) {
                if (msflightmode == 0)
                    break;
                alldone = true;
                met = INT_MIN / 2;
            }
        }
        for (int m = lms; m < MAXMS; m++)
            steplocked(m, 1);
        while (lms < MAXMS && ms.tick[lms] < 0)
            lms++;
    }
}

void clearms()
{
    mshold hold;
    hms = -1;
    mslive = 0;
    for (int m = lms; m < MAXMS; m++)
        ms.tick[m] = ms_free;
    lms = MAXMS;
}

int mschecksum()
{
    mshold hold;
    uint32_t sum = 0;
    for (int m = 0; m <= hms; m++) {
        // A look-only entry counts as a free one: nothing of it touches the
        // battle.
        if (ms.tick[m] < 0 || (ms.weapon[m] <= 0 && ms.spell[m] <= 0)) {
            sum += 1;
            continue;
        }
        sum += 1u + (uint32_t)ms.tick[m] + (uint32_t)ms.spellarg[m] + (uint32_t)ms.owner[m] +
               (uint32_t)ms.spell[m] + (uint32_t)ms.weapon[m] + (uint32_t)ms.path[m] +
               (uint32_t)ms.ofsy[m] + (uint32_t)ms.ofsx[m] + (uint32_t)ms.toy[m] +
               (uint32_t)ms.tox[m] + (uint32_t)ms.fromy[m] + (uint32_t)ms.fromx[m] +
               (uint32_t)ms.spec2[m] + (uint32_t)ms.spec1[m] + (uint32_t)ms.speed[m] +
               (uint32_t)ms.unit[m];
    }
    dbg("hms %d, crc %d\n", hms, (int)sum);
    return (int)sum;
}
