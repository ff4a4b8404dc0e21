/*
 * Builds the text of weapon and armor statistics: full boxes that wait for the player to exit, and
 * a compact table of one unit's weapons and armor. The weapon box walks a weapon's chain of linked
 * weapons and writes one section per link, each with its damage, its notes and its melee or
 * missile values. The table resolves the unit's weapon and armor slots row by row and adds the
 * unit's strength to the damage. Both routes draw damage through the same routine, so an effect
 * number or flag bit reads the same in either place. Everything comes from the weapon, armor and
 * attribute tables, which are only read here.
 */
#include "screens/info/wpnarm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "magic/spells/research.h"
#include "runtime/english.h"
#include "runtime/exit.h"
#include "screens/dialogs/headings.h"
#include "world/nations/names.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/weapon.h"
#include "world/units/combatval.h"
#include "world/units/statterms.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitweapons.h"

namespace {

constexpr int alignleft = 8;
constexpr int aligncentre = 9;
// Control id of the Exit button. The box loops end only when modechange returns this value, and
// both the escape and return keys are bound to it.
constexpr int WAEXIT = 999;

constexpr ukey K(int n) { return static_cast<ukey>(n); }
// Tests one bit by position, not by mask: with word 6 (binary 110), bits 1 and 2 are set and bit 0
// is not. The word has 64 bits, so bit must stay within 0 to 63.
constexpr bool fb(uint64_t word, int bit) { return ((word >> bit) & 1) != 0; }
int wa(int wnr, int key) { return weaponattr(wnr, K(key)); }

// Weapon flag bits the notes read.
enum : int {
    // These are bit positions, not masks. Several lie above 31, so a mask built from one needs a
    // 64-bit shift such as 1ull << b_slash; a plain int shift would not reach it.
    b_fullstr = 0, b_twohanded = 1, b_noillusion = 2, b_demonundead = 3, b_magicbeing = 4, b_fire = 5,
    b_ap = 6, b_an = 7, b_soulslay = 8, b_cold = 9, b_shock = 11, b_mrneg = 12, b_poison = 13,
    b_sacred = 15, b_nowaterbreather = 16, b_nomindless = 17, b_nofriend = 18, b_noundead = 19,
    b_defneg = 20, b_mundane = 21, b_noenemy = 22, b_mreasy = 24, b_iron = 26, b_nodemon = 28,
    b_noinanimate = 29, b_charge = 31, b_bothrider = 33, b_falsedmg = 34, b_heavy = 36, b_norepel = 37,
    b_pierce = 38, b_blunt = 39, b_slash = 40, b_acid = 41, b_sizeneg = 42, b_mrhard = 44,
    b_unrepel = 45, b_noflyer = 46, b_head = 49, b_notruesight = 50, b_novoid = 52, b_halfstr = 58,
    b_mrhalf = 61, b_thirdstr = 62,
};

// Seven consecutive effect numbers count as clouds, and the number also carries the strength:
// effect - 143 gives 1 for 144 and 7 for 150.
constexpr bool iscloud(int effect) { return effect >= 144 && effect <= 150; }

// Writes one finished line. The text goes out as it stands, not as a format, so it may hold
// percent signs. The tooltip call follows the text it belongs to, and a null help leaves the line
// without one.
void helpline(const char *help, const char *text)
{
    boxtextstr(0, text);
    if (help) boxtooltipstr(help);
}

// Formats a line into a local buffer and hands it to helpline. The do/while wrapper makes it a
// single statement, so it can stand unbraced between if and else. Only the arguments after help
// are formatted, and text beyond 299 characters is cut off. The first of them must be a format
// string, so ready-made text with percent signs goes to helpline directly.
#define LINE(help, ...)                                            \
    do {                                                           \
        char line_[300];                                           \
        std::snprintf(line_, sizeof line_, __VA_ARGS__);           \
        helpline(help, line_);                                     \
    } while (0)

// The kind of cloud a cloud weapon lays, by the first kind bit its damage
// value holds.
const char *cloudkindname(int64_t dmg)
{
    struct kind {
        int64_t bit;
        const char *name;
    };
    // The order decides when several bits are set: a value of 0x9 holds both 0x1 and 0x8 and is
    // named "frost". The listed bits lie three apart, and a value holding none of them, such as
    // 0x6, falls through to the question marks.
    static constexpr kind kinds[] = {
        {0x1, "frost"},   {0x8, "heat"},         {0x40, "poison"},  {0x200, "disease"},
        {0x1000, "sulphur"}, {0x8000, "rust"},   {0x40000, "death"}, {0x200000, "sleep"},
        {0x1000000, "shimmering lights"}, {0x8000000, "leeching"},
    };
    for (const kind &k : kinds)
        if (dmg & k.bit) return k.name;
    return "???";
}

constexpr const char *DMGHELP = "The damage value plus the unit's strength determines the amount of damage done with an attack.";

}  // namespace

// Draws the damage type icons and then the damage itself, as a number or a word chosen by effect.
// The weapon section passes id 0, while the table passes the weapon's click id so that icons and
// number carry the same id as the rest of the row. The caller sets the line mode and writes any
// label.
void dmgtypetext(int id, int effect, int64_t dmg, uint64_t flags)
{
    // For clouds the fire, cold, shock and poison icons are suppressed, and setting the mundane
    // bit keeps the magic icon away too. The flags are a by-value copy, so the weapon's record is
    // unchanged.
    if (iscloud(effect)) {
        flags &= ~((1ull << b_fire) | (1ull << b_cold) | (1ull << b_shock) | (1ull << b_poison));
        flags |= 1ull << b_mundane;
    }
    struct kind {
        int bit, frame;
        const char *help;
    };
    static constexpr kind kinds[] = {
        {b_slash, 131, "Slash damage. Damage is increased by 25% after armor protection has been deducted. Slash damage is more likely to chop of body parts."},
        {b_blunt, 132, "Blunt damage. On head hits, damage is increased by 25% before armor is deducted."},
        {b_pierce, 133, "Pierce damage. The armor of the target is reduced by 15%."},
        {b_fire, 134, "Fire damage"},
        {b_cold, 135, "Cold damage"},
        {b_shock, 136, "Shock damage"},
        {b_poison, 139, "Poison damage"},
        {b_acid, 140, "Acid damage"},
    };
    // The loop does not stop at the first match: a weapon with both the slash and fire bits gets
    // two icons, in table order.
    for (const kind &k : kinds)
        if (fb(flags, k.bit)) {
            boxsprite(id, 10, k.frame, 0);
            boxtooltipstr(k.help);
        }
    // The magic icon works the other way round from those above: it is drawn when the mundane bit
    // is clear. A fire attack without that bit therefore shows both the fire and the magic icon.
    if (!fb(flags, b_mundane)) {
        boxsprite(id, 10, 137, 0);
        boxtooltipstr("Magic damage");
    }
    // The %lld format requires a long long, and int64_t is a plain long on some platforms, hence
    // the conversion.
    const long long d = static_cast<long long>(dmg);
    constexpr float db = 0.6f;  // the dark blue of fatigue and clouds
    if (effect == 142) {
        boxsprite(id, 10, 345, 0);
        boxtooltipstr("Salt damage (only certain beings are harmed by salt)");
        boxtext(id, "%lld", d);
        boxtooltipstr("The damage value");
    } else if ((effect >= 500 && effect <= 699) || effect == 108) {
        boxtext(id, "special");
    } else if (effect == 11) {
        // Here the damage value is a marker, not an amount. The comparison is exact, so a value
        // holding bit 29 together with another bit is shown as "special", not "web".
        boxtext(id, "%s", dmg == (1ll << 29) ? "web" : dmg == (1ll << 50) ? "net" : "special");
    } else if (effect == 4) {
        boxtext(id, "fear");
    } else if (effect == 128) {
        boxtext(id, "stun");
    } else if (effect == 122 || effect == 123) {
        boxtext(id, "%lld or special", d);
        boxtooltipstr("The damage value");
    } else if (effect == 28 || effect == 29 || effect == 66 || effect == 67 || effect == 99 || effect == 120 ||
               effect == 121 || effect == 143) {
        boxtext(id, "special");
    } else if (effect == 46) {
        boxtextaligned(id, 0, 0, db, 1, "%lld", d);
        boxtooltipstr("Size dependent fatigue damage. This fatigue damage will be less effective vs targets larger than "
                      "humans (halved vs size 6, one third vs size 9), (size 3 or lower takes normal damage).");
    } else if (effect == 3) {
        boxtextaligned(id, 0, 0, db, 1, "%lld", d);
        boxtooltipstr("Fatigue damage. Fatigue damage gives fatigue instead of reducing hit points.");
    } else if (effect == 159) {
        boxtext(id, "break armor");
        boxtooltipstr("Every mundane armor and shield struck is destroyed. Magic armor resists with a magic "
                      "resistance of 10 plus twice the construction level that made it.");
    } else if (iscloud(effect)) {
        boxtextaligned(id, 0, 0, db, 1, "cloud");
        boxtooltipstr("Cloud effects remain in the square for a while and have special effects depending on which type "
                      "of cloud it is.");
    } else {
        boxtext(id, "%lld", d);
        boxtooltipstr("The damage value");
    }
}

// Writes the bracketed notes below a damage line, for a weapon (wnr above 0) or for a spell (snr
// above 0 with wnr 0). Notes that need a weapon attribute test wnr first, so the spell case does
// not look one up. Where flags overlap, else-if chains let the strongest or most specific wording
// win.
void weaponfxtext(int effect, uint64_t flags, uint64_t flags2, int snr, int wnr)
{
    // For these effects the damage value is not treated as hit point damage, so the notes on armor
    // and on added strength would mean nothing and both blocks are left out.
    const bool notdamage =
        effect == 10 || effect == 11 || effect == 23 || effect == 44 || effect == 108 || effect == 167;
    if (!notdamage) {
        // Armor negating is tested first because it outranks armor piercing; a weapon with both
        // bits gets only the negating note.
        if (fb(flags, b_an))
            LINE("Armor is ignored: the target's protection does not reduce the damage.", "(armor negating)");
        else if (fb(flags, b_ap))
            LINE("Armor counts for half: the target's protection is halved against this attack.", "(armor piercing)");
    }
    if (fb(flags, b_soulslay))
        LINE("An immortal being slain by this attack will be permanently dead.", "(soul slaying)");
    switch (effect) {
    case 66: LINE(nullptr, "(paralyze damage)"); break;
    case 46: LINE(nullptr, "(fatigue damage, reduced for large targets)"); break;
    case 103:
        LINE("All damage from this attack will yield a life drain benefit to the attacker. The life drain will yield a "
             "half HP and two FP per HP drained.", "(life drain)");
        break;
    case 104:
        LINE("Up to 5 HP of damage will yield a life drain benefit to the attacker. The life drain will yield a half "
             "HP and two FP per HP drained.", "(partial life drain)");
        break;
    case 24: LINE(nullptr, "(x2 vs undead/demons)"); break;
    case 25: LINE(nullptr, "(x3 vs undead/demons)"); break;
    case 134: {
        // The chain count is looked up in steps: the weapon's own attribute 617, then the spell's,
        // then 5. A weapon without the attribute, called with snr 0 as the weapon section does,
        // therefore reads "(chaining 5)". The range check on snr has to come before spellattr is
        // called.
        int n = wnr > 0 ? wa(wnr, 617) : 0;
        if (n == 0 && snr > 0 && snr < MAXSPELLS) n = static_cast<int>(spellattr(snr, K(617)));
        if (n == 0) n = 5;
        LINE("Each strike jumps on to a target close to the one struck before, never the same unit twice in a row.",
             "(chaining %d)", n);
        break;
    }
    case 107: LINE(nullptr, "(x2 vs demons)"); break;
    case 124: LINE(nullptr, "(x2 vs undead)"); break;
    case 32:
        LINE("This attack is extra effective versus targets larger than the attacker himself", "(x3 vs larger beings)");
        break;
    case 73: LINE(nullptr, "(x2 vs magic beings)"); break;
    case 33:
        LINE("This attack is extra effective versus targets smaller than the attacker himself", "(x2 vs smaller beings)");
        break;
    case 96: LINE(nullptr, "(only damages inanimate beings)"); break;
    case 109:
    case 139: LINE(nullptr, "(max 1 point of damage)"); break;
    case 151: LINE(nullptr, "(max 1 point of damage unless target is frozen)"); break;
    case 74: LINE(nullptr, "(those killed will rise as soulless beings)"); break;
    case 121: LINE(nullptr, "(cannot be used on beings with a size greater than half of the swallower's)"); break;
    default: break;
    }
    if (!notdamage) {
        // Weapons and spells have opposite defaults. Full strength is the normal case for a
        // weapon, so it gets no note and its absence does; for a spell, only added strength is
        // mentioned.
        if (wnr > 0) {
            if (fb(flags, b_halfstr))
                LINE(nullptr, "(half of wielder's strength added)");
            else if (fb(flags, b_thirdstr))
                LINE(nullptr, "(one third of wielder's strength added)");
            else if (!fb(flags, b_fullstr))
                LINE(nullptr, "(strength of wielder not added)");
            if (fb(flags, b_twohanded))
                LINE("Twohanded weapons adds an extra 25% of the unit's strength when adding strength to the damage value.",
                     "(twohanded weapon)");
        } else if (snr > 0) {
            if (fb(flags, b_fullstr)) LINE(nullptr, "(strength of caster added)");
            if (fb(flags, b_halfstr)) LINE(nullptr, "(half strength of caster added)");
        }
    }
    if (fb(flags, b_falsedmg))
        LINE("False damage disappears when no hostile glamour mages are left on the battlefield. A unit that dies from "
             "it is dead for good. Mindless beings other than illusions are immune.", "(false damage)");
    if (fb(flags, b_charge))
        LINE("The charge damage bonus depends on the combat speed and size (or only size for flyers). The bonus damage "
             "is limited to half the strength of the charging unit. Only mounted units and fliers can get a charge "
             "bonus.", "(charge bonus for first strike)");
    if (fb(flags, b_heavy))
        LINE("Heavy weapons used when charging have their charge bonus limited by the wielder's full strength (instead "
             "of half).", "(heavy weapon)");
    // One resistance note at most is written, with "easily" ahead of the plain and the difficult
    // wording. The half damage check is separate and can appear beside any of them.
    if (fb(flags, b_mreasy))
        LINE(nullptr, "(magic resistance negates easily)");
    else if (fb(flags, b_mrneg))
        LINE(nullptr, "(magic resistance negates)");
    else if (fb(flags, b_mrhard))
        LINE(nullptr, "(difficult to negate with magic resistance)");
    if (fb(flags, b_mrhalf)) LINE(nullptr, "(magic resistance check for half damage)");
    if (wnr > 0 && wa(wnr, 611) > 0)
        LINE("The wielder's bonuses to penetrate magic resistance count for this weapon too.",
             "(weapon affected by penetration bonus)");
    // The default of -1 marks a weapon with no path. Zero cannot serve for that, because 0 is
    // accepted below as a path number and gets its name printed.
    const int path = wnr > 0 ? weaponattrdef(wnr, K(163), -1) : -1;
    if (path >= 0)
        LINE("Mages of this path will have increased magic resistance against this attack equal to half their level.",
             "(%s weapon)", pathname(path));
    if (fb(flags, b_sizeneg))
        LINE("Size 4-5 has a chance to negate, size 6+ always negates. Str 15+ has a chance to negate",
             "(can be negated by large or strong beings)");
    if (fb(flags, b_defneg)) LINE(nullptr, "(defence negates)");
    if (fb(flags, b_head)) LINE(nullptr, "(more likely to hit in the head)");
    if (fb(flags, b_bothrider)) LINE(nullptr, "(will affect both rider and mount)");
    if (fb(flags, b_sacred))
        LINE("The attack will only affect Pretender Gods as well as their Disciples and sacred troops.",
             "(only affects Gods and sacred units)");
    if (fb(flags, b_notruesight))
        LINE("The attack will not affect units with true sight, spirit sight or those without the ability to see.",
             "(doesn't affect units that can see invisible)");
    if (fb(flags, b_noflyer)) LINE(nullptr, "(doesn't affect flying/floating units)");
    // These two bits come from the second flag word, not the first. The weapon section passes 0
    // for it, so these notes appear only for callers that supply that word.
    if (fb(flags2, 2))
        LINE("Does not affect units that are riding, it might still affect the mount though.", "(doesn't affect riders)");
    if (fb(flags2, 4)) LINE("Will only affect units that have a heat aura effect.", "(only affects hot units)");
    if (fb(flags, b_nowaterbreather)) LINE(nullptr, "(doesn't affect water breathers)");
    if (fb(flags, b_nomindless)) LINE(nullptr, "(doesn't affect mindless beings)");
    if (fb(flags, b_novoid)) LINE(nullptr, "(doesn't affect beings with void sanity)");
    if (fb(flags, b_magicbeing)) LINE(nullptr, "(only affects magic beings)");
    // The three bits are folded into one sentence. "Only demons and undead" combined with "not
    // undead" leaves demons, so that pair is written as "only affects demons". The pairs must be
    // tested before the single bits, or the broader sentence would be chosen first.
    const bool du = fb(flags, b_demonundead), nu = fb(flags, b_noundead), nd = fb(flags, b_nodemon);
    if (du && nu)
        LINE(nullptr, "(only affects demons)");
    else if (du && nd)
        LINE(nullptr, "(only affects undead beings)");
    else if (du)
        LINE(nullptr, "(only affects demons and undead)");
    else if (nu && nd)
        LINE(nullptr, "(doesn't affect demons or undead)");
    else if (nu)
        LINE(nullptr, "(doesn't affect undead beings)");
    else if (nd)
        LINE(nullptr, "(doesn't affect demons)");
    if (fb(flags, b_noinanimate)) LINE(nullptr, "(doesn't affect inanimate beings)");
    if (fb(flags, b_noillusion)) LINE(nullptr, "(doesn't affect illusions or spiritforms)");
    if (wnr > 0 && wa(wnr, 935) > 0) LINE(nullptr, "(+2 Att vs shield)");
    if (wnr > 0 && wa(wnr, 619) > 0) LINE(nullptr, "(doesn't affect blind units)");
    if (fb(flags, b_noenemy)) LINE(nullptr, "(doesn't affect enemy units)");
    if (fb(flags, b_nofriend)) LINE(nullptr, "(doesn't affect friendly units)");
    // Weapons are left out here because the weapon section writes its own iron line, which also
    // takes account of whether the weapon itself is made of iron.
    if (wnr <= 0 && fb(flags, b_iron))
        LINE("Causes extra damage to creatures that are vulnerable to iron.", "(iron attack)");
}

// Writes one weapon's section into a box that is already being built. place is the position in the
// weapon chain: 0 is the weapon itself and gets the melee values, usage notes and material lines,
// while later links leave these out. A null heading falls back to the weapon's name, and dancing
// above 0 adds the strikes per round. A negative number goes to fatalif; one past the table writes
// nothing.
void swb(int wnr, int place, const char *heading, int dancing)
{
    fatalif(wnr < 0, "swb");
    if (wnr >= weaponcap) return;
    const weaprec &w = weapon[wnr];
    guiheading("%s", heading ? heading : w.name);
    boxcontrol(alignleft);
    if (dancing > 0) {
        LINE("Dancing weapons strike as if wielded by a unit with attack skill 10. They strike independent of its user "
             "and will not be affected by repells or magic effects like fire shields.", "Dancing Weapon");
        LINE("The more enemies surrounding the dancing weapon, the higher chance of utilizing all attacks.",
             "Strikes up to %d times per round", dancing);
    }
    const int effect = w.effect;
    // Set only when a damage value was written. Cloud and summon weapons leave it false, so none
    // of the damage notes follow them.
    bool damageline = false;
    if (effect == 3) {
        // Line breaks are switched off so that the label, icons and value share one line. They
        // must be switched on again before the notes, which each need a line of their own.
        setnewlinemode(0);
        boxtext(0, "Fatigue damage:");
        boxtooltipstr(DMGHELP);
        dmgtypetext(0, effect, w.dmg, w.flags);
        setnewlinemode(1);
        damageline = true;
    } else if (iscloud(effect)) {
        LINE(nullptr, "Cloud strength: %d (%s)", effect - 143, cloudkindname(w.dmg));
    } else if (effect == 1) {
        // For this effect the damage value is a monster number. It is range checked at its full
        // 64-bit width before being narrowed to int, and 0 stands for no valid monster and prints
        // question marks.
        const int m = w.dmg > 0 && w.dmg < monstercap ? static_cast<int>(w.dmg) : 0;
        LINE(nullptr, "Summon: %s", m > 0 ? monnamecount(m, 1) : "???");
    } else {
        setnewlinemode(0);
        boxtext(0, "Damage:");
        boxtooltipstr(DMGHELP);
        dmgtypetext(0, effect, w.dmg, w.flags);
        setnewlinemode(1);
        damageline = true;
    }
    if (damageline) weaponfxtext(effect, w.flags, 0, 0, wnr);
    // Negative counts mean a weapon that attacks less than once a round: -3 prints "1 every 3
    // rounds". Exactly one attack is the ordinary case and gets no line.
    if (w.nratt >= 2)
        LINE("This weapon will be able to hit a target multiple times in a single combat round.", "Nbr of attacks: %d",
             w.nratt);
    else if (w.nratt == 0)
        LINE(nullptr, "Nbr of attacks: 0");
    else if (w.nratt < 0)
        LINE(nullptr, "Nbr of attacks: 1 every %d rounds", -w.nratt);
    constexpr const char *AREAHELP = "Everyone inside the area is hit automatically. An area of one is one square, which "
                                     "usually holds three human-sized opponents.";
    // Effect 134 is excluded because its reach is already given by the chaining note. For beams
    // the area is a minimum number of squares, except that an area of 1 is worded as a narrow
    // beam.
    if (w.aoe > 0 && effect != 134) {
        const int beam = wa(wnr, 938);
        if (beam > 0 && w.aoe == 1)
            LINE(AREAHELP, "Area of effect: narrow beam");
        else if (beam > 0)
            LINE(AREAHELP, "Area of effect: beam, minimum %d squares", w.aoe);
        else
            LINE(AREAHELP, "Area of effect: %s", areatext(w.aoe));
    }
    // A nonzero range marks a missile weapon, for which att is a precision value; with range 0 the
    // same field is the melee attack bonus. Negative ranges depend on strength: -1 prints
    // "strength" and -2 prints "strength / 2".
    if (w.range != 0) {
        constexpr const char *RANGEHELP = "The maximum distance in squares that this weapon can fire";
        char r[120];
        if (w.range == -1)
            std::snprintf(r, sizeof r, "Range: strength");
        else if (w.range < -1)
            std::snprintf(r, sizeof r, "Range: strength / %d", -w.range);
        else
            std::snprintf(r, sizeof r, "Range: %d", w.range);
        const int uw = wa(wnr, 603);
        if (uw != 0) {
            char more[60];
            std::snprintf(more, sizeof more, " (underwater range +%d%%)", uw);
            fixtext(r, sizeof r, 0);
            // The count given to strncat excludes the terminator, so one byte is held back for it.
            // A range of 30 with an underwater value of 50 becomes "Range: 30 (underwater range
            // +50%)".
            std::strncat(r, more, sizeof r - std::strlen(r) - 1);
        }
        // The text is complete and may hold a percent sign, so it bypasses LINE, which would read
        // it as a format.
        helpline(RANGEHELP, r);
        LINE("A high precision value means that the missiles will usually land where they are supposed to. The further "
             "away the target is the more precision will be required for the missiles to hit.", "Precision: %d", w.att);
        // The ammo field holds two things: below 1000 it is a number of shots, from 1000 up it is
        // 1000 plus a fatigue cost. Only the first kind is printed here; the second is written
        // further down for melee and missile weapons alike.
        if (w.ammo < 1000)
            LINE("The number of times this weapon can be fired before it runs out of ammunition", "Ammunition: %d",
                 w.ammo);
    } else {
        if (place == 0) {
            // An area attack with no attack bonus gets no attack line, and the defence line below
            // follows the same rule. A single-target weapon shows both even when they are 0.
            if (w.aoe == 0 || w.att != 0)
                LINE("The attack value is added to the unit's attack skill when determining if the enemy is hit or not",
                     "Attack: %d", w.att);
            if (wa(wnr, 932) > 0)
                LINE("The attack value will be increased by +5 unless the target can see the invisible, or does not rely "
                     "on vision at all.", "(invisible attack)");
            if (w.aoe == 0 || w.def != 0)
                LINE("The defence value is added to the wielder's defence skill, and only against melee attacks.",
                     "Defence: %d", w.def);
            LINE("A longer weapon may repel an attacker with a shorter one before it strikes. Units with size 6+ will "
                 "receive a one point length bonus to any weapon that has length one or more.",
                 "Length: %d", std::max<int>(0, w.len));
            if (fb(w.flags, b_norepel)) LINE(nullptr, "(this weapon cannot be used for repelling)");
            if (fb(w.flags, b_unrepel)) LINE(nullptr, "(attacks with this weapon cannot be repelled)");
        }
        if (w.ammo == 1) LINE(nullptr, "This weapon can only be used once in each battle");
    }
    // Undoes the packing of the ammo field: a value of 1020 is shown as a fatigue cost of 20.
    if (w.ammo >= 1000)
        LINE("The amount of fatigue it costs to use this weapon. Once the unit's fatigue exceeds 50 it will no longer "
             "be able to use this weapon.", "Fatigue Cost: %d", w.ammo - 1000);
    // Strengths 1 to 7 have an attribute each, 916 to 922, and the key that is set gives the
    // strength. They share attribute 923 for the area, which is shown as at least 1.
    for (int s = 1; s <= 7; s++)
        if (wa(wnr, 915 + s) != 0)
            LINE(nullptr, "Adds a lingering cloud where it hits (strength %d, area %d)", s, std::max(1, wa(wnr, 923)));
    if (place == 0) {
        // Attribute 930 behaves like a chance: 1 to 99 reads as "sometimes", 100 or more as used
        // in melee too, and 0 writes nothing. Attribute 900 tells how many other attacks are given
        // up when the weapon is used, which only changes the wording of the "sometimes" case.
        const int d = wa(wnr, 930), skip = wa(wnr, 900);
        if (d > 0 && d < 100) {
            if (skip == 2)
                LINE(nullptr, "(this weapon is sometimes used in melee instead of two other attacks)");
            else if (skip == 1)
                LINE(nullptr, "(this weapon is sometimes used in melee instead of one other attack)");
            else
                LINE(nullptr, "(this weapon is sometimes used in melee)");
        } else if (d >= 100) {
            LINE(nullptr, "(this weapon is used in melee too)");
        }
        if (wa(wnr, 931) > 0) {
            if (skip == 1)
                LINE(nullptr, "(this weapon is only used sometimes, and when used the next weapon is skipped)");
            else
                LINE(nullptr, "(only a chance of this weapon being used)");
        }
    }
    struct extra {
        int key;
        const char *text;  // %d the value
    };
    static constexpr extra extras[] = {
        {910, "Extra effect on damage: Poison (%d AN)"},
        {911, "Extra effect on hit: Fire (%d AP)"},
        {913, "Extra effect on hit: Shock (%d AN)"},
        {912, "Extra effect on hit: Cold (%d AP)"},
        {933, "Extra effect on hit: Holy damage (%d AN dmg vs undead & demons only)"},
        {940, "Extra effect on hit: Holy stun (stun vs undead & demons only)"},
        {939, "Extra effect on hit: Anti demon damage (%d AN dmg vs demons only)"},
        {934, "Extra effect on hit: Anti magic damage (%d AN dmg vs magic beings only)"},
        {941, "Extra effect on hit: Petrify (MR negates)"},
    };
    // Entries are independent, so a weapon can show several of these lines, in table order.
    for (const extra &e : extras) {
        const int v = wa(wnr, e.key);
        if (v <= 0) continue;
        char line[200];
        // Some texts have no place for the value. Those are printed through "%s", so the value is
        // passed only to a format that uses it.
        if (std::strstr(e.text, "%d"))
            std::snprintf(line, sizeof line, e.text, v);
        else
            std::snprintf(line, sizeof line, "%s", e.text);
        helpline(nullptr, line);
    }
    if (const int v = wa(wnr, 915); v > 0)
        LINE(nullptr, "%s", v == 1024 ? "Extra effect on damage: Sleep" : "Extra effect on damage");
    if (const int v = wa(wnr, 914); v > 0)
        LINE(nullptr, "%s", v == 1024 ? "Extra effect on hit: Sleep" : "Extra effect on hit");
    // The sign of the secondary weapon number says when it strikes: positive when the target is
    // wounded, negative on a hit. So -12 means weapon 12 on a hit. An area effect shifts the
    // wording one step: a positive number then reads "on hit", a negative one as released where
    // the weapon strikes. Zero means no secondary.
    const int s = w.secondary;
    const int sw = s < 0 ? -s : s;
    if (sw > 0 && sw < weaponcap) {
        const bool area = weapon[sw].aoe != 0;
        const char *name = weapon[sw].name;
        if (s > 0 && !area)
            LINE("Anyone wounded by the weapon will also be struck by this.", "Extra effect on damage: %s", name);
        else if (s > 0)
            LINE("This effect will be unleashed when the weapon hits someone.", "Extra effect on hit: %s", name);
        else if (!area)
            LINE("This effect will strike anyone hit by the weapon.", "Extra effect on hit: %s", name);
        else
            LINE("This effect will be unleashed where the weapon strikes.", "Extra effect: %s", name);
    }
    if (place == 0) {
        // Two separate facts are combined. The flag bit means extra damage to those vulnerable to
        // iron, and attribute 266 means the weapon can rust. Having both reads "Made of iron";
        // each alone gets its own wording, and neither writes nothing.
        const bool ironbit = fb(w.flags, b_iron), iron = wa(wnr, 266) > 0;
        if (ironbit && iron)
            LINE("Iron equipment can get rusty from certain spell effects and from being underwater. Iron weapons also "
                 "deal extra damage to creatures that are vulnerable to iron.", "Made of iron");
        else if (ironbit)
            LINE("This attack will deal extra damage to creatures that are vulnerable to iron.", "Iron attack");
        else if (iron)
            LINE("This weapon can be affected by rust but will not deal extra damage to iron vulnerable creatures.",
                 "Partly made of iron");
        if (wa(wnr, 942) == 1)
            LINE("This weapon cannot be used by a unit that is usually mounted and has lost its mount.", "Not dismounted");
        if (wa(wnr, 943) == 1) LINE("This weapon cannot be used by a unit that is mounted.", "Not mounted");
    }
    endsubbox();
}

// Builds and shows the box once without waiting for the player. weaponchain fills the list and
// returns how many entries to draw; each becomes a section, with its index passed as place so that
// only the first is written as the main weapon. The exit shortcuts are added after the box is
// shown.
void weaponstatbuild(int wnr)
{
    fatalif(wnr < 0, "swb");
    int chain[weapchainmax + 1];
    const int n = weaponchain(wnr, chain, weapchainmax + 1);
    clearbox();
    SBS(0.9f);
    setboxwidthwrap(250);
    boxtitle("Weapon Stats");
    for (int i = 0; i < n; i++) swb(chain[i], i, weapon[chain[i]].name, 0);
    SBS(1);
    boxcontrol(aligncentre);
    boxtext(WAEXIT, "Exit");
    showbox(-1, -1);
    addshortcut(WAEXIT, key_esc);
    addshortcut(WAEXIT, key_return);
}

// Rebuilds the box after every result from modechange other than the exit button, so the contents
// are drawn afresh each time round. Returns only on exit.
void weaponstatbox(int wnr)
{
    fatalif(wnr < 0, "swb");
    for (;;) {
        weaponstatbuild(wnr);
        if (modechange(1, 0) == WAEXIT) return;
    }
}

// Writes one armor's section into a box being built; a number outside the table writes nothing.
// Shield protection is read straight from the piece's list, while head and body protection come
// from armorpiecevals. The shield flag found on the way decides how defence is presented.
void armorstats(int anr, const char *heading)
{
    if (anr < 0 || anr >= armorcap) return;
    const armrec &a = armor[anr];
    guiheading("%s", heading ? heading : a.name);
    boxcontrol(alignleft);
    bool shield = false;
    for (const armprot &p : a.prot) {
        // The protection list is ended by loc_none, so entries after that mark are not looked at.
        if (p.loc == loc_none) break;
        if (p.loc == loc_shield) {
            LINE("Protection is used to reduce the amount of damage from enemy blows. A shield only reduces damage if the "
                 "enemy gets a shield hit.", "Protection, Shield: %d", p.value);
            shield = true;
        }
    }
    // Condition 0 asks for the values of the undamaged piece, since this box describes the armor
    // type and not the copy some unit is wearing.
    const armorpiece v = armorpiecevals(anr, 0);
    constexpr const char *PROTHELP = "Protection is used to reduce the amount of damage from enemy blows. Protection "
                                     "from armor will have lesser effect if a unit already has a great deal of natural "
                                     "protection.";
    if (v.head > 0) LINE(PROTHELP, "Protection, Head: %d", v.head);
    if (v.body > 0) LINE(PROTHELP, "Protection, Body: %d", v.body);
    if (shield) {
        // A shield's defence is split in two: its encumbrance is shown as a defence penalty and
        // added back to the parry. With def 4 and enc 2 the lines read Defence -2 and Parry 6,
        // which still add up to 4. Other armor shows def unchanged.
        LINE("A negative defence value means that the unit will be easier to hit in combat. This is usually the case for "
             "heavy armor and shields.", "Defence: %d", -a.enc);
        LINE("An attack that would hit the unit's normal defence but miss its defence plus the parry hits the shield "
             "instead.", "Parry: %d", a.def + a.enc);
    } else {
        LINE("A negative defence value means that the unit will be easier to hit in combat. This is usually the case for "
             "heavy armor.", "Defence: %d", a.def);
    }
    LINE("It is very burdensome to fight with heavy armor. The encumbrance value will be added to the unit's fatigue for "
         "each attack in melee combat", "Encumbrance: %d", a.enc);
    if (a.type == 5 || a.type == 9) LINE(nullptr, "Map Movement Penalty: %d", armormovepen(anr));
    if (armorattr(anr, K(267)) > 0)
        LINE("Iron equipment can get rusty from certain spell effects and from being underwater.", "Made of iron");
    if (armorattr(anr, K(557)) > 0)
        LINE("This piece of armor is magic. Magic shields are less likely to break from hard blows and all type of magic "
             "armor is much more resistant to hostile magic that tries to destroy it.", "Magic");
    endsubbox();
}

// The number is checked before the loop because the name is read from the table on each pass, and
// because a bad number would otherwise give a box with nothing but an exit button.
void armorstatbox(int anr)
{
    if (anr < 0 || anr >= armorcap) return;
    for (;;) {
        clearbox();
        SBS(0.9f);
        setboxwidthwrap(250);
        boxtitle("Armor Stats");
        armorstats(anr, armor[anr].name);
        SBS(1);
        boxcontrol(aligncentre);
        boxtext(WAEXIT, "Exit");
        showbox(-1, -1);
        addshortcut(WAEXIT, key_esc);
        addshortcut(WAEXIT, key_return);
        if (modechange(1, 0) == WAEXIT) return;
    }
}

namespace {

// Column x positions of the table.
constexpr float cx_weapon = 0, cx_len = 110, cx_att = 135, cx_dmg = 160, cx_armor = 225, cx_prt = 350, cx_def = 375,
                cx_par = 400, cx_enc = 425;

// Writes one column title. x must be the same column constant that the cell routines use, or the
// titles and values drift apart.
void headcell(float x, const char *title, const char *help)
{
    boxtab(x);
    boxtextaligned(0, 0.3f, 0.3f, 0.3f, 1, "%s", title);
    if (help) boxtooltipstr(help);
}

// Writes the weapon half of a table row. The caller has checked that wnr is inside the table, has
// turned line breaks off, and has worked out att and range. The cells share the id WPNCLICK + wnr,
// so a click on any of them identifies the weapon.
void weaponcells(int unr, int wnr, int att, int range, bool missile)
{
    const int id = WPNCLICK + wnr;
    const weaprec &w = weapon[wnr];
    boxtab(cx_weapon);
    if (wa(wnr, 900) > 0) {
        boxtextcut(id, cx_len - cx_weapon - 4, "# %s", w.name);
        boxtooltipstr("If this weapon is used, another weapon will be skipped instead");
    } else {
        boxtextcut(id, cx_len - cx_weapon - 4, "%s", w.name);
    }
    boxtab(cx_len);
    if (missile) {
        boxtext(id, "r%d", range);
        boxtooltipstr("Maximum range in squares");
    } else {
        boxtext(id, "%d", weaponlength(unr, wnr));
        boxtooltipstr("Weapon length");
    }
    boxtab(cx_att);
    boxtext(id, "%d", att);
    boxtooltipstr(missile ? "Precision value for this attack" : "Attack value for this attack");
    boxtab(cx_dmg);
    // Kept at 64 bits because some effects store high marker bits in the damage value, such as bit
    // 50 for a net, and an int would lose them.
    int64_t dmg = w.dmg;
    const int str = getstr(unr);
    // Adds the unit's strength by the weapon's flags, with integer division. For strength 15 and
    // damage 6, a full strength weapon shows 21 and a twohanded one 24, as 15 / 4 gives 3. Half
    // strength gives 13 and one third gives 11. The quarter for twohanded weapons applies only
    // together with full strength.
    if (fb(w.flags, b_fullstr)) {
        dmg += str;
        if (fb(w.flags, b_twohanded)) dmg += str / 4;
    }
    if (fb(w.flags, b_halfstr)) dmg += str / 2;
    if (fb(w.flags, b_thirdstr)) dmg += str / 3;
    dmgtypetext(id, w.effect, dmg, w.flags);
    const int s = w.secondary;
    // Uses the same sign rule as the weapon section: negative is on a hit, positive on a wound.
    // Both tests keep the number inside the table before it is used, and 0 matches neither,
    // leaving the cell without a star.
    if (s < 0 && s > -weaponcap) {
        if (weapon[-s].aoe == 0) {
            boxtext(id, "*");
            boxtooltipstr("Anyone hit by this weapon will be struck by a special effect");
        } else {
            boxtext(id, "**");
            boxtooltipstr("There will be a special effect where this weapon strikes");
        }
    } else if (s > 0 && s < weaponcap) {
        boxtext(id, "*");
        boxtooltipstr("Anyone wounded by this weapon will be struck by a special effect");
    }
}

// Writes the armor half of a row. cond is the state of this unit's own copy: 0 intact, 1 damaged,
// 2 or more broken. It is passed to armorpiecevals for the protection shown and also picks the
// suffix after the name.
void armorcells(int anr, int cond)
{
    const int id = ARMCLICK + anr;
    const armrec &a = armor[anr];
    const armorpiece v = armorpiecevals(anr, cond);
    boxtab(cx_armor);
    boxtextcut(id, cx_prt - cx_armor - 4, cond == 1 ? "%s (damaged)" : cond >= 2 ? "%s (broken)" : "%s", a.name);
    boxtab(cx_prt);
    boxtext(id, "%d", v.prt);
    // Shields get the same split of defence and parry as in the armor box. For other pieces the
    // parry column is left empty and def is shown unchanged.
    if (a.prot[0].loc == loc_shield) {
        boxtab(cx_def);
        boxtext(id, "%d", -a.enc);
        boxtab(cx_par);
        boxtext(id, "%d", a.def + a.enc);
    } else {
        boxtab(cx_def);
        boxtext(id, "%d", a.def);
    }
    boxtab(cx_enc);
    boxtext(id, "%d", a.enc);
}

}  // namespace

// Draws the combined table for a unit, or nothing if the unit number is out of range. Weapons and
// armor are two independent lists set side by side: row i holds weapon slot i and armor slot i,
// which need have nothing to do with each other.
void wpnarmtable(int mnr, int unr, float width)
{
    (void)mnr;
    if (unr < 0 || unr >= MAXUNITS) return;
    SBS(0.85f);
    startsubbox(1);
    boxcontrol(alignleft);
    setnewlinemode(0);
    headcell(cx_weapon, "Weapon", nullptr);
    headcell(cx_len, "Len", "Weapon length. A longer weapon may repel an attacker whose weapon is shorter.");
    headcell(cx_att, "Att", "Attack value. The attack value rolls against the target's defence value to determine if it "
                            "is a hit or miss (or a shield hit).");
    headcell(cx_dmg, "Dmg", "Damage value. The damage value rolls against the target's protection value to determine "
                            "the amount of damage inflicted on a hit.");
    headcell(cx_armor, "Armor", nullptr);
    headcell(cx_prt, "Prt", "Armor protection value. This value will be added to the protection for the body part that "
                            "the armor covers");
    headcell(cx_def, "Def", "Defence bonus from wearing this armor. Defence bonuses from armors are usually negative, "
                            "meaning that it will be more difficult to evade attacks while wearing heavy armor.");
    headcell(cx_par, "Par", "Parry value for a shield. The parry value is added to a unit's defence and a hit in this "
                            "defence interval will be a hit on the shield.");
    headcell(cx_enc, "Enc", "Armor Encumbrance. This will be added to the unit's encumbrance value and make the unit get "
                            "exhausted quicker while fighting or casting spells.");
    setnewlinemode(1);
    const float half = width / 2 - 10;
    // Counts the rows for which gmw gave no weapon, and serves as the index for missile weapons.
    // If rows 0 and 1 hold gmw weapons, row 2 asks for missile weapon 0 and row 3 for 1. It
    // advances even when nothing is found, so one empty slot does not hide the next.
    int missile = 0;
    for (int i = 0; i < 10; i++) {
        int wnr = gmw(unr, i), att = 0, range = 0;
        bool ranged = false;
        if (wnr > 0) {
            att = gwa(unr, i);
        } else {
            wnr = getitemweapon(unr, missile);
            if (wnr > 0) {
                // Missile weapons do not go through gwa: their value is the unit's precision plus
                // the weapon's own bonus, capped at 100.
                att = std::min(getprec(unr) + weapon[wnr].att, 100);
                range = weaponrange(unr, missile);
                ranged = true;
            }
            missile++;
        }
        int cond = 0;
        const int anr = getarmor(unr, i, &cond, nullptr);
        const bool hasw = wnr > 0 && wnr < weaponcap, hasa = anr > 0 && anr < armorcap;
        // An empty row is skipped, not taken as the end, because a later slot may still hold a
        // weapon or a piece of armor.
        if (!hasw && !hasa) continue;
        setnewlinemode(0);
        const float shade = (i % 2) ? 0.08f : 0.03f;
        // The shading is drawn before the cells so that it lies behind their text. Each half is
        // shaded only if it has content. With a width of 500 the weapon band is 240 wide and the
        // armor band runs from 225 for 265.
        if (hasw) {
            boxtab(cx_weapon);
            boxrect(0, half, 1, 1, 1, shade);
        }
        if (hasa) {
            boxtab(cx_armor);
            boxrect(0, width - cx_armor - 10, 1, 1, 1, shade);
        }
        if (hasw) weaponcells(unr, wnr, att, range, ranged);
        if (hasa) armorcells(anr, cond);
        setnewlinemode(1);
    }
    endsubbox();
    // Sets back the value changed at the top of the table, so that whatever is added to the box
    // next is not affected. The early return comes before that change and needs no reset.
    SBS(1);
}
