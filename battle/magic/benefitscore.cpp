// The battle AI's worth of flag-word spells on one unit: each benefit the
// target lacks is worth what it would give in this battle (resistances only
// against the enemy's kind of magic, missile shields only against archers),
// each affliction a loss in proportion to the target's hit points.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "battle/magic/spellchoice.h"
#include "world/battle/battlefield.h"
#include "battle/units/batops.h"
#include "battle/magic/communion.h"
#include "world/magic/enchquery.h"
#include "world/tables/spell.h"
#include "battle/magic/spellaicache.h"
#include "world/tables/spellattrs.h"
#include "battle/magic/spellscore.h"
#include "battle/magic/unitscore.h"
#include "runtime/log.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/provinces/scales.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitweapons.h"

namespace {

constexpr bool has(uint64_t w, int b) { return (w >> b) & 1; }
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

// Unit flag bits of the four resistances as the kind shares ask for them.
constexpr uint64_t uf_fireres = 0x400, uf_coldres = 0x1000;

bool ismage(int unr)
{
    const int c = u2c(unr);
    return c >= 0 && haspaths(c);
}

bool armed(int unr)
{
    return gmw(unr, 0) > 0;
}

// A battle or global enchantment in force over the caster's province.
bool enchover(int e, int lnr)
{
    return (lnr >= 0 && findench(e, lnr, -1) >= 0) || findench(e, -1, -1) >= 0;
}

bool storm()
{
    return batland >= 0 && weatherstorm(batland) > 0;
}

bool castercommunes(const unitweights &w)
{
    return w.target == w.caster && iscommunionmaster(w.caster, -1);
}

// Fatigue relief and the like: worth most to mages, a little to fighters.
int64_t reliefworth(const unitweights &w)
{
    const int t = w.target;
    if (unit[t].fatigue > 70) return w.M;
    if (ismage(t)) return 30 * w.N;
    if (armed(t)) return 5 * w.N;
    return w.M;
}

// A third for small, lightly protected targets.
int64_t weakthird(int64_t v, int64_t H, int prot)
{
    return H < 15 && prot < 15 ? v / 3 : v;
}

// Drops the weaker grades of a resistance that the target already holds
// in a stronger grade (weak, middle, strong).
uint64_t gradesheld(uint64_t mask, uint64_t held)
{
    static constexpr int grades[4][3] = {{10, 55, 59}, {11, 56, 60}, {12, 57, 61}, {24, 58, 62}};
    for (const auto &g : grades) {
        if (has(held, g[2])) mask &= ~(bit(g[0]) | bit(g[1]));
        else if (has(held, g[1])) mask &= ~bit(g[0]);
    }
    return mask;
}

int gradeof(int b)
{
    switch (b) {
    case 10: case 55: case 59: return 0;   // fire
    case 11: case 56: case 60: return 1;   // shock
    case 12: case 57: case 61: return 2;   // cold
    case 24: case 58: case 62: return 3;   // poison
    default: return -1;
    }
}

// A resistance grade: worth much under an enchantment that deals that
// damage, some when the enemy can deal it, little otherwise.
int64_t gradeworth(const unitweights &w, int kind)
{
    const int t = w.target, nation = unit[w.caster].owner, lnr = unit[w.caster].lnr;
    const int64_t O = w.O, H = w.H, M = w.M;
    switch (kind) {
    case 0:
        if (unitattr(t, ukey::fireres, 1) >= 20) return 0;
        if (enchover(6, lnr) || enchover(25, lnr)) return 4 * O * H;
        return enemyhas(nation, lnr, 0, mf_heat, ufbit(uf1_firemissiles), 0, int(ukey::fireshield)) ? O * H : M;
    case 1:
        if (enchover(34, lnr)) return 4 * O * H;
        return enemyhas(nation, lnr, 1, 0, 0, 0, 0) ? O * H : M;
    case 2:
        if (enchover(9, lnr)) return 4 * O * H;
        return enemyhas(nation, lnr, 2, 0, ufbit(uf1_nochillburn), 0, 0) ? O * H : M;
    default:
        if (unitattr(t, ukey::poisonres, 1) >= 20) return 0;
        if (enchover(45, lnr)) return 3 * O * H;
        return enemyhas(nation, lnr, 6, 0, 0, 0, int(ukey::poisoncloud)) ? O * H : M;
    }
}

// The cold aura: little use when the enemy shrugs off cold, much when the
// own side does; otherwise what the aura's cold would do, tried on the
// target with the aura in place.
int64_t coldauraworth(const unitweights &w)
{
    const int nation = unit[w.caster].owner;
    if (enemyshare(nation, mf_coldres, uf_coldres) >= 1) return 1;
    if (armyresists(w.cnr, mf_coldres, uf_coldres) >= 1) return 4 * w.N * w.H;
    if (castercommunes(w)) return 1;
    int64_t v = std::max<int64_t>(w.M * w.H / 3, 1);
    dbg("BOW before %d\n", int(v));
    const int hidden = spellname2nbr("area10 cold dmg3");
    uint8_t &mark = spellaimark[w.target % SPELLAIMARKS];
    if (hidden < 0) {
        // A mod took the aura's cold away: value the aura on its own.
        dbg("name2spell: no spell called %s!!\n", "area10 cold dmg3");
    } else if (!mark) {
        unitrec &t = unit[w.target];
        const uint64_t saved = t.flags;
        t.flags |= ufbit(uf1_nochillburn);
        mark = 1;
        v += spellunitscore(w.cnr, hidden, w.target, w.mode);
        mark = 0;
        t.flags = saved;
    }
    dbg("BOW after %d\n", int(v));
    return v;
}

int64_t benefitbit(const unitweights &w, int b)
{
    const int t = w.target;
    const unitrec &v = unit[t];
    const int64_t M = w.M, N = w.N, O = w.O, H = w.H, Z = w.Z, A = w.A;
    // The protection only where a bit weighs it: reading it costs more than
    // most bits.
    auto prot = [t] { return choiceprot(t, 0); };
    const int kind = gradeof(b);
    if (kind >= 0) return gradeworth(w, kind);
    switch (b) {
    case 0:
        if (isblessed(t) || has(getunitflags2(t), uf2_god)) return 0;
        return N * H * blessscore(v.owner) / 100;
    case 1:
        if (!isliving(t) || isinanimate(t)) return 0;
        return O * (H >= 91 ? 10 : 55 - H / 2);
    case 2: return reliefworth(w);
    case 54: {
        const int p = prot();
        return weakthird(N * std::max<int64_t>(1, std::max<int64_t>(5 * H - 40, p - 150)), H, p);
    }
    case 3: {
        if (enemymissiles(unit[w.caster].owner) <= 0) return M;
        int64_t r = storm() ? O * H / 2 : O * H * 3;
        if (getairshield(t) > 50) r /= 4;
        return r;
    }
    case 4:
        if (has(getunitflags(t), 16) || has(getunitflags(t), 28)) return 0;
        return getnatprot(t, 0) < 8 ? 2 * O * H : A * M * Z * std::max<int64_t>(H / 10, 1);
    case 16: return prot() < 13 ? 4 * O * H : O * std::max<int64_t>(H / 2, 1);
    case 28: return prot() < 17 ? 8 * O * H : O * 2 * H;
    case 5: return getregenpct(t) < 100 ? 3 * N * monrow(v.mnr).hp : 0;
    case 6: return getarmor(t, 0, nullptr, nullptr) > 0 ? N * (3 * prot() + H / 2) : 0;
    case 7: case 14: return N * H;
    case 36: return hasslashres(t) ? 0 : 3 * N * H;
    case 37: return hasbluntres(t) ? 0 : 3 * N * H;
    case 38: return haspierceres(t) ? 0 : 3 * N * H;
    case 8:
        if (ismage(t)) return M < 0 ? 100 : -100;
        return armed(t) ? M * H / 5 : 3 * M * H;
    case 9: {
        const int tc = u2c(t);
        int64_t r = O * std::max<int64_t>(3 * (tc >= 0 ? nofslaves(tc, 0) : 0) - 15, 1);
        const spellrec &r0 = spell[w.snr];
        if ((r0.path[0] >= 0 ? gm(w.cnr, r0.path[0]) : 0) <= 1) r /= 2;
        return r;
    }
    case 13: return coldauraworth(w);
    case 17: return canfly(t, 1) || isimmobile(t) ? 0 : M * std::max<int64_t>(H / 3, 1);
    case 18: return 4 * O * H;
    case 52: return canflymounted(t, 1) ? M : O * (H + 1) / 2;
    case 19: return armed(t) ? N * (H + getatt(t)) : 0;
    case 20: return armed(t) ? N * (2 * getatt(t) + H) : 0;
    case 21: return M > 0 ? 60 : -60;
    case 22: return 5 * N * H;
    case 31: return getsize(t) < 10 ? 3 * O * H : 0;
    case 15: return getmorale(t) < 20 ? M * H : 0;
    case 48: return N * H;
    case 29: case 50: case 23: case 51: return 2 * N * H;
    case 26: case 47: return enemymages(unit[w.caster].owner) > 0 ? O * H : 2 * O;
    case 27: return isethereal(t) ? 0 : 10 * O * H;
    case 30: return isinvisible(t) ? 0 : 10 * N * H;
    case 39: return unitattr(t, ukey::k383, 1) < 17 ? 5 * O * H : 0;
    default: return 0;
    }
}

// Mages of the target's nation in the battle's province that are not yet
// communion slaves.
int freemages(int nation)
{
    int n = 0;
    for (int u = 0; u <= highestunit; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != batland || batland < 0 || r.owner != nation) continue;
        if (ismage(u) && !iscommunionslave(u, -1)) n++;
    }
    return n;
}

int64_t benefit2bit(const unitweights &w, int b)
{
    const int t = w.target;
    const unitrec &v = unit[t];
    const int64_t M = w.M, N = w.N, O = w.O, H = w.H;
    auto prot = [t] { return choiceprot(t, 0); };
    switch (b) {
    case 57: case 59: case 61: return iscommunionmaster(t, -1) ? 0 : M;
    case 58: case 60: case 62:
        return !iscommunionslave(t, -1) && unitattr(t, ukey(334), 1) < 1 && freemages(v.owner) > 1 ? M : 0;
    case 0: return O * std::min<int64_t>(10, 20 - H / 4);
    case 1: case 34: {
        const int p = choiceprot(t, bit(21));
        return p < (b == 1 ? 22 : 13) ? std::min<int64_t>(50 * O * H, 45000) : M;
    }
    case 40:
        if (unitattr(t, ukey::k659, 1) <= 0) return 0;
        return choiceprot(t, bit(21)) < 13 ? std::min<int64_t>(50 * O * H, 45000) : M;
    case 7: return ismage(t) ? 25 * O : 0;
    case 3: return unitattr(t, ukey::poisonres, 1) < 50 ? 2 * O * H : 5 * O * H;
    case 8: return reliefworth(w);
    case 11:
        if (castercommunes(w)) return 1;
        return bffriendcount(t, 2) <= 1 || bfenemycount(t, 2) > 0 ? 9 * O * H : M;  // it counts itself
    case 14: return M > 0 ? 30 : -30;
    case 15: {
        if (unitattr(t, ukey::fireshield, 1) > 0) return 0;
        const int sh = armyresists(w.cnr, mf_fireres, uf_fireres);
        if (sh == 0) return M;
        if (sh == 1) return N * H;
        const int p = prot();
        return weakthird(N * std::max<int64_t>(7 * H - 56, p - 150), H, p);
    }
    case 28: return N * std::max<int64_t>(7 * H - 56, prot() - 150);
    case 5: return 2 * N * (H + 5);
    case 56: return N * std::max<int64_t>(5 * H - 40, prot() - 100);
    case 16: return 5 * N * H;
    case 2: return isimmobile(t) ? 0 : N * (H + 1) / 2;
    case 17: return N * H;
    case 18: case 19: return 20 * O;
    case 12: return 30 * O;
    case 36:
        if (has(getunitflags(t), 12)) return 0;
        return ismage(t) ? 15 * O : 3 * O;
    case 29: return 4 * N * monrow(v.mnr).hp;
    case 13: return storm() ? 20 * O : 1;
    case 20: return 10 * N * H;
    case 25: return N * H;
    case 4: return 5 * N * H;
    case 55: return 4 * N * H;
    case 24: return 6 * N * H;
    case 27: return castercommunes(w) ? 1 : 150 * N;
    case 37: case 45:
        if (getdarkvision(t) >= 100) return 0;
        return batland >= 0 && darknesslevel(batland) >= 1 ? 4 * N * H : N;
    case 46: return truesighted(w.caster) ? 0 : N * H;
    case 42: return isinvisible(t) ? 0 : 2 * N * H;
    case 43: return isinvisible(t) ? 0 : 5 * N * H;
    case 39: return hastattoo(t) ? 25 * N : 0;
    default: return 0;
    }
}

// An affliction's loss in sixths of the target's hit points (so that the
// halves and the three halves stay exact), or an absolute loss when the
// bit is not weighed by hit points.
struct loss {
    int64_t sixths;    // times H / 6
    int64_t absolute;  // added as it stands
};

loss afflictionbit(const unitweights &w, int b)
{
    const int t = w.target;
    const int64_t H = w.H;
    switch (b) {
    case 0: return {getdiseaseres(t) < 75 ? 6 : 0, 0};
    case 1: case 27: return {6, 0};
    case 3: return {60, 0};
    case 5: case 13: case 16: case 32: return {18, 0};
    case 6: case 17: case 18: case 23: case 26: case 29: case 50: return {12, 0};
    case 7: case 34: return {30, 0};
    case 8: case 24: case 36: case 54: return {24, 0};
    case 12: return {notblind(t) && unitattr(t, ukey::blind, 1) <= 0 ? 30 : 0, 0};
    case 14: return {getstr(t) < 16 ? 24 : 12, 0};
    case 22: return {ismage(t) ? 18 : 3, 0};
    case 25: return {ismage(t) ? 42 : 0, 0};
    case 37: return {3, 0};
    case 41: return {(hasironarmor(t) ? 6 : 0) + (hasironhelmet(t) ? 3 : 0) + (hasironweapon(t) ? 6 : 0), 0};
    case 44: {
        int body = 0;
        getprot2(t, 0, nullptr, &body);
        return {0, 3 * int64_t(body)};
    }
    case 55:
        if (isfixedmorale(t)) return {0, 0};
        return {has(getunitflags(t), uf1_berserk) ? 18 : 6, 0};
    case 9: return {0, firevulnerable(t) ? 3 * int64_t(choiceprot(t, 0)) + 5 : 0};
    case 28: return {0, coldvulnerable(t) ? H + choiceprot(t, 0) : 0};
    case 10: return {9, 0};
    default: return {0, 0};
    }
}

}  // namespace

// The worth of every bit the target lacks, by one word's table.
static int64_t sumbits(const unitweights &w, uint64_t lacks, int64_t (*bitworth)(const unitweights &, int))
{
    // The bits set, lowest first.
    int64_t sum = 0;
    for (uint64_t left = lacks; left; left &= left - 1) sum += bitworth(w, std::countr_zero(left));
    return sum;
}

int64_t benefitscore(const unitweights &w, uint64_t mask)
{
    const uint64_t held = getunitflags(w.target);
    const uint64_t lacks = gradesheld(mask & ~held, held);
    return sumbits(w, lacks, benefitbit);
}

int64_t benefit2score(const unitweights &w, uint64_t mask)
{
    const uint64_t lacks = mask & ~getunitflags2(w.target);
    return sumbits(w, lacks, benefit2bit);
}

int64_t afflictionscore(const unitweights &w, uint64_t mask)
{
    const uint64_t lacks = mask & ~getunitflags3(w.target);
    int64_t sixths = 0, absolute = 0;
    for (uint64_t left = lacks; left; left &= left - 1) {
        const loss l = afflictionbit(w, std::countr_zero(left));
        sixths += l.sixths;
        absolute += l.absolute;
    }
    int64_t total = sixths * w.H / 6 + absolute;
    if (unit[w.target].mnr == 326) total = (total + 4) / 5;
    return -w.M * total;
}
