// The battle AI's worth of a spell on one unit: the outcome the hit rules
// would give, predicted without dice, weighed by whose unit it is.
#include <algorithm>
#include <cstdint>

#include "world/battle/battlefield.h"
#include "battle/magic/hitfx.h"
#include "world/tables/spell.h"
#include "battle/magic/effectclass.h"
#include "battle/magic/spellchoice.h"
#include "battle/magic/spellscore.h"
#include "battle/magic/unitscore.h"
#include "world/provinces/plane.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/provinces/land.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"

namespace {

constexpr bool has(uint64_t w, int b) { return (w >> b) & 1; }
// Being 0, it makes spellunitscore return 0 for each unit owned by OBJECTNATION, whatever the
// spell.
constexpr uint64_t objectspells = 0;  // spell rows carry no mark for spells aimed at battlefield objects

// Spec bits the scoring reads.
enum : int {
    // Bit positions in the spell's sflags, not masks. Several lie above 31, so they must be tested
    // on a 64-bit word, as has does.
    sb_fullstr = 0, sb_noillusion = 2, sb_demonundead = 3, sb_magicbeing = 4, sb_fire = 5, sb_ap = 6, sb_an = 7,
    sb_cold = 9, sb_shock = 11, sb_mrneg = 12, sb_poison = 13, sb_noaoemiss = 14, sb_sacred = 15,
    sb_noaquatic = 16, sb_mind = 17, sb_friendlyimm = 18, sb_undeadimm = 19, sb_defneg = 20, sb_enemyimm = 22,
    sb_mreasy = 24, sb_nodemon = 28, sb_inanimateimm = 29, sb_illusionimm = 32, sb_mrhard = 44, sb_flyimm = 46,
    sb_animalonly = 48, sb_truesightimm = 50, sb_mountonly = 51, sb_voidsanityimm = 52, sb_animalimm = 57,
    sb_mrhalf = 61,
};

// Order 3 is the one giveselford logs as a retreat, and removeobsoleteorders drops fire orders
// aimed at units under either. Such a unit scores 0 for effects 4 and 17, and while armyrouted is
// negative its larger positive scores are quartered.
bool isorder35(const unitrec &v)
{
    return v.order == 3 || v.order == 5;
}

bool ismage(int unr)
{
    const int c = u2c(unr);
    return c >= 0 && haspaths(c);
}

// The spell's value for this caster: 1000 and more grow with his level in
// the first path, fullstr adds his strength.
int64_t spellvalue(int c, int cu, const spellrec &r)
{
    int64_t u = r.damage;
    // A value this large, as a flag mask can be, becomes 10000, which the next line turns into ten
    // times the caster's level.
    if (u > 1073741823) u = 10000;
    // The thousands are a bonus per level and the rest is the base: 2005 cast at level 3 gives 5 +
    // 3 * 2 = 11. A spell without a first path counts as level 0.
    if (u >= 1000) u = u % 1000 + (r.path[0] >= 0 ? gm(c, r.path[0]) : 0) * (u / 1000);
    if (has(r.sflags, sb_fullstr)) u += getstr(cu);
    return u;
}

// Effects that some targets cannot suffer at all; the value left.
int64_t effectfilter(const spellrec &r, int t, int64_t u)
{
    const unitrec &v = unit[t];
    const monrec &tm = monrow(v.mnr);
    switch (r.effect) {
    case 3:
        if (v.fatigue > 130) u /= 2;
        return u;
    case 4:
        return tm.mor > 19 || has(getunitflags(t), uf1_berserk) ? 0 : u;
    case 27: {
        const int tc = u2c(t);
        return tc >= 0 && gm(tc, 4) > 0 ? u : 0;
    }
    case 54: case 165:
        // Here the damage field is compared with a monster type: a target already of that type has
        // nothing to change into.
        return ispolyimmune(t) || v.mnr == r.damage ? 0 : u;
    case 96:
        return tm.flags & mf_inanimate ? u : 0;
    case 99:
        return unitattr(t, ukey::stonebeing, 1) > 0 || unitattr(t, hk::petrifyres, 1) >= 75 ||
                       getunitfx(t, hk::petrified) > 0
                   ? 0
                   : u;
    case 105:
        return tm.flags & mf_illusion ? u : 0;
    case 142:
        return monattr(v.mnr, hk::saltvul) != 0 ? u : 0;
    case 166:
        return ispolyimmune(t) || unitattr(t, hk::objtype, 1) == 0 ? 0 : u;
    default:
        return u;
    }
}

// The hit rules' immunities by the spell's bits: true when the target is
// immune.
bool specimmune(const spellrec &r, int t, bool friendly)
{
    const uint64_t f = r.sflags;
    const monrec &tm = monrow(unit[t].mnr);
    const bool ani = (tm.flags & mf_animal) != 0;
    // Undead and demons are told apart only for the spells that ask.
    const bool kinds = has(f, sb_demonundead) || has(f, sb_undeadimm) || has(f, sb_nodemon);
    const bool und = kinds && isundead(t) != 0, dem = kinds && isdemon(t) != 0;
    // One matching term is enough. Some bits demand a trait, so a target that lacks it is immune
    // (sb_sacred, sb_animalonly, sb_mountonly); others spare a target that has it (sb_mind,
    // sb_undeadimm, sb_inanimateimm).
    return (has(f, sb_sacred) && !isgodorsacred(t)) ||
           (has(f, sb_noillusion) && (tm.flags & (mf_illusion | mf_spiritform))) ||
           (has(f, sb_illusionimm) && (tm.flags & mf_illusion)) || (has(f, sb_truesightimm) && truesighted(t)) ||
           (has(f, sb_mind) && isfixedmorale(t)) ||
           (has(f, sb_voidsanityimm) && unitattr(t, ukey::voidsanity, 1) >= 1) ||
           (has(f, sb_animalonly) && !ani) || (has(f, sb_animalimm) && ani) ||
           (has(f, sb_mountonly) && !ismount(t)) || (has(f, sb_demonundead) && !und && !dem) ||
           (has(f, sb_undeadimm) && und) || (has(f, sb_nodemon) && dem) ||
           (has(f, sb_inanimateimm) && (tm.flags & mf_inanimate)) ||
           (has(f, sb_magicbeing) && !(tm.flags2 & m2_magicbeing)) || (has(f, sb_noaquatic) && unitaquatic(t)) ||
           (has(f, sb_enemyimm) && !friendly) || (has(f, sb_friendlyimm) && friendly);
}

// Expected damage before magic resistance: the value against protection
// for damaging effects, 999 for the rest; never above the type's hit
// points + 5.
int64_t expecteddamage(const spellrec &r, int t, int64_t u, int F)
{
    int64_t J = 999;
    if (!nodamageeffect(r.effect)) {
        int prot = choiceprot(t, r.sflags);
        // Tested first, so a spell with both bits ignores protection altogether instead of halving
        // it.
        if (has(r.sflags, sb_an)) prot = 0;
        else if (has(r.sflags, sb_ap)) prot /= 2;
        // The floor F keeps protection from taking the damage to zero. With value 12, protection 8
        // and F 2 the result is (12 - 8 + 1) * 2 = 10; with protection 20 it is 2.
        J = std::max<int64_t>(F, (u - prot + 1) * F);
    }
    // The cap uses the type's hit points, not the target's present ones. It also brings the 999 of
    // a non-damaging effect down to scale: 15 for a type with 10 hit points.
    return std::min<int64_t>(J, monrow(unit[t].mnr).hp + 5);
}

// Replaces the resistance roll with a fixed fraction, chosen by how far the target's magic
// resistance exceeds the caster's penetration. With resistance 12, penetration 0 and damage 30 the
// bands leave 15; sb_mreasy lifts the 12 to 16 and leaves 10, sb_mrhard lowers it to 8 and leaves
// 20.
int64_t resisted(const spellrec &r, int cu, int t, int64_t J)
{
    const uint64_t f = r.sflags;
    if (has(f, sb_mrneg) || has(f, sb_mreasy) || has(f, sb_mrhard)) {
        const int K = choicemr(t) + (has(f, sb_mreasy) ? 4 : 0) - (has(f, sb_mrhard) ? 4 : 0);
        const int P = int(unitattr(cu, ukey::pen, 1));
        // The bands must be tested from the highest down, since a K that passes one also passes
        // those below it.
        if (K >= P + 23) J /= 24;
        else if (K >= P + 20) J /= 12;
        else if (K >= P + 17) J /= 6;
        else if (K >= P + 14) J /= 3;
        else if (K >= P + 11) J /= 2;
        else if (K >= P + 8) J = J * 2 / 3;
        // Integer division can reach 0, as 5 / 24 does; this step still leaves 1.
        J = std::max<int64_t>(J, 1);
    }
    if (has(f, sb_mrhalf)) J = J * 2 / 3;
    if (has(f, sb_defneg) || (r.aoe == 0 && !has(f, sb_noaoemiss))) J = J * 2 / 3;
    return J;
}

// The natural body armour the target's type wears and that is not broken;
// its protection, halved for the sturdier kind. 0 when none.
int64_t bodyarmourworth(int t)
{
    if (has(getunitflags3(t), uf3_brokenarmor)) return 0;
    const monrec &m = monrow(unit[t].mnr);
    // The list ends at the first empty slot, and only the first body armour found counts.
    for (int i = 0; i < monarmorcap && m.armor[i] >= 1; i++)
        if (armrow(m.armor[i]).type == armtype_body) {
            const int64_t p = armorbodyprot(m.armor[i]);
            return armorattr(m.armor[i], hk::reinforced) > 0 ? p / 2 : p;
        }
    return 0;
}

// Unit effects of the 500 range: the key the spell names raised to a level.
int64_t keyscore(int64_t key, int level, int64_t M, int64_t H, int t)
{
    // A unit without the key scores most, one below the level less, and one at or above it 0,
    // having nothing to gain. Keys other than 1064 and 250 give a flat 1 for friend and enemy
    // alike.
    const int64_t have = getunitfx(t, static_cast<ukey>(key));
    if (have == 0) return key == 1064 ? 15 * M * H : key == 250 ? -2 * M * H : 1;
    if (have < level) return key == 1064 ? 10 * M * H : key == 250 ? -M * H : 1;
    return 0;
}

// Unit effects of the 600 range: the key the spell names added to.
int64_t addkeyscore(int64_t key, int64_t M, int64_t H, int t)
{
    if (key == 261) return -M * H;
    if (key != 299) return 0;
    const int64_t present = getunitfx(t, ukey::protnodef);
    if (present >= 100) return 0;
    // With 20 hit points and protection 22 an enemy gives 20 * 5 = 100. The next line divides that
    // by what is already there: 40 present makes 40 / 20 + 2 = 4, so 25.
    int64_t v = -(H * std::max(2, choiceprot(t, 0) - 17) * M);
    if (present > 0) v /= present / 20 + 2;
    return v;
}

// The innermost living pass. Each pass keeps the one before it in outer, so they form a stack, and
// spellunitscore looks only at the top.
const casterpass *openpass = nullptr;

}  // namespace

casterpass::casterpass(int c, int s) : cnr(c), snr(s), value(0), outer(openpass)
{
    // A pass spellunitscore would refuse matches nothing.
    const int cu = c >= 0 && c < MAXCOMS ? com[c].unr : -1;
    if (cu >= 0 && cu < MAXUNITS && s > 0 && s < MAXSPELLS)
        value = spellvalue(c, cu, spell[s]);
    else
        cnr = -1;
    // Even a refused pass goes on the stack, with cnr -1. While it lives it hides the outer pass,
    // and spellunitscore works the value out afresh.
    openpass = this;
}

// Passes must end in the reverse order of their creation, as local objects do, or openpass would
// be left pointing at a dead one.
casterpass::~casterpass() { openpass = outer; }

// Works in stages: the caster's value, cut by the target's traits and resistances, becomes
// expected damage, then a score by effect, then final adjustments for the target's situation.
// Indexes past the tables are fatal, while a dead target, a commander without a unit or spell 0
// simply scores 0.
int spellunitscore(int c, int s, int t, int mode)
{
    fatalif(t >= MAXUNITS, "spellunitscore: bad vic");
    fatalif(c < 0 || c >= MAXCOMS || com[c].unr >= MAXUNITS, "spellunitscore: bad unr");
    const int cu = com[c].unr;
    if (t < 0 || cu < 0 || unit[t].hp <= 0 || s <= 0 || s >= MAXSPELLS) return 0;
    const spellrec &r = spell[s];
    const unitrec &v = unit[t];

    // 1. Battlefield objects are scored only by spells aimed at them.
    if ((v.owner == OBJECTNATION) != (objectspells != 0)) return 0;

    // 2. Weights.
    unitweights w{};
    w.cnr = c;
    w.caster = cu;
    w.snr = s;
    w.target = t;
    w.mode = mode;
    w.M = v.owner == unit[cu].owner ? 1 : -1;
    w.Z = w.A = 1;
    if (mode <= 1) {
        const bool t29 = batland >= 0 && has(landmap[batland].terrain, 29);
        // Mode 0 gives Z 4 and mode 1 gives 2, or 2 and 1 where the province has terrain bit 29; a
        // higher mode leaves Z and A at 1. For the caster himself in mode 0, N is then 4 and O is
        // 8.
        w.Z = std::max(1, t29 ? 2 - mode : 4 - 2 * mode);
        w.A = t == cu ? 2 : 1;
    }
    w.N = w.M * w.Z;
    w.O = w.N * w.A;
    w.H = v.hp;
    const int64_t M = w.M, N = w.N, H = w.H;
    const monrec &tm = monrow(v.mnr);

    // 3. Value and kind factor.
    int64_t u = openpass && openpass->cnr == c && openpass->snr == s ? openpass->value : spellvalue(c, cu, r);
    const bool kinds = r.effect == 24 || r.effect == 25 || r.effect == 107 || r.effect == 124;
    const bool undead = kinds && isundead(t) != 0, demon = kinds && isdemon(t) != 0;
    int F = 1;
    if (r.effect == 25 && (undead || demon)) F = 3;
    else if (r.effect == 24 && (undead || demon)) F = 2;
    else if (r.effect == 107 && demon) F = 2;
    else if (r.effect == 124 && undead) F = 2;
    else if ((r.effect == 73 || r.effect == 75) && (tm.flags2 & m2_magicbeing)) F = 2;

    // 4, 5. Targets the spell cannot touch.
    u = effectfilter(r, t, u);
    if (specimmune(r, t, M > 0)) u = 0;
    // Resistance comes off the value point for point, before protection: 12 against fire
    // resistance 5 leaves 7. A spell with several of these bits pays for each.
    if (has(r.sflags, sb_fire)) u -= choiceres(t, ukey::fireres);
    if (has(r.sflags, sb_cold)) u -= choiceres(t, ukey::coldres);
    if (has(r.sflags, sb_poison)) u -= choiceres(t, ukey::poisonres);
    if (has(r.sflags, sb_shock)) u -= choiceres(t, ukey::shockres);
    if (r.effect == 3 && tm.enc == 0) u = 0;
    if ((r.effect == 28 || r.effect == 29) && isgod(t)) u = 0;
    if ((has(r.sflags, sb_flyimm) && (canflymounted(t, 1) || canfloat(t))) || u <= 0) return 0;

    // 6, 7. Expected damage after protection and magic resistance.
    const int64_t J = resisted(r, cu, t, expecteddamage(r, t, u, F));

    // 8. Score by effect.
    const int64_t D = std::max<int64_t>(J + tm.str - 10, 1);
    const int64_t dmgscore = -10 * M * D;
    int64_t R = 0;
    bool keyeffect = false;
    const int e = r.effect;
    switch (e) {
    case 2: case 24: case 25: case 36: case 73: case 96: case 99: case 105: case 107: case 109: case 124:
    case 134: case 142: case 151:
        R = dmgscore;
        break;
    case 3: R = getmaxhp(t) * (-M) * D / 10; break;
    case 4: R = isorder35(v) ? 0 : -5 * M * D; break;
    case 7: case 139: R = -80 * M * D; break;
    case 8: R = M * std::min<int64_t>(v.fatigue, D) / 2; break;
    case 10: R = benefitscore(w, uint64_t(r.damage)); break;
    case 11: R = afflictionscore(w, uint64_t(r.damage)); break;
    case 13: R = 10 * M * std::max<int64_t>(0, tm.hp - H); break;
    case 15: R = batland >= 0 && isunderground(batland) ? 0 : 1; break;
    case 17:
        R = !isorder35(v) && v.moralemod < 1 ? std::max<int64_t>(M * H * (1 - v.moralemod) / 4, 1) : 0;
        break;
    case 20: R = 1; break;
    case 23: R = benefit2score(w, uint64_t(r.damage)); break;
    case 27: R = -M * std::min<int64_t>(D, 10); break;
    case 28: case 29: R = isgod(t) ? 0 : -20 * M * D; break;
    case 54: R = -10 * M * std::max<int64_t>(D - 5, 1); break;
    case 66: {
        const int64_t p = getunitfx(t, hk::paralysis);
        // Full worth needs paralysis below 10 and no more than half of D; otherwise a flat 2. An
        // unparalysed enemy with 12 hit points and D 20 gives 12 * 20 / 4 = 60.
        R = p < 10 && p <= D / 2 ? H * (-M) * D / 4 : 2;
        break;
    }
    case 67:
        // Adding 9 before dividing by 10 rounds an enemy's score up: D 3 and 5 hit points give 24
        // / 10 = 2.
        R = getunitfx(t, hk::weakness) < -4 ? 0 : (9 - M * D * getmaxhp(t)) / 10;
        break;
    case 72: R = -7 * M * H; break;
    case 74: case 75: R = dmgscore + (isliving(t) && !isinanimate(t) ? 25 : 0); break;
    case 97:
        if (v.moralemod >= -3) R = -2 * M * D;
        else if (v.moralemod == -4) R = M > 0 ? -1 : 1;
        else R = 0;
        break;
    case 101: R = (19 - M * D * getmaxhp(t)) / 20; break;
    // The caster's own state adds to the score: 30 fatigue and 5 lost hit points add 80.
    case 103: R = dmgscore + unit[cu].fatigue + 10 * std::max(0, getmaxhp(cu) - unit[cu].hp); break;
    case 108: R = invoid(t) ? 0 : -100 * M * H; break;
    case 128: {
        const int64_t stun = getunitfx(t, hk::stun);
        if (unitattr(t, hk::stunimmune, 1) > 0) R = 0;
        else if (stun <= 1999) R = -3 * M * H / 2;
        else if (stun <= 4999) R = 2;
        else R = 0;
        break;
    }
    case 129: R = ismage(t) ? getmaxhp(t) * (D + 25) * (-M) / 50 : 0; break;
    case 138: case 159: R = -3 * M * bodyarmourworth(t); break;
    case 162: R = getunitfx(t, hk::mirrorimages) > 0 ? 0 : N * (H > 45 ? 5 : 50 - H); break;
    case 165: case 166: R = 1 + rndn(100); break;
    default:
        if (e >= 144 && e <= 150) R = M > 0 ? -20 : 20;
        else if (e >= 500 && e <= 599) {
            // Effect 500 asks for level 1, effect 503 for level 4.
            R = keyscore(r.damage, e - 499, M, H, t);
            keyeffect = true;
        } else if (e >= 600 && e <= 699) {
            R = addkeyscore(r.damage, M, H, t);
        }
        break;
    }

    // 9. Final rules.
    if (!keyeffect && R > 3 && M < 0 && actstate(t) != 0) R /= 2;
    if (v.master >= 0) R = (R + 3) / 4;
    if (armyrouted < 0 && R > 3 && isorder35(v)) R = std::max<int64_t>(R / 4, 3);
    if (armyrouted >= 0 && R > 0 && M < 0) R *= 3;
    return int(std::clamp<int64_t>(R, -100000000, 100000000));
}

int spellunitmountscore(int c, int s, int t, int mode)
{
    fatalif(c < 0 || c >= MAXCOMS || com[c].unr >= MAXUNITS, "spellunitmountscore: bad unr");
    if (t < 0) return 0;
    int64_t sum = 0;
    for (int n = 0; n < 10; n++) {
        const int m = mountgroupmbr(t, n);
        if (m < 0) break;
        // Ten members at spellunitscore's limit of 100000000 add up to 1000000000, exactly the
        // clamp below.
        sum += spellunitscore(c, s, m, mode);
    }
    return int(std::clamp<int64_t>(sum, -1000000000, 1000000000));
}
