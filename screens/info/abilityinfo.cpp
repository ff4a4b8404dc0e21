/*
 * Builds the heading and the explanation text of one ability icon for one unit, and shows them in
 * a box that stays up until Exit. abilityexplain is the dispatcher: wounds, heroic abilities,
 * immortality, resistances and far casting write their whole explanation and return. Other numbers
 * get a heading from a chain of fallbacks and a text from the ability's template, with some cases
 * adding lines about the unit's present state. Everything is written into buffers owned by the
 * caller and grown through addline, so a buffer must hold a terminated string, usually an empty
 * one, before the first line is added.
 */
#include "screens/info/abilityinfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "battle/magic/communion.h"
#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/items.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "runtime/english.h"
#include "screens/info/abilityicons.h"
#include "screens/info/abilityrows.h"
#include "screens/info/abilitytexts.h"
#include "screens/info/infohomes.h"
#include "screens/pretender/pretender.h"
#include "world/armies/armyval.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/battle/batvalues.h"
#include "world/provinces/landname.h"
#include "world/units/itemslots.h"
#include "world/units/monage.h"
#include "world/units/pronoun.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"

namespace {

// The Exit button and both shortcut keys carry this one id, so the loop in abilityinfo has a
// single value to wait for.
constexpr int AI_EXIT = 9;

ukey K(int n) { return static_cast<ukey>(n); }
// S and M read the same attribute and differ only in the last argument of unitattr, 1 against 0.
// The headings and texts below use both, so swapping one for the other can change the number
// shown.
long long S(int unr, int n) { return unitattr(unr, K(n), 1); }
long long M(int unr, int n) { return unitattr(unr, K(n), 0); }

// Appends a formatted line (a paragraph break before it when text is not
// empty), never past the end.
void addline(char *out, int size, const char *line)
{
    // The length is measured anew on each call, so out must already be terminated. Two more bytes
    // than the present text are asked for because a line needs its break, at least one character
    // and the terminator: with size 10, a text of 7 still takes a one-letter line, a text of 8
    // takes nothing. A longer line is cut by snprintf. The line goes in through %s, so percent
    // signs in it are kept.
    const size_t have = std::strlen(out);
    if (have + 2 >= static_cast<size_t>(size)) return;
    std::snprintf(out + have, static_cast<size_t>(size) - have, "%s%s", have ? "\n" : "", line);
}

// The text is a format for some kinds and plain for the others. herotext decides which by its
// switch on the kind, not by looking at the text.
struct heroname {
    int kind;
    const char *name;
    const char *text;
};
// An entry with %s marks needs its own case in herotext passing one pronoun per mark in the order
// of the sentence; without it the default case would print the marks as they stand. Kind 106 has
// four: his, him, He, his.
constexpr heroname heroes[] = {
    {1, "Enormous Strength", "This commander is far stronger than others of its kind."},
    {2, "Heroic Battle Prowess", "This commander attacks and defends with heroic skill."},
    {3, "Lightning Reflexes", "This commander is hard to hit and quick to parry."},
    {4, "Iron Will", "This commander's mind resists magic."},
    {5, "Valor", "This commander never flees a battle lightly."},
    {6, "Tough Skin", "This commander's skin turns blows aside."},
    {7, "Heroic Toughness", "This commander can take more wounds than others."},
    {8, "Heroic Quickness", "This commander acts faster in battle."},
    {9, "Heroic Precision", "This commander rarely misses with missiles and spells."},
    {10, "Heroic Endurance", "This commander tires slowly."},
    {11, "Unequaled Obesity", "This commander is larger and harder to move than anyone."},
    {12, "Extraordinary Agility", "This commander slips through the ranks of the enemy."},
    {100, "Awesome Presence", "Enemies hesitate to strike this commander."},
    {101, "Battle Bellow", "This commander's roar shakes the morale of %s enemies."},
    {102, "Legendary Command of the Undead", "This commander can lead many more undead."},
    {103, "Adept Research Ability", "This commander researches magic faster than others."},
    {104, "Third Eye", "This commander sees through illusions and darkness."},
    {105, "Legendary Daftness", "This commander's foolishness protects it from curses of the mind."},
    {106, "Legendary Cruelty",
     "This commander is renowned for %s cruelty and everyone fears %s. %s has an increased chance of dealing "
     "permanent afflictions on %s targets."},
    {107, "Soul Butcher", "%s slays the souls of those %s kills."},
    {108, "Fast Casting Ability", "This commander casts spells faster than others."},
    {109, "Troll Blood", "%s wounds close by themselves; %s regenerates in battle."},
    {110, "Legendary Berserker", "This commander goes berserk when wounded."},
    {111, "Unsurpassed Luck", "Blows often miss this commander by sheer luck."},
    {112, "Giant Blood", "%s grows larger and stronger than %s kind."},
    {113, "Jinn Blood", "%s blood burns; %s is hard to harm with fire."},
};

void herotext(int unr, char *heading, int hs, char *text, int ts)
{
    // A unit that is no commander gives a negative number here and falls back to kind 0. No table
    // entry has that kind, so it ends as "Unknown Ability 0" instead of reading com out of range.
    const int cnr = u2c(unr);
    const int kind = cnr >= 0 ? com[cnr].heroability : 0;
    const heroname *h = nullptr;
    for (const heroname &e : heroes)
        if (e.kind == kind) h = &e;
    char t[600];
    if (!h) {
        std::snprintf(heading, hs, "Unknown Ability %d", kind);
        std::snprintf(t, sizeof t, "The effect of this ability is unknown.");
    } else {
        std::snprintf(heading, hs, "%s", h->name);
        switch (kind) {
        case 101: std::snprintf(t, sizeof t, h->text, pron_his(unr)); break;
        case 106:
            std::snprintf(t, sizeof t, h->text, pron_his(unr), pron_him(unr), pron_He(unr), pron_his(unr));
            break;
        case 107: std::snprintf(t, sizeof t, h->text, pron_He(unr), pron_he(unr)); break;
        case 109: std::snprintf(t, sizeof t, h->text, pron_His(unr), pron_he(unr)); break;
        case 112: std::snprintf(t, sizeof t, h->text, pron_He(unr), pron_his(unr)); break;
        case 113: std::snprintf(t, sizeof t, h->text, pron_His(unr), pron_he(unr)); break;
        default: std::snprintf(t, sizeof t, "%s", h->text);
        }
    }
    text[0] = 0;
    // Two calls make two paragraphs: the ability first, then the Hall of Fame sentence, which
    // follows for an unknown kind as well.
    addline(text, ts, t);
    addline(text, ts,
            "Any commander entering the Hall of Fame gets a heroic ability that will become increasingly better while "
            "it remains in the Hall of Fame.");
}

void wounds(int unr, char *text, int ts)
{
    // One word of flags holds most of the wounds, a bit each. Lost eyes and arms are counts and
    // are read through getunitfx instead.
    const uint64_t c = getunitflags3(unr);
    auto has = [c](int b) { return (c >> b) & 1; };
    char l[200];
    text[0] = 0;
    if (has(0)) addline(text, ts, "Diseased (never heals, loses about one tenth of its HP each month and gets additional afflictions)");
    // Attribute 178 is stored as the difference from two eyes, so 0 means two, -1 one and 1 three.
    // n is what the unit was made with.
    const int n = static_cast<int>(S(unr, 178)) + 2;
    // k is the number of eyes left, never below 0 even when more losses are recorded than there
    // were eyes. With 178 at 1 and two losses, n is 3 and k is 1, which ends as "Lost 2 eyes".
    const int k = std::max(0, n - static_cast<int>(getunitfx(unr, K(802))));
    const char *his = pron_his(unr);
    // A blinded unit is told either that all its eyes are gone or, if some are left or it never
    // had any, that it is blind, the latter only with bit 12 set. The -9 penalties appear only in
    // this branch.
    if (isblinded(unr)) {
        if (k == 0 && n > 0) {
            if (n == 2)
                std::snprintf(l, sizeof l, "Lost both %s eyes (Att -9, Def -9, Prec -9)", his);
            else if (n == 1)
                std::snprintf(l, sizeof l, "Lost %s only eye (Att -9, Def -9, Prec -9)", his);
            else
                std::snprintf(l, sizeof l, "Lost all %s %d eyes (Att -9, Def -9, Prec -9)", his, n);
            addline(text, ts, l);
        } else if (has(12)) {
            addline(text, ts, "Blind (Att -9, Def -9, Prec -9)");
        }
    } else if (k < n) {
        // Here eyes are missing but the unit does not count as blinded. Losing the last eye is
        // therefore told without penalties, while a partial loss lists the smaller ones.
        if (n == 1) {
            std::snprintf(l, sizeof l, "Lost %s only eye", his);
        } else if (k > 0) {
            if (n - k == 1)
                std::snprintf(l, sizeof l, "Lost an eye (Att -2, Def -2, Prec -3)");
            else
                std::snprintf(l, sizeof l, "Lost %d eyes (Att -2, Def -2, Prec -3)", n - k);
        } else if (S(unr, 178) != 0) {
            std::snprintf(l, sizeof l, "Lost all %s %d eyes", his, n);
        } else {
            std::snprintf(l, sizeof l, "Lost both %s eyes", his);
        }
        addline(text, ts, l);
    } else if (n == 0 && getunitfx(unr, K(802)) > 0) {
        addline(text, ts, "Lost some unimportant body part (No effect)");
    }
    // The order of this table is the order of the lines in the box, not that of the bits.
    constexpr std::pair<int, const char *> plain[] = {
        {20, "Weakened (Str -4)"},
        {23, "Chest Wound (Enc +5, Str -1)"},
        {18, "Limp (CS -half, Att -1, Def -1, Map Move -4)"},
        {24, "Crippled (CS 2, Att -4, Def -4, Map Move -75%)"},
        {26, "Never Healing Wound (20 percent HP reduction)"},
        {22, "Mute (Ldr divided by four, halved magic skills)"},
        {21, "Battle Fright (Morale -5)"},
    };
    for (const auto &[b, t] : plain)
        if (has(b)) addline(text, ts, t);
    // The two are exclusive in the text: a unit with both bits set is shown only as feeble minded.
    if (has(25))
        addline(text, ts, "Feeble Minded (Att -1, Def -1, Prec -1, MR -5, Ldr divided by four, magic skill 0)");
    else if (has(37))
        addline(text, ts, "Dementia (MR -2, halved Ldr, reduced research, episodes of inactivity in combat)");
    if (has(49)) addline(text, ts, "Slayed Soul (Immortality doesn't help against this)");
    // The number of arms lost. The wording depends on how it compares with s: two lost of two is
    // "both arms" and no weapons, two lost of four is "Lost two arms" and merely fewer items. The
    // strength penalty named equals the number lost.
    const int a = static_cast<int>(getunitfx(unr, K(800)));
    // Compared with the arms and heads the type is made with, not those
    // the unit has left.
    const int s = nbrslots(-1, unit[unr].mnr, 1);
    if (a == 1)
        addline(text, ts, s < 2 ? "Lost the arm (Str -1, unable to wield weapons)"
                                : "Lost an arm (Str -1, cannot use as many items as before)");
    else if (a == 2)
        addline(text, ts, a >= s ? "Lost both arms (Str -2, unable to wield weapons)"
                                 : "Lost two arms (Str -2, cannot use as many items as before)");
    else if (a > 2) {
        if (a >= s)
            std::snprintf(l, sizeof l, "Lost all %d arms (Str -%d, unable to wield weapons)", a, a);
        else
            std::snprintf(l, sizeof l, "Lost %d arms (Str -%d, cannot use as many items as before)", a, a);
        addline(text, ts, l);
    }
    // Bit 4 only says that something is missing. uas may supply the wording in t; when it returns
    // false or leaves t empty, the vague sentence is used, so the wound never goes unmentioned.
    if (has(4)) {
        int w = 0, r = 0, f = 0;
        char t[101] = "";
        if (uas(unr, &w, &r, &f, t) && t[0])
            addline(text, ts, t);
        else
            addline(text, ts, "It feels like something is missing (No effect)");
    }
    if (has(31))
        addline(text, ts, nbrslots(-1, unit[unr].mnr, 3) > 1 ? "Lost a head (pity, you cannot use as many helmets)"
                                                   : "Lost the head (pity, you cannot use helmets any longer)");
}

void immortality(int unr, const char *what, char *heading, int hs, char *text, int ts)
{
    // Attribute 150 is an offset from three months, and the result is held to at least one: 0
    // gives 3, -1 gives 2, and -2 or lower gives 1.
    const int months = std::max(1, static_cast<int>(S(unr, 150)) + 3);
    const int home = unit[unr].homelnr;
    // Attribute 665 takes precedence over the other headings. Otherwise the home is named only
    // outside battle and when the unit has a home number above 0; in the remaining cases the
    // heading gives just the months.
    if (S(unr, 665) > 0)
        std::snprintf(heading, hs, "%s (spring)", what);
    else if (!inbattle() && home > 0)
        std::snprintf(heading, hs, "%s (%s, %d months)", what, landname(home, unit[unr].owner, 0), months);
    else
        std::snprintf(heading, hs, "%s (%d months)", what, months);
    char t[300];
    std::snprintf(t, sizeof t,
                  "When this being is killed it reforms in its home province after %d months, unless its home is "
                  "lost.",
                  months);
    text[0] = 0;
    addline(text, ts, t);
    if (S(unr, 153) > 0) addline(text, ts, "This immortal will take extra time to reform if it has died far away from its home.");
}

// The row's text for the ability with the given numbers, without the row's
// own trigger: the headings that differ from the icon.
bool fixedheading(int unr, int nr, char *h, int hs)
{
    // True means the heading is final; false sends abilityexplain on to the tooltip. The numbers
    // are read straight from the attributes, without asking whether the row would show the icon,
    // so a heading here can carry a 0.
    switch (nr) {
    case 6: std::snprintf(h, hs, "Causes Fear (%lld)", S(unr, 183) + S(unr, 1089)); return true;
    case 464: std::snprintf(h, hs, "Causes Dread (%lld)", S(unr, 183) + S(unr, 1089)); return true;
    case 29: std::snprintf(h, hs, "Horror Mark"); return true;
    case 33: std::snprintf(h, hs, "Twiceborn Enchantment"); return true;
    case 332: std::snprintf(h, hs, "Rebirth Enchantment"); return true;
    case 50: std::snprintf(h, hs, "Flaming Missiles (8 AP damage)"); return true;
    case 352: std::snprintf(h, hs, "Poison Missiles (5 AN damage on damage)"); return true;
    case 70: std::snprintf(h, hs, "Air Shield (%d)", getairshield(unr)); return true;
    case 85: {
        // Without a positive attribute 410 the size limit shown is 9.
        const long long big = M(unr, 410);
        std::snprintf(h, hs, "Sailing (size points %lld, max size %lld)", S(unr, 112), big > 0 ? big : 9);
        return true;
    }
    case 91: std::snprintf(h, hs, "Cursed Luck (%lld turns left)", S(unr, 255)); return true;
    case 93: std::snprintf(h, hs, "Dragon Master (%lld)", S(unr, 270)); return true;
    case 445: std::snprintf(h, hs, "Corpse Crafter (%lld)", S(unr, 154)); return true;
    case 98: std::snprintf(h, hs, "Decay"); return true;
    case 99: std::snprintf(h, hs, "Old Age"); return true;
    case 103: std::snprintf(h, hs, "Strength of the Spring (%lld)", S(unr, 231)); return true;
    case 104: std::snprintf(h, hs, "Strength of the Summer (%lld)", S(unr, 232)); return true;
    case 105: std::snprintf(h, hs, "Strength of the Autumn (%lld)", S(unr, 233)); return true;
    case 106: std::snprintf(h, hs, "Strength of the Winter (%lld)", S(unr, 234)); return true;
    case 117: std::snprintf(h, hs, "Army Healer (%lld)", S(unr, 212)); return true;
    case 144: std::snprintf(h, hs, "Defence Organizer"); return true;
    case 145: std::snprintf(h, hs, "Ice Protection"); return true;
    case 240: std::snprintf(h, hs, "Poisonous Skin"); return true;
    case 246: std::snprintf(h, hs, "Philosopher"); return true;
    case 284: std::snprintf(h, hs, "Sleep Aura"); return true;
    case 156: std::snprintf(h, hs, "Gift of Water Breathing (%lld size points)", S(unr, 111)); return true;
    case 201: std::snprintf(h, hs, "Reality Aura (%lld)", S(unr, 296)); return true;
    case 248: std::snprintf(h, hs, "Commands a Slave Vessel"); return true;
    case 249: std::snprintf(h, hs, "Is a Slave Vessel"); return true;
    case 251: std::snprintf(h, hs, "Poison Weapons (%lld poison damage)", S(unr, 538)); return true;
    case 253: std::snprintf(h, hs, "Thunder Weapons (%lld AN dmg + 3 AN fatigue dmg)", S(unr, 546)); return true;
    case 254: std::snprintf(h, hs, "Cold Weapons (%lld damage)", S(unr, 549)); return true;
    case 260: std::snprintf(h, hs, "Unholy Weapons (%lld AP damage)", M(unr, 544)); return true;
    case 252: std::snprintf(h, hs, "Flaming Weapons (%lld AP damage)", S(unr, 545)); return true;
    case 258: std::snprintf(h, hs, "Death Weapons (%lld AN+MR damage)", S(unr, 540)); return true;
    case 259: std::snprintf(h, hs, "Solar Weapons (%lld AP damage)", M(unr, 543)); return true;
    case 263: case 264: std::snprintf(h, hs, "Bear Tattoo"); return true;
    case 265: case 266: std::snprintf(h, hs, "Horse Tattoo"); return true;
    case 267: case 268: std::snprintf(h, hs, "Wolf Tattoo"); return true;
    case 269: case 270: std::snprintf(h, hs, "Boar Tattoo"); return true;
    case 271: case 272: std::snprintf(h, hs, "Snake Tattoo"); return true;
    case 321: std::snprintf(h, hs, "Promotion (%lld)", S(unr, 1145)); return true;
    case 329: std::snprintf(h, hs, "Lab Promotion (%lld)", S(unr, 1146)); return true;
    // The attribute is shown with its sign turned: -30 reads as "Veil Army (30)".
    case 336: std::snprintf(h, hs, "Veil Army (%lld)", -S(unr, 419)); return true;
    case 354: std::snprintf(h, hs, "Draining Weapons (%lld AN lifedrain)", S(unr, 1032)); return true;
    case 355: std::snprintf(h, hs, "Acid Weapons (%lld AP)", S(unr, 1034)); return true;
    case 356: std::snprintf(h, hs, "Slowing Weapons"); return true;
    case 374: std::snprintf(h, hs, "Poison Explosion of Death (AoE %lld)", S(unr, 1078)); return true;
    case 375: std::snprintf(h, hs, "Disease Explosion of Death (AoE %lld)", S(unr, 1062)); return true;
    case 376: std::snprintf(h, hs, "Paralyzing Explosion of Death (AoE %lld)", S(unr, 204)); return true;
    case 377: std::snprintf(h, hs, "Fire Explosion of Death (10 AP damage)"); return true;
    case 435: std::snprintf(h, hs, "Shock Explosion on Death (1 AN capped damage)"); return true;
    case 426: std::snprintf(h, hs, "Scar Souls"); return true;
    case 18: std::snprintf(h, hs, "Experience"); return true;
    case 31: std::snprintf(h, hs, "Unholy"); return true;
    case 45: std::snprintf(h, hs, "Divine Armaments"); return true;
    case 125: std::snprintf(h, hs, "Diseased"); return true;
    case 305: std::snprintf(h, hs, "Unbound Servant"); return true;
    case 307: std::snprintf(h, hs, "Part Magic Being"); return true;
    case 362: std::snprintf(h, hs, "Despair"); return true;
    case 440: std::snprintf(h, hs, "False Supplies (%lld)", S(unr, 123)); return true;
    default: return false;
    }
}

// Each entry fills exactly one of the two texts, and abilityexplain picks the formula by which one
// is set. res takes two numbers, the points and the percentage; sus takes one, the limit of the
// extra damage.
struct resistance {
    int nr, key;
    const char *res, *sus;
};
// Each attribute serves two icons, one for the resistance and one for the vulnerability: 1 and 75
// both read 198. The icon number, not the sign of the value, chooses the sentence.
constexpr resistance resists[] = {
    {1, 198, "Damage from heat and fire is reduced by %d points plus a %d%% reduction of any remaining damage.",
     nullptr},
    {2, 201, "Damage from cold and frost is reduced by %d points plus a %d%% reduction of any remaining damage.",
     nullptr},
    {3, 200, "Damage from poison is reduced by %d points plus a %d%% reduction of any remaining damage.", nullptr},
    {4, 199, "Damage from lightning and shock is reduced %d points plus a %d%% reduction of any remaining damage.",
     nullptr},
    {369, 202, "Damage from Acid is reduced %d points plus a %d%% reduction of any remaining damage.", nullptr},
    {75, 198, nullptr, "All fire attacks on this creature will have their damage doubled, but the extra damage can not exceed %d points."},
    {76, 201, nullptr, "All cold attacks on this creature will have their damage doubled, but the extra damage can not exceed %d points."},
    {109, 200, nullptr, "All poison attacks on this creature will have their damage doubled, but the extra damage can not exceed %d points."},
    {110, 199, nullptr, "All shock attacks on this creature will have their damage doubled, but the extra damage can not exceed %d points."},
    {370, 202, nullptr, "Damage from Acid is doubled, up to a maximum of %d points of extra damage."},
};

// The ability's own text with the unit's numbers in place of its marks.
void plaintext(int unr, int nr, char *text, int ts)
{
    const char *t = abilitytextof(nr);
    if (!t) return;
    abilityvalue v;
    // The result is ignored on purpose of the zeros: when the row would not show the ability, v
    // stays all zero, so the text still appears with 0 for its numbers and nothing for its word.
    abilityshows(unr, -1, nr, &v);
    if (nr == 440) v.v1 = S(unr, 123);  // shown by no icon: the sum itself
    char out[1200];
    size_t n = 0;
    // Copies an inserted value and stops one byte short of the end, leaving room for the
    // terminator written after the loop.
    auto put = [&](const char *s) {
        for (; *s && n + 1 < sizeof out; s++) out[n++] = *s;
    };
    for (const char *p = t; *p && n + 1 < sizeof out; p++) {
        char num[40];
        // The marks are @1 and @2 for the whole numbers, @s for the word and @f for the number
        // with one decimal. Any other @ is copied as an ordinary character. Looking at p[1] is
        // fine even for a last @, since it then meets the terminator.
        if (p[0] == '@' && (p[1] == '1' || p[1] == '2' || p[1] == 's' || p[1] == 'f')) {
            if (p[1] == 's') {
                put(v.str ? v.str : "");
            } else {
                if (p[1] == 'f')
                    std::snprintf(num, sizeof num, "%.1f", v.f);
                else
                    std::snprintf(num, sizeof num, "%lld", p[1] == '1' ? v.v1 : v.v2);
                put(num);
            }
            // Steps over the second character of the mark; the loop itself steps over the @.
            p++;
            continue;
        }
        out[n++] = *p;
    }
    out[n] = 0;
    addline(text, ts, out);
}

}  // namespace

void abilityexplain(int unr, int nr, char *h, int hs, char *text, int ts)
{
    // Both buffers are emptied before any return. The helpers append to them, and abilityinfo
    // tests the first character of each to decide whether to print it, so a number without an
    // explanation gives an empty heading and text instead of leftovers.
    h[0] = 0;
    text[0] = 0;
    if (unr < 0 || unr >= MAXUNITS) return;
    char t[1000];
    if (nr == 0 || nr == 277) {
        std::snprintf(h, hs, "Battle Wounds");
        wounds(unr, text, ts);
        return;
    }
    if (nr == 22) {
        herotext(unr, h, hs, text, ts);
        return;
    }
    if (nr == 9 || nr == 291) {
        immortality(unr, nr == 9 ? "Immortality" : "Dominion Immortality", h, hs, text, ts);
        return;
    }
    // These numbers leave both buffers empty. The families handled above must come first only in
    // the sense that they return before the general path, which would otherwise write a second
    // heading and text.
    if (nr == 358 || nr > 465 || nr < 0) return;
    for (const resistance &r : resists) {
        if (r.nr != nr) continue;
        // A resistance of 5 reads as 5 points plus 10 percent of the rest. For a vulnerability the
        // value is normally negative, so -5 is shown as a limit of 5 points.
        const int v = static_cast<int>(S(unr, r.key));
        abilitytip(unr, -1, nr, h, hs);
        if (r.res) {
            std::snprintf(t, sizeof t, r.res, v, 2 * v);
        } else {
            std::snprintf(t, sizeof t, r.sus, v < 0 ? -v : v);
        }
        addline(text, ts, t);
        return;
    }
    if (nr == 281) {
        static constexpr const char *paths[10] = {"Fire",  "Air",    "Water",   "Earth", "Astral",
                                                  "Death", "Nature", "Glamour", "Blood", "Priest"};
        // Attributes 40 to 49 follow the order of paths, so 44 is Astral; the two must stay in
        // step. Each bonus other than 0 adds its own line, which makes this heading several lines
        // long, and the three group bonuses follow the single paths.
        for (int p = 0; p < 10; p++)
            if (const long long v = M(unr, 40 + p); v != 0) {
                std::snprintf(t, sizeof t, "Far Caster (%s, %lld)", paths[p], v);
                addline(h, hs, t);
            }
        for (const auto &[k, w] : {std::pair{24, "Sorcery"}, std::pair{23, "Elements"}, std::pair{25, "All"}})
            if (const long long v = S(unr, k); v != 0) {
                std::snprintf(t, sizeof t, "Far Caster (%s, %lld)", w, v);
                addline(h, hs, t);
            }
        std::snprintf(t, sizeof t,
                      "This unit can cast certain spells and rituals farther than other mages. Ritual range is "
                      "increased this number of provinces, while combat spell range is increased by %d%% per point "
                      "in this ability.",
                      25);
        addline(text, ts, t);
        return;
    }
    // The heading is sought in three steps: the fixed wording, then the row's tooltip, then the
    // row's bare text with zeros for its numbers. The last step is needed because abilitytip gives
    // an empty text for an ability the row would not show.
    if (!fixedheading(unr, nr, h, hs)) abilitytip(unr, -1, nr, h, hs);
    if (!h[0]) {
        for (const abilityrow &row : abilityrows)
            if (row.nr == nr) {
                std::snprintf(h, hs, row.text, 0, 0);
                break;
            }
    }
    switch (nr) {
    case 67: {
        const int n = countcasterench(unr);
        if (n == 1)
            addline(text, ts, "This unit has created a global enchantment. The enchantment will fall if this unit dies.");
        else {
            std::snprintf(t, sizeof t,
                          "This unit has created %d global enchantments. The enchantments will fall if this unit dies.",
                          n);
            addline(text, ts, t);
        }
        return;
    }
    // The penalties all derive from g. For g of 3 they are Str, Att and Def -3, Prec -1 as the
    // half is rounded down, Enc +3, HP and CS -15 percent and MM -6. MM stops at 6, so a g of 4 no
    // longer raises it.
    case 99: {
        const int g = getoldage(unr);
        std::snprintf(t, sizeof t, "Current Age: %d", unit[unr].age);
        addline(text, ts, t);
        std::snprintf(t, sizeof t, "Start of old age: %d", getunitmaxage(unr));
        addline(text, ts, t);
        std::snprintf(t, sizeof t, "Penalties: Str -%d, Att  -%d, Def -%d, Prec -%d, Enc +%d, HP -%d%%, CS -%d%%, MM -%d",
                      g, g, g, g / 2, g, 5 * g, 5 * g, std::min(2 * g, 6));
        addline(text, ts, t);
        return;
    }
    // Calls plaintext itself and returns, so that the ability's text comes before the province and
    // is not added again after the switch.
    case 33:
        plaintext(unr, nr, text, ts);
        std::snprintf(t, sizeof t, "Ritual cast in: %s", landname(unit[unr].homelnr, unit[unr].owner, 0));
        addline(text, ts, t);
        return;
    case 242:
        std::snprintf(t, sizeof t,
                      "This unit eats up to %lld corpses per month if they are available in the province. Each corpse "
                      "will give the unit %lld extra hit points. Maximum HP can be raised at most %lld points. Consumed "
                      "corpses will decay at a rate of about 1 every second month.",
                      S(unr, 236), S(unr, 237), S(unr, 239) ? S(unr, 239) : 5000);
        addline(text, ts, t);
        return;
    default: break;
    }
    plaintext(unr, nr, text, ts);
    if (nr == 193) {
        std::snprintf(t, sizeof t, "Home province: %s", landname(unit[unr].homelnr, unit[unr].owner, 0));
        addline(text, ts, t);
    }
    // Only a commander has units to count, hence the test before u2c's result is used. The total
    // is the same attribute 112 that the heading shows, and the warning is added when sailcapacity
    // gives 0.
    if (nr == 85 && u2c(unr) >= 0) {
        const int c = u2c(unr);
        std::snprintf(t, sizeof t, "Used size points: %d/%lld", comunits_total(c), S(unr, 112));
        addline(text, ts, t);
        if (sailcapacity(c) == 0) addline(text, ts, "Currently the commander is not able to sail with his units.");
    }
    if ((nr == 221 || nr == 428 || nr == 430) && inbattle() && u2c(unr) >= 0) {
        // One number serves twice: it tells commbrs which kind of slaves to count and picks the
        // word from kinds, so 428 gives 1 and "sabbath". The line needs a battle and a commander,
        // as both calls take the commander's number.
        const int kind = nr == 221 ? 0 : nr == 428 ? 1 : 2;
        const int n = commbrs(u2c(unr), 0, unit[unr].lnr, kind);
        static constexpr const char *kinds[3] = {"communion", "sabbath", "chorus"};
        std::snprintf(t, sizeof t, "Number of %s slaves: %d, Magic boost: %d", kinds[kind], n,
                      commbonus(u2c(unr), pg_all));
        addline(text, ts, t);
    }
}

void abilityinfo(int unr, int nr)
{
    if (unr < 0) return;
    if (unr >= MAXUNITS) return;
    // Number 12 has a box of its own, made for the unit's owner and not for the unit, so none of
    // the texts here are used for it.
    if (nr == 12) {
        blessinfobox(unit[unr].owner, -9);
        return;
    }
    char heading[1000], text[4000];
    // The texts are made once, while the box is rebuilt from them on each turn of the loop until
    // modechange returns the Exit id.
    abilityexplain(unr, nr, heading, sizeof heading, text, sizeof text);
    for (;;) {
        clearbox();
        setboxwidthwrap(450);
        boxvspace(5);
        setnewlinemode(0);
        boxtab(10);
        boxspritescaled(0, 10, nr, 0, 1.25f);
        boxcontrol(item_alignleft);
        boxtab(50);
        // Heading and text are passed as arguments, never as the format, because they contain
        // percent signs such as "Map Move -75%".
        if (heading[0]) boxtext(0, "%s", heading);
        setnewlinemode(1);
        if (text[0]) {
            boxvspace(8);
            SBS(0.85f);
            boxtext(0, "%s", text);
            // Put back to 1 so that the smaller setting covers the explanation alone and not the
            // Exit button added after it.
            SBS(1);
        }
        boxcontrol(item_aligncentre);
        boxvspace(5);
        boxtext(AI_EXIT, "Exit");
        showbox(-1, -1);
        addshortcut(AI_EXIT, key_esc);
        addshortcut(AI_EXIT, key_return);
        if (modechange(1, 0) == AI_EXIT) return;
    }
}
