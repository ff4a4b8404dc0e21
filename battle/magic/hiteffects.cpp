// The last step of a hit: what the hit does by its effect number, once the
// resolver has decided that it took hold and how much damage got through.

#include <algorithm>

#include "battle/combat/damage.h"
#include "battle/combat/disease.h"
#include "battle/combat/morale.h"
#include "battle/combat/onhit.h"
#include "battle/combat/swallow.h"
#include "world/battle/battlefield.h"
#include "battle/setup/aftermath.h"
#include "units/batitems.h"
#include "battle/units/batops.h"
#include "battle/view/batscene.h"
#include "battle/units/battlecreate.h"
#include "units/remove.h"
#include "world/battle/batlog.h"
#include "world/battle/floattext.h"
#include "battle/magic/areahit.h"
#include "battle/magic/hitfx.h"
#include "battle/magic/communion.h"
#include "battle/magic/hitunit.h"
#include "world/tables/item.h"
#include "magic/items/ench.h"
#include "world/magic/enchquery.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "battle/units/monchange.h"
#include "battle/magic/magicrules.h"
#include "magic/summon.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/armies/longmarch.h"
#include "world/nations/names.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/itemslots.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"
#include "world/units/sidegen.h"

namespace {

constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
constexpr int path_astral = 4;
constexpr int damageditem = 0x100;

bool has(uint64_t w, int b) { return (w & bit(b)) != 0; }
int basehp(int unr) { return monrow(unit[unr].mnr).hp; }
// Against an ethereal victim a hit with flag 21 fails three times in four. The roll is new on
// every call, so an effect should ask once and keep to the answer.
bool nonmagicvoid(const hitstate &h)
{
    return has(h.spec, 21) && isethereal(h.victim) && rndn(4) < 3;
}

// A unit given a boon flashes cyan, one laid under an affliction magenta,
// for as long as the attack pose of a blow is held.
constexpr int FLASH_BUFF = 6, FLASH_DEBUFF = 4, FLASH_MAGIC = 100;

// Clamps in 64 bits, before the value is narrowed to int.
int clampi(int64_t v, int lo, int hi) { return int(std::max<int64_t>(lo, std::min<int64_t>(hi, v))); }

void stun(int unr) { setunitfx(unr, hk::stun, 6500 + rndn(2000)); }

// The damage call of the damaging effects, with the hit's globals around it.
int dealdamage(hitstate &h, int64_t d)
{
    hitpath = h.path;
    afflbonus = h.attacker >= 0 ? int(unitattr(h.attacker, hk::afflbonus, 1)) : 0;
    // The number rises where the blow landed, taken before the blow can
    // carry the victim off its square.
    float x = -1, z = -1;
    if (floattextsopen()) unitsqpos(h.victim, &x, &z);
    const int r = damage(h.attacker, h.victim, d, h.spec, int(h.xspec), h.loc);
    if (x >= 0 || z >= 0) floattext_damage(x, z, r, int64_t(h.spec));
    hitpath = -1;
    afflbonus = 0;
    afterhit(h.attacker, h.victim);
    deathcurseeffect(h.attacker, h.victim, h.deathcurse);
    return r;
}

bool alive(int unr) { return unr >= 0 && unit[unr].hp > 0; }

// A unit that came into the battle by a hit: one unit of the type in a new
// squad of the nation near the square.
int raiseat(int mnr, int nation, int x, int y)
{
    if (mnr < 0) return -1;
    return newtempunit(mnr, x, y, nation, -1, TEMP_SUMMONED);
}

// The riders for fire, cold, rust and stun are rolled before the damage lands, while the victim is
// still as the blow found it. An amount of 10 gives a 40 percent chance (10 in 25), and 25 or more
// is certain. A victim set alight by this hit is not chilled as well.
int damageeffect(hitstate &h)
{
    unitrec &v = unit[h.victim];
    bool burnt = false;
    if (has(h.spec, 5) && rndn(25) < h.amount && firevulnerable(h.victim)) {
        v.affl |= bit(9);
        burnt = true;
    }
    if (!burnt && has(h.spec, 9) && rndn(25) < h.amount && coldvulnerable(h.victim)) v.affl |= bit(28);
    if (has(h.spec, 41) && rndn(25) < h.amount &&
        (hasironarmor(h.victim) || hasironhelmet(h.victim) || hasironweapon(h.victim)) &&
        (hasironarmor(h.victim) || hasironhelmet(h.victim)))
        v.affl |= bit(41);
    // At least 1, because it divides in the stun chances below.
    const int maxhp = std::max(getmaxhp(h.victim), 1);
    // The stun chance grows with the share of hit points lost: 10 damage to a unit with 40 gives
    // 10 * 200 / 40 + 5 = 55 percent.
    if (has(h.spec, 11) && unitattr(h.victim, hk::stunimmune, 1) <= 0 &&
        rndn(100) < h.dmg * 200 / maxhp + 5)
        stun(h.victim);
    int64_t d = h.dmg;
    // These two effects deal a single point, however high the roll; the stun chance above has
    // already used the full amount.
    if (h.effect == 109 || h.effect == 151) d = 1;
    // The stun roll uses the full damage, and only then is the damage cut to the monster's own
    // limit.
    if (h.effect == 142) {
        if (unitattr(h.victim, hk::stunimmune, 1) <= 0 && rndn(100) < d * 500 / maxhp + 10) stun(h.victim);
        d = std::min<int64_t>(d, monattr(v.mnr, hk::saltvul));
    }
    const int mnr = v.mnr;
    const int saved = v.batstate;
    const int r = dealdamage(h, d);
    if (h.effect == 36 && v.hp <= 0 && h.bx >= 0)
        dbg2("shatter effect %d at %d,%d (%d)\n", mnr, h.bx, h.by, saved);
    return r;
}

// Deals fatigue in place of wounds. Effect 46 weakens against sizes above 3: 20 points on size 6
// become 20 * 3 / 6 = 10. Burning and chill are a third as likely as in damageeffect, and the stun
// roll is out of 200 instead of 100. The reduced amount also goes to interruptcast, so a large
// unit is less easily disturbed.
int fatigueeffect(hitstate &h)
{
    unitrec &v = unit[h.victim];
    int64_t d = h.dmg;
    const int size = getsize(h.victim);
    if (h.effect == 46 && size > 3) d = d * 3 / size;
    bool burnt = false;
    if (has(h.spec, 5) && rndn(75) < h.amount && firevulnerable(h.victim)) {
        v.affl |= bit(9);
        burnt = true;
    }
    if (!burnt && has(h.spec, 9) && rndn(75) < h.amount && coldvulnerable(h.victim)) v.affl |= bit(28);
    const int maxhp = std::max(getmaxhp(h.victim), 1);
    if (has(h.spec, 11) && rndn(200) < d * 200 / maxhp + 5) stun(h.victim);
    addfatigue(h.victim, int(d), 0);
    interruptcast(h.victim, int(d), 0);
    return int(d);
}

// Edits the mask bit by bit and stores what is left in one step. Bits 19 and 30 never reach affl:
// they are taken out and counted as unit effects, so that repeated losses add up. If nonmagicvoid
// says the hit failed, nothing at all is applied.
void affliction(hitstate &h)
{
    unitrec &v = unit[h.victim];
    uint64_t mask = uint64_t(h.value);
    if (nonmagicvoid(h)) return;
    bool lostarm = false;
    if (has(mask, 19)) {
        mask &= ~bit(19);
        if (!isblinded(h.victim)) addunitfx(h.victim, hk::eyeslost, 1, fx_add);
    }
    if (has(mask, 30)) {
        mask &= ~bit(30);
        addunitfx(h.victim, static_cast<ukey>(800), 1, fx_add);
        lostarm = true;
    }
    if (has(mask, 41) && !hasironarmor(h.victim)) mask &= ~bit(41);
    const int64_t res = unitattr(h.victim, hk::afflres, 1);
    // Each of these four afflictions gets its own resistance roll, so a victim may shake off one
    // and keep another.
    for (int b : {6, 14, 29, 50})
        if (has(mask, b) && rndn(100) < res) mask &= ~bit(b);
    if (has(mask, 28) && !coldvulnerable(h.victim)) mask &= ~bit(28);
    // A passed morale check swaps bit 54 for bit 1; the victim does not get off free.
    if (has(mask, 54) && moralecheck(h.victim, 8)) {
        mask = (mask & ~bit(54)) | bit(1);
        batlog(h.attacker, h.victim, 3, "%s refused the geas immediately and got cursed instead",
               unitname(h.victim));
    }
    v.affl |= mask;
    // Waits until the loss is recorded, so that the item check sees the unit with its new
    // handicap.
    if (lostarm) itemviolation(h.victim, 1);
    const int maxhp = getmaxhp(h.victim);
    // Afflictions can lower the maximum, and current hit points may not stay above it.
    if (v.hp > maxhp) v.hp = static_cast<int16_t>(maxhp);
    interruptcast(h.victim, 0, 0);
    batflash(h.victim, FLASH_DEBUFF, FLASH_MAGIC);
}

// Sets flags and lets the unit gain at once the hit points they are worth. The worth is taken
// before and after: if the maximum rises from 20 to 30, a unit at 12 goes to 22. A drop takes
// nothing away. Bit 0 of the mask is no flag here but infects the unit, and it is handled first so
// that a disease caught by this very hit already counts as sick.
void benefits(hitstate &h)
{
    unitrec &v = unit[h.victim];
    uint64_t mask = uint64_t(h.value);
    if (has(mask, 0)) {
        infectunit(h.victim);
        mask &= ~bit(0);
    }
    // A diseased living body gains only what undying gives it.
    const bool sick = (v.affl & bit(0)) && isliving(h.victim);
    const auto hpworth = [&] { return sick ? getundying(h.victim) : getmaxhp(h.victim); };
    const int before = hpworth();
    v.flags |= mask;
    enforceben(h.victim);
    const int gain = hpworth() - before;
    // hp is a 16-bit field, hence the cap before the cast.
    if (gain > 0) v.hp = static_cast<int16_t>(std::min(v.hp + gain, 25000));
    batflash(h.victim, FLASH_BUFF, FLASH_MAGIC);
}

// Both sides roll a die of six plus their astral level; the lower one takes the damage, and on a
// tie both do. A victim who is no commander or has no astral level is left alone, though the hit
// still returns 1. An attacker without a commander rolls 0 and so always loses.
int duel(hitstate &h)
{
    fatalif(h.attacker < 0, "duel without dueler");
    const int vc = u2c(h.victim);
    if (vc < 0 || gm(vc, path_astral) < 1) return 1;
    const int ac = u2c(h.attacker);
    const int at = ac >= 0 ? dn(6) + gm(ac, path_astral) : 0;
    const int vt = dn(6) + gm(vc, path_astral);
    unitrec &v = unit[h.victim];
    if (vt < at) {
        // Flag 47 turns a lost duel into an affliction three times in four. A victim who already
        // has bit 22 or 37 gets bit 25; others get it one time in four and otherwise 22 or 37 with
        // equal chance.
        if (getunitflags(h.victim) & bit(47)) {
            if (rndn(4) < 3) {
                batlog(h.attacker, h.victim, 4, "Mind Blank negated most of the harmful effect");
                const bool mute = (v.affl & (bit(22) | bit(37))) != 0;
                if (mute || rndn(4) == 0)
                    v.affl |= bit(25);
                else
                    v.affl |= rndn(2) == 0 ? bit(22) : bit(37);
            } else {
                batlog(h.attacker, h.victim, 4, "Mind Blank failed to negated the effect");
                dealdamage(h, h.dmg);
            }
        } else {
            dealdamage(h, h.dmg);
        }
    } else if (vt == at) {
        dealdamage(h, h.dmg);
        // For damage to the attacker the hit is copied with the roles swapped, so path, flags and
        // location stay those of the original.
        hitstate back = h;
        back.attacker = h.victim;
        back.victim = h.attacker;
        dealdamage(back, h.dmg);
    } else {
        hitstate back = h;
        back.attacker = h.victim;
        back.victim = h.attacker;
        dealdamage(back, h.dmg);
    }
    // The flag is used up by any duel fought, whoever won it.
    v.flags &= ~bit(47);
    return 1;
}

int drain(hitstate &h)
{
    fatalif(h.attacker < 0, "drain without drainer");
    if (!alive(h.attacker) || h.attacker == h.victim) return 0;
    int64_t d = h.dmg;
    const bool inanimate = isinanimate(h.victim) != 0;
    // Lifeless victims take a quarter of the damage, at least 1, and feed the attacker nothing.
    if (inanimate) d = std::max<int64_t>(d / 4, 1);
    // Read before the damage, which may kill or change the victim.
    const bool living = isliving(h.victim) != 0;
    const int r = dealdamage(h, d);
    unitrec &a = unit[h.attacker];
    if (!inanimate && living && r > 0) {
        const int fat = 2 * r;
        // Draining can lift the attacker past his maximum, up to one and a half times it plus 10.
        // With a maximum of 20 the cap is 40, so at 38 hit points a drain of 10 takes 20 fatigue
        // off him but gives only 2 hit points.
        const int cap = getmaxhp(h.attacker) * 3 / 2 + 10;
        addfatigue(h.attacker, -fat, 0);
        if (a.hp < cap) {
            const int gain = std::max(std::min(r / 2, cap - a.hp), 1);
            a.hp = static_cast<int16_t>(a.hp + gain);
            floattext_points(h.attacker, gain);
            batlog(h.attacker, h.victim, 4, "%s +%d HP and -%d FP from draining", unitname(h.attacker), gain, fat);
        }
    }
    dbg("%d drained %d from %d (%s)\n", h.attacker, r, h.victim, unitname(h.victim));
    return r;
}

int weapondrain(hitstate &h)
{
    fatalif(h.attacker < 0, "weapondrain without drainer");
    if (!alive(h.attacker) || h.attacker == h.victim) return 0;
    unitrec &v = unit[h.victim];
    unitrec &a = unit[h.attacker];
    if (isinanimate(h.victim)) {
        (void)std::min<int64_t>({h.dmg / 4, v.hp / 4, 2});
    } else {
        // The gain is fixed before the blow, because it depends on the hit points the victim still
        // has. At most 5 count, which means 10 fatigue off and 2 or 3 hit points. Unlike drain,
        // the blow itself lands in full even on a lifeless victim.
        const int o = int(std::min<int64_t>({h.dmg, v.hp, 5}));
        addfatigue(h.attacker, -2 * o, 0);
        const int cap = getmaxhp(h.attacker) * 3 / 2 + 10;
        if (a.hp < cap) {
            const int gain = (o + rndn(2)) / 2;
            a.hp = static_cast<int16_t>(a.hp + std::min(gain, cap - a.hp));
            batlog(h.attacker, h.victim, 4, "%s +%d HP and -%d FP from draining", unitname(h.attacker), gain, 2 * o);
        }
    }
    const int r = dealdamage(h, h.dmg);
    dbg("%d wdrained %d from %d (%s)\n", h.attacker, r, h.victim, unitname(h.victim));
    return r;
}

int battleench(hitstate &h)
{
    const int v = int(h.value);
    const int lnr = unit[h.victim].lnr;
    dbg("Enchantment\n");
    // Effect 133 first ends running enchantments of the same number here or everywhere, or all
    // such when the value is -1. This has to come before the search below, or a running copy would
    // block its own renewal.
    if (h.effect == 133)
        for (int i = 0; i <= highestench && i < MAXENCH; i++) {
            enchrec &e = ench[i];
            if (e.enchnr > 0 && (v == -1 || e.enchnr == v) && (e.target == lnr || e.target == -1)) e.enchnr = 0;
        }
    if (findench(v, lnr, unit[h.victim].owner) >= 0) {
        dbg("unessecary enchantment\n");
        return 0;
    }
    // A storm brings rain to a warm field and snow to a cold one; the
    // scavengers of 78 and 86 start their spawning anew.
    if (v == 1 && lnr >= 0) {
        if (getscale(lnr, 2) < 1) battlefield.rain = 1;
        else battlefield.snow = 1;
    }
    if (v == 78) spawnsa = 0;
    if (v == 86) spawnsb = 0;
    // The attacker is stored as caster, which is how lostcommunion finds the enchantment when he
    // leaves the battle.
    const int slot = newench(v, lnr, h.attacker, 0);
    if (slot < 0) {
        dbg("hitunit: out of ench\n");
        return 1;
    }
    // The spell that laid it names it, gives its values and keeps it
    // through twilight.
    ench[slot].enchval = static_cast<int16_t>(h.spellvalue);
    // Gives effect 133 a time limit of 7500 ticks; the others keep escratch as newench left it.
    if (h.effect == 133) ench[slot].escratch = batticks + 7500;
    return 1;
}

// Lowers morale down to a floor. The guard before each clamp matters: without it a unit already
// below the floor would be lifted up to it. Fright adds 1 to the squad's fear and to the unit's
// own problems, while plain fear adds 1000 to both once the modifier is below 0. From 1 a fear of
// 4 leads to -3 and so to the heavy case; a fear of 1 stops at 0 and adds just 1 to the unit.
void fear(hitstate &h, int lo, bool fright)
{
    unitrec &v = unit[h.victim];
    if (fright) {
        addsquadfear(v.squad, 1);
        if (v.moralemod >= -4) v.moralemod = static_cast<int16_t>(clampi(v.moralemod - h.value, -5, 1));
        v.moraleproblems = static_cast<int16_t>(std::min(v.moraleproblems + 1, 25000));
        return;
    }
    if (v.moralemod > lo) v.moralemod = static_cast<int16_t>(clampi(v.moralemod - h.value, lo, 1));
    if (v.moralemod < 0) {
        addsquadfear(v.squad, 1000);
        v.moraleproblems = static_cast<int16_t>(std::min(v.moraleproblems + 1000, 25000));
        v.affl |= bit(52);
    } else {
        v.moraleproblems = static_cast<int16_t>(std::min(v.moraleproblems + 1, 25000));
    }
}

// Takes the unit out of the battle. It leaves its square, sheds its battle effects and ends its
// communion before its province changes, then loses squad and order, which belong to the field it
// left. Underground or in the void the spell fails and nothing changes. Place -15 is usual, -11
// comes up 7 times in 100.
void returnhome(hitstate &h)
{
    dbg("unr %d returning\n", h.victim);
    if ((batland >= 0 && isunderground(batland)) || invoid(h.victim)) {
        dbg("  returning failed\n");
        return;
    }
    unitrec &v = unit[h.victim];
    unsquare(h.victim);
    clearbateffects(h.victim);
    lostcommunion(h.victim);
    int place = -15;
    if (rndn(100) < 7) {
        place = -11;
        dbg("  returning got lost in time\n");
    }
    setulnr(h.victim, place);
    v.squad = -1;
    v.order = 0;
}

// Leaves the battle by the same steps as returnhome, but to the place named by the value and after
// separated() has been called for the unit. A place outside -50 to 1989 stops the program. In the
// void the hit has no effect yet still returns 1.
int worldbanish(hitstate &h)
{
    if (invoid(h.victim)) {
        dbg("worldbanished failed\n");
        return 1;
    }
    const int place = int(h.value);
    fatalif(place < -50 || place > 1989, "bad worldbanish");
    separated(h.victim, 0);
    unsquare(h.victim);
    clearbateffects(h.victim);
    lostcommunion(h.victim);
    unitrec &v = unit[h.victim];
    setulnr(h.victim, place);
    v.squad = -1;
    v.order = 0;
    dbg("unr %d worldbanished to %d\n", h.victim, place);
    return 1;
}

int paralyse(hitstate &h)
{
    // Size resists: 23 damage on size 3 gives (23 - 3) / 2 = 10. When nothing is left, the hit
    // fails and the casting goes on.
    const int x = int((h.dmg - getsize(h.victim)) / 2);
    if (x <= 0) return 0;
    // Read before the new value goes in, as the overlap decides the extra damage. Paralysis does
    // not add up, the longer one stays; instead a victim with 6 left who is hit for 10 overlaps by
    // 6 and takes 3 damage. An overlap above 9 costs 5.
    const int before = int(getunitfx(h.victim, hk::paralysis));
    addunitfx(h.victim, hk::paralysis, x, fx_keepmax);
    const int had = std::min(before, x);
    if (had >= 2) {
        const int d = had > 9 ? 5 : had / 2;
        damage(h.attacker, h.victim, d, 0, 0, 0);
    }
    interruptcast(h.victim, 0, 0);
    return 1;
}

// Monster armour: the part named by the location may be damaged or broken.
void breakpart(hitstate &h, int bitdamaged, int bitbroken, int sturdy)
{
    unitrec &v = unit[h.victim];
    const int att = drnsum(6, 2) + int(h.value);
    const int def = drnsum(6, 2) + (sturdy ? 10 : 0);
    dbg("breakarmor2 (%s) %d vs %d\n", unitname(h.victim), att, def);
    if (att <= def) return;
    if (v.affl & bit(bitdamaged))
        v.affl |= bit(bitbroken);
    else
        v.affl |= bit(bitdamaged);
}

// Finds the first armour of the type that the monster wears by nature, or 0. The list ends at the
// first number below 1, and sturdy is written only when a part is found.
int naturalarmor(int unr, int type, int *sturdy)
{
    const monrec &m = monrow(unit[unr].mnr);
    for (int i = 0; i < monarmorcap && m.armor[i] >= 1; i++)
        if (armrow(m.armor[i]).type == type) {
            *sturdy = armorattr(m.armor[i], hk::reinforced) > 0;
            return m.armor[i];
        }
    return 0;
}

// Location 0 counts for every part, 1 for the head, 3 for the shield, and 2 and 4 for the body.
bool onbody(int loc) { return loc == 0 || loc == 2 || loc == 4; }
bool onhead(int loc) { return loc == 0 || loc == 1; }
bool onshield(int loc) { return loc == 0 || loc == 3; }

// naturalarmor runs before breakpart in each condition, so sturdy belongs to the part just found
// and not to the one before.
void breakmonarmor(hitstate &h)
{
    int sturdy = 0;
    if (onbody(h.loc) && naturalarmor(h.victim, armtype_body, &sturdy)) breakpart(h, 43, 44, sturdy);
    if (onhead(h.loc) && naturalarmor(h.victim, armtype_helmet, &sturdy)) breakpart(h, 45, 46, sturdy);
    if (onshield(h.loc) && naturalarmor(h.victim, armtype_shield, &sturdy)) breakpart(h, 47, 48, sturdy);
}

// Marks the parts at the location as broken without a roll, then tests the carried items of a
// commander one by one against their own resistance.
void breakitems(hitstate &h)
{
    unitrec &v = unit[h.victim];
    if (onbody(h.loc)) v.affl |= bit(44);
    if (onhead(h.loc)) v.affl |= bit(46);
    if (onshield(h.loc)) v.affl |= bit(48);
    const int c = u2c(h.victim);
    if (c < 0) return;
    for (int s = 0; s < ITEMSLOTS; s++) {
        const int inr = com[c].itemslot[s];
        if (inr <= 0 || inr >= MAXITEMS) continue;
        const int t = item[inr].type;
        if (t < it_shield || t > it_helmet) continue;
        bool roll = false;
        if (h.loc == 0)
            roll = true;
        else if (h.loc == 1)
            roll = t == it_helmet;
        else if (h.loc == 2)
            roll = t == it_armor;
        else if (h.loc == 3 || h.loc == 4)
            roll = t == it_armor && rndn(2) == 0;
        // A shield passed over so far still has an even chance to be tested, wherever the blow
        // fell.
        if (!roll && t == it_shield && rndn(2) == 0) roll = true;
        if (!roll) continue;
        const int res = itembreakres(inr);
        const int att = 10 + drnsum(6, 2);
        dbg("breakarmor on %s %s (%d vs %d)\n", unitname(h.victim), item[inr].name, att, res);
        if (att > res) takeitem(h.victim, inr, 2);
        // A blow at one location tests a single item, whether or not it breaks; only location 0
        // goes on through all slots.
        if (h.loc != 0) break;
    }
}

// Turns the victim into another monster and hands it to the attacker's nation. For effect 166 the
// victim's own objtype of 0 or more replaces the code of the hit. The owner changes only after the
// new shape is accepted, so a failed change leaves the unit on its old side, and sidechanged has
// to follow the new owner.
int objectchange(hitstate &h)
{
    unitrec &v = unit[h.victim];
    int code = int(h.value);
    if (h.effect == 166) {
        const int own = int(unitattr(h.victim, hk::objtype, 0));
        if (own >= 0) code = own;
    }
    const int nation = h.attacker >= 0 ? unit[h.attacker].owner : v.owner;
    const int m = getsummonmnr(nation, h.attacker, batland, code, nullptr);
    if (m < 1 || m == v.mnr) return 0;
    if (!setunitmonster(h.victim, m, 1)) return 0;
    v.owner = static_cast<int16_t>(nation);
    sidechanged();
    v.batstate = 1;
    return 1;
}

}  // namespace

// Applies one hit by its effect number. Depending on the effect the result is the damage or
// amount, or 1 for done and 0 for nothing to report. Effects that carry a mask, key or code read
// it from h.value and not from h.dmg.
int applyhiteffect(hitstate &h)
{
    unitrec &v = unit[h.victim];
    const int e = h.effect;
    const int64_t d = h.dmg;
    // This holds for code effects too: they need a damage of at least 1 to happen, even where the
    // amount is not used.
    if (d < 1) return 0;

    switch (e) {
    case 2: case 24: case 25: case 32: case 33: case 36: case 73: case 96: case 105: case 107: case 109:
    case 124: case 142: case 151:
        return damageeffect(h);
    case 3: case 46:
        return fatigueeffect(h);
    case 1: case 43: {
        // The newcomer appears on the square of the hit, so without an attacker, a valid square or
        // a victim still in this battle nothing is summoned.
        if (h.attacker < 0 || v.lnr != batland || h.bx < 0) return 1;
        const int nation = unit[h.attacker].owner;
        const int m = getsummonmnr(nation, h.attacker, batland, int(h.value), nullptr);
        dbg("secondary summon: %s %d\n", m >= 0 ? monrow(m).name : "none", m);
        raiseat(m, nation, h.bx, h.by);
        return 1;
    }
    case 4:
        // Morale of 50 or more is immune to fear, and to fright in case 97.
        if (getmorale(h.victim) >= 50) return 0;
        batlog(h.attacker, h.victim, 3, "%s is affected by fear (%d points)", unitname(h.victim), int(h.value));
        fear(h, -10, false);
        return 1;
    case 7: case 139: {
        const int64_t r = e == 139 ? 1 : d;
        if (nonmagicvoid(h)) return 0;
        // poison is a single byte, so the sum is formed in 64 bits and held to 0 to 100.
        v.poison = static_cast<uint8_t>(clampi(int64_t(v.poison) + r, 0, 100));
        return int(r);
    }
    case 8:
        v.fatigue = static_cast<int16_t>(std::max<int64_t>(v.fatigue - d, 0));
        return 1;
    case 10:
        benefits(h);
        return 1;
    case 11:
        affliction(h);
        return 1;
    case 13: {
        const int cap = basehp(h.victim);
        // Heals up to the monster type's base hit points; a unit already above that is not cut
        // down. The result is the full amount, even if less was healed.
        if (v.hp < cap) v.hp = static_cast<int16_t>(std::min<int64_t>(v.hp + d, cap));
        return int(d);
    }
    case 15:
        returnhome(h);
        return 1;
    case 17:
        v.moralemod = static_cast<int16_t>(clampi(v.moralemod + h.value, -10, 1));
        return 1;
    case 20:
        battleteleport(h.victim);
        return 1;
    case 23:
        v.flags2 |= uint64_t(h.value);
        enforceben(h.victim);
        batflash(h.victim, FLASH_BUFF, FLASH_MAGIC);
        return 1;
    case 27:
        return duel(h);
    case 28:
        fatalif(h.attacker < 0, "eff_enslave: no enslaver");
        return charmunit(h.victim, unit[h.attacker].owner, 1, 0);
    case 29:
        fatalif(h.attacker < 0, "eff_charm: no enslaver");
        return charmunit(h.victim, unit[h.attacker].owner, 0, 0);
    case 54: {
        const int nation = h.attacker >= 0 ? unit[h.attacker].owner : v.owner;
        const int m = getsummonmnr(nation, h.attacker, batland, int(h.value), nullptr);
        // Changes the shape but, unlike objectchange, leaves the owner as he was.
        if (m == v.mnr) return 0;
        return setunitmonster(h.victim, m, 0) ? 1 : 0;
    }
    case 56:
        // Spares the attacker's own nation, apart from a god without bit 10 in the second flag
        // word.
        if (h.attacker >= 0 && v.owner == unit[h.attacker].owner &&
            (!isgod(h.victim) || (getunitflags2(h.victim) & bit(10))))
            return 0;
        dealdamage(h, d);
        if (rndn(100) < 20) v.affl |= bit(0);
        if (rndn(100) < 20) v.affl |= bit(12);
        return 1;
    case 66:
        return paralyse(h);
    case 67: {
        dbg("weakness %d on %s\n", int(h.value), unitname(h.victim));
        const int64_t now = getunitfx(h.victim, hk::weakness);
        // Weakness is stored as a negative number with a floor of -5: two hits of 3 lead to -3 and
        // then to -5.
        setunitfx(h.victim, hk::weakness, std::max<int64_t>(now - h.value, -5));
        return 1;
    }
    case 72:
        // The damage serves as a percent chance of death; whoever escapes it is healed by that
        // amount instead. Flags 7 and 8 are set in both cases.
        if (rndn(100) < d) {
            damage(h.attacker, h.victim, 999, 0, 0, 0);
        } else {
            const int cap = basehp(h.victim);
            if (v.hp < cap) v.hp = static_cast<int16_t>(std::min<int64_t>(v.hp + d, cap));
        }
        v.flags |= bit(7) | bit(8);
        return 0;
    case 74: case 75: {
        // Province and square are noted before the blow, which may remove the victim; the raised
        // unit needs both. It takes the attacker's raiseshape if he has one, else the shape soult
        // gives for the victim.
        const bool here = batland >= 0 && v.lnr == batland;
        const int x = h.bx, y = h.by;
        const int r = dealdamage(h, d);
        if (v.hp <= 0 && h.attacker >= 0 && here) {
            const int nation = unit[h.attacker].owner;
            const int64_t rs = unitattr(h.attacker, hk::raiseshape, 0);
            const int rt = rs != 0 ? getsummonmnr(nation, h.attacker, batland, int(rs), nullptr) : soult(h.victim);
            const int u = raiseat(rt, nation, x, y);
            dbg("%d killandraised %d (rt %d = %d)\n", h.attacker, h.victim, int(rs), u);
        }
        return r;
    }
    case 81: case 133:
        return battleench(h);
    case 97:
        if (getmorale(h.victim) >= 50) return 0;
        batlog(h.attacker, h.victim, 3, "%s is affected by fright (%d points)", unitname(h.victim), int(h.value));
        fear(h, -5, true);
        return 1;
    case 99:
        setunitfx(h.victim, hk::petrified, (22500 + rndn(22500)) / 10);
        batlog(h.attacker, h.victim, 3, "%s is petrified", unitname(h.victim));
        return 1;
    case 101:
        ageunit(h.victim, int(h.value), 0);
        return 1;
    case 103:
        return drain(h);
    case 104:
        return weapondrain(h);
    case 108:
        return worldbanish(h);
    case 120: case 121: case 143:
        if (h.attacker < 0) return 0;
        dbg("unr %d swallowed by %d\n", h.victim, h.attacker);
        swallow(h.attacker, h.victim, e);
        return 1;
    case 128:
        stun(h.victim);
        return 1;
    case 129:
        dbg("interrupt effect %d on %s\n", int(d), unitname(h.victim));
        interruptcast(h.victim, 0, int(d));
        return int(d);
    case 138:
        breakmonarmor(h);
        return 0;
    case 159:
        breakitems(h);
        return 0;
    case 162:
        setunitfx(h.victim, hk::mirrorimages, h.value);
        return 1;
    case 165: case 166:
        return objectchange(h);
    default:
        break;
    }
    if (e >= 500 && e <= 599) {
        // The effect number holds the strength and the value the key: 503 sets the key to 4 unless
        // it is already higher.
        addunitfx(h.victim, static_cast<ukey>(h.value), e - 499, fx_keepmax);
        return 1;
    }
    if (e >= 600 && e <= 699) {
        // Here repeated hits add up: 603 adds 4 each time.
        addunitfx(h.victim, static_cast<ukey>(h.value), e - 599, fx_add);
        return 1;
    }
    return 0;
}
