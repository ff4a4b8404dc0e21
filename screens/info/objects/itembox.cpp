#include <algorithm>
#include <array>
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
#include "screens/battleview/homes.h"  // home: the spell card
#include "screens/info/objects/objectboxes.h"
#include "screens/info/wpnarm.h"
#include "world/nations/nation.h"
#include "world/nations/names.h"
#include "world/tables/armor.h"
#include "world/tables/dscr.h"
#include "world/tables/forgecost.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "world/tables/weapon.h"
#include "world/units/statterms.h"

namespace {

constexpr int alignleft = 8;
constexpr int aligncentre = 9;
constexpr int ITEMEXIT = 999;
constexpr int ITEMNUMBER = 1;
constexpr int ITEMSPELL = 1000;

// Row flags of the item ability table.
enum : int {
    ab_needmask = 0x1,   // the value must meet the row's mask; no flag line
    ab_range = 0x2,      // "%s: +%d prov / +%d%%"
    ab_monname = 0x4,    // the monster type the value names follows
    ab_plus11 = 0x10,    // the value shown plus 11
    ab_plural = 0x40,    // the plural of the monster type the value names
    ab_nopos = 0x100,    // positive values are not shown
    ab_noneg = 0x200,    // negative values are not shown
    ab_abs = 0x400,      // the size of the value
};

struct abilityrow {
    const char *name;
    const char *fmt;    // "" the name alone
    int sprite;         // frame of sprite file 10, -1 none
    int key, key2;      // item attributes; key2 read when key gives 0
    int64_t valmask;
    uint64_t mask[3];   // over the item's three flag words
    int flags;
};

// What items can grant, in the order the box lists it.
constexpr abilityrow itemabilities[] = {
    {"Research", "+%d", 360, 121, 0, 0, {0, 0, 0}, 0},
    {"Fire Magic", "+%d", 370, 10, 0, 0, {0, 0, 0}, 0},
    {"Air Magic", "+%d", 371, 11, 0, 0, {0, 0, 0}, 0},
    {"Water Magic", "+%d", 372, 12, 0, 0, {0, 0, 0}, 0},
    {"Earth Magic", "+%d", 373, 13, 0, 0, {0, 0, 0}, 0},
    {"Astral Magic", "+%d", 374, 14, 0, 0, {0, 0, 0}, 0},
    {"Death Magic", "+%d", 375, 15, 0, 0, {0, 0, 0}, 0},
    {"Nature Magic", "+%d", 376, 16, 0, 0, {0, 0, 0}, 0},
    {"Glamour Magic", "+%d", 377, 17, 0, 0, {0, 0, 0}, 0},
    {"Blood Magic", "+%d", 378, 18, 0, 0, {0, 0, 0}, 0},
    {"Priest", "+%d", 379, 19, 0, 0, {0, 0, 0}, 0},
    {"Elemental", "+%d", 380, 20, 0, 0, {0, 0, 0}, 0},
    {"Sorcery", "+%d", 381, 21, 0, 0, {0, 0, 0}, 0},
    {"Magic", "+%d", 382, 22, 0, 0, {0, 0, 0}, 0},
    {"Fire Spell Range", "+%d%%", 383, 40, 0, 0, {0, 0, 0}, ab_range},
    {"Air Spell Range", "+%d%%", 383, 41, 0, 0, {0, 0, 0}, ab_range},
    {"Water Spell Range", "+%d%%", 383, 42, 0, 0, {0, 0, 0}, ab_range},
    {"Master Ritualist", "+%d", 384, 463, 0, 0, {0, 0, 0}, 0},
    {"Penetration", "+%d", 385, 162, 0, 0, {0, 0, 0}, 0},
    {"Fast Casting", "+%d%%", 386, 613, 0, 0, {0, 0, 0}, 0},
    {"Forge Bonus", "+%d%%", 387, 118, 0, 0, {0, 0, 0}, 0},
    {"Hit Points", "+%d", 310, 305, 0, 0, {0, 0, 0}, 0},
    {"Magic Resistance", "+%d", 314, 161, 0, 0, {0, 0, 0}, 0},
    {"Morale", "+%d", 320, 308, 0, 0, {0, 0, 0}, 0},
    {"Strength", "+%d", 312, 1058, 0, 0, {0, 0, 0}, 0},
    {"Attack Skill", "+%d", 313, 1057, 0, 0, {0, 0, 0}, 0},
    {"Defence Skill", "+%d", 319, 377, 0, 0, {0, 0, 0}, 0},
    {"Precision", "+%d", 318, 181, 0, 0, {0, 0, 0}, 0},
    {"Ambidextrous", "+%d", 388, 217, 0, 0, {0, 0, 0}, 0},
    {"Supply Bonus", "+%d", 389, 122, 0, 0, {0, 0, 0}, 0},
    {"Reinvigoration", "+%d", 390, 117, 0, 0, {0, 0, 0}, 0},
    {"Healing", "%d%%", 391, 354, 0, 0, {0, 0, 0}, 0},
    {"Disease Healing", "%d", 392, 355, 0, 0, {0, 0, 0}, 0},
    {"Chaos Power", "+%d", 393, 416, 0, 0, {0, 0, 0}, 0},
    {"Magic Power", "+%d", 394, 324, 0, 0, {0, 0, 0}, 0},
    {"Death Power", "+%d", 395, 484, 0, 0, {0, 0, 0}, 0},
    {"Sloth Power", "+%d", 396, 529, 0, 0, {0, 0, 0}, 0},
    {"Dark Power", "+%d", 397, 293, 0, 0, {0, 0, 0}, 0},
    {"Cold Power", "+%d", 398, 176, 0, 0, {0, 0, 0}, 0},
    {"Heat Power", "+%d", 399, 177, 0, 0, {0, 0, 0}, 0},
    {"Storm Power", "+%d", 400, 174, 0, 0, {0, 0, 0}, 0},
    {"Dominion Power", "+%d", 401, 694, 0, 0, {0, 0, 0}, 0},
    {"Fire Resistance", "+%d", 402, 198, 0, 0, {0, 0, 0}, 0},
    {"Shock Resistance", "+%d", 403, 199, 0, 0, {0, 0, 0}, 0},
    {"Cold Resistance", "+%d", 404, 201, 0, 0, {0, 0, 0}, 0},
    {"Poison Resistance", "+%d", 405, 200, 0, 0, {0, 0, 0}, 0},
    {"Awe", "+%d", 406, 105, 0, 0, {0, 0, 0}, 0},
    {"Animal Awe", "+%d", 407, 646, 0, 0, {0, 0, 0}, 0},
    {"Halt Heretic", "+%d", 408, 327, 0, 0, {0, 0, 0}, 0},
    {"Fear", "+%d", 409, 183, 0, 0, {0, 0, 0}, 0},
    {"Inspirational", "+%d", 410, 368, 0, 0, {0, 0, 0}, 0},
    {"Leadership", "+%d", 411, 157, 0, 0, {0, 0, 0}, 0},
    {"Task Master", "+%d", 412, 379, 0, 0, {0, 0, 0}, 0},
    {"Magic Command", "+%d", 413, 158, 0, 0, {0, 0, 0}, 0},
    {"Undead Command", "+%d", 414, 159, 0, 0, {0, 0, 0}, 0},
    {"Gold Production", "+%d", 415, 452, 0, 0, {0, 0, 0}, 0},
    {"Darkvision", "+%d%%", 416, 281, 0, 0, {0, 0, 0}, 0},
    {"True Sight", "", 417, 1011, 0, 0, {0, 0, 0}, 0},
    {"Spirit Sight", "", 418, 607, 0, 0, {0, 0, 0}, 0},
    {"Ice Protection", "+%d", 419, 191, 0, 0, {0, 0, 0}, 0},
    {"Heat", "%d", 420, 316, 0, 0, {0, 0, 0}, 0},
    {"Chill", "%d", 421, 220, 0, 0, {0, 0, 0}, 0},
    {"Siege Strength", "+%d", 422, 125, 0, 0, {0, 0, 0}, 0},
    {"Spy", "", 423, 214, 0, 0, {0, 0, 0}, 0},
    {"Assassin", "", 424, 213, 0, 0, {0, 0, 0}, 0},
    {"Seduction Ability", "%d", 425, 298, 0, 0, {0, 0, 0}, 0},
    {"Scale Walls", "", 426, 483, 0, 0, {0, 0, 0}, 0},
    {"Heretic", "+%d", 427, 184, 0, 0, {0, 0, 0}, 0},
    {"Invulnerability", "%d", 428, 382, 0, 0, {0, 0, 0}, 0},
    {"Patrol Bonus", "+%d", 429, 170, 0, 0, {0, 0, 0}, 0},
    {"Void Sanity", "%d", 430, 277, 0, 0, {0, 0, 0}, 0},
    {"Resource Bonus", "+%d", 431, 407, 0, 0, {0, 0, 0}, 0},
    {"Mine Resource Bonus", "+%d", 432, 408, 0, 0, {0, 0, 0}, 0},
    {"Pillage", "+%d", 433, 131, 0, 0, {0, 0, 0}, 0},
    {"Berserker", "+%d", 434, 190, 0, 0, {0, 0, 0}, 0},
    {"Air Shield", "%d%%", 435, 208, 0, 0, {0, 0, 0}, 0},
    {"Fire Shield", "%d", 436, 652, 0, 0, {0, 0, 0}, 0},
    {"Flying", "", 437, 229, 0, 0, {0, 0, 0}, 0},
    {"Fly Speed", "%d", 438, 230, 0, 0, {0, 0, 0}, 0},
    {"Stealth Boost", "+%d", 439, 390, 0, 0, {0, 0, 0}, 0},
    {"Invisibility", "", 440, 608, 0, 0, {0, 0, 0}, 0},
    {"Mountain Survival", "", 441, 421, 0, 0, {0, 0, 0}, 0},
    {"Forest Survival", "", 442, 422, 0, 0, {0, 0, 0}, 0},
    {"Swamp Survival", "", 443, 424, 0, 0, {0, 0, 0}, 0},
    {"Waste Survival", "", 444, 423, 0, 0, {0, 0, 0}, 0},
    {"Water Breathing", "", 445, 110, 0, 0, {0, 0, 0}, 0},
    {"Gift of Water Breathing", "%d", 446, 111, 0, 0, {0, 0, 0}, 0},
    {"Map Move", "+%d", 447, 426, 0, 0, {0, 0, 0}, 0},
    {"Swiftness", "+%d%%", 448, 595, 0, 0, {0, 0, 0}, 0},
    {"end", "", -1, -999, 0, 0, {0, 0, 0}, 0},
};

int64_t itemattrval(int inr, int key)
{
    if (key <= 0) return 0;
    for (const itemattrpair &p : item[inr].attr) {
        if (p.key == 0) break;
        if (p.key == key) return p.value;
    }
    return 0;
}

// The row's value line: false when the item's value is one the row leaves
// out.
bool valueline(const abilityrow &r, int64_t v, char *out, size_t size)
{
    if (v == 0) return false;
    if ((r.flags & ab_nopos) && v > 0) return false;
    if ((r.flags & ab_noneg) && v < 0) return false;
    if ((r.flags & ab_needmask) && !(v & r.valmask)) return false;
    long long shown = v;
    if (r.flags & ab_abs) shown = v < 0 ? -v : v;
    if (r.flags & ab_plus11) shown += 11;
    char value[200] = "";
    if (r.flags & ab_range) {
        std::snprintf(out, size, "%s: +%lld prov / +%lld%%", r.name, shown, 25 * shown);
        return true;
    }
    if (r.fmt[0]) std::snprintf(value, sizeof value, r.fmt, static_cast<int>(shown));
    if (r.flags & (ab_monname | ab_plural)) {
        const int m = v > 0 && v < monstercap ? static_cast<int>(v) : 0;
        const size_t n = std::strlen(value);
        std::snprintf(value + n, sizeof value - n, "%s%s", n ? " " : "",
                      m > 0 ? monnamecount(m, (r.flags & ab_plural) ? 2 : 1) : "???");
    }
    if (value[0])
        std::snprintf(out, size, "%s: %s", r.name, value);
    else
        std::snprintf(out, size, "%s", r.name);
    return true;
}

void abilityline(const abilityrow &r, const char *text)
{
    setnewlinemode(0);
    if (r.sprite >= 0) boxsprite(0, 10, r.sprite, 0);
    boxtextstr(0, text);
    const int d = finddscr("ab", r.name);
    if (d > 0) boxtooltipstr(dscrtext(d));
    setnewlinemode(1);
}

const char *slottext(int inr)
{
    switch (item[inr].type) {
    case it_onehand: return "Single handed weapon";
    case it_twohand: return "Two handed weapon";
    case it_missile: return "Ranged weapon";
    case it_shield: return "Shield";
    case it_armor: return "Armor";
    case it_helmet: return itemattrval(inr, 1423) ? "Crown" : "Helmet";
    case it_boots: return "Boots";
    case it_misc: return "Miscellaneous";
    case it_barding: return "Barding";
    default: return "";
    }
}

int spellof(const char *name) { return name[0] ? spellname2nbr(name) : -1; }

}  // namespace

void miboxbuild(int nat, int inr)
{
    fatalif(inr > 1999 || inr >= MAXITEMS, "mibox: bad mi");
    if (inr < 1) return;
    const itemrec &it = item[inr];
    clearbox();
    setboxwidthwrap(400);
    SBS(0.9f);
    boxtitle("%s", it.name);
    startsubbox(1);
    boxcontrol(alignleft);
    setnewlinemode(0);
    boxtext(0, "Item type: %s", slottext(inr));
    boxtab(330);
    boxsprite(0, 2, it.spr, 0);
    setnewlinemode(1);
    int lines = 0;
    const int s1 = spellof(it.spell);
    if (s1 > 0 && s1 < MAXSPELLS) {
        boxtext(ITEMSPELL + s1, "Spell: %s", spell[s1].name);
        lines++;
    }
    const int s2 = spellof(it.autospell);
    if (s2 > 0 && s2 < MAXSPELLS) {
        if (itemattrval(inr, 133) != 0) {
            boxtext(ITEMSPELL + s2, "Auto spell: %s", spell[s2].name);
            lines++;
        } else if (getspldscr(s2) > 0) {
            boxtext(ITEMSPELL + s2, "Start of battle spell: %s", spell[s2].name);
            lines++;
        }
    }
    const int areakind = static_cast<int>(itemattrval(inr, 1052));
    if (areakind != 0) {
        const int squares = std::max<int>(1, static_cast<int>(itemattrval(inr, 1053)));
        if (areakind == 64 || areakind == 0x4000) {
            const char *what = areakind == 64 ? "Entangle" : "Earth Grip";
            boxtext(0, "Affects up to %d squares per round with %s", squares, what);
            boxtooltip("%s (MR negates, flying/floating immune)", what);
        } else {
            boxtext(0, "Affects up to %d square per round with a magic effect", squares);
            boxtooltip("(MR negates, flying/floating immune)");
        }
        lines++;
    }
    const uint64_t words[3] = {it.flags, it.flags2, it.affl};
    for (const abilityrow &r : itemabilities) {
        if (r.key == -999) break;
        int64_t v = itemattrval(inr, r.key);
        if (v == 0) v = itemattrval(inr, r.key2);
        char text[300];
        if (valueline(r, v, text, sizeof text)) {
            abilityline(r, text);
            lines++;
        }
        if (!(r.flags & ab_needmask) && ((words[0] & r.mask[0]) || (words[1] & r.mask[1]) || (words[2] & r.mask[2]))) {
            abilityline(r, r.name);
            lines++;
        }
    }
    // Short items keep the box's shape: at least three lines under the
    // item type.
    for (; lines < 3; lines++) boxtext(0, " ");
    int c1 = 0, c2 = 0;
    forgecost(inr, &c1, &c2);
    const bool yearning = itemattrval(inr, 700) > 0;
    if (it.mainpath >= 0 && it.mainpath < 10 && it.mainlevel > 0) {
        setnewlinemode(0);
        boxsprite(0, 27, it.mainpath + 85, 0);
        boxtext(0, "%s magic level %d, cost %d%s", pathname(it.mainpath), it.mainlevel, c1,
                yearning ? " (half cost due to yearning)" : "");
        setnewlinemode(1);
    }
    if (it.path2 >= 0 && it.path2 < 10 && it.level2 > 0) {
        setnewlinemode(0);
        boxsprite(0, 27, it.path2 + 85, 0);
        boxtext(0, "%s magic level %d, cost %d%s", pathname(it.path2), it.level2, c2,
                yearning ? " (half cost due to yearning)" : "");
        setnewlinemode(1);
    }
    const int cheap = static_cast<int>(itemattrval(inr, 574)), only = static_cast<int>(itemattrval(inr, 278));
    if (nat < 0) {
        for (int n = 5; n < 500 && n < MAXNATIONS; n++) {
            if (cheap == n) boxtext(0, "Item cost is reduced for %s, %s", nation[n].name, nation[n].epithet);
            if (only == n) boxtext(0, "Item can be forged by %s, %s", nation[n].name, nation[n].epithet);
        }
    } else {
        if (cheap == nat) {
            boxtext(0, "Item cost is reduced for %s", nation[nat].name);
            boxtooltip("This cost of this item will be reduced by 20 percent for this nation.");
        }
        if (only == nat) boxtext(0, "This item cannot be forged by most other nations");
    }
    endsubbox();
    const int dancer = static_cast<int>(itemattrval(inr, 1040));
    if (dancer > 0 && dancer < weaponcap) {
        const int n = static_cast<int>(itemattrval(inr, 1041));
        swb(dancer, 0, "Dancing Weapon Stats", n > 0 ? n : 2);
    }
    if (it.weapon > 0 && it.weapon < weaponcap) {
        int chain[5];
        const int n = weaponchain(it.weapon, chain, 5);
        for (int i = 0; i < n; i++) swb(chain[i], i, i == 0 ? "Weapon Stats" : weapon[chain[i]].name, 0);
    }
    if (it.armor > 0 && it.armor < armorcap) armorstats(it.armor, "Armor Stats");
    int d = getdscrf("item%d", inr);
    if (d <= 0) d = getdscrf("%s", it.name);
    if (d > 0) boxtext_texty(0, "%s", dscrtext(d));
    SBS(1);
    boxcontrol(aligncentre);
    boxtext(ITEMEXIT, "Exit");
    showbox(-1, -1);
    addshortcut(ITEMEXIT, key_esc);
    addshortcut(ITEMEXIT, key_return);
    addshortcut(ITEMNUMBER, 'i');
    addshortcut(ITEMNUMBER, 'I');
}

void mibox(int nation, int inr)
{
    fatalif(inr > 1999 || inr >= MAXITEMS, "mibox: bad mi");
    if (inr < 1) return;
    for (;;) {
        miboxbuild(nation, inr);
        const int r = modechange(1, 0);
        if (r == ITEMEXIT) return;
        if (r == ITEMNUMBER) {
            for (;;) {
                clearbox();
                boxtitle("%s", item[inr].name);
                boxtext(0, "Magic item number: %d", inr);
                boxcontrol(aligncentre);
                boxtext(ITEMEXIT, "Exit");
                showbox(-1, -1);
                addshortcut(ITEMEXIT, key_esc);
                addshortcut(ITEMEXIT, key_return);
                if (modechange(1, 0) == ITEMEXIT) break;
            }
        } else if (r > ITEMSPELL && r < ITEMSPELL + MAXSPELLS) {
            spellcardbox(r - ITEMSPELL);
        }
    }
}
