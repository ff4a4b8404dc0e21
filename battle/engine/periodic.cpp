// The periodic steps of units in battle. The battle tick spreads them over
// the ticks by unit number, so every draw here belongs to one unit's step
// and a replay repeats them in the same order.
#include "battle/engine/periodic.h"

#include <algorithm>
#include <array>
#include <optional>

#include "battle/batsound.h"
#include "battle/combat/auraweapon.h"
#include "battle/combat/morale.h"
#include "battle/combat/onhit.h"
#include "battle/combat/swallow.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "world/battle/bfquery.h"
#include "battle/engine/roundfx.h"
#include "battle/field/clouds.h"
#include "units/batitems.h"
#include "battle/setup/batstart.h"
#include "battle/units/batops.h"
#include "battle/units/battlecreate.h"
#include "units/pickers.h"
#include "units/remove.h"
#include "world/battle/batlog.h"
#include "world/host/hostquery.h"
#include "battle/magic/blast.h"
#include "battle/magic/hitunit.h"
#include "units/unitfx.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
constexpr ukey uk(int n) { return static_cast<ukey>(n); }

constexpr uint8_t order_rout = 5;
constexpr int NOTWATER_WASTE = 6;   // terrain-mask bits of the battle province
constexpr int NOTWATER_FOREST = 7;
constexpr int NIGHTBATTLE = 24;

bool inbatland(const unitrec &u) { return batland >= 0 && u.hp > 0 && u.lnr == batland; }

// Where a unit stands for these steps: a group member stands with its
// leader, a carried unit with its carrier. False when that is off the field.
[[gnu::always_inline]] inline bool steppos(int unr, int &x, int &y)
{
    const unitrec *u = &unit[unr];
    if (u->master >= 0 && u->master < MAXUNITS) u = &unit[u->master];
    if (u->batx == -2 && u->baty >= 0 && u->baty < MAXUNITS) u = &unit[u->baty];
    x = u->batx;
    y = u->baty;
    return onfield(x, y);
}

bool carried(const unitrec &u) { return u.batx == -2; }

// A unit's attributes read together before anything happens around it.
// They hold until the first cloud or blast: that may change the unit, so
// from then on each is looked up afresh when its turn comes. `base` is
// where the keys of the step reading them begin.
struct freshattrs {
    int unr;
    const attrkeylist *kl;
    int base = 0;
    bool fresh = true;
    // Every key of the list is 0: most units lay no cloud and strike with
    // no aura, and are known so without a lookup.
    bool none = false;
    // Only the list's own keys are read: the rest is zeroed rather than the
    // whole block first, which every unit's step would pay for.
    std::array<int64_t, maxattrkeys> v;

    freshattrs(int u, const attrkeylist *keys) : unr(u), kl(keys) {}
    freshattrs(int u, const attrkeylist &keys) : unr(u), kl(&keys)
    {
        // Known to answer nothing, the values are never read (a strike
        // reads them from a copy filled with zeros).
        if (unitattrsifany(unr, keys, 1, v.data())) {
            none = true;
            return;
        }
        for (int i = keys.n; i < maxattrkeys; i++) v[i] = 0;
    }
    // A copy of one known to answer nothing, its values filled in.
    freshattrs zeroed() const
    {
        freshattrs z(unr, kl);
        z.base = base;
        z.fresh = fresh;
        z.none = true;
        z.v.fill(0);
        return z;
    }
    int64_t operator[](int i) const
    {
        const int k = base + i;
        if (fresh) return v[k];
        return (kl->withfx >> k) & 1 ? unitattr(unr, kl->keys[k], 1) : unitattr_nofx(unr, kl->keys[k], 1);
    }
};

// Poison, heat of the body, heat of the surroundings, cold, disease; the
// second and fourth count the unit's effects and battle states too.
constexpr std::array<ukey, 5> cloudkeys = {uk(106), uk(316), uk(527), uk(220), uk(172)};
constexpr uint32_t cloudfx = (1u << 1) | (1u << 3);

// Clouds that a unit's own nature lays around it: the strength is the number
// of one-level patches. `a` holds the cloud keys read before; it is no
// longer fresh once a cloud has been laid.
void auraclouds(int x, int y, freshattrs &a)
{
    if (a.none) return;
    const int64_t poison = a[0];
    if (poison > 0) {
        spreadcloud(x, y, CLOUD_POISON, static_cast<int>((poison + rndn(11)) / 12), 1);
        a.fresh = false;
    }
    const int64_t heat = (battlefield.underwater ? 0 : a[1]) + a[2];
    if (heat > 0) {
        const int cold = getscale(batland, 2);
        spreadcloud(x, y, CLOUD_HEAT, static_cast<int>((heat - cold + rndn(11)) / 12), 1);
        a.fresh = false;
    }
    const int64_t frost = a[3];
    if (frost > 0) {
        const int cold = getscale(batland, 2);
        const int64_t v = frost + cold + 2 - (weathersnow(batland) ? 0 : 2);
        spreadcloud(x, y, CLOUD_FROST, static_cast<int>((v + rndn(11)) / 12), 1);
        a.fresh = false;
    }
    const int64_t disease = a[4];
    if (disease > 0) {
        spreadcloud(x, y, CLOUD_DISEASE, static_cast<int>((disease + rndn(11)) / 12), 1);
        a.fresh = false;
    }
}

// The auras a unit strikes its surroundings with, as the rows of the aura
// table: where the strength comes from and what the blast carries.
enum aurasource { attr_nofx, attr_fx5, flag2, flag3 };
struct aurarow {
    aurasource src;
    int key;        // attribute, or flag bit
    int64_t dmg;    // -1: the attribute / 5
    int strength;   // -1: the attribute, -2: the attribute + 6
    int effect;
    uint64_t flags;
    int sprite;
    int count;
    int penpath;    // -1: penetration 1
    int value;
};
constexpr std::array<aurarow, 9> auras = {{
    {attr_nofx, 403, int64_t(bit(36)), -1, 11, bit(7) | bit(17) | bit(44) | bit(52), -1, 0, 4, 4},
    {attr_nofx, 306, int64_t(bit(10)), -1, 11, bit(7) | bit(12) | bit(17) | bit(18) | bit(19) | bit(29), 10016, 9, 7,
     7},
    {attr_nofx, 1123, 1, -1, 109, bit(7) | bit(12) | bit(17) | bit(18) | bit(34), 10405, 9, 7, 7},
    {attr_nofx, 326, 15, -1, 3, bit(6) | bit(15), 10016, 10, -1, -1},
    {attr_nofx, 296, 1, -1, 105, bit(7) | bit(12) | bit(18), -1, 0, -1, 4},
    {flag2, 11, 1, 8, 103, bit(7) | bit(12) | bit(29) | bit(47), -1, 0, 5, 5},
    {flag3, 3, int64_t(bit(3)), 2, 11, bit(12) | bit(29), 10212, 9, -1, -1},
    {attr_fx5, 183, -1, -2, 4, bit(7) | bit(18), -1, 0, -1, -1},
    {attr_fx5, 1089, -1, -2, 4, bit(7) | bit(18) | bit(50), -1, 0, -1, -1},
}};

// The attributes of the aura rows in table order, and which of them count
// the unit's effects and battle states.
constexpr int auraattrs = [] {
    int n = 0;
    for (const aurarow &r : auras) n += r.src == attr_nofx || r.src == attr_fx5;
    return n;
}();
constexpr std::array<ukey, auraattrs> aurakeys = [] {
    std::array<ukey, auraattrs> k{};
    int n = 0;
    for (const aurarow &r : auras)
        if (r.src == attr_nofx || r.src == attr_fx5) k[n++] = uk(r.key);
    return k;
}();
constexpr uint32_t aurafx = [] {
    uint32_t fx = 0;
    int n = 0;
    for (const aurarow &r : auras) {
        if (r.src == attr_fx5) fx |= 1u << n;
        n += r.src == attr_nofx || r.src == attr_fx5;
    }
    return fx;
}();
static_assert(auraattrs <= maxattrkeys);
// The least strength of each aura attribute that strikes, and the flag bits
// of the rows that read the second and third flag words.
constexpr std::array<int64_t, auraattrs> aurafloor = [] {
    std::array<int64_t, auraattrs> f{};
    int n = 0;
    for (const aurarow &r : auras)
        if (r.src == attr_nofx || r.src == attr_fx5) f[n++] = r.src == attr_fx5 ? 5 : 1;
    return f;
}();
constexpr uint64_t auraflagbits(aurasource src)
{
    uint64_t m = 0;
    for (const aurarow &r : auras)
        if (r.src == src) m |= bit(r.key);
    return m;
}
constexpr uint64_t auraflags2 = auraflagbits(flag2), auraflags3 = auraflagbits(flag3);

// The cloud keys and then the aura keys, for a step that reads both.
constexpr int cloudattrs = int(cloudkeys.size());
constexpr std::array<ukey, cloudattrs + auraattrs> stepkeys = [] {
    std::array<ukey, cloudattrs + auraattrs> k{};
    for (int i = 0; i < cloudattrs; i++) k[i] = cloudkeys[i];
    for (int i = 0; i < auraattrs; i++) k[cloudattrs + i] = aurakeys[i];
    return k;
}();
constexpr uint32_t stepfx = cloudfx | (aurafx << cloudattrs);
static_assert(stepkeys.size() <= maxattrkeys);

// The three key lists with what the lookup needs of them, prepared once.
const attrkeylist cloudlist = attrkeys(stepkeys.data(), stepfx, cloudattrs);
const attrkeylist auralist = attrkeys(aurakeys.data(), aurafx, auraattrs);
const attrkeylist steplist = attrkeys(stepkeys.data(), stepfx, cloudattrs + auraattrs);

// True when an aura struck. The caller has seen that the field is not yet
// decided and the unit lives.
[[gnu::noinline]] bool striking(int unr, const freshattrs *withclouds)
{
    // The aura keys as read with the cloud keys, while nothing has happened
    // since; else read now.
    std::optional<freshattrs> own;
    const freshattrs *read = withclouds;
    int base = cloudattrs;
    if (!withclouds || !withclouds->fresh) {
        read = &own.emplace(unr, auralist);
        base = 0;
    }
    // Most units strike with no aura at all: with every strength as read
    // before anything happens, such a unit is done in one look.
    bool strikes = false;
    if (!read->none)
        for (int i = 0; i < auraattrs; i++) strikes |= read->v[base + i] >= aurafloor[i];
    strikes = strikes || (getunitflags2(unr) & auraflags2) || (getunitflags3(unr) & auraflags3);
    if (!strikes) return false;
    freshattrs attrs = read->none ? read->zeroed() : *read;
    attrs.base = base;
    int next = 0;
    bool struck = false;
    for (const aurarow &r : auras) {
        if (unit[unr].hp <= 0) return struck;
        int64_t a = 0;
        switch (r.src) {
        case attr_nofx: a = attrs[next++]; if (a <= 0) continue; break;
        case attr_fx5: a = attrs[next++]; if (a < 5) continue; break;
        case flag2: if (!(getunitflags2(unr) & bit(r.key))) continue; break;
        case flag3: if (!(getunitflags3(unr) & bit(r.key))) continue; break;
        }
        attrs.fresh = false;
        const int64_t dmg = r.dmg == -1 ? a / 5 : r.dmg;
        const int strength = r.strength == -1 ? static_cast<int>(a) : r.strength == -2 ? static_cast<int>(a + 6) : r.strength;
        const int pen = r.penpath < 0 ? 1 : spellpen(unr, r.penpath, 0);
        auraeffect(unr, dmg, strength, r.effect, r.flags, r.sprite, r.count, pen, r.value);
        struck = true;
    }
    return struck;
}

// True when an aura struck.
inline bool auras_of(int unr, const freshattrs *withclouds)
{
    // Once the field is decided an aura strikes no square (aurasquares
    // refuses before its first draw), so its strength need not be looked up.
    if (batover) return false;
    if (unit[unr].hp <= 0) return false;
    // The common case, a unit with no aura read fresh with its clouds, is
    // settled here; striking looks again.
    if (withclouds && withclouds->fresh) {
        const int64_t *v = withclouds->v.data() + cloudattrs;
        bool strikes = false;
        if (!withclouds->none)
            for (int i = 0; i < auraattrs; i++) strikes |= v[i] >= aurafloor[i];
        if (!strikes && !(getunitflags2(unr) & auraflags2) && !(getunitflags3(unr) & auraflags3)) return false;
    }
    return striking(unr, withclouds);
}

// The movement sample at (x, y), or off the field.
void sample(unitrec &u, int x, int y, bool on)
{
    if (batdelay(u) > 5000) {
        u.marchdx = u.marchdy = u.movedx = u.movedy = 0;
    } else if (!on) {
        u.movedx = u.movedy = 0;
    } else if (u.prevx >= 0) {
        u.movedx = static_cast<int8_t>(x - u.prevx);
        u.movedy = static_cast<int8_t>(y - u.prevy);
    }
    u.prevx = static_cast<int16_t>(x);
    u.prevy = static_cast<int16_t>(y);
}

// Breaking free of what holds the unit: strength against a threshold.
void breakfree(int unr)
{
    unitrec &u = unit[unr];
    const uint64_t tm = batland >= 0 ? landmap[batland].terrain : 0;
    int vines = 19 - getscale(batland, 3);
    if (tm & bit(NOTWATER_WASTE)) vines--;
    if (tm & bit(NOTWATER_FOREST)) vines++;
    const struct {
        int afl;
        int need;
    } holds[] = {{6, vines}, {29, 22}, {50, 20}, {14, 23}};
    // Whether the type blinks out of any hold is asked of a held unit only:
    // most units are held by nothing.
    int strong = -1;
    for (const auto &h : holds) {
        if (!(u.affl & bit(h.afl))) continue;
        if (strong < 0) strong = (getmonflags2(unr) & bit(38)) != 0 ? 1 : 0;
        if (strong || drnsum(6, 2) + getstr(unr) >= h.need) u.affl &= ~bit(h.afl);
    }
}

void endrage(unitrec &u) { u.flags &= ~bit(uf1_berserk); }

}  // namespace

int aurasquares(int unr, int a, void (*strike)(int x, int y, void *ctx), void *ctx)
{
    if (unr < 0 || unr >= MAXUNITS || unit[unr].hp <= 0 || batover) return 0;
    if (carried(unit[unr])) return 0;
    int ux, uy;
    if (!steppos(unr, ux, uy)) return 0;
    const int w = battlefield.width, h = battlefield.height;
    int n = 0;
    if (a <= 600) {
        if (rndn(24) >= a) return 0;
        n = 1;
        for (int k = 1; rndn(24) < a - 24 * k; k++) n++;
    } else {
        n = w * h / (a == 664 || a == 665 ? 96 : 48);
    }
    // The squares already struck in this call, as far as they are remembered.
    std::array<int16_t, 100> sx{}, sy{};
    int remembered = 0, struck = 0;
    for (int i = 0; i < n; i++) {
        int x, y;
        if (a <= 600) {
            const bool close = a < 10 || (i == 0 && rndn(100) < 10);
            const int r = close ? 1 : 2;
            x = ux + rndn(2 * r + 1) - r;
            y = uy + rndn(2 * r + 1) - r;
        } else {
            x = rndn(w + 1);
            y = rndn(h + 1);
        }
        bool again = false;
        for (int k = 0; k < remembered && !again; k++) again = sx[k] == x && sy[k] == y;
        if (again) continue;
        if (remembered < 100) {
            sx[remembered] = static_cast<int16_t>(x);
            sy[remembered] = static_cast<int16_t>(y);
            remembered++;
        }
        strike(x, y, ctx);
        struck++;
    }
    return struck;
}

namespace {
struct aurablast {
    int unr;
    int64_t damage;
    int effect;
    uint64_t flags;
    int sprite, count, pen, value;
    int res;
};
void auraonsquare(int x, int y, void *ctx)
{
    aurablast &b = *static_cast<aurablast *>(ctx);
    b.res = blastsquare(b.unr, x, y, 0, b.damage, 1, b.effect, b.flags, 0, b.sprite, b.count, b.pen, b.value, 0, 0,
                        0, 0, 0);
}
}  // namespace

int auraeffect(int unr, int64_t damage, int a, int effect, uint64_t flags, int sprite, int count, int pen, int value)
{
    aurablast b{unr, damage, effect, flags, sprite, count, pen, value, -1};
    aurasquares(unr, a, auraonsquare, &b);
    return b.res;
}

namespace {

// The regular step of a living unit in the battle's province.
[[gnu::noinline]] void regularstep(int unr)
{
    unitrec &u = unit[unr];
    if (batdelay(u) > 5000) u.marchdx = u.marchdy = u.movedx = u.movedy = 0;
    if (u.harassment != 0) u.harassment = static_cast<int16_t>(u.harassment * 95 / 100);

    if (!noeffects(u)) lowerfx(unr, uk(578), 320);
    const int64_t stone = getunitfx(unr, uk(580));
    if (stone > 32) {
        setunitfx(unr, uk(580), stone - 32);
    } else if (stone > 0) {
        clearunitfx(unr, uk(580));
        batlog(unr, -1, 3, "%s is free from petrification", unitname(unr));
        hitunit_s(-1, unr, 999, 2, 4224, 2, 3, 2);
    }
    if (carried(u)) return;

    int x, y;
    bool on = steppos(unr, x, y);
    // Where nothing was laid and nothing struck, the unit stands where it
    // stood.
    bool moved = false;
    if (afterbatticks < 0 && on) {
        // When the auras will be looked up too, one read serves both steps
        // for as long as no cloud has been laid in between.
        const bool both = !batover && u.hp > 0;
        freshattrs a(unr, both ? steplist : cloudlist);
        auraclouds(x, y, a);
        moved = !a.fresh;
        moved = auras_of(unr, both ? &a : nullptr) || moved;
    } else {
        moved = auras_of(unr, nullptr);
    }
    if (moved) on = steppos(unr, x, y);
    if (u.hp > 0 && on) {
        // A clear square adds nothing, and only a group's leader passes
        // its clouds on.
        const int32_t here = battlefield.cloud[x][y];
        if (here != 0) u.clouds = mergeclouds(u.clouds, here);
        if (u.master == -2) syncgroupclouds(unr);
    }
}

}  // namespace

void unitregular(int unr)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "unitregular: bad unr");
    // The tick asks every slot in turn: a free slot or a fallen unit is
    // passed over before the step sets itself up.
    if (inbatland(unit[unr])) regularstep(unr);
}

void syncgroupclouds(int unr)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "syncgroupclouds: bad unr");
    const unitrec &u = unit[unr];
    if (u.master != -2) return;
    for (int m : u.mount)
        if (m >= 0 && m < MAXUNITS) unit[m].clouds = u.clouds;
}

void unitround(int unr)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "unitround: bad unr");
    unitrec &u = unit[unr];
    if (!inbatland(u)) return;

    if (u.flags & bit(uf1_berserk)) {
        addfatigue(unr, (getberserk(unr) + 1) / 2, 0);
        if (!canberserk(unr)) endrage(u);
    }
    // The keys of the fatigue steps in one walk. Nothing a key's answer
    // reads changes while only the unit's fatigue does, and addfatigue draws
    // before it does more than set the fatigue: the answers stand while the
    // generator has not moved.
    static constexpr ukey restkeys[4] = {uk(117), uk(1151), uk(680), uk(554)};
    static const attrkeylist restlist = attrkeys(restkeys, 0b1111, 4);
    int64_t rest[4];
    const bool walked = roundfxmode >= 0;
    if (walked) unitattrs(unr, restlist, 1, rest);
    const gamerndstate before = gamernd;
    auto restkey = [&](int k) {
        const bool stands = walked && gamernd == before;
        return stands ? rest[k] : unitattr(unr, restkeys[k], 1);
    };
    addfatigue(unr, -(1 + static_cast<int>(restkey(0))), 0);
    const int64_t tiring = restkey(1);
    if (u.fatigue < 150 && tiring > 0) addfatigue(unr, static_cast<int>(std::min<int64_t>(tiring, 150 - u.fatigue)), 0);
    if (!battlefield.underwater) addfatigue(unr, -static_cast<int>(restkey(2)), 0);
    if (getunitflags2(unr) & bit(38)) addfatigue(unr, -static_cast<int>(restkey(3) / 2), 0);
    if (u.fatigue > 99) {
        addfatigue(unr, -4, 0);
        endrage(u);
    }
    if (u.moralemod < 0 && rndn(2) == 0) u.moralemod++;

    if ((getunitflags2(unr) & bit(uf2_god)) && fd(u.owner, batland) > 0) blessside(u.owner, batland);

    if (getunitflags2(unr) & bit(17)) {
        if (rndn(100) < 2 * getunitfx(unr, uk(261)) + 20) {
            int x, y;
            if (steppos(unr, x, y)) {
                const int nx = x + rndn(11) - 5;
                const int ny = y + rndn(11) - 5;
                newtempunit(-6, nx, ny, u.owner, -1, TEMP_SUMMONED);
            }
        }
    }

    breakfree(unr);

    if (u.affl & bit(uf3_geas)) {
        const int mo = getmorale(unr);
        const int x = drnsum(6, 2);
        const int y = drnsum(6, 2);
        if (mo + x > 19 + y) {
            batlog(unr, -1, 4, "Morale check succeeded (morale %d+%d vs %d+%d)", mo, x, 19, y);
            batlog(unr, -1, 3, "%s refused the geas and got cursed instead", unitname(unr));
            u.affl &= ~bit(uf3_geas);
            u.affl |= bit(uf3_cursed);
        } else {
            batlog(unr, -1, 4, "Morale check failed (morale %d+%d vs %d+%d)", mo, x, 19, y);
        }
    }
    if ((u.affl & bit(16)) && drnsum(6, 2) + getmorale(unr) > 20) {
        u.affl &= ~bit(16);
        hitunit_s(-1, unr, 3, 2, 160, 1, -1, 0);
    }
    if ((u.affl & bit(55)) && (u.flags & bit(uf1_berserk)) && !mrcheck7(unr, 2, 1)) endrage(u);
    if ((u.affl & bit(17)) && drnsum(6, 2) + getmr(unr) > 20) u.affl &= ~bit(17);
    if ((u.affl & bit(27)) && drnsum(6, 2) + getmr(unr) > 21) u.affl &= ~bit(27);
    u.affl &= ~bit(38);

    const int64_t crush = unitattr(unr, uk(299), 1);
    if (crush > 0) {
        hitunit_s(-1, unr, 5, 3, 640, 1, -1, 0);
        const int a = drnsum(6, 2);
        const int b = drnsum(6, 2);
        const int t = a + getstr(unr) - b - 12;
        lowerfx(unr, uk(299), std::min<int64_t>(std::max(t, 1), crush));
    }

    const int64_t collar = unitattr(unr, uk(666), 1);
    if (u.order == order_rout && u.hp > 0 && collar > 0 && getunitfx(unr, uk(667)) == 0) {
        addunitfx(unr, uk(667), 1, fx_keepmax);
        addmissileunit(unr, 10337, 0);
        batsound(24, bv_soundvol(), soundpan(u.batx), 10);
        batlog(unr, -1, 3, "%s's mind collar was activated", unitname(unr));
        hitunit_s(-1, unr, collar, 2, bit(7) | bit(17) | bit(55), 1, 4, 1);
    }
}

void unitmelee3750(int unr, int fighting)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "unitmelee3750: bad unr");
    unitrec &u = unit[unr];
    if (u.hp <= 0) return;
    fatalif(u.owner < 0, "bad owner");
    applyclouds(unr);
    int x, y;
    bool on = steppos(unr, x, y);
    if (fighting) sample(u, x, y, on);
    if (carried(u) || !on) return;
    for (int i = 0; i < 10; i++) {
        int s = 0, particle = 0, count = 0;
        float scale = 0;
        const int w = auraweapon(unr, i, &s, &particle, &count, &scale);
        // The auras are numbered from 0 without gaps, and nothing changes
        // between asking for one that is not there and the next.
        if (w <= 0) break;
        for (int tries = 0; tries < 6 && s > 0 && u.hp > 0; tries++) {
            const int tx = x + rndn(3) - 1;
            const int ty = y + rndn(3) - 1;
            const int v = sqother(tx, ty, unr);
            if (v < 0 || unit[v].owner == u.owner || unit[v].owner == OBJECTNATION) continue;
            maa(unr, v, w);
            s -= 2;
        }
    }
}

void trackmove(int unr)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "trackmove: bad unr");
    unitrec &u = unit[unr];
    if (u.hp <= 0) return;
    int x, y;
    const bool on = steppos(unr, x, y);
    sample(u, x, y, on);
    if (u.affl & bit(uf3_asleep)) {
        if (rndn(100) < (ismindless(unr) ? 10 : 5)) u.affl &= ~bit(uf3_asleep);
    } else if (batround > 1 && (u.affl & bit(53))) {
        if (rndn(100) < 10) u.affl &= ~bit(53);
    }
}

void newbatround(int r)
{
    if (batland < 0) return;
    // The darkness rule of the province reads the hour and the local sun.
    battlefield.battletime = r;
    battlefield.battlelight = provattr(batland, -1, ukey::localsun, 1);
    if (batover) return;
    const bool night = (landmap[batland].terrain & bit(NIGHTBATTLE)) != 0;
    if (r == 100) {
        batlog(-1, -1, 1, "Twilight falls, all temporary effects are dispelled");
        for (int i = 0; i <= highestunit; i++)
            if (inbatland(unit[i]) && onfield(unit[i].batx, unit[i].baty)) clearbateffects(i);
        for (int i = 0; i <= highestench && i < MAXENCH; i++) {
            enchrec &e = ench[i];
            if (e.enchnr <= 0 || e.target != batland || e.enchval != 0) continue;
            dbg("twilight removing ench %d = %d\n", i, e.enchnr);
            e.enchnr = 0;
        }
    }
    if (r >= 150) batlog(-1, -1, 1, night ? "Daybreak, all attackers rout" : "Nightfall, all attackers rout");
    if (r >= 170) batlog(-1, -1, 1, night ? "Late Day, everyone rout" : "Late Night, everyone rout");
    if (r >= 200) {
        dbg("starvation %d\n", r);
        int killed = 0;
        for (int i = 0; i <= highestunit && killed < 15000; i++) {
            if (!inbatland(unit[i]) || !onfield(unit[i].batx, unit[i].baty)) continue;
            batlog(i, -1, 3, "%s killed by starvation", unitname(i));
            dissolvegroup(i);
            killed++;
        }
    }
}

void holyavenger(int nation)
{
    int *counter = nation == leftplayer ? &leftavenger : nation == rightplayer ? &rightavenger : nullptr;
    if (!counter || *counter <= 0 || batland < 0) return;
    (*counter)--;
    const int t = randenmunit(batland, nation);
    if (t < 0) return;
    batsound(30, bv_soundvol(), soundpan(unit[t].batx), 0);
    blastsquare(-1, unit[t].batx, unit[t].baty, 0, 20, 0, 2, 20608, 0, 10302, 9, 1, 9, 0, 0, 0, 0, 1);
}

void sidestartfx(int nation)
{
    if (batland < 0) return;
    for (int i = 0; i <= highestunit; i++) {
        const unitrec &u = unit[i];
        if (u.owner != nation || !inbatland(u)) continue;
        if (!issacred(i) || unitattr(i, uk(684), 1) <= 0) continue;
        blessunit(i);
        addmissileunit(i, 10217, 0);
        batsound(30, bv_soundvol(), soundpan(u.batx), 350);
    }
    if (fd(nation, batland) < 1) return;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int unr = com[c].unr;
        if (unr < 0 || unr >= MAXUNITS) continue;
        const unitrec &u = unit[unr];
        if (u.owner != nation || !inbatland(u)) continue;
        if (getunitflags2(unr) & bit(uf2_god)) {
            blessside(nation, batland);
            return;
        }
    }
}
