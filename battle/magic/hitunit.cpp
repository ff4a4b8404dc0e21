/*
 * Resolves one hit on a unit, from the caller's raw amount and effect number to the result that
 * applyhiteffect returns. hitunit fills a hitstate and takes it through fixed steps: location and
 * protection, changes of effect number, immunities and resistances, saving rolls, then the damage
 * and protection rolls with shield and rust wear. The order matters, because later steps test the
 * effect number, spec bits and amount that earlier ones rewrote. A negated hit is not cut short:
 * its amount drops to NOEFFECT, later steps pass over it, and applyhiteffect still receives it.
 * The location is left in the global hitlocation for code outside, and curspellvalue is taken in
 * and cleared at entry. hitunit_s and hitgroup are thin callers of hitunit, the second striking
 * the members of a mount group one by one.
 */
#include "battle/magic/hitunit.h"

#include <algorithm>
#include <cstdlib>

#include "battle/combat/damage.h"
#include "world/battle/battlefield.h"
#include "world/battle/batlog.h"
#include "battle/magic/hitfx.h"
#include "world/tables/item.h"
#include "world/magic/enchquery.h"
#include "magic/items/itemuse.h"
#include "battle/magic/effectclass.h"
#include "battle/magic/magicrules.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/nations/names.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/hitloc.h"
#include "world/units/mountgroup.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"

// Holds the location of the latest hitunit call. It is 0 after a call that returned early, so read
// it before the next hit overwrites it.
int hitlocation = 0;
// One-shot input: hitunit copies it into the hitstate and zeroes it, so it has to be set just
// before the call it belongs to.
int64_t curspellvalue = 0;
int hitpath = -1;

namespace {

// Marks a negated hit. Steps after it either test effective(), need a positive amount or can only
// push the amount lower, so a hit once negated does not come back.
constexpr int64_t NOEFFECT = -999;
// The 64-bit one is needed because the spec bits reach 62, beyond the width of an int.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
constexpr int damageditem = 0x100;  // item slot flag of a damaged worn item

// Spec bits of a hit, by the rule they drive.
enum : int {
    // These are bit positions, not masks, so test them with has() and set or clear them with
    // bit().
    sb_fullstr = 0, sb_twohanded = 1, sb_noillusion = 2, sb_demonundead = 3, sb_magicbeing = 4,
    sb_fire = 5, sb_ap = 6, sb_an = 7, sb_cold = 9, sb_shock = 11, sb_mrneg = 12, sb_poison = 13,
    sb_sacred = 15, sb_noaquatic = 16, sb_mind = 17, sb_friendlyimm = 18, sb_undeadimm = 19,
    sb_defneg = 20, sb_nonmagic = 21, sb_enemyimm = 22, sb_mreasy = 24, sb_iron = 26, sb_nodemon = 28,
    sb_inanimateimm = 29, sb_charge = 31, sb_illusionimm = 32, sb_mindlessimm = 34, sb_fullcharge = 36,
    sb_pierce = 38, sb_blunt = 39, sb_slash = 40, sb_acid = 41, sb_sizeres = 42, sb_moraleneg = 43,
    sb_mrhard = 44, sb_flyimm = 46, sb_animalonly = 48, sb_head = 49, sb_truesightimm = 50,
    sb_mountonly = 51, sb_voidsanityimm = 52, sb_noprot = 54, sb_internal = 55, sb_magic = 56,
    sb_animalimm = 57, sb_halfstr = 58, sb_mrhalf = 61, sb_thirdstr = 62,
};
// A hit has a single kind even if its spec carries several of the kind bits; step 6 picks it.
enum : int { dk_none, dk_pierce, dk_blunt, dk_slash };

bool has(uint64_t w, int b) { return (w & bit(b)) != 0; }
// Indexes by mnr without a check; hitunit has compared the victim's mnr with monstercap before it
// gets here.
const monrec &mon(int unr) { return monrow(unit[unr].mnr); }
bool monflag(int unr, uint64_t f) { return (mon(unr).flags & f) != 0; }

// Units with these lnr values are not on the field to be struck, so hitunit returns 0 for them.
bool isgone(int lnr) { return lnr == -6 || (lnr >= -18 && lnr <= -16); }

// The attacker's strength bonus that the weapon's bits ask for.
int64_t strbonus(int attacker, uint64_t spec)
{
    // A hit without an attacker, such as one from a spell or the land, has no strength to add.
    if (attacker < 0) return 0;
    const int s = getstr(attacker);
    int64_t b = 0;
    // The bits add up independently, but the two-handed quarter counts only together with full
    // strength. Strength 15 gives 15, or 15 + 3 = 18 two-handed; the half bit gives 7 and the
    // third bit 5.
    if (has(spec, sb_fullstr)) {
        b += s;
        if (has(spec, sb_twohanded)) b += s / 4;
    }
    if (has(spec, sb_halfstr)) b += s / 2;
    if (has(spec, sb_thirdstr)) b += s / 3;
    return b;
}

// The charge of a mounted or flying attacker, once per battle.
int64_t chargebonus(int attacker, int victim, uint64_t spec)
{
    // Bit 21 of flags2 records that the charge is spent.
    if (!has(spec, sb_charge) || attacker < 0 || (unit[attacker].flags2 & bit(21))) return 0;
    // The base matters only to a flying attacker. It is the attacker's mounted size, unless the
    // victim is not flagged as mounted and its monster type has a ressize of 1 or more, which then
    // replaces it.
    int base = getmountedsize(attacker);
    const int ress = int(monattr(unit[victim].mnr, ukey::ressize));
    if (!monflag(victim, mf_mounted) && ress >= 1) base = ress;
    // A flyer is capped at twice the base, and a ground charger gets nothing against a flying
    // victim. Otherwise the cap is a quarter of the action points plus size: 20 points and size 3
    // give 5 + 3 = 8, so strength 14 adds 7 when halved, or 8 with the full charge bit.
    int cap;
    if (canflymounted(attacker, 1))
        cap = 2 * base;
    else
        cap = canflymounted(victim, 1) ? 0 : getmountedmaxap(attacker) / 4 + getmountedsize(attacker);
    const int s = has(spec, sb_fullcharge) ? getstr(attacker) : getstr(attacker) / 2;
    // Set even when the cap is 0, so a charge at a flying victim uses it up as well.
    unit[attacker].flags2 |= bit(21);
    return std::min(cap, s);
}

int resistkey(int b)
{
    // The acid bit takes the default branch; step 14 passes no bits beyond the five handled here.
    switch (b) {
    case sb_poison: return 200;
    case sb_fire: return 198;
    case sb_cold: return 201;
    case sb_shock: return 199;
    default: return 202;
    }
}

// One magic-resistance roll; the amount is negated, halved or kept.
void mrroll(hitstate &h, int base, int penetration, int mrbonus, bool halve)
{
    // The base sets how hard the hit is to resist: callers pass 15, 11 or 7, and a higher one
    // favours the attacker.
    int pen = base + penetration;
    const int c = u2c(h.victim);
    // Applies only when the hit has a path and the victim has a com record. Half the victim's gm
    // value for that path comes off, rounded down, so 5 takes off 2.
    if (h.path >= 0 && c >= 0) pen -= gm(c, h.path) / 2;
    const int roll = drnsum(6, 2);
    const int def = getmr(h.victim) + mrbonus;
    const int droll = drnsum(6, 2);
    const char *name = unitname(h.victim);
    // A tie goes to the attacker: 13 + 7 against 12 + 8 is 20 to 20, and the victim fails to
    // resist.
    if (pen + roll >= def + droll) {
        batlog(h.attacker, h.victim, 4, "Penetration roll %d+%d vs magic resistance roll %d+%d = %s failed to resist",
               pen, roll, def, droll, name);
    } else if (halve) {
        batlog(h.attacker, h.victim, 4, "Penetration roll %d+%d vs magic resistance roll %d+%d = %s reduced the effect",
               pen, roll, def, droll, name);
        // Integer halving, so 15 becomes 7. The hit stays effective and goes on to the later
        // steps.
        h.amount /= 2;
    } else {
        batlog(h.attacker, h.victim, 4, "Penetration roll %d+%d vs magic resistance roll %d+%d = %s resisted the effect",
               pen, roll, def, droll, name);
        h.amount = NOEFFECT;
    }
}

// The shield that stood against the blow wears under it.
void wearshield(int victim, int strain, int parry)
{
    // Looks for the first shield in the armour list, which ends at the first entry that is 0 or
    // less. The item number decides where the wear is recorded: in the item slot of a com record,
    // or in the unit's own affl bits.
    int shield = -1, cond = 0, inr = 0;
    for (int n = 0; n < 10; n++) {
        int c = 0, it = 0;
        const int a = getarmor(victim, n, &c, &it);
        if (a <= 0) break;
        if (armrow(a).type == armtype_shield) {
            shield = a;
            cond = c;
            inr = it;
            break;
        }
    }
    if (shield < 0) return;
    const int cnr = u2c(victim);
    unitrec &v = unit[victim];
    if (inr > 0 && cnr >= 0) {
        int slot = -1;
        // The first slot holding this item number takes the wear. If no slot holds it, nothing is
        // recorded.
        for (int s = 0; s < ITEMSLOTS && slot < 0; s++)
            if (com[cnr].itemslot[s] == inr) slot = s;
        if (slot < 0) return;
        const bool damaged = (com[cnr].itemflag[slot] & damageditem) != 0;
        // With a parry of 10, a strain of 51 or more breaks the shield at once, even an undamaged
        // one. From 31 to 50 an undamaged shield becomes damaged, and a damaged one breaks one
        // time in four.
        if (strain > 5 * parry || (strain > 3 * parry && damaged && rndn(4) == 0)) {
            batlog(victim, -1, 4, "%s's %s was broken", unitname(victim), item[inr].name);
            takeitem(victim, inr, 2);
        } else if (strain > 3 * parry && !damaged) {
            com[cnr].itemflag[slot] = static_cast<int16_t>(com[cnr].itemflag[slot] | damageditem);
            batlog(victim, -1, 4, "%s's %s was damaged", unitname(victim), item[inr].name);
        }
        return;
    }
    (void)cond;
    // In affl, bit 47 means damaged and bit 48 broken. Breaking sets both, so a broken shield also
    // counts as damaged, and it takes no further wear.
    const bool broken = (v.affl & bit(48)) != 0;
    const bool damaged = (v.affl & bit(47)) != 0;
    if (broken) return;
    if (strain > 5 * parry || (strain > 3 * parry && damaged && rndn(4) == 0)) {
        v.affl |= bit(47) | bit(48);
        batlog(victim, -1, 4, "%s's shield was broken", unitname(victim));
    } else if (strain > 3 * parry && !damaged) {
        v.affl |= bit(47);
        batlog(victim, -1, 4, "%s's shield was damaged", unitname(victim));
    }
}

bool shieldreinforced(int victim)
{
    // Unlike wearshield, this goes on past a plain shield, so a reinforced one further down the
    // list still counts.
    for (int n = 0; n < 10; n++) {
        const int a = getarmor(victim, n, nullptr, nullptr);
        if (a <= 0) break;
        if (armrow(a).type == armtype_shield && armorattr(a, hk::reinforced) > 0) return true;
    }
    return false;
}

bool dmgrolleffect(int e)
{
    // These effects log their damage roll uncapped and set rolled, without which the rust step
    // does nothing.
    switch (e) {
    case 2: case 3: case 24: case 25: case 32: case 33: case 36: case 73: case 96: case 103: case 104:
    case 105: case 107: case 124:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Returns what applyhiteffect returns, or 0 when there is nothing to hit. A negative attacker
// means nobody. Location 1 to 4 is forced, -1 means no particular place, and 0 or 5 and up asks
// for a random one. Parry is the shield value standing against the blow; 0 leaves shields out of
// it.
int hitunit(int attacker, int victim, int64_t amount, int effect, uint64_t spec, uint64_t xspec, int penetration,
            int path, int location, int parry)
{
    fatalif(victim >= MAXUNITS, "hitunit: bad vic");
    // Taken and cleared before the early returns, so a hit that comes to nothing cannot leave its
    // spell value to the next one.
    const int64_t spellvalue = curspellvalue;
    curspellvalue = 0;
    hitlocation = 0;
    if (victim < 0 || effect == 0) return 0;
    unitrec &v = unit[victim];
    // This has to follow the test for a negative victim, since v indexes the unit table.
    if (v.hp <= 0 || isgone(v.lnr)) return 0;
    fatalif(attacker >= MAXUNITS, "hitunit: bad unr");
    fatalif(v.mnr >= monstercap, "hitunit: bad m");

    hitstate h{};
    h.attacker = attacker;
    h.victim = victim;
    // Keeps the caller's figure. The local amount later gains the charge and h.amount takes all
    // the rules, while the undreaming test needs the original number.
    h.value = amount;
    h.effect = effect;
    h.spec = spec;
    h.xspec = xspec;
    h.path = path;
    h.bx = h.by = -1;
    h.spellvalue = spellvalue;

    // 2. The victim's words, read once.
    const uint64_t f1 = getunitflags(victim);
    const uint64_t f3 = getunitflags3(victim);
    // The square is filled in only for a victim in the land now being fought over and with known
    // coordinates; otherwise both stay -1.
    if (batland >= 0 && v.lnr == batland && v.batx >= 0 && v.baty >= 0) {
        h.bx = v.batx;
        h.by = v.baty;
    }
    // Done before the protection lookups below, which are given h.spec.
    if (has(h.spec, sb_magic)) h.spec &= ~bit(sb_nonmagic);

    // 3. A chilled victim shatters under the cold blow like any other.
    if (h.effect == 151 && has(f3, 28)) h.effect = 2;

    // 4. Hit location and protection.
    int loc = 0;
    if (location >= 1 && location <= 4) {
        loc = location;
    } else if (has(h.spec, sb_mind)) {
        loc = hl_head;
    } else if (location == -1 || location == 0 || location >= 5) {
        bool drawn = false;
        // With location -1 the place stays 0 and no location is drawn. Hits that bypass protection
        // or strike internally go to the body, also without a draw.
        if (location != -1) {
            if (has(h.spec, sb_noprot) || has(h.spec, sb_internal)) {
                loc = hl_body;
            } else {
                loc = randhitloc(victim, 0);
                drawn = true;
            }
        }
        // A head-seeking hit moves to the head three times in four, but not when the caller forced
        // a location or the spec fixed it to the body.
        if ((location == -1 || drawn) && has(h.spec, sb_head) && rndn(4) < 3) loc = hl_head;
    }
    // Overrides even a location the caller forced, since mind hits always strike the head.
    if (has(h.spec, sb_mind)) loc = hl_head;
    h.loc = loc;
    hitlocation = loc;
    int prot;
    // The head is tested first so that it does not fall into the loc >= 2 case, whatever its
    // number.
    if (loc == hl_head)
        prot = getprothead(victim, h.spec);
    else if (loc >= 2)
        prot = getprotavg(victim, h.spec);
    else
        prot = getprot(victim, h.spec);
    // Parry joins protection here, so the piercing cut and armour piercing reduce it too, and
    // armour negation ignores it.
    prot += parry;

    // 5. Raising the slain.
    if (attacker >= 0 && (h.effect == 2 || h.effect == 73)) {
        // A percentage chance, drawn only when above 0. It must come before step 10, which classes
        // the hit by its effect number.
        const int64_t pct = unitattr(attacker, hk::raiseonkill, 1);
        if (pct > 0 && rndn(100) < pct) h.effect = h.effect == 2 ? 74 : 75;
    }

    // 6. Damage kind.
    int kind = dk_none;
    // Two kind bits mean an even choice between them. With all three set the first test wins, so
    // the choice is between pierce and blunt.
    const bool pk = has(h.spec, sb_pierce), bk = has(h.spec, sb_blunt), sk = has(h.spec, sb_slash);
    if (pk && bk)
        kind = rndn(2) == 0 ? dk_pierce : dk_blunt;
    else if (pk && sk)
        kind = rndn(2) == 0 ? dk_pierce : dk_slash;
    else if (bk && sk)
        kind = rndn(2) == 0 ? dk_blunt : dk_slash;
    else if (pk)
        kind = dk_pierce;
    else if (bk)
        kind = dk_blunt;
    else if (sk)
        kind = dk_slash;
    // The cut is rounded down: protection 20 becomes 17, while 6 stays 6.
    if (kind == dk_pierce) prot -= prot * 15 / 100;

    // 7. Charge.
    const int64_t charge = chargebonus(attacker, victim, h.spec);
    if (charge >= 1) {
        // Raises the local amount, which feeds h.amount below; h.value stays as the caller gave
        // it.
        amount += charge;
        batlog(attacker, victim, 4, "Charge increased damage by %d", int(charge));
    }

    // 8.
    dbg2("%s hit %s: dmg%d spec0x%x ba%d eff%d type %s\n", attacker >= 0 ? unitname(attacker) : "nobody",
         unitname(victim), int(amount), unsigned(h.spec), batland, h.effect, unittypename(victim));

    // 9. Swallowing by size.
    const int vsize = getsize(victim);
    const int asize = attacker >= 0 ? getsize(attacker) : 0;
    // Effect 120 needs a victim smaller than the attacker, or for 123 at most half its size: size
    // 6 takes up to size 3, size 5 up to size 2. Otherwise the hit becomes an ordinary effect 2.
    // It must be settled before nodamageeffect sees the number.
    if (h.effect == 122) h.effect = vsize < asize ? 120 : 2;
    if (h.effect == 123) h.effect = asize / 2 < vsize ? 2 : 120;

    // 10. Working amount.
    const bool nodmg = nodamageeffect(h.effect) != 0;
    h.amount = amount;
    // An effect without damage starts from 999 and ignores armour, so what stops it is an immunity
    // or a saving roll, not protection.
    if (nodmg) {
        h.amount = 999;
        h.spec |= bit(sb_an);
    }
    h.amount += strbonus(attacker, h.spec);

    // 11. Base protection.
    int base;
    if (nodmg || has(h.spec, sb_an) || has(h.spec, sb_noprot))
        base = 0;
    else if (has(h.spec, sb_ap))
        base = prot / 2;
    else
        base = prot;

    // Captures by reference, so it judges the amount as it stands at the moment of the call.
    auto effective = [&] { return h.amount > NOEFFECT; };
    const uint64_t mflags = mon(victim).flags;
    const uint32_t mflags2 = mon(victim).flags2;

    // 12. Immunities.
    if ((has(h.spec, sb_sacred) && !isgodorsacred(victim)) ||
        (has(h.spec, sb_noillusion) && (mflags & (mf_illusion | mf_spiritform))) ||
        (has(h.xspec, 2) && isrider(victim)) || (has(h.xspec, 8) && ismount(victim)) ||
        (has(h.xspec, 4) && unitattr(victim, ukey::heat, 1) < 1) ||
        (has(h.spec, sb_illusionimm) && (mflags & mf_illusion)) || (has(h.xspec, 6) && v.owner != OBJECTNATION) ||
        (has(h.spec, sb_truesightimm) && truesighted(victim)))
        h.amount = NOEFFECT;

    // 13. Size against the attacker.
    if (attacker >= 0) {
        // Effect 32 triples against a larger victim and 33 doubles against a smaller one. Equal
        // sizes change neither.
        if (h.effect == 32 && vsize > asize && h.amount > 0) h.amount *= 3;
        if (h.effect == 33 && vsize < asize && h.amount > 0) h.amount *= 2;
        // Repeats the size rule for hits that arrive with these numbers directly. Without an
        // attacker there is no size to compare, and they are negated below.
        if ((h.effect == 120 || h.effect == 143) && vsize >= asize) h.amount = NOEFFECT;
        if (h.effect == 121 && vsize > asize / 2) h.amount = NOEFFECT;
    } else if (h.effect == 120 || h.effect == 121 || h.effect == 143) {
        h.amount = NOEFFECT;
    }

    // 14. Resistances.
    for (int b : {sb_poison, sb_fire, sb_cold, sb_shock, sb_acid}) {
        // A hit with several elements is resisted by them in turn, each working on what the one
        // before left.
        if (!has(h.spec, b)) continue;
        int64_t r = unitattr(victim, static_cast<ukey>(resistkey(b)), 1);
        if (b == sb_cold) dbg("cold dmg %d on %s, coldres %d\n", int(h.amount), unitname(victim), int(r));
        // Negative resistance is a vulnerability. It adds its own size but no more than the amount
        // itself, so 10 against -15 becomes 20, not 25.
        if (r < 0) {
            h.amount += std::min<int64_t>(-r, h.amount);
        } else {
            // Effects 3 and 46 meet doubled resistance, except against poison.
            if (b != sb_poison && (h.effect == 3 || h.effect == 46)) r *= 2;
            h.amount -= r;
            // After the flat reduction, each full 5 points of resistance takes another 10%. An
            // amount of 30 against resistance 10 drops to 20, then loses 20% and ends at 16.
            if (h.amount >= 1) h.amount += h.amount * (r / 5) * -10 / 100;
        }
        if (b == sb_cold) dbg("cold dmg = %d\n", int(h.amount));
    }

    // 15.
    if ((has(h.spec, sb_mind) && isfixedmorale(victim)) ||
        (has(h.spec, sb_voidsanityimm) && unitattr(victim, ukey::voidsanity, 1) >= 1))
        h.amount = NOEFFECT;

    // 16. Size and strength against the hit.
    if (has(h.spec, sb_sizeres) && effective()) {
        // Size 6 and up is immune, size 5 escapes 66% of the time and size 4 33%. A victim that
        // fails or is smaller still gets the strength roll: strength 20 resists on 0 to 4 of 20, a
        // quarter of the time, and 15 or less cannot.
        if (vsize >= 6) {
            batlog(attacker, victim, 4, "Size negated the effect");
            h.amount = NOEFFECT;
        } else if ((vsize == 5 && rndn(100) < 66) || (vsize == 4 && rndn(100) < 33)) {
            batlog(attacker, victim, 4, "Size resistance roll negated the effect");
            h.amount = NOEFFECT;
        } else if (rndn(20) < getstr(victim) - 15) {
            batlog(attacker, victim, 4, "Strength resistance roll negated the effect");
            h.amount = NOEFFECT;
        }
    }

    // 17, 18. Water dwellers, then kind multipliers.
    int dmgmult = 1;
    if (has(h.spec, sb_noaquatic) && unitaquatic(victim)) {
        h.amount = NOEFFECT;
    } else if (h.amount > 0) {
        const bool und = isundead(victim) != 0, dem = isdemon(victim) != 0;
        // One multiplier even for a victim that is both undead and demon.
        if (und || dem) {
            if (h.effect == 24) h.amount *= 2;
            if (h.effect == 25) h.amount *= 3;
        }
        if (dem) {
            if (h.effect == 107) h.amount *= 2;
            // Enchantment 83, in this battle's land or found by the search with no land, doubles
            // the damage left after protection, not the amount. With 4 points getting through it
            // gives 8.
            if ((batland >= 0 && findench(83, batland, -1) >= 0) || findench(83, -1, -1) >= 0) dmgmult = 2;
        }
        if (und && h.effect == 124) h.amount *= 2;
        if ((h.effect == 73 || h.effect == 75) && (mflags2 & m2_magicbeing)) h.amount *= 2;
    }

    // 19. Effects that only some victims suffer.
    if ((h.effect == 96 && !(mflags & mf_inanimate)) || (h.effect == 105 && !(mflags & mf_illusion)) ||
        (h.effect == 128 && unitattr(victim, hk::stunimmune, 1) > 0) ||
        (h.effect == 142 && monattr(v.mnr, hk::saltvul) == 0))
        h.amount = NOEFFECT;
    if (h.effect == 99 && effective()) {
        const int64_t pr = unitattr(victim, hk::petrifyres, 1);
        // A stone being is immune outright; others roll their petrification resistance as a
        // percentage.
        if (unitattr(victim, ukey::stonebeing, 1) > 0 || (pr > 0 && rndn(100) < pr)) h.amount = NOEFFECT;
    }

    // 20. Kinds of victims.
    const bool und = isundead(victim) != 0, dem = isdemon(victim) != 0, ani = (mflags & mf_animal) != 0;
    // Some bits refuse a kind, others demand one: animal only, mount only, demon or undead, and
    // magic being negate the hit when the victim is not of that kind. Illusions are exempt from
    // the mindless immunity.
    if ((has(h.spec, sb_undeadimm) && und) || (has(h.spec, sb_animalonly) && !ani) ||
        (has(h.spec, sb_nodemon) && dem) || (has(h.spec, sb_animalimm) && ani) ||
        (has(h.spec, sb_mountonly) && !ismount(victim)) || (has(h.spec, sb_demonundead) && !und && !dem) ||
        (has(h.spec, sb_inanimateimm) && (mflags & mf_inanimate)) ||
        (has(h.spec, sb_mindlessimm) && isfixedmorale(victim) && !(mflags & mf_illusion)) ||
        (has(h.spec, sb_flyimm) && (canflymounted(victim, 1) || canfloat(victim))) ||
        (has(h.spec, sb_magicbeing) && !(mflags2 & m2_magicbeing)))
        h.amount = NOEFFECT;
    if (attacker >= 0 && has(h.spec, sb_friendlyimm) && v.owner == unit[attacker].owner) {
        dbg2("friendly negated\n");
        h.amount = NOEFFECT;
    }
    if (attacker >= 0 && has(h.spec, sb_enemyimm) && v.owner != unit[attacker].owner) h.amount = NOEFFECT;
    if (h.effect == 165 && v.owner != OBJECTNATION) h.amount = NOEFFECT;
    if (h.effect == 166 && (v.owner != OBJECTNATION || unitattr(victim, hk::objtype, 0) == 0)) h.amount = NOEFFECT;

    // 21. Mind Blank and undreaming.
    int mrbonus = 0;
    const bool mrhit = has(h.spec, sb_mrneg) || has(h.spec, sb_mreasy) || has(h.spec, sb_mrhard);
    // Bit 47 of the victim's flags is used up by the first still effective mind hit that allows a
    // resistance roll, whether or not the bonus comes through.
    if (has(h.spec, sb_mind) && mrhit && effective() && (f1 & bit(47))) {
        if (rndn(4) < 3) {
            mrbonus += 10;
            batlog(attacker, victim, 4, "Mind Blank increased MR by +10");
        } else {
            batlog(attacker, victim, 4, "Mind Blank failed to take effect");
        }
        v.flags &= ~bit(47);
    }
    // Uses h.value because h.amount may by now be 999 or changed by resistances.
    if (h.effect == 11 && h.value == 1024) {
        const int und2 = ismindless(victim);  // 100 for the mindless, else their undreaming
        mrbonus += und2;
        // The 100 of a mindless victim still counts, but is not logged.
        if (und2 >= 1 && und2 <= 89) batlog(attacker, victim, 4, "Undreaming increased MR by +%d", und2);
    }

    // 22. Magic resistance.
    if (has(h.spec, sb_mrhard) && effective()) mrroll(h, 15, penetration, mrbonus, false);
    if (has(h.spec, sb_mrneg) && effective()) mrroll(h, 11, penetration, mrbonus, false);
    if (has(h.spec, sb_mreasy) && effective()) mrroll(h, 7, penetration, mrbonus, false);
    if (has(h.spec, sb_mrhalf) && effective()) mrroll(h, 11, penetration, mrbonus, true);

    // 23. Defence.
    if (has(h.spec, sb_defneg) && effective()) {
        // Each 10 points of fatigue take 1 from defence, up to 10. Defence 14 with fatigue 60
        // leaves 8, so the victim escapes on a roll of 7 or less.
        const int pen = v.fatigue < 100 ? v.fatigue / 10 : 10;
        if (drnsum(6, 3) < getdef(victim, 2) - pen) {
            batlog(attacker, victim, 4, "Defence resistance roll negated the effect");
            h.amount = NOEFFECT;
        }
    }
    // 24. Morale.
    if (has(h.spec, sb_moraleneg) && effective() && drnsum(6, 3) < getmorale(victim)) {
        batlog(attacker, victim, 4, "Morale resistance roll negated the effect");
        h.amount = NOEFFECT;
    }
    // 25. Iron.
    if (has(h.spec, sb_iron) && h.amount > 0) {
        // Added after resistances and saving rolls, so neither reduces it.
        const int64_t iv = unitattr(victim, hk::ironvul, 1);
        if (iv != 0) {
            h.amount += iv;
            batlog(attacker, victim, 4, "Iron vulnerability increased damage by %d", int(iv));
        }
    }
    // 26. A blunt blow to the head.
    if (kind == dk_blunt && loc == hl_head && h.amount >= 1 && h.amount <= 899) {
        // Adds a quarter, rounded to the nearest: 10 becomes 13. The upper bound of 899 keeps out
        // the 999 that effects without damage start from.
        h.amount += (h.amount + 2) / 4;
        batlog(attacker, victim, 4, "Damage increased by %d due to blunt hit in the head", int(h.amount / 4));
    }

    // 27. Protection roll.
    int proll = drnsum(6, 2);
    if (unitattr(victim, hk::fatiguedodge, 1) > 0 && rndn(2) == 0) proll -= drn(6);
    if (proll < 0) proll = 0;
    // A low protection roll means the blow found a gap. A roll of 2 or less does it, 3 if the
    // victim's fatigue is 50 or more, and up to 4 if it can move and its actstate is not 0.
    if (!has(h.spec, sb_an) && effective() &&
        (proll <= 2 || (proll == 3 && v.fatigue >= 50) ||
         (!isimmobile(victim) && actstate(victim) != 0 && proll <= 4))) {
        // A quarter of the base, rounded to the nearest: base 15 loses 4 and leaves 11. The roll
        // itself still counts in the total.
        const int cut = (base + 2) / 4;
        base -= cut;
        batlog(attacker, victim, 4, "Armor defeating hit, protection reduced by %d", cut);
    }
    const int total = std::max(base + proll, 0);

    // 28. Damage roll.
    int64_t strike = h.amount;
    int droll = 0;
    bool rolled = false;
    const char *kw = "";
    if (effective()) {
        droll = drnsum(6, 2);
        strike = h.amount + droll;
        // Clamped for the log only; the damage worked out in step 30 may be negative.
        const int64_t shown = std::max<int64_t>(strike - total, 0);
        kw = damagekindword(h.effect, h.spec);
        if (dmgrolleffect(h.effect)) {
            // Effect 3 stays out of the log, and does not count as rolled, when its amount is
            // below -25, the strike is under 1 and the amount before resistances was under 10.
            if (!(h.effect == 3 && h.amount < -25 && strike < 1 && amount < 10)) {
                batlog(attacker, victim, 4, "Damage roll %d+%d vs prot roll of %d+%d of %s = %d points of %sdamage",
                       int(h.amount), droll, base, proll, unitname(victim), int(shown), kw);
                rolled = true;
            }
        } else if (h.effect == 109 || h.effect == 142 || h.effect == 151) {
            // Caps only the logged figure. The damage passed on in h.dmg is not capped here.
            const int64_t cap = h.effect == 142 ? monattr(v.mnr, hk::saltvul) : 1;
            batlog(attacker, victim, 4,
                   "Damage roll %d+%d vs prot roll of %d+%d of %s = %d points of %sdamage (capped)", int(h.amount),
                   droll, base, proll, unitname(victim), int(std::min(shown, cap)), kw);
            rolled = true;
        } else if (h.effect == 7) {
            batlog(attacker, victim, 4, "Damage roll %d+%d vs prot roll of %d+%d of %s = %d points of poison damage",
                   int(h.amount), droll, base, proll, unitname(victim), int(shown));
            rolled = true;
        } else if (h.effect == 139) {
            batlog(attacker, victim, 4,
                   "Damage roll %d+%d vs prot roll of %d+%d of %s = %d points of poison damage (capped)",
                   int(h.amount), droll, base, proll, unitname(victim), int(std::min<int64_t>(shown, 1)));
            rolled = true;
        }

        // 29. Shields.
        if (parry > 0) {
            // The 5 for a reinforced shield counts only towards its wear; protection was already
            // set from the plain parry.
            int pv = parry;
            if (shieldreinforced(victim)) pv += 5;
            // Armour negation adds the whole shield value and armour piercing half of it. With a
            // value of 10, a strike of 42 damages a shield, but an armour-negating one strains it
            // by 52, past the breaking point of 50.
            int64_t strain = strike;
            if (has(h.spec, sb_an))
                strain = strike + pv;
            else if (has(h.spec, sb_ap))
                strain = strike + pv / 2;
            if (h.effect == 109 || h.effect == 139 || h.effect == 142 || h.effect == 151)
                strain = std::min<int64_t>(strain, 1);
            if (kind == dk_slash)
                strain = strike * 150 / 100;
            else if (kind == dk_blunt)
                strain = strike * 125 / 100;
            dbg("shielddmg %d, shieldprot %d (sd %d, sb %d)\n", int(strain), pv, 5 * pv, 3 * pv);
            wearshield(victim, int(strain), pv);
        }
    }

    // 30. Damage after protection.
    int64_t d = strike - total;
    // A negated hit arrives here far below zero, so the steps that ask for positive damage skip
    // it.
    if (d > 0 && dmgmult > 1) {
        d *= dmgmult;
        batlog(attacker, victim, 4, "damage multiplier x%d", dmgmult);
    }

    // 31. Rust.
    if (amount > 0 && rolled && d > parry && (f3 & bit(41))) {
        // Rust looks at the force of the blow before protection, less the parry. Every point is
        // worth 2%: an amount of 12 with a roll of 8 and no parry gives 40%, or 80% when blunt.
        int64_t rust = h.amount + droll - parry;
        if (kind == dk_blunt) rust *= 2;
        // Bits 43 and 45 of affl record rusted armour and helmet, so either can rust only once
        // while its bit is set.
        if (loc == hl_body && hasironarmor(victim) && !(v.affl & bit(43)) && rndn(50) < rust) {
            v.affl |= bit(43);
            batlog(attacker, victim, 4, "%s's armor was damaged due to rust (%d dmg vs rust)", unitname(victim),
                   int(rust));
        } else if (loc == hl_head && hasironhelmet(victim) && !(v.affl & bit(45)) && rndn(50) < rust) {
            v.affl |= bit(45);
            batlog(attacker, victim, 4, "%s's helmet was damaged due to rust (%d dmg vs rust)", unitname(victim),
                   int(rust));
        }
    }

    // 32. Slashing wounds, and kinds the victim shrugs off.
    if (d > 0) {
        if (kind == dk_slash) {
            // Adds a quarter of the damage, rounded to the nearest, before any resistance halves
            // it: 10 becomes 13, and then 6 for a victim resistant to slashing.
            d += (d + 2) / 4;
            batlog(attacker, victim, 4, "Damage increased to %d due to slash damage", int(d));
        }
        if (kind == dk_pierce && haspierceres(victim)) {
            d /= 2;
            dbg("  %s takes half dmg from pierce\n", unitname(victim));
        } else if (kind == dk_blunt && hasbluntres(victim)) {
            d /= 2;
            dbg("  %s takes half dmg from blunt\n", unitname(victim));
        } else if (kind == dk_slash && hasslashres(victim)) {
            d /= 2;
            dbg("  %s takes half dmg from slash\n", unitname(victim));
        }
    }
    // May be zero or negative when protection held.
    h.dmg = d;

    // 33. Death curse.
    if (d >= 1) {
        // Needs at least 1 point of damage left after the halving above. A deathbanish value other
        // than 0 replaces the plain 1.
        if (unitattr(victim, hk::deathcurse, 0) > 0) h.deathcurse = 1;
        const int64_t ban = getunitfx(victim, hk::deathbanish);
        if (ban != 0) h.deathcurse = int(ban);
    }

    // 34.
    return applyhiteffect(h);
}

// For hits without extra spec bits or a shield in the way: xspec and parry go in as 0, so no
// shield wears.
int hitunit_s(int attacker, int victim, int64_t amount, int effect, uint64_t spec, int penetration, int path,
              int location)
{
    return hitunit(attacker, victim, amount, effect, spec, 0, penetration, path, location, 0);
}

// Every member found takes the full hit with its own location and rolls, and the results are
// summed.
int hitgroup(int attacker, int victim, int64_t amount, int effect, uint64_t spec, uint64_t xspec, int penetration,
             int path, int location)
{
    if (victim < 0) return 0;
    fatalif(victim >= MAXUNITS, "hitgroup: bad unr");
    int members[10];
    int n = 0;
    // The list is complete before the first blow, so what a hit does to the group cannot change
    // who gets struck. It ends at the first negative member or after 10.
    for (; n < 10; n++) {
        members[n] = mountgroupmbr(victim, n);
        if (members[n] < 0) break;
    }
    int sum = 0;
    for (int i = 0; i < n; i++)
        sum += hitunit(attacker, members[i], amount, effect, spec, xspec, penetration, path, location, 0);
    return sum;
}
