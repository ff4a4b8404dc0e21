/*
 * Picks the body part a blow lands on, in two steps. A weighted roll over the target's shape
 * proposes a place, then the target's height above the attacker's reach decides whether the blow
 * gets there. One that falls short lands on the legs, or on the body of a target without legs.
 * Parts the shape lacks turn into body, so a target outside the table is struck there.
 */
#include "world/units/hitloc.h"

#include <algorithm>

#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/units/combatval.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitweapons.h"

namespace {

constexpr int32_t shape_legs = 1 << 8;
constexpr int32_t shape_arms = 1 << 9;
constexpr int32_t shape_headbit = 1 << 10;
constexpr int32_t shape_low1 = 1 << 11;   // a body held low: blows reach the head sooner
constexpr int32_t shape_low2 = 1 << 12;
constexpr uint64_t wf_headhunter = uint64_t{1} << 49;
constexpr uint64_t sa_losthead = uint64_t{1} << 31;

int32_t shapeof(int unr)
{
    int m = unit[unr].mnr;
    return m >= 0 && m < monstercap ? monster[m].shape : 0;
}

int sizeof_(int unr)
{
    const unitrec &r = unit[unr];
    bool rider = r.master == -2 && (r.flags2 & (uint64_t{1} << 47));
    return rider ? getmountedsize(unr) : getsize(unr);
}

}  // namespace

int randhitloc(int unr, int higher)
{
    // The ten rolls give legs 2, body 5, arms 2 and head 1; higher moves that to 1, 5, 2 and 2.
    int r = rndn(10) + (higher == 1 ? 1 : 0);
    int32_t s = unr >= 0 && unr < MAXUNITS ? shapeof(unr) : 0;
    if (r <= 1)
        return (s & shape_legs) ? hl_legs : hl_body;
    if (r <= 6)
        return hl_body;
    if (r <= 8)
        return (s & shape_arms) ? hl_arm : hl_body;
    return (s & shape_headbit) ? hl_head : hl_body;
}

int hitloc(int attacker, int target, int length, uint64_t weaponflags)
{
    if (attacker < 0 || target < 0 || attacker >= MAXUNITS || target >= MAXUNITS ||
        unit[attacker].mnr < 0 || unit[target].mnr < 0)
        return randhitloc(target, 0);
    int sa = sizeof_(attacker);
    int st = sizeof_(target);
    int32_t ts = shapeof(target);
    // Without a low shape, size 4 struck by size 2 with length 1 gives h = 2: the arms can be
    // reached, but not body or head. Length 3 brings h to 0 and the head within reach.
    int h = st - std::max(length - 1, 0) - sa - ((ts & shape_low1) ? 1 : 0) -
            ((ts & shape_low2) ? 2 : 0);
    int g = randhitloc(target, sa - st >= 2 ? 1 : 0);
    bool legs = (ts & shape_legs) != 0;
    int r;
    // The draw for a head-seeking weapon comes first, whatever the roll was.
    bool headcase = ((weaponflags & wf_headhunter) && rndn(100) < 75 && (ts & shape_headbit)) ||
                    g == hl_head;
    if (headcase && (unit[target].affl & sa_losthead) && headcount(target) - 1 == 0) {
        // Nothing left to strike there: the blow lands on the body.
        headcase = false;
        // Without this a rolled head would fall through to the last branch and strike the legs.
        g = hl_body;
    }
    if (headcase)
        r = h <= 0 ? hl_head : legs ? hl_legs : hl_body;
    else if (g == hl_body)
        r = h <= 1 ? hl_body : legs ? hl_legs : hl_body;
    else if (g == hl_arm)
        r = h <= 2 ? hl_arm : legs ? hl_legs : hl_body;
    else
        r = legs ? hl_legs : hl_body;
    dbg2("hitloc %s strikes %s wl%d diff%d -> %d\n", monster[unit[attacker].mnr].name,
         monster[unit[target].mnr].name, std::max(length, 0), h, r);
    return r;
}
