// Missile fire. A shot is aimed first (the unit stands still for part of a
// round) and then every ranged weapon of the unit and its group lets fly.
// Each missile finds its landing square by the shooter's precision and
// either strikes at once or flies over the squares of its area.
#include "battle/orders/missile.h"

#include <algorithm>
#include <cstdlib>

#include "battle/batsound.h"
#include "battle/combat/auraweapon.h"
#include "battle/combat/damage.h"
#include "battle/combat/onhit.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "world/battle/batvalues.h"
#include "world/battle/bfquery.h"
#include "battle/units/batops.h"
#include "world/battle/batlog.h"
#include "battle/magic/blast.h"
#include "battle/magic/hitunit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "scene3d/fxcalls.h"
#include "runtime/exit.h"
#include "world/nations/names.h"
#include "world/provinces/scales.h"
#include "world/tables/weapon.h"
#include "world/units/combatterms.h"
#include "world/units/combatval.h"
#include "world/units/hitloc.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "runtime/arith.h"
#include "world/units/unitcount.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"

namespace {

constexpr ukey wk(int n) { return static_cast<ukey>(n); }

bool validunit(int u) { return u >= 0 && u < MAXUNITS; }

bool usableweapon(int w)
{
    return w > 0 && w < weaponcap && (!battlefield.underwater || (weapon[w].flags & wf_uwok));
}

// Used both to lead a moving target and to fly the missile in ssq, so a change here shifts the aim
// as well as the flight. A weapon whose attribute is 0 gets speed 2.
int missilespeed(int w)
{
    const int s = weaponattr(w, wk(302));
    return s != 0 ? s : 2;
}

// The square a weapon of slot i aims at: led when the weapon flies.
void aimsquare(int unr, int target, int w, int *ax, int *ay)
{
    getbatpos(target, ax, ay);
    if (weapon[w].flyspr[0] >= 0) antic(unr, target, missilespeed(w), ax, ay);
}

// Zero counts as positive. In antic the sign only scales a random number below 15000, so an axis
// with no movement at all still divides down to 0.
int sgn(int v) { return v < 0 ? -1 : 1; }

// The unit's own shots, the body of fire and shootforreal.
int shootone(int unr, int target, int share)
{
    if (unr < 0 || target < 0 || target > highestunit || target >= MAXUNITS) {
        dbg("shootforreal fail: %d at %d\n", unr, target);
        return -1;
    }
    unitrec &r = unit[unr];
    if (r.lnr != unit[target].lnr) {
        dbg("shootforreal lnr fail: %d at %d\n", unr, target);
        return -1;
    }
    int tx = -1, ty = -1, sx = -1, sy = -1;
    getbatpos(target, &tx, &ty);
    getbatpos(unr, &sx, &sy);
    if (!onfield(tx, ty) || !onfield(sx, sy)) {
        dbg("shootforreal coord fail: %d at %d\n", unr, target);
        return -1;
    }
    int fired = 0;
    for (int i = 0; i < 8; i++) {
        const int w = getitemweapon(unr, i);
        if (w <= 0) break;
        // Every slot leads the target first, as when aiming, whether it
        // fires or not.
        int ax = tx, ay = ty;
        // antic may draw random numbers, so moving this call below the checks would change the
        // random sequence of the whole battle.
        aimsquare(unr, target, w, &ax, &ay);
        if (weapon[w].range == 0 || r.ammo[i] == 0 || !usableweapon(w)) continue;
        // Above 30 the weapon is still loading: this round takes 30 off and counts as fired, so
        // the unit pays the delay although nothing flies. A slot at 64 goes to 34, then to 4, and
        // shoots again in the third round.
        if (r.ammo[i] > 30) {
            r.ammo[i] = static_cast<uint8_t>(r.ammo[i] - 30);
            fired++;
            continue;
        }
        // The distance is taken to the led square, not to the target's present one. The lower
        // limit is 2 here but 4 in shoot, so a target that came closer during the aiming is still
        // shot at until it is adjacent.
        const int d = distance(sx, sy, ax, ay);
        if (d > 1 && d <= weaponrange(unr, i)) {
            fireweapon(unr, i, ax, ay);
            fired++;
        }
    }
    if (fired > 0) {
        // A horse archer shoots from the saddle: he may ride on long
        // before the shot's share of the round is over.
        if (uattr(unr, wk(1056)) > 0 && ridermount(unr) >= 0) {
            // share is at most 100, so the longest delay is 7500. A mounted shooter carries it in
            // the separate fire delay, while the delay that holds back his next order is capped at
            // 1000.
            setfiredelay(r, share * 75);
            setbatdelay(r, std::min(1000, stepdelay(unr)));
        } else {
            setbatdelay(r, share * 75);
        }
    }
    if (debuglevel >= 1) dbg("shootforreal2: %s at %s, fired %d, delaypart %d\n", unitdesc(unr), unitdesc(target), fired,
        share);
    return fired > 0 ? fired : -2;
}

}  // namespace

// Only prepares the shot: no ammunition is spent and no missile starts. It runs through the slots
// by the same rules as shootone, stores target and aim share in the unit and leaves the firing to
// a later call.
int shoot(int unr, int target)
{
    fatalif(unr >= MAXUNITS || target >= MAXUNITS, "shoot: bad");
    if (unr < 0 || target < 0) return -1;
    unitrec &r = unit[unr];
    if (r.lnr != unit[target].lnr) return -1;
    int tx = -1, ty = -1, sx = -1, sy = -1;
    getbatpos(target, &tx, &ty);
    getbatpos(unr, &sx, &sy);
    if (!onfield(tx, ty) || !onfield(sx, sy)) return -1;
    // The weapon with the shortest range sets the aiming time: ranges 10 and 30 together give 5.
    // The 25 stays when the ready weapons all reach beyond 20 or when the unit is only loading.
    int aim = 25, result = 0;
    for (int i = 0; i < 8; i++) {
        const int w = getitemweapon(unr, i);
        if (w <= 0) break;
        int ax = tx, ay = ty;
        aimsquare(unr, target, w, &ax, &ay);
        const int d = distance(sx, sy, ax, ay);
        const int range = weaponrange(unr, i);
        dbg("range %d (%d,%d - %d,%d), weprange %d\n", d, sx, sy, ax, ay, range);
        if (weapon[w].range == 0 || r.ammo[i] == 0 || !usableweapon(w)) continue;
        if (r.ammo[i] > 30) {
            result += 10;
        } else if (d >= 4 && d <= range) {
            result++;
            if (range <= 10) aim = std::min(aim, 5);
            else if (range <= 15) aim = std::min(aim, 10);
            else if (range <= 20) aim = std::min(aim, 15);
        }
    }
    if (result > 0) {
        // The unit is held for aim * 75, so an aim of 5 costs 375 and one of 25 costs 1875. With
        // no weapon able to shoot or load, the state and the delay stay untouched.
        r.actionstate = -9;
        r.preptarget = target;
        r.prepparam = static_cast<uint8_t>(aim);
        setbatdelay(r, aim * 75);
    }
    if (debuglevel >= 1) dbg("shoot: %s at %s, fired %d\n", unitdesc(unr), unitdesc(target), result);
    return result;
}

// The unit shoots first, then the living members of its group, each through shootone with its own
// weapons and position. The result is the highest single value and not a sum, so one member who
// fires outweighs the -1 or -2 of the others.
int fire(int unr, int target, int share)
{
    share = std::clamp(share, 0, 100);
    if (unr < 0 || unr >= MAXUNITS) return -1;
    if (debuglevel >= 1) dbg("fire: shootforreal %s%d - %s%d\n", unitdesc(unr), unr, target >= 0 ? unitdesc(target) : "",
        target);
    int best = shootone(unr, target, share);
    // Only a unit whose master is -2 has its mount slots fired. The list ends at the first invalid
    // entry, while a dead member is merely passed over.
    if (unit[unr].master == -2) {
        for (int i = 0; i < MOUNTSLOTS; i++) {
            const int m = unit[unr].mount[i];
            if (m < 0 || m >= MAXUNITS) break;
            if (unit[m].hp <= 0) continue;
            best = std::max(best, shootone(m, target, share));
        }
    }
    return best;
}

int shootforreal(int unr, int target, int share)
{
    share = std::clamp(share, 0, 100);
    return shootone(unr, target, share);
}

// Estimates the flight time, corrects it once for the target's movement and shifts the aim by the
// distance covered in that time. Returning 1 does not mean that the aim was moved: a target that
// needs no lead gives its present square.
int antic(int shooter, int target, int speed, int *ax, int *ay)
{
    if (shooter < 0 || target < 0 || shooter >= MAXUNITS || target >= MAXUNITS) return 0;
    int tx = -1, ty = -1, sx = -1, sy = -1;
    getbatpos(target, &tx, &ty);
    getbatpos(shooter, &sx, &sy);
    *ax = tx;
    *ay = ty;
    const unitrec &t = unit[target];
    if (actstatemounted(target) != 0 || t.homelnr == -2 || speed < 1) {
        dbg("antic: not necessary (sm %d)\n", speed);
        return 1;
    }
    const int dx100 = (tx - sx) * 100, dy100 = (ty - sy) * 100;
    // Distances are in hundredths of a square. The limit of 149 leaves out adjacent targets, the
    // diagonal one at 141 included.
    const int D = isqrt(dx100 * dx100 + dy100 * dy100);
    if (D <= 149) {
        dbg("antic: short dist\n");
        return 1;
    }
    // Without a last movement there is no lead, even if marchdx or marchdy is set.
    if (t.movedx == 0 && t.movedy == 0) return 1;
    const int v = speed * 625;
    const int T = (D * 1000 / v) * 7500 / 10000;
    const int px = tx * 100 + t.movedx * T / 2500, py = ty * 100 + t.movedy * T / 2500;
    const int ex = px - sx * 100, ey = py - sy * 100;
    const int D2 = isqrt(ex * ex + ey * ey);
    // The final time weighs the first distance by one quarter and the corrected one by three
    // quarters. At speed 2, v is 1250, so 10 squares (1000) give 800 and then a time of 600.
    const int T2 = (((D + 3 * D2) / 4) * 1000 / v) * 7500 / 10000;
    // The random part turns the fraction into a chance instead of cutting it off. With T2 600,
    // movedx 10 and marchdx 0 the product is 18000, or 1.2 squares: the lead is 1, and 2 in one
    // case out of five.
    const int lx = (rndn(15000) * sgn(t.movedx) + T2 * (2 * t.marchdx + 3 * t.movedx)) / 15000;
    const int ly = (rndn(15000) * sgn(t.movedy) + T2 * (2 * t.marchdy + 3 * t.movedy)) / 15000;
    *ax = tx + lx;
    *ay = ty + ly;
    if (debuglevel >= 1) dbg("%s antic: %s  middist %d (%d -> %d), tta %d, vdx %d, vdy %d, dx %d, dy %d\n", unitdesc(shooter),
        unitdesc(target), D, T, D2, T2, t.movedx, t.movedy, lx, ly);
    if (*ax == sx && *ay == sy) {
        dbg("antic: don't anticipate my own square\n");
        *ax = tx;
        *ay = ty;
    }
    return 1;
}

// Turns one slot's shot into one or more missiles through ssq, then pays for it in ammunition or
// fatigue. The payment comes once for each call, however many missiles flew.
int fireweapon(int unr, int slot, int x, int y)
{
    if (unr < 0 || unr >= MAXUNITS || slot < 0 || slot >= 8) return 0;
    if (!onfield(x, y)) {
        if (debuglevel >= 1) dbg("fw: %s firing at bad coord %d,%d\n", unitdesc(unr), x, y);
        return 0;
    }
    const int w = getitemweapon(unr, slot);
    if (w <= 0) return 0;
    unitrec &r = unit[unr];
    const weaprec &wr = weapon[w];
    int sx = -1, sy = -1;
    getbatpos(unr, &sx, &sy);
    const int range = weaponrange(unr, slot);
    // Such a weapon overshoots near targets: the square is pushed away from the shooter until it
    // lies at two thirds of the range, for at most 15 steps. With range 30 and a target 10 squares
    // off along a row, it ends near distance 20, with a random shift at every fourth step.
    if (weaponattr(w, wk(938)) > 0 && range > 0) {
        for (int step = 1; step <= 15 && 3 * distance(sx, sy, x, y) < 2 * range; step++) {
            x += x > sx ? 1 : (x < sx ? -1 : 0);
            y += y > sy ? 1 : (y < sy ? -1 : 0);
            if (step % 4 == 0) {
                x += rndn(3) - 1;
                y += rndn(3) - 1;
            }
        }
    }
    // The push above can leave the field, and ssq drops a shot at a square outside it.
    x = std::clamp(x, 0, battlefield.width - 1);
    y = std::clamp(y, 0, battlefield.height - 1);
    if (debuglevel >= 1) dbg("fireweapon: %s firing %s at %d,%d\n", unitdesc(unr), wr.name, x, y);
    if (wr.sound > 0) batsound(wr.sound, bv_soundvol(sx, sy), soundpan(sx), 250);
    r.anim = 16;
    r.animtime = static_cast<int16_t>(50 + rndn(100));
    if (x > sx) r.facing = 0;
    else if (x < sx) r.facing = 1;

    int landed = 0;
    // In a storm half the shots fail, unless the weapon has wf_uwok or the unit has the flag. The
    // code below still runs, so a failed shot uses up its ammunition too.
    if (weatherstorm(batland) && !(wr.flags & wf_uwok) && !hasbit(r.flags2, 8) && rndn(100) <= 49) {
        dbg("storm, no fire\n");
        r.animtime = static_cast<int16_t>(100 + rndn(100));
    } else if (wr.nratt > 1) {
        for (int i = 0; i < wr.nratt; i++) landed += ssq(unr, w, x, y, range);
    } else {
        // A slow weapon loads for one or two rounds after each shot.
        if (wr.nratt == -2 && r.ammo[slot] > 1) r.ammo[slot] = static_cast<uint8_t>(r.ammo[slot] + 30);
        // The last shot needs no loading, hence the test for more than 1. With 5 shots left the
        // slot goes to 65, and to 64 after the payment below; with 2 left under -2 it goes to 32
        // and then 31, still above the limit of 30 that marks loading.
        if (wr.nratt == -3 && r.ammo[slot] > 1) r.ammo[slot] = static_cast<uint8_t>(r.ammo[slot] + 60);
        landed += ssq(unr, w, x, y, range);
    }

    // Defenders on their own fortified ground never run dry.
    if (r.batstate == 3 && unitsqterr(unr)) return landed;
    if (wr.ammo < 1000) {
        if (r.ammo[slot] > 0) r.ammo[slot]--;
    } else {
        // Values from 1000 up hold a fatigue cost instead of a number of shots: 1005 costs 5 per
        // shot. The slot is not counted down, but it is emptied once the shooter's fatigue passes
        // 50, which stops shootone from using it.
        const int cost = wr.ammo - 1000;
        addfatigue(unr, cost, 0);
        if (cost > 0)
            batlog(unr, -1, 3, "%s gained %d points of fatigue from using exhausting ranged weapon",
                   unitname(unr), cost);
        if (r.fatigue > 50) r.ammo[slot] = 0;
    }
    return landed;
}

// Rolls the deviation, clamps the square to the field and then picks a random unit standing there,
// without asking whose side it is on. The square is set even when it is empty and the result is
// -1.
int hitwhere(int p, int fx, int fy, int ax, int ay, int range, int *ox, int *oy)
{
    *ox = -1;
    *oy = -1;
    if (!onfield(fx, fy)) {
        dbg("hitwhere: bad x,y = %d,%d\n", fx, fy);
        return -1;
    }
    if (!onfield(ax, ay)) {
        dbg("hitwhere: bad destx,desty = %d,%d\n", ax, ay);
        ax = ax < 0 ? 0 : std::min(ax, battlefield.width - 1);
        ay = std::clamp(ay, 0, battlefield.height - 1);
    }
    int tx = ax, ty = ay;
    // From precision 75 up the missile lands exactly on the aimed square. Below that, 2 shots in
    // 100 drop to a third of the precision and 4 in 100 to half.
    if (p < 75) {
        const int d = distance(fx, fy, ax, ay);
        const int r = rndn(100);
        if (r < 2) p /= 3;
        else if (r < 6) p /= 2;
        // Precision above 10 counts double for the excess: 10 stays 10, 12 becomes 14.
        if (p > 10) p = 2 * p - 10;
        p = std::max(p, 0);
        if (d > 1) {
            int dx = 0, dy = 0, t = 0;
            for (int tries = 0; tries < 100; tries++) {
                dx = dy = t = 0;
                // Near shots do not stray: at precision 14 the deviation starts beyond distance 5.
                // At distance 20 the sum is 25 plus 0 to 13, divided by 14, so t is 1 or 2 and
                // each axis shifts by at most that many squares.
                if (d > p / 2 - 2) {
                    t = (rndn(p) + 5 * d / 4) / std::max(p, 1);
                    for (int i = 0; i < t; i++) dx += rndn(3) - 1;
                    for (int i = 0; i < t; i++) dy += rndn(3) - 1;
                }
                tx = ax + dx;
                ty = ay + dy;
                // A landing square too far beyond the range is rolled again; after 100 tries the
                // last one stands.
                if (distance(fx, fy, tx, ty) <= range + 2) break;
            }
            dbg("hitwhere prec %d, dist %d (max %d), dev %d,%d, t %d\n", p, d, range, dx, dy, t);
        }
    }
    tx = std::clamp(tx, 0, battlefield.width - 1);
    ty = std::clamp(ty, 0, battlefield.height - 1);
    *ox = tx;
    *oy = ty;
    int n = 0;
    while (n < BFSQUNITS && battlefield.unit[tx][ty][n] != -1) n++;
    if (n == 0) return -1;
    const int v = battlefield.unit[tx][ty][rndn(n)];
    fatalif(v >= MAXUNITS, "hitwhere: bad vic");
    return v;
}

// Lands one missile and then either strikes at once or sends it flying. The 1 returned says only
// that it had a landing square, not that anybody was hurt.
int ssq(int unr, int w, int x, int y, int range)
{
    fatalif(w < 0 || w >= weaponcap, "ssq: bad w");
    fatalif(unr < 0 || unr >= MAXUNITS, "ssq: bad unr");
    fatalif(range == 0, "ssq: shooting with zero range weapon");
    if (!onfield(x, y)) {
        if (debuglevel >= 1) dbg("ssq: %s firing at bad coord %d,%d\n", unitdesc(unr), x, y);
        return 0;
    }
    int sx = -1, sy = -1;
    getbatpos(unr, &sx, &sy);
    if (!onfield(sx, sy)) {
        if (debuglevel >= 1) dbg("ssq: %s firing from bad coord %d,%d\n", unitdesc(unr), sx, sy);
        return 0;
    }
    const weaprec &wr = weapon[w];
    const int prec = getprec(unr) + wr.att;
    int lx = -1, ly = -1;
    // The unit picked here matters only to a weapon that strikes a single victim at once. Area and
    // flying missiles go by the square.
    const int firstvic = hitwhere(prec, sx, sy, x, y, range, &lx, &ly);
    if (!onfield(lx, ly)) {
        if (debuglevel >= 1) dbg("ssq: %s hit bad coord %d,%d\n", unitdesc(unr), lx, ly);
        return 0;
    }
    const unitrec &r = unit[unr];
    constexpr uint64_t nomagicbits = 0x8000000ull | 0x20000000000000ull;
    const bool plain = !(wr.flags & nomagicbits);
    // spec is added to the weapon's own damage flags. The extras from attributes 542, 545 and 538
    // reach only a weapon that carries neither of the two bits in nomagicbits.
    uint64_t spec = 0x40000000ull;
    if (uattr(unr, wk(542)) > 0 && plain) spec |= uint64_t{1} << 56;
    uint64_t spec2 = 0;
    if ((hasbit(r.flags, 23) && weaponflagtest(w, 0, 1)) ||
        (uattr(unr, wk(545)) > 0 && plain && weaponattr(w, wk(482)) <= 0))
        spec2 |= 1;
    if (hasbit(r.flags, 50) && weaponflagtest(w, 0, 2)) spec2 |= 2;
    if (uattr(unr, wk(538)) > 0 && plain) spec2 |= 2;

    if (wr.flyspr[0] < 0) {
        const int pen = weaponattr(w, wk(611)) > 0 ? static_cast<int>(uattr(unr, wk(162))) : 0;
        // last starts at 1 and keeps its value when no unit is struck, so a chain over an empty
        // square still runs on.
        int cur = w, links = 0, last = 1;
        const int victim = firstvic;
        while (cur > 0 && cur < weaponcap) {
            const weaprec &c = weapon[cur];
            if (weapon[w].aoe > 0) {
                last = blastsquare(unr, lx, ly, 100, c.dmg, c.aoe, c.effect, c.flags | spec, spec2,
                                   c.explspr[0], c.explspr[1], pen, 0, 0, cur, -1, 0, 0);
            } else {
                if (c.explspr[0] >= 0 && c.explspr[1] > 0) {
                    if (victim >= 0) addmissileunit(victim, c.explspr[0], c.explspr[1]);
                    else squareexpl(lx, ly, c.explspr[0], c.explspr[1]);
                }
                // An earlier weapon of the chain may have killed the victim, so his life is asked
                // again at each link.
                if (victim >= 0 && unit[victim].hp > 0)
                    last = hitunit_s(unr, victim, c.dmg, c.effect, c.flags | spec, pen,
                                     weaponattrdef(cur, wk(163), -1), 0);
            }
            const int next = c.secondary;
            if (next == 0) break;
            // A positive secondary follows only if the weapon before it had an effect; a negative
            // one follows regardless, with its sign dropped. The count of links ends a chain that
            // leads back to itself.
            if (next > 0 && last < 1) break;
            if (++links >= 100) {
                batlog(unr, -1, 4, "infinite nextweapon loop '%s'", wr.name);
                break;
            }
            cur = std::abs(next);
        }
    } else {
        // The buffers are static and shared by all calls, so their contents hold only until the
        // next one. An area without squares falls back to the landing square, and each square gets
        // its own missile.
        static int16_t xs[15000], ys[15000];
        const int area = std::max<int>(1, wr.aoe);
        int n = fxcalls.addblasts(unr, lx, ly, area, w, 0, xs, ys, 15000);
        if (n < 1) {
            xs[0] = static_cast<int16_t>(lx);
            ys[0] = static_cast<int16_t>(ly);
            n = 1;
        }
        dbg("calcblastarea hb %d, aoe %d, xy %d,%d\n", n - 1, area, lx, ly);
        int speed = missilespeed(w);
        if (weaponattr(w, wk(938)) > 0) {
            speed = 1;
            spec |= uint64_t{1} << 47;
        }
        const int path = weaponattr(w, wk(937)) > 0 ? 0 : 1;
        for (int i = 0; i < n && i < 15000; i++)
            addmw(sx, sy, xs[i], ys[i], path, wr.flyspr[0], wr.flyspr[1], wr.explspr[0], wr.explspr[1], unr,
                  w, -1, r.owner, speed, static_cast<int64_t>(spec), static_cast<int64_t>(spec2));
    }
    unit[unr].anim = 16;
    unit[unr].animtime = static_cast<int16_t>(100 + rndn(100));
    return 1;
}

// Lets the defender's longer weapons interrupt a blow: a weapon must first beat the attacker's
// defence, then his morale, and if he presses on he may be hurt. The first full success ends it.
int repel(int attacker, int slot, int defender)
{
    if (!validunit(attacker) || !validunit(defender)) return 0;
    unitrec &a = unit[attacker];
    unitrec &d = unit[defender];
    if (a.hp <= 0 || d.hp <= 0 || a.batx == -1 || d.batx == -1) return 0;
    const int aw = gmw(attacker, slot);
    if (aw <= 0 || (weapon[aw].flags & wf_unrepel)) return 0;
    if (d.order == 3 || d.order == 5 || actstate(defender) != 0) return 0;
    // The attacker's defence as it stands before any repelling: asked only
    // when a weapon outreaches the attacker's and has a value to roll, which
    // most exchanges of like weapons never come to.
    int adef = -1;
    const int f = a.fatigue;
    // Rolled once, so all repelling weapons face the same defence roll.
    const int R = drnsum(6, 2);
    const int alen = weaponlength(attacker, aw);
    int result = 0;
    // The first pass asks the aura weapons, the second the wielded ones; a weapon of equal length
    // does not repel.
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < 10; i++) {
            int w = 0, strength = 0;
            if (pass == 0) {
                int particle = 0, count = 0;
                float scale = 1.0f;
                w = auraweapon(defender, i, &strength, &particle, &count, &scale);
            } else {
                w = gmw(defender, i);
            }
            if (w <= 0) break;
            const weaprec &dw = weapon[w];
            const int dlen = pass == 0 ? dw.len : weaponlength(defender, w);
            if ((dw.flags & wf_norepel) || dlen <= alen) continue;
            int value;
            if (pass == 1)
                value = gwa(defender, i) - (d.harassment + 50) / 100;
            else
                value = dw.att + (strength < 2 ? 10 : strength + 8) - (d.harassment + 100) / 200 -
                        d.fatigue / 20;
            if (value <= 0) {
                dbg("  repeller has att %d\n", value);
                continue;
            }
            const int roll = value + drnsum(6, 2);
            if (adef < 0) adef = getdef(attacker, 2);
            // Fatigue lowers the defence by one per 10 points, up to 10: at 45 it costs 4. A tie
            // goes to the repeller.
            const int defval = adef + R - std::min(10, f / 10);
            batlog(defender, attacker, 4, "repel value %d (%s) vs defence value %d", roll, dw.name, defval);
            if (roll < defval) {
                if (debuglevel >= 1) dbg("  %s missed to repel %s (%d vs %d)\n", unitdesc(defender), unitdesc(attacker), roll, defval);
                continue;
            }
            d.anim = 16;
            d.animtime = static_cast<int16_t>(25 + rndn(25));
            if (debuglevel >= 1) dbg("  %s repels %s (%s repelling %s)\n", unitdesc(defender), unitdesc(attacker), dw.name,
                weapon[aw].name);
            // With roll 18 against 14 and a die sum of 7 the margin is 4 + 7 + 10 = 21. An
            // attacker of equal size with morale 11 and the same sum reaches 18 and is turned
            // back.
            const int margin = roll - defval + drnsum(6, 2) + 10;
            const int morale = getsize(attacker) + getmorale(attacker) + drnsum(6, 2) - getsize(defender);
            if (margin >= morale || uattr(attacker, wk(1039)) > 0) {
                // Only a successful repel adds harassment, which lowers the defender's next
                // wielded attempt by one.
                d.harassment = static_cast<int16_t>(std::min(25000, d.harassment + 100));
                return 1;
            }
            batlog(attacker, defender, 4, "morale negated repel,  moraleroll %d vs repelroll %d", morale, margin);
            const int str = getstr(defender);
            int64_t dmg = static_cast<int32_t>(dw.dmg) + drnsum(6, 2);
            if (dw.flags & wf_fullstr) dmg += str;
            if (dw.flags & wf_halfstr) dmg += str / 2;
            if (dw.flags & wf_bowstr) dmg += str / 3;
            const int loc = hitloc(defender, attacker, dw.len, dw.flags);
            int prot = locprot(attacker, loc);
            if (dw.flags & wf_armornegating) prot = 0;
            else if (dw.flags & wf_armorpiercing) prot /= 2;
            prot += drnsum(6, 2);
            // The comparison decides only whether he is hurt; damage is called with 1, whatever
            // the difference. The loop goes on, so a later weapon can still repel him.
            if (dmg > prot) {
                batlog(attacker, defender, 4, "attacker damaged by repel");
                damage(defender, attacker, 1, 0x200000, 0, loc);
                result = 2;
                if (a.hp <= 0) return 1;
            }
        }
    }
    return result;
}
