/*
 * Applies what follows a blow or spell that has already struck. Extra harm comes from the
 * attacker's own attributes, from the attributes of the weapon and spell, and from chained spells;
 * each such hit goes out through hitunit_s. The caller hands in dmgdone, the damage of the hit
 * before, and several effects are left out when it is not positive. Fatigue and cast interruption
 * stand apart: they write the unit record directly, and fatigue can deal damage of its own through
 * damage().
 */
#include "battle/combat/onhit.h"

#include <algorithm>
#include <cstdio>

#include "world/battle/combatkeys.h"
#include "battle/combat/damage.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "battle/field/clouds.h"
#include "battle/units/batops.h"
#include "world/battle/batlog.h"
#include "world/battle/floattext.h"
#include "battle/magic/hitunit.h"
#include "world/tables/spell.h"
#include "magic/spells/magicpaths.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitweapons.h"

namespace {

// The shift is done in 64 bits because flags up to bit 62 are used here; shifting a plain int that
// far is undefined.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

int64_t ua(int unr, ukey k) { return unitattr(unr, k, 1); }

// Follow-up spells of one strike stop after this many links, so a loop in
// modded spell data cannot hang the battle.
constexpr int MAXNEXTSPELLS = 100;

}  // namespace

void weaponfx(int attacker, int victim, int wnr, int dmgdone, int loc, int options)
{
    if (attacker < 0 || victim < 0 || wnr < 1) return;
    fatalif(wnr >= weaponcap, "weaponfx: bad wnr");
    // Leaves before the options are read, so a natural weapon gets neither the attribute powers
    // nor the ones the options force.
    if (weapon[wnr].flags & wf_natural) return;
    auto hit = [&](int64_t value, int effect, uint64_t flags, int strength = 1) {
        hitunit_s(attacker, victim, value, effect, flags, strength, -1, loc);
    };
    int64_t v = ua(attacker, bk::fireweapons);
    // The option is a floor, not a bonus: an attribute of 3 becomes 8, while 12 stays 12.
    if (options & 1) v = std::max<int64_t>(v, 8);
    if (v > 0) {
        batlog(attacker, victim, 4, "Fire Weapons effect");
        hit(v, 2, 96);
    }
    if ((v = ua(attacker, bk::coldweapons)) > 0) {
        batlog(attacker, victim, 4, "Cold Weapons effect");
        hit(v, 2, 512);
    }
    if ((v = ua(attacker, bk::shockweapons)) > 0) {
        batlog(attacker, victim, 4, "Shock Weapons effect");
        hit(v, 109, 2176);
        // The second hit is a fixed 4, however large the attribute is.
        hit(4, 3, 2176);
    }
    if ((v = ua(attacker, bk::deathweapons)) > 0) {
        batlog(attacker, victim, 4, "Death Weapons effect");
        hit(v, 2, 4224);
        hit(1, 11, 4224);
    }
    if ((v = ua(attacker, bk::acidweapons)) > 0) {
        batlog(attacker, victim, 4, "Acid Weapons effect");
        hit(v, 2, bit(41) | bit(6));
    }
    if ((v = ua(attacker, bk::drainweapons)) > 0 && dmgdone > 0) {
        batlog(attacker, victim, 4, "Drain Weapons effect");
        hit(v, 103, 128);
    }
    v = ua(attacker, bk::poisonweapons);
    // The floor is set before the damage test, so even poison forced by the option needs a blow
    // that did damage.
    if (options & 2) v = std::max<int64_t>(v, 5);
    if (v > 0 && dmgdone > 0) {
        batlog(attacker, victim, 4, "Poison Weapons effect");
        hit(v, 7, 8320);
    }
    // The attribute is only a switch here: the hit carries 256 whether it is 1 or 10.
    if (ua(attacker, bk::decayweapons) > 0 && dmgdone > 0) {
        batlog(attacker, victim, 4, "Decay Weapons effect");
        hit(256, 11, 4224);
    }
    if ((v = ua(attacker, bk::slowweapons)) > 0) {
        batlog(attacker, victim, 4, "Slow Weapons effect");
        // The value is a single bit, so the size of the attribute travels as the strength instead,
        // in place of the default 1.
        hit(static_cast<int64_t>(bit(36)), 11, 4224, static_cast<int>(v));
    }
    if ((v = ua(attacker, bk::solarweapons)) > 0) {
        batlog(attacker, victim, 4, "Solar Weapons effect");
        hit(v, 25, 96);
    }
    if ((v = ua(attacker, bk::unholyweapons)) > 0 && isgodorsacred(victim)) {
        batlog(attacker, victim, 4, "Unholy Weapons effect");
        hit(v, 2, 32832);
    }
    // Tested against 0 rather than for a positive value, so negative values also reach setcloud. A
    // victim without a square on the field gets no cloud.
    if ((v = ua(attacker, bk::cloudweapons)) != 0) {
        int x = -1, y = -1;
        getbatpos(victim, &x, &y);
        if (onfield(x, y)) setcloud(x, y, static_cast<int32_t>(v), 3);
    }
    if (options & 0x20) {
        batlog(attacker, victim, 4, "Stun Hammer effect");
        hit(100, 128, bit(42) | bit(7));
    }
}

void applyifhiteffects(int attacker, int victim, int wnr, int snr, int dmgdone, int loc, int strength, int mode)
{
    if (attacker < 0 || victim < 0 || (wnr < 1 && snr < 1)) return;
    dbg2("applyifhiteffects on %s from wnr%d spnr%d", unitname(victim), wnr, snr);
    // A missing weapon or spell counts as 0, so the sums below work with either one alone.
    auto wa = [&](int key) -> int64_t { return wnr >= 1 ? weaponattr(wnr, static_cast<ukey>(key)) : 0; };
    auto sa = [&](int key) -> int64_t { return snr >= 1 ? spellattr(snr, static_cast<ukey>(key)) : 0; };
    // Weapon and spell join into one hit: 5 from the weapon and 3 from the spell strike once for
    // 8, not twice.
    auto sum = [&](int key) { return wa(key) + sa(key); };
    auto hit = [&](int64_t value, int effect, uint64_t flags, int m) {
        hitunit_s(attacker, victim, value, effect, flags, strength, m, loc);
    };
    int64_t v = sum(910);
    if (v > 0 && dmgdone > 0) hit(v, 7, 8320, mode);
    if ((v = sum(911)) > 0) hit(v, 2, 96, mode);
    if ((v = sum(912)) > 0) hit(v, 2, 576, mode);
    if ((v = sum(913)) > 0) hit(v, 2, 2176, mode);
    if ((v = sum(933)) > 0) hit(v, 2, 136, mode);
    if (sum(940) > 0) hit(1, 128, 136, mode);
    if ((v = sum(939)) > 0) hit(v, 2, 524424, mode);
    if ((v = sum(934)) > 0) hit(v, 2, 144, mode);
    // This hit has a fixed mode of 3; the others pass on the caller's mode.
    if (sum(941) > 0) hit(999, 99, 4224, 3);
    // The larger of the two is taken, not the sum. Effect 11 is given single-bit values in
    // weaponfx, and adding two equal bits would make a different one: 256 + 256 = 512.
    if ((v = std::max(wa(914), sa(914))) > 0) hit(v, 11, 128, mode);
    if ((v = std::max(wa(915), sa(915))) > 0 && dmgdone > 0) hit(v, 11, 128, mode);
}

void nextspellhits(int caster, int victim, int snr, int dmgdone, int loc, int strength, int mode)
{
    if (caster < 0) return;
    int links = 0;
    // Each link starts only while the victim lives. The repeats within one link do not test this
    // again.
    while (victim >= 0 && victim < MAXUNITS && unit[victim].hp > 0 && snr > 0 && snr < MAXSPELLS) {
        const spellrec &cur = spell[snr];
        int next = cur.nextspell;
        const int64_t mask = spellattr(snr, bk::nextspellterrain);
        const int lnr = unit[caster].lnr;
        // With bit 59 or 60, or when the caster's province has terrain from the mask, the spell
        // with the next number replaces the one named in nextspell.
        if ((cur.sflags & (bit(59) | bit(60))) ||
            (mask != 0 && lnr >= 0 && lnr < MAXLAND && (landmap[lnr].terrain & static_cast<uint64_t>(mask))))
            next = snr + 1;
        if (next <= 0 || next >= MAXSPELLS) return;
        // A follow-up with an area ends the chain unstruck, since this loop only deals with one
        // victim.
        if (spell[next].aoe > 0) return;
        // Bit 60 makes the link depend on the last hit having done damage; dmgdone is renewed by
        // each hit below.
        if ((cur.sflags & bit(60)) && dmgdone <= 0) return;
        if (++links > MAXNEXTSPELLS) {
            mess("*** infinite nextspell loop '%s'", spell[snr].name);
            return;
        }
        const spellrec &ns = spell[next];
        int64_t v = ns.damage;
        static constexpr int plain[] = {1, 10, 11, 23, 31, 43, 126, 131};
        // Effects outside the list pack two numbers into damage: the last three digits are the
        // base, the thousands are added per path level. At level 4, 3005 gives 5 + 3 * 4 = 17.
        // Listed effects take the number as it is.
        if (std::find(std::begin(plain), std::end(plain), ns.effect) == std::end(plain)) {
            const int c = u2c(caster);
            const int path = cur.path[0];
            // Level 0 stands in when the caster is no commander or the spell has no path, leaving
            // just the base.
            const int L = std::clamp(c >= 0 && path >= 0 ? gm(c, path) : 0, 0, 20);
            v = v % 1000 + (v / 1000) * L;
        }
        // dmgdone ends as the result of the last repeat, not their sum. With nbr at 0 nothing
        // strikes, dmgdone keeps its value and the chain still moves on.
        for (int n = 0; n < std::max<int>(ns.nbr, 0); n++)
            dmgdone = hitunit_s(caster, victim, v, ns.effect, ns.sflags, strength, mode, loc);
        snr = next;
    }
}

void harvestgem(int attacker, int victim, int wnr)
{
    if (wnr <= 0 || attacker < 0 || victim < 0) return;
    fatalif(attacker >= MAXUNITS || victim >= MAXUNITS, "harvestgem: bad unr");
    // The kill must already show in the victim's hp, so this has to be called after the damage was
    // dealt.
    if (unit[victim].hp > 0) return;
    const int c = u2c(attacker);
    if (c < 0) return;
    // Mindless bodies hold no soul to reap.
    if (monster[unit[victim].mnr].mor == 50) return;
    if (ua(attacker, bk::harvest) <= 0) return;
    batlog(attacker, victim, 4, "%s harvested a death gem", unitname(attacker));
    addcomgems(c, 5, 1, 1);
}

void addfatigue(int unr, int amount, int mindmg)
{
    if (unr < 0 || unr >= MAXUNITS || amount == 0) return;
    unitrec &u = unit[unr];
    int f = std::max(u.fatigue + amount, 0);
    if (f >= 201) {
        // Each point costs another 50 of excess, with a roll for the rest. At a sum of 260 the
        // excess is 59: the first roll always succeeds, the second in 9 of 50 cases, the third
        // never, so 1 or 2 points. At 201 there are none and only mindmg counts.
        int points = 0;
        while (rndn(50) < f - 201 - 50 * points) points++;
        const int dmg = std::max(points, mindmg);
        if (dmg > 0) {
            batlog(-1, unr, 3, "%d points of damage from excessive fatigue", dmg);
            char txt[16];
            snprintf(txt, sizeof txt, "%d", dmg);
            floattext_unit(unr, 1.0f, 0.4f, 0.5f, 1.5f, 4.0f, txt);
            // Set right before damage(), which is given no attacker and so cannot name the cause
            // by itself.
            dmgcause = DMGCAUSE_FATIGUE;
            damage(-1, unr, dmg, bit(54), 0, 1);
        }
        f = 200;
    }
    u.fatigue = static_cast<int16_t>(f);
    // From 100 fatigue on, a unit with bit 62 loses bits 61 and 62 and waits at least 7500 to
    // 7699; a longer delay already running is kept.
    if (f >= 100 && (u.flags2 & bit(62))) {
        u.flags2 &= ~(bit(61) | bit(62));
        setbatdelay(u, std::max<int>(batdelay(u), 7500 + rndn(200)));
    }
}

void interruptcast(int unr, int dmg, int extra)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    unitrec &u = unit[unr];
    const int c = u2c(unr);
    // Only a commander whose actionstate is positive has anything to lose here.
    if (u.actionstate <= 0 || c < 0) return;
    auto interrupt = [&] {
        batlog(unr, -1, 1, "%s's spellcasting was interrupted", comname(c));
        setbatdelay(u, 500 + rndn(1000));
        u.actionstate = 0;
    };
    if (actstate(unr) != 0) {
        dbg("%s interrupted by immobilization", unitname(unr));
        interrupt();
    }
    if (dmg <= 0 && extra <= 0) return;
    const int mx = std::max(getmaxhp(unr), 1);
    // The share of full health lost, in percent, plus extra and 25. Losing 10 of 40 hp with no
    // extra gives 25 + 25 = 50; one of the halvings below makes it 25, both make it 12. The
    // product is taken in 64 bits so large damage cannot overflow.
    int chance = static_cast<int>(static_cast<int64_t>(dmg) * 100 / mx) + extra + 25;
    if (ua(unr, bk::combatcaster) > 0) chance /= 2;
    if (isfixedmorale(unr)) chance /= 2;
    if (rndn(100) < chance) {
        dbg("%s interrupted by %d+%d (%d%%)", unitname(unr), dmg, extra, chance);
        interrupt();
    }
}
