/*
 * Rebuilds the picture of a battle from its state. batsceneat advances sceneclock, then under
 * batmutex refills the sprite list square by square through drawunitsinsq and drawunit, runs down
 * the hit flashes and copies the overlays; missiles, spell sprites, ground lights and void
 * particles follow after the lock is released. animclock, set separately by setanimclock, drives
 * the waves and frames of tints, orbits and marks, while the counters in sceneclock choose which
 * units emit some of the particles on a given rebuild. Positions come from a unit's entry slot on
 * its square, and setscenecalls lends the same functions to the battle effects.
 */
#include "battle/view/batscene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "battle/combat/auraweapon.h"
#include "battle/engine/batrun.h"
#include "battle/field/fire.h"
#include "battle/setup/atmosphere.h"
#include "battle/view/batterrain.h"
#include "battle/view/floattext.h"
#include "battle/view/sceneview.h"
#include "media/sprite/sprfile.h"
#include "media/sprite/sprstore.h"
#include "media/sprreplace.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/battlespr.h"
#include "scene3d/battlefx/movingspr.h"
#include "scene3d/fxcalls.h"
#include "scene3d/particles/particle.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/shading.h"
#include "scene3d/view/bvstate.h"
#include "scene3d/view/spr3d.h"
#include "world/battle/battlefield.h"
#include "world/battle/sqflags.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"

bvscenerec bvscene = {1, 0, -1, -1};
animclockrec animclock = {0, 0, 0};
sceneclockrec sceneclock = {-1, 0, 1, 0, 20, -1, 0, 20};

namespace {

// The monster and unit attributes the scene reads.
constexpr ukey k_speciallook = static_cast<ukey>(330);
constexpr ukey k_grow = static_cast<ukey>(371);
constexpr ukey k_growrider = static_cast<ukey>(372);
constexpr ukey k_ghostly = static_cast<ukey>(260);
constexpr ukey k_plainobject = static_cast<ukey>(1149);
constexpr ukey k_images = static_cast<ukey>(1096);

constexpr int MONSTERFILE = 33;
constexpr int FXFILE = 3;
// A mod's picture beyond this many pixels either way would cover the field.
constexpr int HUGEPICTURE = 512;

}  // namespace

void setanimclock(int ms)
{
    animclock.ticks = ms;
    // Each of the four frames lasts 256 ms: 700 ms gives frame 2, and 1100 ms is back at frame 0.
    animclock.frame = (ms / 256) & 3;
    // The low 11 bits fold the time into 2048 ms. At t 512 the wave is 0.5 and rising, at t 1536
    // it is (2048 - 1536) / 1024 = 0.5 and falling.
    const int t = ms & 2047;
    animclock.wave = t < 1024 ? t / 1024.0f : (2048 - t) / 1024.0f;
}

void resetscene()
{
    // With last at -1 the next batsceneat takes dt 0, so the pause between two battles is not
    // counted as elapsed time.
    sceneclock = {-1, 0, 1, 0, 20, -1, 0, 20};
}

void unitplacement(int n, int i, int *dx, int *dy)
{
    // A count or index outside the layouts answers 16, 16, the middle of the square, instead of
    // reading past the table.
    if (n < 1 || n > BFSQUNITS || i < 0 || i >= n) {
        *dx = 16;
        *dy = 16;
        return;
    }
    *dx = unitlayout[n - 1][i].x;
    *dy = unitlayout[n - 1][i].y;
}

namespace {

// The slot of the unit among the entries of square (x, y) and how many
// entries count (a freed place counts, the first -1 ends them); -1 when the
// unit is not among them.
int squareslot(int unr, int x, int y, int *n)
{
    int k = 0, me = -1;
    for (; k < BFSQUNITS; k++) {
        const int e = battlefield.unit[x][y][k];
        if (e == -1) break;
        // The loop runs on after a match, because n must be the full count of entries: the layout
        // is chosen by it.
        if (e == unr) me = k;
    }
    *n = k;
    return me;
}

// The unit itself, or its group leader when it rides with one.
int standing(int unr)
{
    const unitrec &u = unit[unr];
    if (u.master >= 0 && u.master < MAXUNITS) return u.master;
    return unr;
}

}  // namespace

// Squares are centred on whole coordinates, so the slot offset is counted from half a square
// before. A unit alone on square (5, 5) with the origin at (100, 100) has slot (16, 26) and stands
// at x 100 + 5 - 0.5 + 0.5 = 105 and z 100 + 5 - 0.5 + 0.8125 = 105.3125. A member of a group
// answers with its leader's place.
void unitsqpos(int unr, float *x, float *z)
{
    *x = -1;
    *z = -1;
    if (unr < 0 || unr >= MAXUNITS) return;
    const int s = standing(unr);
    const int bx = unit[s].batx, by = unit[s].baty;
    if (!onfield(bx, by)) return;
    int n = 0;
    const int k = squareslot(s, bx, by, &n);
    if (k < 0) return;
    int dx = 16, dy = 16;
    unitplacement(n, k, &dx, &dy);
    *x = bforiginx + bx - 0.5f + dx / 32.0f;
    *z = bforiginy + by - 0.5f + dy / 32.0f;
}

int unitpos3d(int unr, float *x, float *y, float *z)
{
    unitsqpos(unr, x, z);
    if (*x < 0 && *z < 0) {
        *y = -1;
        return 0;
    }
    // The elevation must come from the leader's square, since x and z were taken from there too.
    const int s = standing(unr);
    const int elev = getsqflags(unit[s].batx, unit[s].baty) & SQF_ELEVATION;
    *y = getheight(*x, *z) + elev;
    return elev;
}

void batflash(int unr, int tint, int amount)
{
    if (!settings.batflash || unr < 0 || unr >= MAXUNITS) return;
    unitrec &u = unit[unr];
    // Only the low three bits hold the tint; the pose bits above them are left as they are.
    u.anim = static_cast<uint8_t>((u.anim & ~7) | (tint & 7));
    // A flash still running is averaged with the new amount, not prolonged by it: 30 left and 10
    // new gives 20.
    u.animtime = static_cast<int16_t>(u.animtime > 0 ? (u.animtime + amount) / 2 : amount);
}

// ---- sprites of the units ----

namespace {

// Whether a monster picture can be drawn, and its size. A mod's picture too
// large for the field gives way to the sprite file's own; a number past its
// file draws nothing. Each is said once.
bool monsterpicture(int nr, int *w, int *h)
{
    *w = *h = 0;
    if (nr < 0 || nr > MAXSPRNBR) return false;
    if (replacedsprite(MONSTERFILE, nr)) {
        int rw = 0, rh = 0;
        // An unusable replacement leaves rw and rh at 0, and the flow then reaches the sprite
        // file's own picture below, as it does for one that is too large.
        if (usablereplacement(MONSTERFILE, nr)) rsprsize(MONSTERFILE, nr, &rw, &rh);
        if (rw > HUGEPICTURE || rh > HUGEPICTURE) {
            mess("*** Replacement image '%s' of sprite %d:%d is %d x %d, too large for the field: the sprite "
                 "file's own is shown\n",
                 replacedsprite(MONSTERFILE, nr), MONSTERFILE, nr, rw, rh);
            replacesprite(MONSTERFILE, nr, 0, nullptr);
        } else if (rw > 0 && rh > 0) {
            fetchspr(MONSTERFILE, nr, 4);
            return spritedim(MONSTERFILE, nr, w, h), true;
        }
    }
    ctrsf(MONSTERFILE);
    const uint8_t *f = sprfiledata(MONSTERFILE);
    if (!f || nr >= sfs(f)) {
        // The set lives as long as the program, so each missing number is reported once and not on
        // every rebuild.
        static std::set<int> told;
        if (told.insert(nr).second)
            mess("*** Monster sprite %d is past the %d sprites of its file: not drawn\n", nr, f ? sfs(f) : 0);
        return false;
    }
    fetchspr(MONSTERFILE, nr, 4);
    spritedim(MONSTERFILE, nr, w, h);
    return true;
}

// The mode goes to add3dsprite unchanged. drawunit treats 4 (plain) and 14 (tinted or blended) as
// the modes that invisibility and lifting may replace; the others keep their look.
struct tint {
    float r, g, b, a;
    int mode;
};

// The colour and sprite mode of a unit (first match wins).
tint unittint(int unr, int mnr, uint64_t affl, uint64_t fa, uint64_t fb, float b, float liftalpha)
{
    const unitrec &u = unit[unr];
    const float wave = animclock.wave;
    const int look = monattr(mnr, k_speciallook);
    // Looks 100 to 199 carry the opacity in their last two digits, with a floor of 0.4: 150 gives
    // 0.5, while 120 is raised from 0.2 to 0.4.
    if (look >= 100 && look <= 199) return {1, 1, 1, std::max(0.4f, (look - 100) * 0.01f), 14};
    if (getunitfx(unr, ukey::protfloor)) return {b, b, b, 1, 30};
    if (getunitfx(unr, ukey::zeroattdef)) return {b, b, b, 1, 5};
    if (getunitfx(unr, ukey::defquarter)) return {b, b, b, 1, 31};
    if (u.anim & 8) return {b, b, b, 1, 7};
    // The tint number that batflash stored. It hides the lasting states tested below while it
    // runs; 0 lets them through.
    switch (u.anim & 7) {
    case 1: return {1, 0, 0, 1, 14};
    case 2: return {0, 1, 0, 1, 14};
    case 3: return {0, 0, 1, 1, 14};
    case 4: return {1, 0, 1, 1, 14};
    case 5: return {1, 1, 0, 1, 14};
    case 6: return {0, 1, 1, 1, 14};
    case 7: return {1, 0.5f, 0.5f, 0.5f, 14};
    default: break;
    }
    if (affl & ufbit(28)) return {b, b, b, 1, 35};
    if (fb & ufbit(16)) return {1, 1, 1, 0.4f, 14};
    const int st = u.actionstate;
    if ((monster[mnr].flags & mf_ethereal) || (fa & ufbit(27)) || st == -8 || st == -5 || st == -4) {
        float alpha;
        // The delay drives the fade. In states -8 and -4 a delay of 250 gives alpha 0.25 and 1000
        // or more is opaque; in state -5 the direction turns round, so 400 gives 0 and 150 gives
        // 0.25. Without such a state the alpha swings with the wave, from 0.4 to 0.8 for k_ghostly
        // and from 0.4 to 1 otherwise.
        if (st == -8 || st == -4)
            alpha = std::min<int>(u.delay, 1000) * 0.001f;
        else if (st == -5)
            alpha = std::clamp(400 - u.delay, 0, 1000) * 0.001f;
        else if (monattr(mnr, k_ghostly) > 0)
            alpha = (wave + 1) * 0.4f;
        else
            alpha = wave * 0.6f + 0.4f;
        // At full alpha the search goes on, so an opaque unit can still take one of the colours
        // below.
        if (alpha < 1) return {b, b, b, alpha, 14};
    }
    if (fb & ufbit(3)) return {0.25f * b, b, 0.25f * b, 1, 14};
    if (affl & ufbit(8)) return {(wave + b) / 2, b / 2, (wave + b) / 2, 1, 14};
    // The weights 0.6 and 0.4 make the colour pulse: with b 1 the green and blue channels go from
    // 0.4 at wave 0 to 1 at wave 1, where the sprite has its natural colours.
    if ((fa & ufbit(8)) || (fb & ufbit(38))) return {b, 0.6f * wave + 0.4f * b, 0.6f * wave + 0.4f * b, 1, 14};
    if (affl & (ufbit(7) | ufbit(51))) return {b, 0.6f * wave + 0.4f * b, 0.6f * wave + 0.4f * b, 1, 14};
    if (affl & ufbit(34)) return {0.6f * wave + 0.4f * b, 0.6f * wave + 0.4f * b, b, 1, 14};
    if (fa & ufbit(1)) return {(wave + b) / 2, b, (wave + b) / 2, 1, 14};
    if (fa & ufbit(3)) return {wave / 4 + b / 2, b / 2 + wave / 2, b, 1, 14};
    // The fade of a lifted unit comes last, so any state above hides it.
    if (liftalpha < 1) return {b, b, b, liftalpha, 14};
    return {b, b, b, 1, 4};
}

// A ring of rising sparks around the unit.
void sparkring(float x, float y, float z, int size, float r, float g, float b)
{
    // Size 6 gives a radius of 0.275 and 12 attempts, of which about a third, some 4 sparks, are
    // made on a rebuild.
    const float rad = 0.125f + 0.025f * size;
    for (int i = 0; i < 6 + size; i++) {
        if (rnd(100) >= 33) continue;
        const float a = frand() * 6.2831853f;
        newparticle(x + rad * std::cos(a), y, z + rad * std::sin(a), 0.005f, -2, 0.175f, 1.15f, 0, r, g, b);
    }
}

// Sprites circling the unit: count of them, their phase p.
void orbit(int spr, int count, float scale, int p, float x, float y, float z, int c)
{
    for (int j = 0; j < count; j++) {
        // Steps of 200 on a circle of 1024 nearly close after five sprites, so from the eighth on
        // the phase is shifted by a further 50 each to keep them from bunching up.
        const int pj = j < 7 ? p : p + 50 * (j - 6);
        // One turn takes 1024 ms, while the bobbing below takes 2048 ms and moves between 0 and
        // 0.4 above y.
        const float ang = static_cast<float>((pj + 200 * j + animclock.ticks) & 1023) / 1024.0f * 6.2831853f;
        const float rad = 0.3f + 0.1f * c + 0.1f * frand();
        const float up =
            0.2f + 0.2f * std::cos(static_cast<float>((pj + 380 * j + animclock.ticks) & 2047) / 2048.0f * 6.2831853f);
        add3dsprite(FXFILE, spr, 4, x + rad * std::cos(ang), y + up, z + rad * std::sin(ang), scale, scale);
    }
}

// One unit of a square: its sprite (and copies, shadow), its marks and
// small particles. n entries on the square, the unit at entry k.
void drawunit(int unr, int x, int y, int n, int k, int bubble, int aura)
{
    const unitrec &u = unit[unr];
    int mnr = u.mnr;
    if (mnr < 0 || mnr >= monstercap) return;
    int spr = monster[mnr].spr;
    // Only the picture is borrowed from the shown type; mnr stays, so attributes, flags and size
    // are still the projection's own.
    if (mnr == mon_projection) {
        const int64_t shown = getunitfx(unr, ukey::projectionshape);
        if (shown > 0 && shown < monstercap) spr = monster[shown].spr;
    }
    uint64_t affl = getunitflags3(unr), fa = getunitflags(unr), fb = getunitflags2(unr);
    int sparksize = monster[mnr].size;
    // A group leader is drawn with the flags of its mount merged into its own, so a state on the
    // mount alone still shows, and the mount's size sets the height of the texts and the spread of
    // some particles.
    const int mount = u.master == -2 ? groupmount(unr) : -1;
    if (mount >= 0) {
        affl |= getunitflags3(mount);
        fa |= getunitflags(mount);
        fb |= getunitflags2(mount);
        if (unit[mount].mnr >= 0 && unit[mount].mnr < monstercap) sparksize = monster[unit[mount].mnr].size;
    }

    // Position.
    float px, pz, py, scale = 1, bright = 1;
    const bool object = u.owner == OBJECTNATION;
    if (object) {
        // Objects do not use the unit layout. Their scale, brightness and offset from the centre
        // of the square were stored in battlefield.light by randterrlocsquare, one set per object
        // slot.
        const int s = k % BFOBJSLOTS;
        if (monattr(mnr, k_plainobject) <= 0) {
            scale = battlefield.light[0][x][y][s];
            bright = battlefield.light[1][x][y][s];
        }
        px = bforiginx + x + battlefield.light[2][x][y][s];
        pz = bforiginy + y + battlefield.light[3][x][y][s];
        py = getheight(px, pz);
    } else {
        int dx = 16, dy = 16;
        unitplacement(n, k, &dx, &dy);
        px = bforiginx + x - 0.5f + dx / 32.0f;
        // Squares with an odd x + y are shifted by 0.01, so units with the same slot on
        // neighbouring squares of a row do not share one z.
        pz = bforiginy + y - 0.5f + dy / 32.0f + (((x + y) & 1) ? 0.01f : 0);
        py = getheight(px, pz) + (getsqflags(x, y) & SQF_ELEVATION);
    }
    float lift = 0, liftalpha = 1;
    const int st = u.actionstate, dl = u.delay;
    if (dl <= 7500) {
        if (st == -3 && dl > 100) lift = (dl - 100) * (dl - 100) * 0.00005f;
        // Lift and fade both grow as the delay falls below 3500: at 3100 the unit is 400 * 400 *
        // 0.00005 = 8 up with alpha 1 - 0.8 = 0.2, and from 3000 down the alpha is 0.
        if ((st == -7 || st == -6 || st == -2) && dl <= 3500) {
            lift = (3500 - dl) * (3500 - dl) * 0.00005f;
            liftalpha = std::max(0.0f, 1 - (3500 - dl) * 0.002f);
        }
    }
    const bool dismounted = fb & ufbit(49);
    if (dismounted) {
        // The first attribute names another monster type whose sprite is borrowed, the second is a
        // sprite number itself and counts only when the first is unset.
        const int other = monattr(mnr, ukey::unmountedspr);
        const int own = monattr(mnr, ukey::unmountedspr1);
        if (other >= 1 && other < monstercap)
            spr = monster[other].spr;
        else if (other < 1 && own > 0)
            spr = own;
    } else if (u.master == -2) {
        const int riders = monattr(mnr, ukey::nofriders);
        // Sprites come in pairs of rest and attack frame, so each missing rider moves on by two: a
        // type for 3 riders with 1 left uses spr + 4.
        if (riders > 1) spr += 2 * std::max(0, riders - groupriders(unr));
    }
    // Poses 64 and 16 show the attack frame and pose 32 between them the rest frame, so a strike
    // is seen twice.
    if (u.anim & (16 | 64)) spr++;

    // Size.
    int pw = 0, ph = 0;
    if (!monsterpicture(spr, &pw, &ph)) return;
    // 64 pixels make one square, so a picture 96 pixels wide covers 1.5 squares.
    float w = pw / 64.0f * scale, h = ph / 64.0f * scale;
    // The growth is in percent, with 20 for each step of size difference: an attribute of 10 and a
    // difference of 1 scale the sprite by 1.3.
    const int grow = monattr(mnr, dismounted ? k_growrider : k_grow) + 20 * getsizediff(unr);
    if (grow != 0) {
        w *= 1 + grow / 100.0f;
        h *= 1 + grow / 100.0f;
    }
    if (u.facing == 0) w = -w;
    const float mountedsize = static_cast<float>(sparksize);
    const float y0 = py + lift;

    // Bubbles under water.
    if (bubble >= 0 && (unr & 15) == bubble && rnd(100) < 5 &&
        !(monster[mnr].flags & (ufbit(5) | ufbit(30))))
        newparticle(px, y0 + 0.1f, pz, 0.05f, -0.5f, 0.05f, 0.15f, 1, 0.5f, 0.5f, 0.5f);

    // Sleep and confusion.
    if (((unr ^ aura) & 31) == 0) {
        const int small = mountedsize < 6 ? 1 : 0;
        const float ty = y0 + 0.1f * mountedsize + 0.1f;
        const float vx = (frand() - 0.5f) * 0.4f;
        if (affl & ufbit(10)) newfloattext(px, ty, pz, vx, 1, 0.9f, 0, 0.95f, 0.6f, 0.5f, small, "z");
        if (affl & ufbit(53)) newfloattext(px, ty, pz, vx, 1, 0.9f, 0.9f, 1, 0.6f, 0.5f, small, "??");
    }

    // Tint and mode.
    tint t = unittint(unr, mnr, affl, fa, fb, bright, liftalpha);
    if ((t.mode == 4 || t.mode == 14) && isinvisible(unr)) t = {bright, bright, bright, t.a / 2, 34};

    const int64_t images = getunitfx(unr, k_images);
    if (images >= 1) {
        const int m = static_cast<int>(std::min<int64_t>(images, 20));
        if (t.mode == 4) t = {bright, bright, bright, 0.5f, 14};
        set3dspritecolor(t.r, t.g, t.b, t.a);
        // m images draw m + 1 copies, 0.2 apart in depth: with m 3, j runs from -2 to 1.
        for (int j = -((m + 1) / 2); j <= (m + 2) / 2 - 1; j++) {
            // Each copy is left out of about 2 rebuilds in 100, which makes the images flicker.
            if (rnd(100) < 2) continue;
            add3dsprite(MONSTERFILE, spr, t.mode, px, y0, pz + 0.2f * j, w, h);
        }
    } else if (lift > 0 && (t.mode == 4 || t.mode == 14)) {
        set3dspritecolor(t.r, t.g, t.b, t.a);
        // A lifted unit is drawn twice, in mode 32 at its height and in mode 33 on the ground
        // beneath it.
        add3dsprite(MONSTERFILE, spr, 32, px, y0, pz, w, h);
        add3dsprite(MONSTERFILE, spr, 33, px, py, pz, w, h);
    } else {
        set3dspritecolor(t.r, t.g, t.b, t.a);
        add3dsprite(MONSTERFILE, spr, t.mode, px, y0, pz, w, h);
    }
    // The colour stays set for later sprites, so it goes back to white before the orbits and marks
    // are added.
    set3dspritecolor(1, 1, 1, 1);

    // Auras.
    int look = monattr(mnr, k_speciallook);
    // A blessed unit with a fire shield borrows look 1, but only when its type has no look of its
    // own.
    if (look == 0 && isblessed(unr) && unitattr(unr, ukey::fireshield, 1) > 0) look = 1;
    const int size = monster[mnr].size;
    const int c = (size + 2) / 3;
    const bool sea = batland >= 0 && batland < MAXLAND && (landmap[batland].terrain & 4);
    if (((fb & ufbit(15)) || look == 1) && !sea) sparkring(px, y0, pz, size, 1, 0.5f, 0.25f);
    if ((fb & ufbit(28)) || look == 2) sparkring(px, y0, pz, size, 1, 1, 1);
    if (fb & ufbit(11)) {
        // The lock spans newparticle and the write to part[p], so the slot cannot change hands
        // between the two. A negative p means there is no particle to change.
        std::lock_guard<std::recursive_mutex> hold(partlock);
        for (int i = 0; i < 5; i++) {
            const float a = (animclock.ticks & 511) / 512.0f * 6.2831853f + 0.5f * frand();
            const float rad = 1.5f + 0.1f * frand();
            const int p = newparticle(px + rad * std::cos(a), y0, pz + rad * std::sin(a), 0.005f, -1, 0.175f, 0.375f,
                                      0, 0.9f, 0.3f, 0.9f);
            if (p >= 0) part[p].a = 0.5f;
        }
    }
    // Tied to the pulse, so these particles come at a pace set by the battle speed and not on each
    // rebuild.
    if (((affl & ufbit(9)) || look == 3) && sceneclock.pulse) {
        const int cc = (sparksize + 2) / 3;
        for (int i = 0; i < cc; i++)
            newparticle(px + (frand() - 0.5f) * 0.075f * cc, y0 + 0.125f + 0.075f * cc * frand(), pz + 0.05f,
                        0.005f, -2, 0.175f, 1.35f - 0.1f * cc, 0, 1, 0.5f, 0.25f);
    }
    if (affl & ufbit(27)) {
        for (int i = 0; i < c + 3; i++) {
            const bool green = rnd(100) < 60;
            newparticle(px + (frand() - 0.5f) * 0.2f * c, y0 + 0.07f + 0.05f * c + (frand() - 0.5f) * 0.2f * c,
                        pz + (frand() - 0.5f) * 0.2f * c, 0.1f, 0.02f, 0.1f, 1, green ? 9 : 8, green ? 0.2f : 0.9f,
                        green ? 0.7f : 0.9f, green ? 0.2f : 0.4f);
        }
    }
    for (int bit : {17, 16}) {
        if (!(affl & ufbit(bit))) continue;
        const float m = 0.15f + 0.1f * c;
        for (int i = 0; i < 2 * c + 5; i++) {
            // v slides the particle from the top (0: height m, at the centre) to the foot (1:
            // height 0, m / 2 out on both axes), and the two signs pick one of four edges.
            const float v = frand();
            const float sx = rnd(2) ? 1.0f : -1.0f, sz = rnd(2) ? 1.0f : -1.0f;
            if (bit == 17)
                newparticle(px + sx * v * m / 2, y0 + (1 - v) * m, pz + sz * v * m / 2, 0.005f, 0, 0.05f, 1, 16, 0.15f,
                            0.25f, 0.8f);
            else
                newparticle(px + sx * v * m / 2, y0 + (1 - v) * m, pz + sz * v * m / 2, 0.005f, 0, 0.05f, 1, 16, 0.95f,
                            0.4f, 0.3f);
        }
    }
    for (int a = 0; a < 10; a++) {
        int strength = 0, particle = 0, count = 0;
        float sc = 1;
        // The first index without an aura weapon ends the list. Several auras are kept apart by a
        // phase of 100 * a.
        if (auraweapon(unr, a, &strength, &particle, &count, &sc) <= 0) break;
        if (particle > 0) orbit(particle, count, sc, 100 * a, px, y0, pz, c);
    }
    if (fb & ufbit(56)) orbit(446, 4, 0.5f, 500, px, y0, pz, c);

    // Marks.
    const float mz = pz + 0.1f;
    if (affl & ufbit(50)) add3dsprite(FXFILE, 415, 4, px, y0, mz, 1, 1);
    if (affl & ufbit(29)) add3dsprite(FXFILE, 445, 4, px, y0, mz, 1, 1);
    if (affl & ufbit(6)) add3dsprite(FXFILE, 125 + animclock.frame, 4, px, y0, mz, 0.5f, 0.5f);
    if (affl & ufbit(14)) add3dsprite(FXFILE, 270 + animclock.frame, 4, px, y0, mz, 0.5f, 0.5f);
    const int64_t prot = getunitfx(unr, ukey::protnodef);
    // Every 5 points move to the next sprite, up to the fourth: 12 gives 433, and 15 or more gives
    // 434.
    if (prot > 0) add3dsprite(FXFILE, 431 + static_cast<int>(std::min<int64_t>(prot / 5, 3)), 4, px, y0, mz, 1, 1);
    if (bvscene.debugunits) sceneview_bar(px, y0, mz, u.delay * 0.001f);
}

}  // namespace

void drawunitsinsq(int x, int y, int bubble, int aura)
{
    if (!onfield(x, y)) return;
    int n = 0;
    while (n < BFSQUNITS && battlefield.unit[x][y][n] != -1) n++;
    for (int k = 0; k < n; k++) {
        const int unr = battlefield.unit[x][y][k];
        // A freed place is skipped but still counted in n, so the other units on the square keep
        // their slots.
        if (unr == -2) continue;
        fatalif(unr > 599999 || unr < 0, "drawunitsinsq. bad unr");
        if (unit[unr].hp <= 0) continue;
        drawunit(unr, x, y, n, k, bubble, aura);
    }
}

// ---- the rebuild ----

namespace {

bool voidfield()
{
    if (batland < 0 || batland >= MAXLAND) return false;
    const char *name = land[batland].name;
    // The Nexus counts under any land number, The Void only as land 0.
    return std::strcmp(name, "Nexus") == 0 || (batland == 0 && std::strcmp(name, "The Void") == 0);
}

// The hit flashes run down with the scene's clock: a pose steps from the
// attack frame to rest in three beats of 10 steps.
void stepflashes(int step)
{
    for (int x = 0; x < battlefield.width; x++) {
        for (int y = 0; y < battlefield.height; y++) {
            if (battlefield.unit[x][y][0] == -1) continue;
            for (int k = 0; k < BFSQUNITS; k++) {
                const int unr = battlefield.unit[x][y][k];
                if (unr == -1) break;
                if (unr < 0) continue;
                unitrec &u = unit[unr];
                // Under protfloor the timer stands still, so the unit holds its pose until the
                // effect ends.
                if (u.hp <= 0 || u.animtime <= 0 || getunitfx(unr, ukey::protfloor)) continue;
                u.animtime = static_cast<int16_t>(u.animtime - step);
                if (u.animtime > 0) continue;
                if (u.anim == 32) {
                    u.anim = 16;
                    u.animtime = 10;
                } else if (u.anim == 64) {
                    u.anim = 32;
                    u.animtime = 10;
                } else {
                    u.anim = 0;
                }
            }
        }
    }
}

}  // namespace

void batsceneat(int now5)
{
    sceneclockrec &c = sceneclock;
    // The first rebuild and a clock that went backwards both give 0; a long stall counts as at
    // most 50 units, or 250 ms.
    c.dt = c.last < 0 ? 0 : std::clamp(now5 - c.last, 0, 50);
    c.last = now5;
    // At speed 200 a dt of 4 gives step 8. The minimum of 1 keeps the countdowns running when dt
    // is 0 or the division rounds down to nothing.
    c.step = std::max(1, c.dt * batspeed.load() / 100);
    c.pulse = 0;
    c.pulsecount -= c.step;
    if (c.pulsecount <= 0) {
        // The countdown restarts at 20 and drops any overshoot, so a large step gives one pulse,
        // not several.
        c.pulsecount = 20;
        c.pulse = 1;
    }
    const bool water = batland >= 0 && batland < MAXLAND && (landmap[batland].terrain & 4);
    // drawunit compares this with the low four bits of the unit number, so a unit may bubble on
    // one rebuild in 16.
    c.bubble = water ? (c.bubble + 1) & 15 : -1;
    c.aura = (c.aura + 1) & 63;
    battleshown = 1;
    bfplace.ox = bforiginx;
    bfplace.oz = bforiginy;
    {
        // What is drawn is copied here while the battle stands still: the
        // units' sprites into the frame's list, the overlays' squares into
        // the view's copy. The frame is drawn after the lock is let go.
        std::lock_guard<std::mutex> hold(batmutex);
        // The weather the battle's ticks found: its fog and sky are drawn
        // here, as deep as this view reaches.
        takebatlook();
        setfloattextsopen(batview_open && settings.arcade);
        sceneview_clear();
        for (int y = 0; y < battlefield.height; y++)
            for (int x = 0; x < battlefield.width; x++)
                if (battlefield.unit[x][y][0] != -1) drawunitsinsq(x, y, c.bubble, c.aura);
        set3dspritecolor(1, 1, 1, 1);
        // Stepping comes after the drawing, so a flash just set is seen at least once. It writes
        // to the units and so must stay under the lock.
        stepflashes(c.step);
        sceneview_copy();
        tickfloattexts(c.dt * 5 * 0.001f);
        // The fires are the battle's list: their smoke rises from it here.
        firesmoke(static_cast<float>(c.dt * 5));
    }
    // The missiles and spell sprites advance only in the battle's tick; the
    // view moves their drawing on and the effects that follow units.
    drawallms(c.step * 5, 1, c.pulse);
    tickbattlespr(c.dt * 5);
    // The particles and glowing units light the ground of the field and a
    // margin around it.
    if (settings.lightfx)
        spotlights(static_cast<int>(bforiginx) - 10, static_cast<int>(bforiginy) - 10, battlefield.width + 20,
                   battlefield.height + 20);
    if (voidfield()) {
        // One drifting particle for every 20 steps, placed up to 75 squares either way from a
        // point 30 squares past the field's origin.
        c.voidcount -= c.step;
        if (c.voidcount <= 0) {
            c.voidcount = 20;
            const float vx = bforiginx + 30 + (frand() - 0.5f) * 150;
            const float vz = bforiginy + 30 + (frand() - 0.5f) * 150;
            const float vy = getheight(bforiginx + (frand() - 0.5f) * 150, bforiginy + (frand() - 0.5f) * 150);
            newparticle(vx, vy, vz, 0.2f, -0.05f, 0.4f, 0.1f, 0, 0.5f, 0.2f, 0.8f);
        }
    }
}

void batscene() { batsceneat(ticks5()); }

void endbatscene()
{
    setfloattextsopen(0);
    clearfloattexts();
    sceneview_clear();
    restoretints();
    resetscene();
}

// ---- the battle effects' calls ----

namespace {

// Sizes fall back to 64 x 64, one square, whenever the sprite cannot be found, so callers get a
// usable size in each case.
void scenesprsize(int file, int nr, int *w, int *h)
{
    *w = *h = 64;
    if (file < 0 || file >= SPRFILES || nr < 0 || nr > MAXSPRNBR) return;
    if (file == MONSTERFILE) {
        int pw = 0, ph = 0;
        if (monsterpicture(nr, &pw, &ph)) *w = pw, *h = ph;
        return;
    }
    // The sprite count of the file is checked only without a replacement, because a replaced
    // picture may have a number past the file's end.
    if (!replacedsprite(file, nr)) {
        ctrsf(file);
        const uint8_t *f = sprfiledata(file);
        if (!f || nr >= sfs(f)) return;
    }
    fetchspr(file, nr, 4);
    spritedim(file, nr, w, h);
}

}  // namespace

void setscenecalls()
{
    fxcalls.unitsqpos = unitsqpos;
    fxcalls.placement = unitplacement;
    fxcalls.sprsize = scenesprsize;
}
