/*
 * Keeps a fixed table of short-lived battle sprites and fires the one-shot effects of hits and
 * blasts. The makers take a row under battlesprlock; tickbattlespr then ages and draws the rows by
 * elapsed milliseconds, while visitbattlespr, driven by the battle tick, applies area effects and
 * counts down lifetimes. A row is free when its spr is -1, and hbattlespr bounds the scans.
 * Flashes, puffs and lines bypass the table and go straight to the flash state or the visual
 * effect calls.
 */
#include "scene3d/battlefx/battlespr.h"

#include <algorithm>

#include "world/battle/battlefield.h"
#include "scene3d/view/bvstate.h"
#include "scene3d/view/spr3d.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "scene3d/effects/vfx.h"
#include "scene3d/fxcalls.h"
#include "scene3d/particles/particle.h"
#include "runtime/exit.h"

battlesprrec battlespr[MAXBATTLESPR];
int hbattlespr = -1;
int battlesproverflow = 0;
std::recursive_mutex battlesprlock;

namespace {

// Answers the lowest free row, else the one after hbattlespr, reset to defaults. The caller holds
// battlesprlock and must set spr before letting go: until then the row still counts as free. Rows
// above hbattlespr may hold zeroes or old sprites instead of -1, so the scan must stop there.
int findfree()
{
    int i = 0;
    while (i <= hbattlespr && i < MAXBATTLESPR && battlespr[i].spr != -1)
        i++;
    if (i >= MAXBATTLESPR) {
        battlesproverflow++;
        // Logs the 1st, 51st, 101st failure and so on, so a full table does not flood the log.
        if (battlesproverflow % 50 == 1)
            dbg("*** warning: Out of battlespr %d\n", battlesproverflow);
        return -1;
    }
    battlesprrec &b = battlespr[i];
    b = battlesprrec{};
    b.spr = -1;
    b.unit = -1;
    b.blastarg = -1;
    b.nframes = 1;
    b.delay = 50;
    hbattlespr = std::max(hbattlespr, i);
    return i;
}

// A free row for the sprite on square (x, y) with its frame count and mode:
// its index, -1 when every row is in use.
int takefree(int x, int y, int spr, int nframes, int mode)
{
    const int i = findfree();
    if (i < 0)
        return -1;
    battlesprrec &b = battlespr[i];
    b.x = static_cast<int16_t>(x);
    b.y = static_cast<int16_t>(y);
    b.spr = static_cast<int16_t>(spr);
    b.nframes = static_cast<int16_t>(nframes);
    b.mode = static_cast<int16_t>(mode);
    return i;
}

float groundat(float x, float z) { return fxcalls.height(x, z); }

// Where the i-th of the units on its square stands, as 1/32 squares.
void unitplace(int unit, int x, int y, int *dx, int *dy)
{
    // The square's list ends at its first negative entry; a unit not found in it is placed as the
    // first.
    int n = 0, me = 0;
    for (int k = 0; k < BFSQUNITS && battlefield.unit[x][y][k] >= 0; k++) {
        if (battlefield.unit[x][y][k] == unit)
            me = k;
        n++;
    }
    *dx = 16;
    *dy = 16;
    fxcalls.placement(std::max(n, 1), me, dx, dy);
}

// Starts or restarts the flash; the caller holds flashlock.
void flashon(float r, float g, float b)
{
    flashstate.active = 1;
    flashstate.elapsed = 0;
    flashstate.duration = 0.5f;
    flashstate.r = r;
    flashstate.g = g;
    flashstate.b = b;
}

}  // namespace

int findfreebattlespr()
{
    std::lock_guard<std::recursive_mutex> hold(battlesprlock);
    return findfree();
}

int newhitspr(int x, int y, float px, float pz, int spr, int duration, int facing)
{
    // A hit mark is only seen: an unwatched battle makes none.
    if (spr < 1 || !battleshown)
        return -1;
    std::lock_guard<std::recursive_mutex> hold(battlesprlock);
    const int i = takefree(x, y, spr, 24, -1);
    if (i < 0)
        return -1;
    battlesprrec &b = battlespr[i];
    // The mark plays its 24 frames once: a duration of 3000 gives 24 ms a frame, 576 ms in all.
    b.delay = (int16_t)(duration / 125);
    b.timer = (int16_t)rnd(b.delay);
    b.facing = (uint8_t)facing;
    b.px = px;
    b.py = groundat(px, pz);
    b.pz = pz;
    return i;
}

// Leaves turnsleft at 0, so a sprite of mode 0 or above ends at its first battle-tick visit unless
// the caller sets more. Looping sprites start at a random timer so that they do not animate in
// step.
int newbattlespr(int x, int y, int spr, int nframes, int mode)
{
    std::lock_guard<std::recursive_mutex> hold(battlesprlock);
    const int i = takefree(x, y, spr, nframes, mode);
    if (i >= 0 && mode != 0)
        battlespr[i].timer = (int16_t)rnd(50);
    return i;
}

// Made even when the battle is not shown, since its area effect changes the battle. Mode 1 keeps
// it looping until turnsleft runs out: with 3 and an effect set it blasts at three visits, 128
// ticks apart.
int newblastspr(int x, int y, int spr, int nframes, int eff, int64_t dmg, int blastval,
                int turnsleft, int unit, int blastarg)
{
    std::lock_guard<std::recursive_mutex> hold(battlesprlock);
    const int i = takefree(x, y, spr, nframes, 1);
    if (i < 0)
        return -1;
    battlesprrec &b = battlespr[i];
    b.timer = (int16_t)rnd(50);
    b.delay = 50;
    b.spare = 0;
    b.eff = (int16_t)eff;
    b.dmg = dmg;
    b.blastval = blastval;
    b.turnsleft = (int16_t)turnsleft;
    b.unit = unit;
    b.blastarg = (int16_t)blastarg;
    return i;
}

int tickbattlespr(int dt)
{
    std::lock_guard<std::recursive_mutex> hold(battlesprlock);
    for (int i = 0; i <= hbattlespr; i++) {
        battlesprrec &b = battlespr[i];
        if (b.spr == -1)
            continue;
        bool puff = false;
        b.timer = (int16_t)(b.timer - dt);
        if (b.timer <= 0) {
            // An effect puff keeps its frame, so running out of frames does not end it; the
            // countdown in visitbattlespr does.
            if (b.spr >= 10000 && b.mode >= 0) {
                b.timer = (int16_t)(40 + rnd(20));
                puff = true;
            } else {
                // The timer is reset, not added to, so one call advances a sprite by at most one
                // frame however long dt is.
                b.timer = b.delay;
                b.frame++;
            }
        }
        if (b.frame >= b.nframes) {
            if (b.mode <= 0) {
                b.spr = -1;
                continue;
            }
            b.frame = 0;
        }
        // Rows of an unwatched battle still age and are freed above; only the drawing is skipped.
        if (!battleshown)
            continue;
        float x = b.x + bfplace.ox, z = b.y + bfplace.oz, y = groundat(x, z);
        if (b.px != 0) {
            x = b.px;
            y = b.py;
            z = b.pz;
        }
        if (b.mode == -1) {
            int w = 64, h = 64;
            fxcalls.sprsize(33, b.spr, &w, &h);
            // Size 64 is scale 1, so a sprite 128 wide is drawn at 2; a negative width mirrors it.
            const float fw = w / 64.0f, fh = h / 64.0f;
            add3dsprite(33, b.spr, 4 * b.frame + 102, x, y, z, b.facing == 0 ? -fw : fw, fh);
        } else if (b.spr >= 10000) {
            if (puff)
                drawvisfx(b.spr - 10000, x, y + 0.35f, z);
        } else {
            add3dsprite(3, b.spr + b.frame, 4, x, y, z, 1, 1);
        }
    }
    // Lowers the bound past freed rows at the top; gaps further down wait for findfree.
    while (hbattlespr >= 0 && battlespr[hbattlespr].spr == -1)
        hbattlespr--;
    return hbattlespr >= 0;
}

void battlesprblast(int land, int slot)
{
    if (slot < 0 || slot >= MAXBATTLESPR)
        return;
    const battlesprrec &b = battlespr[slot];
    if (b.spr == -1 || b.eff == 0)
        return;
    fxcalls.blastsquare(land, b.blastarg, b.unit, b.x, b.y, b.dmg, b.eff, b.blastval);
}

void visitbattlespr(int ticknr, int land)
{
    std::lock_guard<std::recursive_mutex> hold(battlesprlock);
    // The double modulo keeps a negative tick in range: -1 starts at row 127. Tick 130 visits rows
    // 2, 130, 258 and so on. The bound is read anew each step because a blast may add rows.
    for (int s = ((ticknr % 128) + 128) % 128; s <= hbattlespr; s += 128) {
        battlesprrec &b = battlespr[s];
        if (b.spr == -1)
            continue;
        if (b.eff != 0) {
            battlesprblast(land, s);
            // tickbattlespr frees a play-once sprite when its frames run out, which would tie the
            // effect's life to the animation instead of to turnsleft.
            fatalif(b.mode == 0, "non repeating effect sprite");
        }
        if (b.mode >= 0) {
            b.turnsleft--;
            if (b.turnsleft <= 0)
                b.spr = -1;
        }
    }
}

// The unit's sprites play on and their area effects still run, but with unit -1.
void vfx_unlink(int unit)
{
    std::lock_guard<std::recursive_mutex> hold(battlesprlock);
    for (int i = 0; i <= hbattlespr; i++)
        if (battlespr[i].spr != -1 && battlespr[i].unit == unit)
            battlespr[i].unit = -1;
}

void clearbattlespr()
{
    std::lock_guard<std::recursive_mutex> hold(battlesprlock);
    // Lowering the bound is enough: the old rows are no longer scanned, and findfree resets each
    // before reuse.
    hbattlespr = -1;
}

void battleflash(int code)
{
    if (!battleshown)
        return;
    std::lock_guard<std::mutex> hold(flashlock);
    switch (code) {
    case -2:
        // Shaking adds up from a floor of 1500: 0 becomes 1500, and a further call makes it 1750.
        camshake = std::max(camshake + 250, 1500);
        explrain(10, 10, 10260, 5);
        break;
    case -3:
        // Only tints a flash that is already running.
        flashstate.r = flashstate.g = flashstate.b = 1;
        flashstate.duration = 0.5f;
        flashstate.elapsed = 0;
        break;
    case -4: flashon(0, 0, 0); break;
    case -5: flashon(1, 0.25f, 0.25f); break;
    case -6: flashon(0.8f, 0.2f, 0.8f); break;
    case -7: flashon(0.5f, 0.1f, 0.1f); break;
    case -8: flashon(0.25f, 0.25f, 1); break;
    default: break;
    }
}

void squarevisfx(int x, int y, int vf)
{
    if (!battleshown)
        return;
    // A crowded pool thins the on-hit puffs instead of overwriting the sky.
    int live;
    {
        std::lock_guard<std::recursive_mutex> hold(partlock);
        live = partpool.count;
    }
    // Above 62500 particles the chance to skip is live / 275000, so at 137500 about half the puffs
    // are dropped.
    if (live > 62500 && rnd(275000) < live)
        return;
    const float wx = x + bfplace.ox, wz = y + bfplace.oz;
    drawvisfx(vf, wx, groundat(wx, wz), wz);
}

void unitvisfx(int unit, int vf)
{
    if (!battleshown)
        return;
    int x = -1, y = -1;
    fxcalls.getbatpos(unit, &x, &y);
    if (!onfield(x, y))
        return;
    int dx = 16, dy = 16;
    unitplace(unit, x, y, &dx, &dy);
    // Offsets are in 1/32 squares with 16 as the centre: 16 adds nothing, 24 adds a quarter
    // square.
    const float wx = x + bfplace.ox + dx / 32.0f - 0.5f;
    const float wz = y + bfplace.oz + dy / 32.0f - 0.5f;
    drawvisfx(vf, wx, groundat(wx, wz), wz);
}

void unitlinefx(int unita, int unitb, int vf)
{
    // Effect 0 means none here, while linefx itself would draw row 0.
    if (!battleshown || vf <= 0)
        return;
    int ax = -1, ay = -1, bx = -1, by = -1;
    fxcalls.getbatpos(unita, &ax, &ay);
    fxcalls.getbatpos(unitb, &bx, &by);
    if (ax < 0 || ay < 0 || bx < 0 || by < 0)
        return;
    float pax = 0, paz = 0, pbx = 0, pbz = 0;
    // The squares above only prove that both units are placed; these positions are passed on
    // without the field's offset, unlike those in fieldlinefx.
    fxcalls.unitsqpos(unita, &pax, &paz);
    fxcalls.unitsqpos(unitb, &pbx, &pbz);
    linefx(pax, paz, pbx, pbz, vf);
}

void linefx(float ax, float az, float bx, float bz, int vf)
{
    if (!battleshown)
        return;
    if (vf < 0 || vf >= MAXVFX) {
        dbg("linefx: bad vf %d skipped\n", vf);
        return;
    }
    const vfxrow &row = vfx[vf];
    // A negative colour part asks for a random share of its absolute value, drawn anew for each
    // line.
    const float r = row.r < 0 ? frand() * -row.r : row.r;
    const float g = row.g < 0 ? frand() * -row.g : row.g;
    const float b = row.b < 0 ? frand() * -row.b : row.b;
    vfx_linebetween(ax, groundat(ax, az) + 0.5f, az, bx, groundat(bx, bz) + 0.5f, bz, row.size,
                    row.fade, vftype(row.flags), r, g, b, row.alpha, -1);
}

void fieldlinefx(float ax, float ay, float bx, float by, int vf)
{
    if (!battleshown || vf <= 0)
        return;
    linefx(ax + bfplace.ox, ay + bfplace.oz, bx + bfplace.ox, by + bfplace.oz, vf);
}

// A smooth rise and fall over 0..255: the upper half mirrors the lower, so both ends give 0 and
// 124 to 131 give the peak of 255.
int pulsecurve(int v)
{
    static constexpr int curve[32] = {0,   12,  25,  37,  49,  62,  74,  86,  97,  109, 120,
                                      131, 142, 152, 162, 171, 180, 189, 197, 205, 212, 219,
                                      225, 231, 236, 240, 244, 248, 250, 253, 254, 255};
    v = std::clamp(v, 0, 255);
    if (v > 127)
        v = 255 - v;
    // Interpolates between table entries 16 apart: v = 50 gives w = 200, k = 12, low = 8, so 142 +
    // 10 * 8 / 16 = 147. The check on k keeps k + 1 inside the table.
    const int w = 4 * v;
    const int k = w / 16, low = w % 16;
    if (k >= 31)
        return curve[31];
    return curve[k] + (curve[k + 1] - curve[k]) * low / 16;
}
