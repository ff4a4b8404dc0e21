/*
 * Explains one value of a unit term by term: the basic figure of its monster type, a line for each
 * modifier that applies, and the current figure. ds calls dsbuild, which has gather collect the
 * facts about the unit once and hands them to the section that the stat code picks. The sections
 * print and do not add up: the current figures come from the rule functions, such as getstr, or
 * from the unit record, so a changed rule has to be changed here too or the lines no longer
 * explain the result. Two smaller helpers stand apart at the end, one wording a gem income and one
 * listing a monster type's random magic.
 */
#include "screens/info/detailstats.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "runtime/english.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/dialogs/headings.h"
#include "screens/info/battlelog.h"
#include "world/armies/commagic.h"
#include "world/battle/batvalues.h"
#include "world/armies/armyval.h"
#include "world/armies/squad.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/scales.h"
#include "world/tables/dscr.h"
#include "world/tables/monster.h"
#include "world/units/combatterms.h"
#include "world/units/combatval.h"
#include "world/units/monage.h"
#include "world/units/monpath.h"
#include "world/units/speed.h"
#include "world/units/statterms.h"
#include "world/units/unitarmor.h"
#include "world/units/unitflags.h"
#include "world/units/affliction.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"

namespace {

constexpr int alignleft = 8;
constexpr int aligncentre = 9;
constexpr int DSEXIT = 9;

// Indexed by the stat code. dsbuild also looks up the description by this name, so a renamed entry
// needs its description renamed with it. The nullptr at 15 is a code without a name, which dsbuild
// skips.
constexpr const char *statnames[19] = {
    "Hit Points", "Combat Speed", "Strength", "Attack Skill", "Magic Resistance", "Protection", "Encumbrance",
    "Fatigue",    "Precision",    "Defence Skill", "Morale", "Leadership", "Size", "Age", "Map Move", nullptr,
    "XP",         "Undead Leadership", "Magic Leadership",
};

void L(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void L(const char *fmt, ...)
{
    // Text beyond 399 characters is cut. Since fmt is a printf format, a percent sign meant for
    // the player has to be doubled.
    char line[400];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    boxtextstr(0, line);
}

// A bonus that may come out either way: "+n" or "-n".
void signedline(const char *label, int v)
{
    // The sign is part of the text, so the number is made positive first: -3 prints as "-3" and 0
    // as "+0". Callers that want no line for 0 test for it themselves.
    if (v >= 0)
        L("%s: +%d", label, v);
    else
        L("%s: -%d", label, -v);
}

int A(int unr, int key) { return static_cast<int>(uattr(unr, uk(key))); }
int FX(int unr, int key) { return static_cast<int>(ufx(unr, uk(key))); }

// What the sections share, gathered once for a box. fa, fb and cond are three separate flag words,
// so a bit number means nothing without its word: bit 17 of fb is not bit 17 of cond. mflags comes
// from getmonflags2 and differs from the flags field reached through m.
struct facts {
    int unr, mnr, cnr, lnr;
    const monrec *m;
    uint64_t fa, fb, cond, mflags;
    heroic h;
    int L;        // experience level
    int O;        // old age
    int D;        // dominion strength for a god, 0 else
    int dom;      // 1 friendly, -1 hostile, 0 neither
    bool sea, swamp;
};

// Everything starts at zero. For a unit outside the table just unr, mnr and the monster row are
// filled in, because the other lookups need a real unit.
facts gather(int unr, int mnr)
{
    facts f{};
    f.unr = unr;
    f.mnr = mnr;
    f.m = &monster[mnr];
    if (unr < 0 || unr >= MAXUNITS) return f;
    f.cnr = u2c(unr);
    f.lnr = unitprov(unr);
    f.fa = getunitflags(unr);
    f.fb = getunitflags2(unr);
    f.cond = getunitflags3(unr);
    f.mflags = getmonflags2(unr);
    f.h = unitheroic(f.cnr);
    f.L = xplevel(unr);
    f.O = getoldage(unr);
    // D holds the size and dom the sign: dominion -4 gives D 4 and dom -1. For a unit that isn't a
    // god, or has no province or owner, both stay 0, which switches off the dominion lines that
    // rest on them without a further test.
    if (isgod(unr) && f.lnr >= 0 && unit[unr].owner >= 0) {
        const int d = fd(unit[unr].owner, f.lnr);
        f.D = d < 0 ? -d : d;
        f.dom = d > 0 ? 1 : d < 0 ? -1 : 0;
    }
    f.sea = seaprov(f.lnr);
    f.swamp = swampprov(f.lnr);
    return f;
}

void heroline(const facts &f, int kind, int value)
{
    // Sections can call this for one kind after another, since only the hero's own kind prints.
    // The callers divide in whole numbers, so a weak ability may come to 0 and gets no line:
    // strength 40 divided by 50 shows nothing.
    if (f.h.kind == kind && value != 0) L("Heroic Ability: +%d", value);
}

// Power of Death: what the commander's death counter lends him, as much as
// his attribute allows.
int deathpower(const facts &f) { return f.cnr >= 0 ? std::min(A(f.unr, 294), static_cast<int>(com[f.cnr].deaths)) : 0; }

// Nearly all changes are shares of the monster type's basic hit points H, not of the running sum.
// The products are taken before the division so that small values are not lost early.
void hitpoints(const facts &f)
{
    const int u = f.unr, H = f.m->hp;
    guiheading("Hit Points");
    boxcontrol(alignleft);
    L("Basic maximum Hit Points: %d", H);
    // A tenth of H for each point of dominion: H 20 with dominion 3 gives +6.
    if (f.dom > 0) L("Dominion Bonus: +%d", H * f.D / 10);
    // The penalty stops at nine tenths, so H 20 loses 18 at dominion 9 and also at 10.
    if (f.dom < 0) L("Dominion Penalty: -%d", std::min(f.D, 9) * H / 10);
    const int c = getsizediff(u);
    // c is negative for a shrunken unit, so -30 * c is positive and the minus comes from the text:
    // two steps down print "-60%".
    if (c < 0) L("Shrunken: -%d%%", -30 * c);
    if (c > 0) L("Enlarged: +%d%%", 30 * c);
    heroline(f, 7, f.h.str * H / 200);
    // Two kinds share this formula. Handing heroline the hero's own kind makes its test hold,
    // leaving the check for 0.
    if (f.h.kind == 11 || f.h.kind == 112) heroline(f, f.h.kind, H * f.h.str / 250);
    if (unit[u].hploss != 0) {
        L("Permanently lost HP: -%d", unit[u].hploss);
        boxtooltipstr("Diseases and old age can reduce HP permanently. This loss will remain until the unit dies.");
    }
    // A twentieth of H for each step of old age: H 20 at step 3 gives -3.
    if (f.O >= 1) L("Old Age Penalty: -%d", f.O * H / 20);
    if (FX(u, 254) > 0) L("Home Sickness: -%d%%", FX(u, 254));
    if (unit[u].xp > 199) L("Experience bonus: +2");
    // A fifth of H but at least 2, so H 8 shows -2 although 8 / 5 is 1.
    if (hasbit(unit[u].affl, 26)) L("Never Healing Wound: -%d", std::max(2, H / 5));
    // The undying part is taken off both the maximum and the current figure and shown on its own
    // line. A unit with 5 hit points of which 8 are undying shows -3. The maximum appears only
    // when it differs from the basic value.
    const int undying = getundying(u);
    if (getmaxhp(u) - undying != H) L("Current maximum Hit Points: %d", getmaxhp(u) - undying);
    L("Current Hit Points: %d", unit[u].hp - undying);
    if (undying != 0) {
        L("Undying: %d", undying);
        boxtooltipstr("Undying enables the unit to continue fighting on negative hit points. When the battle is over "
                      "any undying troops on negative hit points will die for real.");
    }
    if (unit[u].falsedamage > 0) L("False Damage: %d", unit[u].falsedamage);
    endsubbox();
}

void combatspeed(const facts &f)
{
    const int u = f.unr;
    guiheading("Combat Speed");
    boxcontrol(alignleft);
    L("Basic Combat Speed: %d", f.m->ap);
    if (hasbit(f.fb, 17)) L("Hell Power: +4");
    if (hasbit(f.fb, 25)) L("Unholy Power: +4");
    battlebufftext(u, f.mnr, 1);
    // Armour slows only units without the mounted flag. For the one shape named here the amount is
    // halved, rounding down: 5 gives -2.
    if (!(f.mflags & mf_mounted)) {
        const int E = armorenc(u);
        if (E != 0) {
            if (f.m->shape == 19975)
                L("Armor Encumbrance: -%d (halved due to naga-like body)", E / 2);
            else
                L("Armor Encumbrance: -%d", E);
        }
    }
    if (f.h.kind == 8) L("Heroic Ability: +%d percent", f.h.str / 2);
    if (A(u, 595) != 0) L("Swiftness: +%d percent", A(u, 595));
    if (f.sea) {
        // The enchantment helps its caster's nation and hinders the others, so the same slot gives
        // +4 or -4 depending on who owns the unit.
        const int slot = enchcaster(ench_seabless, f.lnr, -1);
        if (slot >= 0) L(ench[slot].castnation == unit[u].owner ? "Friendly Currents: +4" : "Friendly Currents: -4");
        if (underwaterlevel(u) == 0) L("Underwater penalty: -half");
    }
    if (hasbit(f.fa, uf1_liquidbody)) L("Liquid Body: -quarter");
    if (hasbit(f.cond, 28)) L("Frozen: -half");
    if (f.swamp && !(f.mflags & (mf_swampsurvival | mf_float))) L("Swamp: -20 percent");
    // As in battlebufftext, Crippled wins over Limp and a unit with both gets a single line.
    if (hasbit(unit[u].affl, af_crippled))
        L("Crippled: -all but 2");
    else if (hasbit(unit[u].affl, af_limp))
        L("Limp: -half");
    const int q = quicknessfactor(u);
    // 100 is normal speed: a factor of 50 prints "-50%" and 200 prints "+100%".
    if (q < 100) L("Slowed: -%d%%", 100 - q);
    if (q > 100) L("Quickness: +%d%%", q - 100);
    L("Current Combat Speed: %d", getmaxap(u));
    endsubbox();
}

// The bless part and the attribute's value get separate lines. The second may be negative and so
// goes through signedline; zeros are left out.
void itembonus(int unr, int key, const char *magicname)
{
    const int b = blesspart(unr, key);
    const int total = A(unr, key);
    if (b != 0) L("Bless Bonus: +%d", b);
    if (total != 0) signedline(magicname, total);
}

void strength(const facts &f)
{
    const int u = f.unr;
    guiheading("Strength");
    boxcontrol(alignleft);
    L("Basic Strength: %d", f.m->str);
    battlebufftext(u, f.mnr, 2);
    // The higher step is tested first: 400 experience or more shows +2, 100 to 399 shows +1, and
    // the two are not added.
    if (unit[u].xp >= 400)
        L("Experience bonus: +2");
    else if (unit[u].xp > 99)
        L("Experience bonus: +1");
    if (f.dom > 0) L("Dominion Bonus: +%d", f.D);
    if (f.dom < 0) L("Dominion Penalty: -%d", f.D);
    if (hasbit(f.fb, 17)) L("Hell Power: +4");
    // Strength, attack and defence get twice the death power; magic resistance gets it once.
    if (deathpower(f) != 0) L("Power of Death: +%d", 2 * deathpower(f));
    if (hasbit(f.fb, uf2_bloodsurge)) L("Blood Surge: +%d", A(u, 554));
    if (hasbit(f.fb, uf2_righteouswrath)) L("Righteous Wrath: +%d", A(u, 1030));
    if (hasbit(f.fa, uf1_berserk)) L("Berserk: +%d", getberserk(u));
    if (f.O >= 1) L("Old Age: -%d", f.O);
    // Each kind has its own divisor: ability strength 120 gives 3 for kind 1 and 2 for kinds 112,
    // 11 and 107.
    heroline(f, 1, f.h.str / 40);
    heroline(f, 112, f.h.str / 50);
    if (f.h.kind == 11 || f.h.kind == 107) heroline(f, f.h.kind, f.h.str / 60);
    const int c = getsizediff(u);
    // Three points for each size step, with the sign turned as in the hit points: c -2 prints
    // "-6".
    if (c < 0) L("Shrunken: -%d", -3 * c);
    if (c > 0) L("Enlarged: +%d", 3 * c);
    itembonus(u, 1058, "Magic Bonus");
    if (hasbit(f.fa, 7)) L("Enchantment: +4");
    if (hasbit(f.fa, uf1_liquidbody)) L("Liquid Body: -4");
    if (hasbit(f.cond, af_chestwound)) L("Chest Wound: -1");
    if (hasbit(f.cond, af_weakened)) L("Weakened: -4");
    const int arms = FX(u, 800);
    if (arms == 1) L("Lost one arm: -1");
    if (arms > 1) L("Lost %d arms: -%d", arms, arms);
    L("Current Strength: %d", getstr(u));
    endsubbox();
    guiheading("Siege Stats");
    boxcontrol(alignleft);
    // The siege values are kept in tenths, so 125 is shown as 12.5.
    L("Siege Strength: %.1f", siegevalue(u) / 10.0);
    boxtooltipstr("Siege strength determines how effective this unit is in breaking down enemy fortifications.");
    L("Siege Defence: %.1f", castledefvalue(u) / 10.0);
    boxtooltipstr("The defenders' siege defence is subtracted from the besiegers' siege strength each month of a siege.");
    endsubbox();
}

// Lists the modifiers of the general skill first and then the figure for each single weapon, which
// gwa works out by itself.
void attack(const facts &f)
{
    const int u = f.unr;
    guiheading("Attack Skill");
    boxcontrol(alignleft);
    L("Basic Attack Skill: %d", f.m->att);
    battlebufftext(u, f.mnr, 3);
    if (f.L > 0) L("Experience bonus: +%d", f.L);
    if (hasbit(f.fa, uf1_prophet)) L("Prophet Bonus: +2");
    if (hasbit(f.fa, uf1_berserk)) L("Berserk: +%d", getberserk(u));
    if (hasbit(f.fa, uf1_battlefury)) L("Battle Fury: +2");
    if (hasbit(f.fb, 17)) L("Hell Power: +4");
    if (deathpower(f) != 0) L("Power of Death: +%d", 2 * deathpower(f));
    if (hasbit(f.fb, uf2_bloodsurge)) L("Blood Surge: +%d", A(u, 554));
    if (hasbit(f.fb, uf2_righteouswrath)) L("Righteous Wrath: +%d", A(u, 1030));
    if (f.O > 0) L("Old Age: -%d", f.O);
    itembonus(u, 1057, "Magic Item Bonus");
    heroline(f, 2, f.h.str / 50);
    heroline(f, 105, f.h.str / 100);
    if (hasbit(f.fb, 25)) L("Unholy Power: +4");
    if (f.sea && underwaterlevel(u) == 0) L("Underwater penalty: -1");
    if (darkpenalty(u) > 0) L("Darkness: -%d", darkpenalty(u));
    if (hasbit(f.cond, af_feebleminded)) L("Feebleminded: -1");
    if (poisonpenalty(u) > 0) L("Poisoned: -%d%%", poisonpenalty(u));
    L("Current Attack Skill: %d", getatt(u));
    SBS(0.85f);
    // At most ten weapon slots are read and the first empty one ends the list, so this relies on
    // the weapons standing without gaps. Slots count from 0, the numbers shown from 1.
    for (int i = 0; i < 10; i++) {
        if (gmw(u, i) <= 0) break;
        L("Attack nr %d: %d", i + 1, gwa(u, i));
    }
    // Returns to the scale dsbuild set for the sections, which is 0.95 and not 1.
    SBS(0.95f);
    endsubbox();
}

void magicres(const facts &f)
{
    const int u = f.unr;
    guiheading("Magic Resistance");
    boxcontrol(alignleft);
    L("Basic Magic Resistance: %d", f.m->mr);
    // Half the dominion, rounded down: D 5 gives 2. D 1 would come to 0, hence the test for more
    // than 1.
    if (f.dom > 0 && f.D > 1) L("Dominion Bonus: +%d", f.D / 2);
    if (f.dom < 0 && f.D > 1) L("Dominion Penalty: -%d", f.D / 2);
    // Without a province the scale is taken as 0, which silences the three scale lines below.
    // Scale -3 gives a magic penalty of 1 and scale 3 a drain bonus of 1, as the halves are
    // rounded down.
    const int s = f.lnr >= 0 ? getscale(f.lnr, 5) : 0;
    if (s < -1) L("Magic Scale: -%d", -s / 2);
    const int mp = A(u, 324);
    // The attribute is clamped to -1..1, so its sign counts but not its size: with 2 in scale -3
    // the bonus is 3, not 6.
    if (mp != 0 && s != 0) L("Magic Power: +%d", -std::clamp(mp, -1, 1) * s);
    if (s > 1) L("Drain Scale: +%d", s / 2);
    heroline(f, 4, f.h.str / 50);
    heroline(f, 111, f.h.str / 100);
    heroline(f, 105, f.h.str / 50);
    heroline(f, 104, f.h.str / 100);
    if (f.cnr >= 0 && gmmin(f.cnr, 4) > 3) L("Astral Magic: +1");
    if (hasbit(f.fb, 17)) L("Hell Power: +2");
    if (deathpower(f) != 0) L("Power of Death: +%d", deathpower(f));
    // The attribute and the flag are added into one line; the flag alone is worth 4.
    const int mb = A(u, 161) + (hasbit(f.fa, 26) ? 4 : 0);
    if (mb > 0) L("Magic Bonus: +%d", mb);
    // The stronger penalty hides the weaker, so a unit with both shows -5 and not -7.
    if (hasbit(f.cond, af_feebleminded))
        L("Feeble Minded: -5");
    else if (hasbit(f.cond, 37))
        L("Dementia: -2");
    L("Current Magic Resistance: %d", getmr(u));
    endsubbox();
}

// Works in two parts, natural protection with armour first and then the total. In both, the value
// is asked for twice, plainly and with bit 21 set for mundane attacks, and the second line appears
// only when the answers differ.
void protection(const facts &f)
{
    const int u = f.unr;
    guiheading("Natural Protection & Armor");
    boxcontrol(alignleft);
    L("Basic Natural Protection: %d", f.m->prot);
    if (hasbit(f.fa, uf1_berserk)) L("Berserk: +%d", getberserk(u));
    if (hasbit(f.fb, 17)) L("Hell Power: +4");
    if (f.cnr >= 0 && gmmin(f.cnr, 3) > 2) L("Earth Magic: +3");
    heroline(f, 6, f.h.str / 33);
    const int nat = getnatprot(u, 0), natm = getnatprot(u, 1ull << 21);
    L("Current Natural Protection: %d", nat);
    if (natm != nat) L("Current Natural Protection vs mundane attacks: %d", natm);
    int head = 0, body = 0;
    // The return value is the armour as a whole; the head and body parts come back through the
    // pointers, which are preset to 0.
    const int arm = getprot2(u, 0, &head, &body);
    L("Armor Value: %d", arm);
    if (head > 0 || body > 0) {
        SBS(0.85f);
        // A unit without a head gets no line for head armour, whatever value came back.
        if (headcount(u) > 0) L("Armor Value, Head: %d", head);
        L("Armor Value, Body: %d", body);
        SBS(0.95f);
    }
    endsubbox();
    guiheading("Final Protection Value");
    boxcontrol(alignleft);
    const int total = getprot(u, 0), totalm = getprot(u, 1ull << 21);
    L("Total Protection: %d", total);
    if (totalm != total) L("Total Protection vs mundane attacks: %d", totalm);
    if (total > 0) {
        boxvspace(2);
        SBS(0.85f);
        L("Total Protection, Head: %d", getprothead(u, 0));
        // The body line repeats the total, because getprot's answer serves as the body value; the
        // head alone has its own function.
        L("Total Protection, Body: %d", total);
        SBS(0.95f);
        boxvspace(2);
    }
    endsubbox();
}

// Higher is worse here, so plus signs are penalties and minus signs are gains, the reverse of most
// other sections.
void encumbrance(const facts &f)
{
    const int u = f.unr;
    guiheading("Encumbrance");
    boxcontrol(alignleft);
    L("Basic Encumbrance: %d", f.m->enc);
    if (unit[u].xp > 199) L("Experience bonus: -1");
    if (f.O > 0) L("Old Age: +%d", f.O);
    if (riderburden(u) > 0) L("Burdened by Rider: +%d", riderburden(u));
    if (armorenc(u) != 0) L("Armors & Shields: +%d", armorenc(u));
    if (multiweaponenc(u) != 0) L("Multiple weapons: +%d", multiweaponenc(u));
    // The climate terms apply only to units whose basic encumbrance is above 0; a unit that starts
    // at 0 gets none of them.
    if (f.lnr >= 0 && f.m->enc > 0) {
        const int s = getscale(f.lnr, 2);
        const int coldres = A(u, 201), heatres = A(u, 198);
        // The first step of cold is free, and each full 5 points of resistance takes off another.
        // Scale 3 with resistance 5 gives 3 - 1 - 1 = 1; with resistance 10 nothing is left and
        // the line is dropped.
        if (s > 1 && s - coldres / 5 - 1 > 0) L("Severe Cold: +%d", s - coldres / 5 - 1);
        // The mirror image for heat, where the scale is negative: scale -3 without resistance
        // gives 0 - 1 + 3 = 2.
        if (s < -1 && -(heatres / 5) - 1 - s > 0) L("Severe Heat: +%d", -(heatres / 5) - 1 - s);
        // Here the resistance works in two steps: below 5 the unit takes twice the scale, from 5
        // to 9 the scale once, and from 10 nothing. Scale 2 gives +4, +2 or no line.
        if ((f.m->flags & mf_coldblood) && s > 0 && coldres < 10)
            L("Cold Blooded in cold climate: +%d", coldres < 5 ? 2 * s : s);
    }
    if (f.h.kind == 11) L("Heroic Ability: +3");
    if (hasbit(unit[u].affl, af_chestwound)) L("Chest Wound: +5");
    if (f.swamp && !(f.mflags & mf_swampsurvival) && !canfloat(u)) L("Swamp penalty: +2");
    if (f.sea) {
        L((f.m->flags & (mf_amphibian | mf_aquatic)) ? "Underwater: -1" : "Underwater: +1");
        const int slot = enchcaster(ench_seabless, f.lnr, -1);
        // The signs are the other way round from combat speed, since a friendly current lowers
        // encumbrance.
        if (slot >= 0) L(ench[slot].castnation == unit[u].owner ? "Friendly Currents: -2" : "Friendly Currents: +2");
    }
    // The second argument chooses between melee, 0, and spell casting, 1.
    L("Melee Encumbrance: %d", getenc(u, 0));
    L("Spell Casting Encumbrance: %d", getenc(u, 1));
    endsubbox();
}

void fatigue(const facts &f)
{
    const int u = f.unr;
    guiheading("Fatigue");
    boxcontrol(alignleft);
    // Fatigue is read straight from the unit record; the lines that follow are recovery, not parts
    // of this number.
    L("Current Fatigue: %d", unit[u].fatigue);
    if (A(u, 117) > 0) L("Extra Reinvigoration: %d", A(u, 117));
    if (hasbit(f.fb, uf2_bloodsurge)) L("Blood Surge Reinvigoration: +%d", A(u, 554) / 2);
    endsubbox();
}

// The precision box's and the size box's eye count: n eyes, k of them lost.
void eyes(int u, int *n, int *k)
{
    *n = 2 + A(u, 178);
    *k = std::clamp(FX(u, 802), 0, std::max(*n, 0));
}

void precision(const facts &f)
{
    const int u = f.unr;
    guiheading("Precision");
    boxcontrol(alignleft);
    L("Basic Precision: %d", f.m->prec);
    if (f.L > 0) L("Experience bonus: +%d", f.L);
    if (hasbit(f.fa, uf1_prophet)) L("Prophet Bonus: +2");
    if (hasbit(f.fb, 17)) L("Hell Power: +4");
    if (hasbit(f.fb, uf2_rider)) L("Mounted: -2");
    // Half of the old age steps, rounded down, so step 1 would be 0 and is not shown; step 3 gives
    // -1.
    if (f.O > 1) L("Old Age: -%d", f.O / 2);
    heroline(f, 9, f.h.str / 50);
    heroline(f, 104, f.h.str / 75);
    // Adds up three sources for one line: the attribute, 4 from a flag in fa and 2 from a flag in
    // fb. With attribute 1 and both flags the line shows +7.
    const int pb = A(u, 181) + (hasbit(f.fa, 2) ? 4 : 0) + (hasbit(f.fb, 8) ? 2 : 0);
    const int bl = blesspart(u, 181);
    if (bl != 0) L("Bless Bonus: +%d", bl);
    if (pb != 0) signedline("Magic Bonus", pb);
    const bool sight = notblind(u) != 0;
    // A blind unit skips the eye count, so the penalty for lost eyes doesn't come on top.
    if (hasbit(f.cond, 12)) {
        L(sight ? "Blind: -9" : "Blind: no effect");
    } else {
        int n = 0, k = 0;
        eyes(u, &n, &k);
        // eyes has already capped k at n, so k >= n means that none is left. The cases of one and
        // two eyes come first because they are worded differently: n 4 with k 4 gives "Lost all 4
        // eyes", n 4 with k 1 gives "Lost an eye".
        if (k > 0) {
            if (!sight)
                L("Lost %d eyes: no effect", k);
            else if (k == 1 && n == 1)
                L("Lost the only eye: -9");
            else if (k == 2 && n == 2)
                L("Lost both eyes: -9");
            else if (k >= n)
                L("Lost all %d eyes: -9", n);
            else if (k == 1)
                L("Lost an eye: -3");
            else
                L("Lost %d eyes: -3", k);
        }
    }
    if (darkpenalty(u) > 0) L("Darkness: -%d", darkpenalty(u));
    if (hasbit(f.cond, af_feebleminded)) L("Feebleminded: -1");
    L("Current Precision: %d", getprec(u));
    endsubbox();
    guiheading("Patrol Strength");
    boxcontrol(alignleft);
    // The patrol value counts in twentieths: 20 is shown as 1.0.
    L("Current Patrol Strength: %.1f", getpatrolvalue(u) * 0.05);
    endsubbox();
}

void defence(const facts &f)
{
    const int u = f.unr;
    guiheading("Defence Skill");
    boxcontrol(alignleft);
    L("Basic Defence Skill: %d", f.m->def);
    battlebufftext(u, f.mnr, 9);
    if (f.L > 0) L("Experience bonus: +%d", f.L);
    if (hasbit(f.fa, uf1_prophet)) L("Prophet Bonus: +2");
    if (hasbit(f.fb, 17)) L("Hell Power: +4");
    if (deathpower(f) != 0) L("Power of Death: +%d", 2 * deathpower(f));
    if (hasbit(f.fb, uf2_bloodsurge)) L("Blood Surge: +%d", A(u, 554) / 2);
    if (f.O > 0) L("Old Age: -%d", f.O);
    itembonus(u, 377, "Magic Item Bonus");
    if ((f.m->flags & mf_mounted) || hasbit(f.fb, uf2_rider)) L("Mounted: +3");
    const int master = unit[u].master;
    if (master >= 0 && master < MAXUNITS) {
        // Attribute 1097 of the unit's master counts only as far as it exceeds this unit's armour
        // encumbrance: 5 against 3 gives +2, and 3 against 5 gives no line rather than a penalty.
        const int d = A(master, 1097) - armorencsum(u, 0);
        if (d > 0) L("Skilled Rider: +%d", d);
    }
    heroline(f, 3, f.h.str / 50);
    // Kind 112 is a gain in the hit point and strength sections but costs a fixed 2 here, so it
    // can't go through heroline, which prints a plus.
    if (f.h.kind == 112) L("Heroic Ability: -2");
    heroline(f, 111, f.h.str / 75);
    if (hasbit(f.fa, uf1_berserk)) L("Berserk: -%d", getberserk(u));
    if (hasbit(f.fb, 5) && f.sea) L("Water Shield: +5");
    const int c = getsizediff(u);
    // The reverse of strength: a smaller unit is harder to hit, one point for each size step.
    if (c < 0) L("Shrunken: +%d", -c);
    if (c > 0) L("Enlarged: -%d", c);
    // Level 0 costs 2 and level 1 costs 1; from level 2 on there is no penalty.
    if (f.sea && underwaterlevel(u) < 2) L(underwaterlevel(u) == 0 ? "Underwater penalty: -2" : "Underwater penalty: -1");
    if (darkpenalty(u) > 0) L("Darkness: -%d", darkpenalty(u));
    // Four variants of the same value, whose differences show what the equipment does. With m3 12,
    // m0 10, m1 14 and m2 15 the lines are armour and shield -2, parry +4 and weapons +1, which
    // leads from 12 to the final 15. The last line prints m2.
    const int m0 = getdef(u, 0), m1 = getdef(u, 1), m2 = getdef(u, 2), m3 = getdef(u, 3);
    if (m2 != m1) signedline("Weapon Defence Modifiers", m2 - m1);
    if (m0 != m3) signedline("Armor+Shield Defence Modifiers", m0 - m3);
    if (m1 != m0) signedline("Shield Parry", m1 - m0);
    if (harassment(u) > 0) L("Harassed Penalty: -%d", harassment(u));
    // These conditions are shares of the value, not points. Each one present gets its own line, so
    // several can stand together.
    if (hasbit(f.cond, 50)) L("Entangled in Net: -75%%");
    if (hasbit(f.cond, 29)) L("Webbed: -75%%");
    if (hasbit(f.cond, 14)) L("Earth Gripped: -75%%");
    if (hasbit(f.cond, 6)) L("Entangled: -75%%");
    if (hasbit(f.cond, 16)) L("Fire Bonds: -75%%");
    if (hasbit(f.cond, 17)) L("False Fetters: -75%%");
    if (FX(u, 578) > 0) L("Stunned: -75%%");
    if (poisonpenalty(u) > 0) L("Poisoned: -%d%%", poisonpenalty(u));
    if (FX(u, 580) > 0) L("Petrified: -all");
    if (FX(u, 186) > 0) L("Paralyzed: -all");
    if (hasbit(f.cond, 10)) L("Asleep: -all");
    L("Current Defence and Parry Skill: %d", m2);
    endsubbox();
}

void morale(const facts &f)
{
    const int u = f.unr;
    guiheading("Morale");
    boxcontrol(alignleft);
    L("Basic Morale: %d", f.m->mor);
    if (f.L > 0) L("Experience bonus: +%d", f.L);
    // Asks for the dominion afresh, since f.D and f.dom are filled in for gods alone, while morale
    // depends on it for every unit with an owner and a province.
    if (f.lnr >= 0 && unit[u].owner >= 0) {
        const int d = fd(unit[u].owner, f.lnr);
        const int own = unit[u].owner;
        if (d > 0) {
            // Undead leave out the value for key 324. With 1 for key 318 and 2 for key 324 an
            // undead unit gets +2 and another unit +4.
            const int bonus = (f.m->flags & mf_undead) ? kingdomattr(own, nk(318)) + 1
                                                       : kingdomattr(own, nk(324)) + kingdomattr(own, nk(318)) + 1;
            L("Friendly Dominion: +%d", bonus);
        } else if (d < 0) {
            L("Hostile Dominion: -1");
        }
    }
    if (hasbit(f.fb, 17)) L("Hell Power: +4");
    if (hasbit(f.fa, uf1_battlefury)) L("Battle Fury: +2");
    if (hasbit(f.fb, uf2_righteouswrath)) L("Righteous Wrath: +%d", 2 * A(u, 1030));
    // The test for 0 or more keeps a unit without a home, at -1, from matching a province number
    // of -1.
    if (unit[u].homelnr >= 0 && unit[u].homelnr == unit[u].lnr) L("Home Province: +1");
    heroline(f, 5, f.h.str / 25);
    heroline(f, 105, f.h.str / 25);
    if (hasbit(f.fa, 15)) L("Morale spell: +1");
    if (isblessed(u)) L("Blessed: +%d", kingdomattr(unit[u].owner, nk(308)));
    if (hasbit(f.cond, 21)) L("Battle Fright: -5");
    // Bit 35 of fa cancels the starvation line even when the starving condition is set.
    if (hasbit(f.cond, 2) && !hasbit(f.fa, 35)) L("Starving: -4");
    L("Current Morale: %d", getmorale(u));
    const int o = unit[u].order;
    if (o == 5 || o == 10) {
        boxtextaligned(0, 0.8f, 0, 0, 1, "Routing");
        boxtooltipstr("Routing units will try to flee the battlefield as quickly as possible. Routing units also receive "
                      "a penalty to their attack and defence skill.");
    }
    endsubbox();
    boxvspace(2);
    guiheading("Requirements");
    boxcontrol(alignleft);
    // Adding 7, half of 15 rounded down, makes the division round to the nearest number: 12 gives
    // (144 + 7) / 15 = 10, where 144 / 15 alone would give 9.
    L("Upkeep Cost: %d gold/year", (getupkeep(u) * 12 + 7) / 15);
    boxtooltipstr("One twelfth of the yearly upkeep cost is paid every month.");
    // Left out for commanders, which have a commander number of 0 or more.
    if (f.cnr < 0 && A(u, 644) > 0) {
        L("Commander Minimum Size: %d", A(u, 644));
        boxtooltipstr("This unit cannot be commanded by units of less than this size.");
    }
    endsubbox();
}

void leadership(const facts &f)
{
    // Leaves before the heading is opened, so a unit that is no commander gets no empty section.
    // In the other sections too, each guiheading has its endsubbox, and a new early return must
    // not come between them.
    if (f.cnr < 0) return;
    guiheading("Leadership Values");
    boxcontrol(alignleft);
    int undead = 0, magic = 0;
    // Returns the number for normal units and fills in the other two through the pointers.
    const int normal = maxcomunits(f.cnr, &undead, &magic);
    L("Normal Units: %d", normal);
    L("Undead/Demons: %d", undead);
    L("Magic Beings: %d", magic);
    if (normal > 0) {
        boxvspace(4);
        // The bonus is two less than the number of squads: 5 squads give +3. It is shown only to
        // commanders who can lead normal units.
        L("Squad morale bonus: +%d for up to %d squads", mxs(f.cnr) - 2, mxs(f.cnr));
    }
    endsubbox();
}

void size(const facts &f)
{
    const int u = f.unr;
    guiheading("Size");
    boxcontrol(alignleft);
    L("Basic Size: %d", f.m->size);
    const int c = getsizediff(u);
    // c carries its own minus sign here, so the text adds none; the enlarged case needs its plus
    // written out.
    if (c < 0) L("Shrunken: %d", c);
    if (c > 0) L("Enlarged: +%d", c);
    L("Current Size: %d", getsize(u));
    boxvspace(2);
    // Supply is counted in halves: 3 is shown as 1.5.
    L("Supply Usage: %.1f", us(u) * 0.5);
    endsubbox();
    guiheading("Hit Location Details");
    boxcontrol(alignleft);
    // The shape word is read bit by bit: bits 11 and 12 hold the lower head value 0 to 3, and bits
    // 8, 9 and 10 say that legs, arms and head can be hit. 0x700 has all three and no lower head
    // and so is standard; 0xD00 gives lower head 1 and no arms.
    const int w = f.m->shape;
    bool any = false;
    if ((w >> 11) & 3) {
        L("Lower Head: %d", (w >> 11) & 3);
        boxtooltipstr("This value is added to the attacker's weapon length when finding which hit locations it reaches.");
        any = true;
    }
    if (!((w >> 8) & 1)) { L("Cannot be hit in legs"); any = true; }
    if (!((w >> 9) & 1)) { L("Cannot be hit in arms"); any = true; }
    if (!((w >> 10) & 1)) { L("Cannot be hit in head"); any = true; }
    if (!any) L("Standard hit locations");
    if (notblind(u)) {
        int n = 0, k = 0;
        eyes(u, &n, &k);
        // With n 4 and k 1 the line reads 4 and currently 3; undamaged units get the short form.
        if (k == 0)
            L("Number of Eyes: %d", n);
        else
            L("Number of Eyes: %d  (currently %d)", n, n - k);
    } else {
        L("Does not use eyes");
    }
    endsubbox();
}

void age(const facts &f)
{
    const int u = f.unr;
    guiheading("Age");
    boxcontrol(alignleft);
    L("Current Age: %d", unit[u].age);
    const int r = getagingrate(u);
    // 100 years a century is the normal rate and is not worth a line.
    if (r != 100) L("Aging Rate: %d years / century", r);
    L("Max Age: %d", getunitmaxage(u));
    endsubbox();
    guiheading("Home");
    boxcontrol(alignleft);
    const int h = unit[u].homelnr;
    // A home outside the map table gives an empty name instead of an index beyond the array.
    L("Home Province: %s", h >= 0 && h < MAXLAND ? land[h].name : "");
    endsubbox();
}

void mapmove(const facts &f)
{
    const int u = f.unr;
    guiheading("Map Move");
    boxcontrol(alignleft);
    L("Basic Map Move: %d", f.m->mapmove);
    // Two for each step of old age, up to 6: steps 1 and 2 give 2 and 4, and from step 3, where 2
    // * f.O reaches 5, it stays at 6.
    if (f.O > 0) L("Old Age: -%d", 2 * f.O >= 5 ? 6 : 2 * f.O);
    const int c = getsizediff(u);
    if (c > 0) L("Enlarged: +%d", 2 * c);
    if (c < 0) L("Shrunken: %d", 2 * c);
    if (A(u, 426) != 0) signedline("Magic Bonus", A(u, 426));
    // Immunity is tested first, so an immune unit sees that note and no armour penalty.
    if (A(u, 583) > 0)
        L("This unit is unaffected by armor move penalties");
    else if (gmmap(u) > 0)
        L("Armor Penalty: -%d", gmmap(u));
    L("Total Map Move: %d", getmapmove(u));
    // The star marks a mount whose flying move is above 0. Both formats take the same single
    // number, so a change to one must keep the arguments alike.
    if (unit[u].master != -1) L(mountflymapmove(u) > 0 ? "Mounted Map Move: %d*" : "Mounted Map Move: %d", getmountedmapmove(u));
    if (f.cnr >= 0) L("Current Map Move with army: %d", commapmove(f.cnr));
    endsubbox();
}

void experience(const facts &f)
{
    const int u = f.unr;
    guiheading("Experience Points");
    boxcontrol(alignleft);
    L("Current XP: %d", unit[u].xp);
    // The split into melee kills is shown once there is a kill to split.
    if (unit[u].kills < 1)
        L("Kills: %d", unit[u].kills);
    else
        L("Kills: %d (%d in melee)", unit[u].kills, unit[u].meleekills);
    if (debuglevel >= 2) L("(lastkills: %d)", unit[u].batkills);
    endsubbox();
}

}  // namespace

// Builds and shows the box without waiting. The title and the basic figures come from mnr, the
// modifiers from the unit, so the two arguments have to belong together.
void dsbuild(int unr, int mnr, int code)
{
    // Both checks stand before anything is indexed with these numbers; the title alone already
    // reads the monster table.
    fatalif(mnr < 0 || mnr >= monstercap, "ds: bad mnr");
    fatalif(unr < 0 || unr >= MAXUNITS, "ds: bad unr");
    clearbox();
    setboxwidthwrap(400);
    boxtitle("%s", monster[mnr].name);
    SBS(0.95f);
    // A unit that is dead or has no monster type gets no figures, but the title, the description
    // and Exit are still shown.
    if (unit[unr].hp > 0 && unit[unr].mnr >= 0) {
        const facts f = gather(unr, mnr);
        switch (code) {
        case st_hp: hitpoints(f); break;
        case st_speed: combatspeed(f); break;
        case st_str: strength(f); break;
        case st_att: attack(f); break;
        case st_mr: magicres(f); break;
        case st_prot: protection(f); break;
        case st_enc: encumbrance(f); break;
        case st_fatigue: fatigue(f); break;
        case st_prec: precision(f); break;
        case st_def: defence(f); break;
        case st_morale: morale(f); break;
        // The three kinds of leadership share one section, which lists them together, yet each
        // code keeps its own name and description.
        case st_lead:
        case st_undeadlead:
        case st_magiclead: leadership(f); break;
        case st_size: size(f); break;
        case st_age: age(f); break;
        case st_mapmove: mapmove(f); break;
        case st_xp: experience(f); break;
        default: break;
        }
    }
    SBS(0.9f);
    boxvspace(2);
    // Guards the table against codes outside 0 to 18 and against the entry without a name; a name
    // without a description simply adds no text.
    if (code >= 0 && code < 19 && statnames[code]) {
        const int d = getdscrf("%s", statnames[code]);
        if (d > 0) boxtext_texty(0, "%s", dscrtext(d));
    }
    boxvspace(5);
    SBS(1);
    boxcontrol(aligncentre);
    boxtext(DSEXIT, "Exit");
    showbox(-1, -1);
    addshortcut(DSEXIT, key_esc);
    addshortcut(DSEXIT, key_return);
    addshortcut(DSEXIT, ' ');
}

// Waits once and hands back whatever modechange gives, without building the box again as the other
// views do.
int ds(int unr, int mnr, int code)
{
    dsbuild(unr, mnr, code);
    return modechange(1, 0);
}

// The text lies in a static buffer that the next call overwrites, so a caller who needs two of
// them at once must copy the first.
const char *gemtext(int unr)
{
    static char buf[100];
    static constexpr const char *gems[9] = {"fire gems",    "air gems",   "water gems",   "earth gems", "astral pearls",
                                            "death gems",   "nature gems", "glamour gems", "blood slaves"};
    buf[0] = 0;
    if (unr < 0 || unr >= MAXUNITS) {
        std::snprintf(buf, sizeof buf, "no gems");
        return buf;
    }
    // n counts the kinds of gem, t adds up the amounts, and only keeps the last kind seen, which
    // is the right one exactly when n is 1.
    int g[9], n = 0, t = 0, only = -1;
    for (int p = 0; p < 9; p++) {
        // The attribute keys 30 to 38 run in the same order as the names in gems.
        g[p] = A(unr, 30 + p);
        if (g[p] > 0) {
            n++;
            t += g[p];
            only = p;
        }
    }
    const int re = A(unr, 63), rs = A(unr, 64);
    // A random income counts as four kinds, which keeps it clear of the wordings for one and two
    // kinds. One random elemental gem alone gives n 4; with 2 fire gems added, n is 5 and t is 3,
    // so the text is "3 gems".
    if (re > 0) { n += 4; t += re; }
    if (rs > 0) { n += 4; t += rs; }
    // Water with nature is the one pair spelled out; other pairs fall through to the plain sum.
    if (n == 2 && g[2] > 0 && g[6] > 0) {
        std::snprintf(buf, sizeof buf, "%d water gem & %d nature gem", g[2], g[6]);
    } else if (n == 1) {
        std::snprintf(buf, sizeof buf, "%d %s", t, gems[only]);
        fixtext(buf, sizeof buf, 0);
    } else if (n == 4) {
        // n is also 4 for four ordinary kinds. Then neither random amount is above 0 and the last
        // branch gives the plain sum.
        if (re > 0)
            std::snprintf(buf, sizeof buf, "%d random elemental gem", t);
        else if (rs > 0)
            std::snprintf(buf, sizeof buf, "%d random sorcery gem", t);
        else
            std::snprintf(buf, sizeof buf, "%d gems", t);
    } else if (n > 1) {
        std::snprintf(buf, sizeof buf, "%d gems", t);
    } else {
        std::snprintf(buf, sizeof buf, "no gems");
    }
    return buf;
}

// Shows the box until Exit is chosen; another result builds it again from the start.
int randommagicbox(int mnr)
{
    fatalif(mnr < 0 || mnr >= monstercap, "randommagicbox: bad mnr");
    for (;;) {
        clearbox();
        boxtitle("Random magic");
        boxcontrol(alignleft);
        SBS(0.85f);
        setboxwidthwrap(360);
        // Newline mode is off while the cells of a row are set side by side at tabs 0, 150 and
        // 200, and on again to end the row. The rows below do the same.
        setnewlinemode(0);
        boxtab(0);
        boxtext(0, "Possible paths");
        boxtab(150);
        boxtext(0, "Level");
        boxtab(200);
        boxtext(0, "Chance");
        setnewlinemode(1);
        boxline();
        boxvspace(2);
        int row = 0;
        // The list ends at its first negative monster number or at its full length. One monster
        // type may have several rows, and they need not stand together.
        for (int i = 0; i < MONPATHROWS && monpathlist[i].mnr >= 0; i++) {
            const monpathrow &r = monpathlist[i];
            if (r.mnr != mnr) continue;
            unsigned mask = 0;
            int chance = 0;
            // Turns a row into a set of paths, one bit a path, and a chance in percent. Codes 50
            // to 53 name fixed groups and count level in whole hundreds, so level 2 is 200. From
            // pathcode_mask on, the code holds the paths from bit 7 upwards and level is the
            // percentage itself: 384 >> 7 is 3, paths 0 and 1. Other codes are skipped.
            if (r.code == 50) { mask = 0xff; chance = r.level * 100; }
            else if (r.code == 53) { mask = 0x1ff; chance = r.level * 100; }
            else if (r.code == 51) { mask = 0x0f; chance = r.level * 100; }
            else if (r.code == 52) { mask = 0xf0; chance = r.level * 100; }
            else if (r.code >= pathcode_mask) { mask = static_cast<unsigned>(r.code) >> 7; chance = r.level; }
            else continue;
            setnewlinemode(0);
            // Only rows that are shown count here, so the shading of every second one stays
            // regular when others are skipped. The rectangle is set before the icons and texts of
            // its row.
            if (row++ % 2) {
                boxtab(0);
                boxrect(0, 360, 1, 1, 1, 0.05f);
            }
            int k = 0;
            for (int p = 0; p < 10; p++)
                if (mask & (1u << p)) {
                    // The icons are packed from the left by k, not placed by path number: paths 1
                    // and 4 stand at 2 and 18.
                    boxtab(2 + 16.0f * k++);
                    boxsprite(0, 27, 98 + p, 0);
                }
            boxtab(150);
            // Rounds up to whole levels and caps the percentage: a chance of 10 shows "+1" and 10
            // percent, 200 shows "+2" and 100 percent.
            boxtext(0, "+%d", (chance + 99) / 100);
            boxtab(200);
            boxtext(0, "%d percent", std::min(chance, 100));
            setnewlinemode(1);
        }
        boxvspace(4);
        SBS(1);
        boxcontrol(aligncentre);
        boxtext(DSEXIT, "Exit");
        showbox(-1, -1);
        addshortcut(DSEXIT, key_esc);
        addshortcut(DSEXIT, key_return);
        if (modechange(1, 0) == DSEXIT) return DSEXIT;
    }
}
