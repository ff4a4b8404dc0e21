// Clouds on the battlefield squares. The level bits live in each square's
// cloud word; the square counters of the engine raise and lower them.
#include "battle/field/clouds.h"

#include <algorithm>
#include <array>

#include "world/battle/battlefield.h"
#include "battle/orders/sqlevels.h"
#include "world/battle/batlog.h"
#include "battle/magic/hitunit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/battlespr.h"
#include "runtime/exit.h"
#include "world/nations/names.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {

// Lays, spreads, shows and thins the clouds on battlefield squares, and turns a unit's exposure
// into strikes. One 32-bit word holds all ten kinds, three level bits each, for a square as well
// as for a unit. setcloud and spreadcloud both raise levels through addlevel, where frost and heat
// cancel out. cloudhits lists what a word does to a unit without striking it; applyclouds walks
// that list in order, logs, strikes and then clears the unit's word.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

// The kinds in the order the view shows them (leeching before sleep and
// lights), with the effects of a strong (level above 2) and a weak cloud.
struct cloudlook {
    int32_t kind;
    int strong;
    int weak;
};
constexpr std::array<cloudlook, 10> cloudlooks = {{
    {CLOUD_FROST, 342, 343},
    {CLOUD_HEAT, 344, 345},
    {CLOUD_POISON, 346, 348},
    {CLOUD_DISEASE, 350, 351},
    {CLOUD_SULPHUR, 357, 358},
    {CLOUD_RUST, 359, 360},
    {CLOUD_DEATH, 361, 362},
    {CLOUD_LEECH, 398, 399},
    {CLOUD_SLEEP, 363, 364},
    {CLOUD_LIGHTS, 365, 366},
}};

// mergeclouds rebuilds a word from these kinds alone, so a kind left out here would vanish
// whenever two nonzero words are merged.
constexpr std::array<int32_t, 10> allkinds = {CLOUD_FROST,   CLOUD_HEAT,  CLOUD_POISON, CLOUD_DISEASE,
                                              CLOUD_SULPHUR, CLOUD_RUST,  CLOUD_DEATH,  CLOUD_SLEEP,
                                              CLOUD_LIGHTS,  CLOUD_LEECH};

// Frost and heat eat each other: a level of one laid where the other lies
// takes a level of the other away instead.
void addlevel(int x, int y, int32_t kind)
{
    if (kind == CLOUD_FROST && sqflaglevel(x, y, CLOUD_HEAT) > 0)
        sqflagdec(x, y, CLOUD_HEAT);
    else if (kind == CLOUD_HEAT && sqflaglevel(x, y, CLOUD_FROST) > 0)
        sqflagdec(x, y, CLOUD_FROST);
    else
        sqflaginc(x, y, kind);
}

int strike(int unr, int64_t value, int effect, uint64_t flags)
{
    return hitunit_s(-1, unr, value, effect, flags, 0, 0, 0);
}

void affected(int unr, const char *kind)
{
    batlog(-1, unr, 4, "%s is affected by a %s cloud", unitname(unr), kind);
}

}  // namespace

int cloudlevelof(int32_t word, int32_t b) { return cloudlevel(word, b); }

// Levels are compared kind by kind because the words cannot be combined as plain bits: frost 2 and
// frost 5 must give 5, while 2 | 5 would give 7. Unlike addlevel, this lets frost from one word
// and heat from the other stand side by side.
int32_t mergeclouds(int32_t a, int32_t b)
{
    if (a == 0) return b;
    if (b == 0) return a;
    int32_t w = 0;
    for (int32_t k : allkinds) w = setcloudlevel(w, k, std::max(cloudlevel(a, k), cloudlevel(b, k)));
    return w;
}

void setcloud(int x, int y, int32_t kind, int s)
{
    dbg("setcloud str%d at %d,%d\n", s, x, y);
    if (!onfield(x, y) || s < 1) return;
    const int d = sqflaglevel(x, y, kind);
    // A weaker cloud than the one already there changes nothing. An equal one still has a 5 in 100
    // chance to add a level, so repeated laying can slowly push a square above s.
    int add = 0;
    if (s == d)
        add = rndn(100) <= 4 ? 1 : 0;
    else if (s > d)
        add = s - d;
    // The count is fixed before the loop, so levels spent on the opposite kind are not made up.
    // Frost of strength 3 on a square with heat 2 uses two turns to remove the heat and leaves
    // frost 1.
    for (int i = 0; i < add; i++) addlevel(x, y, kind);
}

void spreadcloud(int x, int y, int32_t kind, int count, int s)
{
    if (!onfield(x, y)) return;
    const int m = std::min(s, 7);
    // The stride is kept between walks: once one walk has widened it to 2, the later walks of this
    // call start with it too.
    int f = 1;
    // Each walk lays at most one level. With count 2 and strength 3 there are 3 * 3 - 1 = 8 walks;
    // a strength of 0 gives -1 and so none.
    const int walks = (count + 1) * m - 1;
    for (int w = 0; w < walks; w++) {
        int cx = x, cy = y;
        for (int step = 1; step <= 30; step++) {
            const int h = sqflaglevel(cx, cy, kind);
            const int r = rndn(100);
            // With m = 3, levels 0 and 1 always take another level, level 2 does so half the time,
            // level 3 in 5 of 100 cases, and higher ones never. A walk that is refused moves on,
            // which is what spreads the cloud outwards.
            if (h == 0 || h < m - 1 || (h < m && r < 50) || (h < 7 && h < m + 1 && r < 5)) {
                addlevel(cx, cy, kind);
                break;
            }
            // At steps 8, 16 and 24 the walk either gives up, laying nothing, or goes on with the
            // wider stride.
            if (step % 8 == 0) {
                if (rndn(100) < 50) break;
                f = 2;
            }
            cx += rndn(2 * f + 1) - f;
            cy += rndn(2 * f + 1) - f;
        }
    }
}

void cloudfx(int x, int y)
{
    if (!onfield(x, y)) return;
    const int32_t w = battlefield.cloud[x][y];
    if (w == 0) return;
    for (const cloudlook &c : cloudlooks) {
        const int l = cloudlevel(w, c.kind);
        if (l > 2)
            squarevisfx(x, y, c.strong);
        else if (l > 0)
            squarevisfx(x, y, c.weak);
    }
}

void thinclouds(int x, int y)
{
    if (!onfield(x, y)) return;
    // One roll decides for all six kinds together, so they fade in the same calls, on average half
    // as fast as the four kinds below.
    if (rndn(100) < 50)
        for (int32_t k : {CLOUD_FROST, CLOUD_DISEASE, CLOUD_SULPHUR, CLOUD_RUST, CLOUD_SLEEP, CLOUD_LIGHTS})
            sqflagdec(x, y, k);
    for (int32_t k : {CLOUD_HEAT, CLOUD_POISON, CLOUD_DEATH, CLOUD_LEECH}) sqflagdec(x, y, k);
}

// Writes at most 14 entries, when every kind is present at a level with two strikes where it has
// them, so out must have room for CLOUDHITS. Afflictions and resistances are read while listing,
// before any of the strikes has landed.
int cloudhits(int unr, int32_t w, cloudhit *out)
{
    if (unr < 0 || w == 0) return 0;
    fatalif(unr >= MAXUNITS, "cloudhits: bad unr");
    const unitrec &u = unit[unr];
    int n = 0;
    const char *line = nullptr;
    bool first = false, ifalive = false;
    // Each kind opens with its log line (nullptr when the unit shrugs it off
    // too easily to be worth one); the kind's strikes follow.
    auto kind = [&](const char *name, bool alive) {
        line = name;
        first = true;
        ifalive = alive;
    };
    auto hit = [&](int64_t value, int effect, uint64_t flags) {
        // Only the first strike after a call of kind carries the log line and the first mark;
        // applyclouds relies on that mark to find where a kind begins.
        out[n++] = {first ? line : nullptr, first, ifalive, value, effect, flags};
        first = false;
    };
    int v;
    if ((v = cloudlevel(w, CLOUD_FROST)) > 0) {
        kind(unitattr(unr, ukey::coldres, 1) < 15 ? "frost" : nullptr, false);
        // Above level 2 an extra strike comes before the usual one: frost 4 gives value 2 with
        // effect 151, then value 5 with effect 3.
        if (v > 2) hit(v - 2, 151, 0x200280);
        hit(v + 1, 3, 0x200280);
    }
    if ((v = cloudlevel(w, CLOUD_HEAT)) > 0) {
        kind(unitattr(unr, ukey::fireres, 1) < 15 ? "heat" : nullptr, false);
        if (v > 2) hit(v - 2, 2, 0x2000a0);
        hit(v + 1, 3, 0x2000a0);
    }
    if ((v = cloudlevel(w, CLOUD_POISON)) > 0) {
        kind(unitattr(unr, ukey::poisonres, 1) < 15 ? "poison" : nullptr, false);
        hit(v, 7, 8320);
    }
    if ((v = cloudlevel(w, CLOUD_LIGHTS)) > 0) {
        const bool illusion = u.mnr >= 0 && u.mnr < monstercap && (monster[u.mnr].flags & mf_illusion) != 0;
        // Units of fixed morale are left out, unless their monster is flagged as an illusion.
        if (!isfixedmorale(unr) || illusion) {
            kind("shimmering lights", false);
            if (v == 1)
                hit(1, 109, bit(7) | bit(24) | bit(34));
            else if (v == 2)
                hit(1, 109, bit(7) | bit(12) | bit(34));
            else
                hit(v - 1, 2, bit(7) | bit(12) | bit(34));
        }
    }
    // The value of effect 11 is an affliction bit, not an amount. A unit that already has the bit
    // gets neither strike nor log line; rust and sleep below work the same way.
    if ((v = cloudlevel(w, CLOUD_DISEASE)) > 0 && (u.affl & bit(0)) == 0) {
        kind("disease", false);
        hit(int64_t(bit(0)), 11, v < 3 ? bit(7) | bit(21) | bit(24) | bit(29) : bit(7) | bit(12) | bit(21) | bit(29));
    }
    if ((v = cloudlevel(w, CLOUD_SULPHUR)) > 0) {
        kind("sulphur", false);
        // The level is split between two effects, the odd point going to the second: level 5 gives
        // 2 and 3, level 1 gives 0 and 1.
        hit(v / 2, 139, 8320);
        hit((v + 1) / 2, 3, 160);
    }
    if ((v = cloudlevel(w, CLOUD_RUST)) > 0 && (u.affl & bit(41)) == 0) {
        kind("rust", false);
        hit(int64_t(bit(41)), 11, 128);
    }
    if ((v = cloudlevel(w, CLOUD_DEATH)) > 0) {
        kind("death", true);
        hit(v, 2, 4224);
    }
    if ((v = cloudlevel(w, CLOUD_LEECH)) > 0) {
        kind("leeching", true);
        if (v == 1) {
            hit(1, 67, 0x1000080);
        } else if (v == 2) {
            hit(1, 109, 0x1000080);
            hit(1, 67, 0x1000080);
        } else {
            hit(1, 109, v == 3 ? 0x1000080 : 4224);
            hit(1, 67, 4224);
        }
    }
    if ((v = cloudlevel(w, CLOUD_SLEEP)) > 0 && (u.affl & bit(10)) == 0) {
        kind("sleep", false);
        hit(int64_t(bit(10)), 11, v == 1 ? 0x1000080 : 4224);
    }
    return n;
}

void applyclouds(int unr)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "applyclouds: bad unr");
    unitrec &u = unit[unr];
    if (u.clouds == 0) return;
    cloudhit hits[CLOUDHITS];
    const int n = cloudhits(unr, u.clouds, hits);
    // A kind that asks for a living unit is skipped whole once it is dead.
    bool skipping = false;
    for (int i = 0; i < n; i++) {
        const cloudhit &h = hits[i];
        // Life is tested only at a kind's first strike, with hp as the earlier kinds left it. A
        // unit killed by the first leeching strike therefore still takes the second.
        if (h.first) skipping = h.ifalive && u.hp <= 0;
        if (skipping) continue;
        if (h.log) affected(unr, h.log);
        strike(unr, h.value, h.effect, h.flags);
    }
    // Cleared after the loop, so exposure added to this unit during the strikes would be dropped
    // as well.
    u.clouds = 0;
}
