/*
 * Shows everything known of one magic item and lets the player go on from it to its spells. mibox
 * is the loop: miboxbuild lays the box out, modechange gives back the id chosen, and the id leads
 * to the exit, the number page or a spell card, after which the box is built again. Most lines
 * come from one table, itemabilities, whose rows are matched against the item's attribute pairs
 * and its three flag words. valueline turns a row and a value into text, and abilityline puts that
 * text in the box with picture and tip.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>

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
#include "screens/magic/spellcard.h"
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
#include "world/units/affliction.h"
#include "world/units/statterms.h"
#include "world/units/unitflags.h"

namespace {

constexpr int alignleft = 8;
constexpr int aligncentre = 9;
// The ids share one number space, and modechange's answer is told apart by range alone: 1 is the
// number page, 999 the exit, and 1000 + n is spell n. Spell 0 is never offered, so the spell ids
// start at 1001. A new id must stay at 999 or below and clear of the two in use.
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
    // Flags add up within a row. The second Forge Bonus row has ab_nopos and ab_abs, so a stored
    // -20 passes the sign test, is shown as 20, and its format "-%d%%" makes "-20%"; a stored 20
    // gives no line at all.
    ab_nopos = 0x100,    // positive values are not shown
    ab_noneg = 0x200,    // negative values are not shown
    ab_abs = 0x400,      // the size of the value
};

// A row can match in two ways, by value and by flag bits, and each way gives its own line. The
// name is both what the player reads and the key under which the tip is looked up, so renaming a
// row can lose its tip.
struct abilityrow {
    const char *name;
    // Used as a printf format with a single int, so a row may hold one %d at most and no other
    // conversion. "magetype" is the exception: it is a marker and is caught before it gets that
    // far.
    const char *fmt;    // "" the name alone
    int sprite;         // frame of sprite file 10, -1 none
    // A key of 0 means the row has no attribute to look up; itemattrval answers 0 for it, and the
    // value line falls away. Rows that go by flags alone, such as Luck, are written so.
    int key, key2;      // item attributes; key2 read when key gives 0
    // Read only when the row has ab_needmask.
    int64_t valmask;
    // The order is the item's flags, flags2, affl, so uf1 bits belong in the first, uf2 bits in
    // the second, and uf3 bits and afflictions in the third. One matching bit is enough:
    // Invulnerability lists three bits, and an item with just one of them gets the line.
    uint64_t mask[3];   // over the item's three flag words
    int flags;
};

// What items can grant, in the order the box lists it.
constexpr abilityrow itemabilities[] = {
    {"nothing", "", -1, 0, 0, 0, {0, 0, 0}, 0},
    {"Research", "+%d", 360, 121, 0, 0, {0, 0, 0}, 0},
    {"Magically Attuned Research", "+%d%%", -1, 1150, 0, 0, {0, 0, 0}, 0},
    {"Mundane Researcher", "", -1, 1151, 0, 0, {0, 0, 0}, 0},
    {"Unhindered Researcher", "", -1, 1152, 0, 0, {0, 0, 0}, 0},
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
    {"Earth Spell Range", "+%d%%", -1, 43, 0, 0, {0, 0, 0}, ab_range},
    {"Astral Spell Range", "+%d%%", -1, 44, 0, 0, {0, 0, 0}, ab_range},
    {"Death Spell Range", "+%d%%", -1, 45, 0, 0, {0, 0, 0}, ab_range},
    {"Nature Spell Range", "+%d%%", -1, 46, 0, 0, {0, 0, 0}, ab_range},
    {"Glamour Spell Range", "+%d%%", -1, 47, 0, 0, {0, 0, 0}, ab_range},
    {"Blood Spell Range", "+%d%%", -1, 48, 0, 0, {0, 0, 0}, ab_range},
    {"Elemental Spell Range", "+%d%%", -1, 49, 0, 0, {0, 0, 0}, ab_range},
    {"Sorcery Spell Range", "+%d%%", -1, 50, 0, 0, {0, 0, 0}, ab_range},
    {"Spell Range", "+%d%%", -1, 51, 0, 0, {0, 0, 0}, ab_range},
    {"Master Ritualist", "+%d", 384, 463, 0, 0, {0, 0, 0}, 0},
    {"Penetration", "+%d", 385, 162, 0, 0, {0, 0, 0}, 0},
    {"Fast Casting", "+%d%%", 386, 613, 0, 0, {0, 0, 0}, 0},
    {"Forge Bonus", "+%d%%", 387, 118, 0, 0, {0, 0, 0}, 0},
    {"Forge Bonus", "-%d%%", -1, 1153, 0, 0, {0, 0, 0}, ab_nopos | ab_abs},
    {"Master Smith", "", -1, 1154, 0, 0, {0, 0, 0}, 0},
    {"No Forge Bonus", "", -1, 1155, 0, 0, {0, 0, 0}, 0},
    {"Temporary Fire Gems", "%d", -1, 1156, 0, 0, {0, 0, 0}, 0},
    {"Temporary Air Gems", "%d", -1, 1157, 0, 0, {0, 0, 0}, 0},
    {"Temporary Water Gems", "%d", -1, 1158, 0, 0, {0, 0, 0}, 0},
    {"Temporary Earth Gems", "%d", -1, 1159, 0, 0, {0, 0, 0}, 0},
    {"Temporary Astral Gems", "%d", -1, 1160, 0, 0, {0, 0, 0}, 0},
    {"Temporary Death Gems", "%d", -1, 1161, 0, 0, {0, 0, 0}, 0},
    {"Temporary Nature Gems", "%d", -1, 1162, 0, 0, {0, 0, 0}, 0},
    {"Temporary Glamour Gems", "%d", -1, 1163, 0, 0, {0, 0, 0}, 0},
    {"Temporary Blood Slaves", "%d", -1, 1164, 0, 0, {0, 0, 0}, 0},
    {"Fire Gems", "%d", -1, 1165, 0, 0, {0, 0, 0}, 0},
    {"Air Gems", "%d", -1, 1166, 0, 0, {0, 0, 0}, 0},
    {"Water Gems", "%d", -1, 1167, 0, 0, {0, 0, 0}, 0},
    {"Earth Gems", "%d", -1, 1168, 0, 0, {0, 0, 0}, 0},
    {"Astral Gems", "%d", -1, 1169, 0, 0, {0, 0, 0}, 0},
    {"Death Gems", "%d", -1, 1170, 0, 0, {0, 0, 0}, 0},
    {"Nature Gems", "%d", -1, 1171, 0, 0, {0, 0, 0}, 0},
    {"Glamour Gems", "%d", -1, 1172, 0, 0, {0, 0, 0}, 0},
    {"Blood Slaves", "%d", -1, 1173, 0, 0, {0, 0, 0}, 0},
    {"Elemental Gems", "%d", -1, 1174, 0, 0, {0, 0, 0}, 0},
    {"Dragon mastery", "+%d", -1, 270, 0, 0, {0, 0, 0}, 0},
    {"Corpse construction Bonus", "+%d", -1, 1175, 0, 0, {0, 0, 0}, 0},
    {"Awaken Vine Men Bonus", "+%d", -1, 1176, 0, 0, {0, 0, 0}, 0},
    {"Lictor Summoning Bonus", "+%d", -1, 1177, 0, 0, {0, 0, 0}, 0},
    {"Divine Reanimation Bonus", "+%d", -1, 1178, 0, 0, {0, 0, 0}, 0},
    {"Ritual Reanimation Bonus", "+%d", -1, 1179, 0, 0, {0, 0, 0}, 0},
    {"Fire Elemental Empowerment", "+%d", -1, 1180, 0, 0, {0, 0, 0}, 0},
    {"Air Elemental Empowerment", "+%d", -1, 1181, 0, 0, {0, 0, 0}, 0},
    {"Water Elemental Empowerment", "+%d", -1, 1182, 0, 0, {0, 0, 0}, 0},
    {"Earth Elemental Empowerment", "+%d", -1, 1183, 0, 0, {0, 0, 0}, 0},
    {"Hit Points", "+%d", 310, 305, 0, 0, {0, 0, 0}, 0},
    {"Magic Resistance", "+%d", 314, 161, 0, 0, {0, 0, 0}, 0},
    {"Morale", "+%d", 320, 308, 0, 0, {0, 0, 0}, 0},
    {"Strength", "+%d", 312, 1058, 0, 0, {0, 0, 0}, 0},
    {"Attack Skill", "+%d", 313, 1057, 0, 0, {0, 0, 0}, 0},
    {"Defence Skill", "+%d", 319, 377, 0, 0, {0, 0, 0}, 0},
    {"Precision", "+%d", 318, 181, 0, 0, {0, 0, 0}, 0},
    {"Ambidextrous", "+%d", 388, 217, 0, 0, {0, 0, 0}, 0},
    {"Supply Bonus", "+%d", 389, 122, 0, 0, {0, 0, 0}, 0},
    {"False Supplies", "+%d", -1, 1184, 0, 0, {0, 0, 0}, 0},
    {"Affliction Resistance", "+%d", -1, 1185, 0, 0, {0, 0, 0}, 0},
    {"Reinvigoration", "+%d", 390, 117, 0, 0, {0, 0, 0}, 0},
    {"Exhaustion", "%d", -1, 1186, 0, 0, {0, 0, 0}, ab_abs},
    {"Regeneration", "%d%%", -1, 1065, 0, 0, {0, 0, 0}, 0},
    {"Undead Regeneration", "+%d", -1, 1187, 0, 0, {0, 0, 0}, 0},
    {"Reconstruction", "+%d", -1, 1188, 0, 0, {0, 0, 0}, 0},
    {"Disbelieve", "", -1, 1011, 0, 0, {0, 0, 0}, 0},
    {"Disease Healing", "%d", 392, 355, 0, 0, {0, 0, 0}, 0},
    {"Convert Disease to Death Gems", "%d", -1, 1189, 0, 0, {0, 0, 0}, 0},
    {"Healing", "%d%%", 391, 354, 0, 0, {0, 0, 0}, 0},
    {"Recuperation", "+%d", -1, 1190, 0, 0, {0, 0, 0}, 0},
    {"Chaos Power", "+%d", 393, 416, 0, 0, {0, 0, 0}, 0},
    {"Magic Power", "+%d", 394, 324, 0, 0, {0, 0, 0}, 0},
    {"Death Power", "+%d", 395, 484, 0, 0, {0, 0, 0}, 0},
    {"Sloth Power", "+%d", 396, 529, 0, 0, {0, 0, 0}, 0},
    {"Dark Power", "+%d", 397, 293, 0, 0, {0, 0, 0}, 0},
    {"Cold Power", "+%d", 398, 176, 0, 0, {0, 0, 0}, 0},
    {"Heat Power", "+%d", 399, 177, 0, 0, {0, 0, 0}, 0},
    {"Storm Power", "+%d", 400, 174, 0, 0, {0, 0, 0}, 0},
    {"Dominion Power", "+%d", 401, 694, 0, 0, {0, 0, 0}, 0},
    {"Power of the Turning Year", "+%d", -1, 1191, 0, 0, {0, 0, 0}, 0},
    {"Fire Resistance", "+%d", 402, 198, 0, 0, {0, 0, 0}, 0},
    {"Acid Resistance", "+%d", -1, 1192, 0, 0, {0, 0, 0}, 0},
    {"Shock Resistance", "+%d", 403, 199, 0, 0, {0, 0, 0}, 0},
    {"Cold Resistance", "+%d", 404, 201, 0, 0, {0, 0, 0}, 0},
    {"Poison Resistance", "+%d", 405, 200, 0, 0, {0, 0, 0}, 0},
    {"Undreaming", "", -1, 273, 0, 0, {0, 0, 0}, 0},
    {"Awe", "+%d", 406, 105, 0, 0, {0, 0, 0}, 0},
    {"Sun Awe", "+%d", -1, 1193, 0, 0, {0, 0, 0}, 0},
    {"Animal Awe", "+%d", 407, 646, 0, 0, {0, 0, 0}, 0},
    {"Halt Heretic", "+%d", 408, 327, 0, 0, {0, 0, 0}, 0},
    {"Fear", "+%d", 409, 183, 0, 0, {0, 0, 0}, 0},
    {"Sleep Aura", "+%d", -1, 1194, 0, 0, {0, 0, 0}, 0},
    {"Nightmare Aura", "+%d", -1, 1195, 0, 0, {0, 0, 0}, 0},
    {"Inspirational", "+%d", 410, 368, 0, 0, {0, 0, 0}, 0},
    {"Leadership", "+%d", 411, 157, 0, 0, {0, 0, 0}, 0},
    {"Task Master", "+%d", 412, 379, 0, 0, {0, 0, 0}, 0},
    {"Magic Command", "+%d", 413, 158, 0, 0, {0, 0, 0}, 0},
    {"Undead Command", "+%d", 414, 159, 0, 0, {0, 0, 0}, 0},
    {"Alchemy Bonus", "+%d%%", -1, 1196, 0, 0, {0, 0, 0}, 0},
    {"Gold Production", "+%d", 415, 452, 0, 0, {0, 0, 0}, 0},
    {"Darkvision", "+%d%%", 416, 281, 0, 0, {0, 0, 0}, 0},
    {"True Sight", "", 417, 1011, 0, 0, {0, ufbit(uf2_truesight), 0}, 0},
    {"Spirit Sight", "", 418, 607, 0, 0, {0, 0, 0}, 0},
    {"Restores Sight", "", -1, 1197, 0, 0, {0, 0, 0}, 0},
    {"Protective Force", "+%d", -1, 1198, 0, 0, {0, 0, 0}, 0},
    {"Ice Protection", "+%d", 419, 191, 0, 0, {0, 0, 0}, 0},
    {"Heat", "%d", 420, 316, 0, 0, {0, 0, 0}, 0},
    {"Chill", "%d", 421, 220, 0, 0, {0, 0, 0}, 0},
    {"Siege Strength", "+%d", 422, 125, 0, 0, {0, 0, 0}, 0},
    {"Adept Cross Breeder", "", -1, 1199, 0, 0, {0, 0, 0}, 0},
    {"Spy", "", 423, 214, 0, 0, {0, 0, 0}, 0},
    {"Assassin", "", 424, 213, 0, 0, {0, 0, 0}, 0},
    {"Assassin Patience", "", -1, 1200, 0, 0, {0, 0, 0}, 0},
    {"Seduction Ability", "%d", 425, 298, 0, 0, {0, 0, 0}, 0},
    {"Dream Seduction Ability", "", -1, 1201, 0, 0, {0, 0, 0}, 0},
    {"Beauty", "+%d", -1, 1202, 0, 0, {0, 0, 0}, 0},
    {"Scale Walls", "", 426, 483, 0, 0, {0, 0, 0}, 0},
    {"Twist Fate", "", -1, 0, 0, 0, {0, ufbit(uf2_twistfate), 0}, 0},
    {"Warning", "", -1, 1203, 0, 0, {0, 0, 0}, 0},
    {"Bodyguard Limit", "%d", -1, 432, 0, 0, {0, 0, 0}, 0},
    {"Veil Army", "", -1, 1204, 0, 0, {0, 0, 0}, 0},
    {"Perceived Army Size", "+%d%%", -1, 1205, 0, 0, {0, 0, 0}, 0},
    {"Horror Mark Attacker", "+%d", -1, 1206, 0, 0, {0, 0, 0}, 0},
    {"Petrify Attacker", "+%d", -1, 1207, 0, 0, {0, 0, 0}, 0},
    {"Eye Vengeance", "%d vs MR", -1, 1208, 0, 0, {0, 0, 0}, ab_plus11},
    {"Sight Vengeance", "%d vs MR", -1, 1209, 0, 0, {0, 0, 0}, ab_plus11},
    {"Slows Down Aging", "%d%%", -1, 479, 0, 0, {0, 0, 0}, 0},
    {"Slows Down Aging in Province", "%d%%", -1, 357, 0, 0, {0, 0, 0}, 0},
    {"Fast Aging", "%d", -1, 1210, 0, 0, {0, 0, 0}, ab_abs},
    {"Damage Reversal", "+%d%%", -1, 1211, 0, 0, {0, 0, 0}, 0},
    {"Blood Vengeance", "%d vs MR", -1, 1212, 0, 0, {0, 0, 0}, ab_plus11},
    {"Gain Experience", "+%d%%", -1, 1213, 0, 0, {0, 0, 0}, 0},
    {"Explosion on Death", "+%d%%", -1, 1214, 0, 0, {0, 0, 0}, 0},
    {"Overcharged", "", -1, 1215, 0, 0, {0, 0, 0}, 0},
    {"Reaper", "", -1, 1216, 0, 0, {0, 0, 0}, 0},
    {"Blood Searcher", "", -1, 1217, 0, 0, {0, 0, 0}, 0},
    {"False Army", "+%d%%", -1, 1218, 0, 0, {0, 0, 0}, 0},
    {"Extra Arms", "+%d", -1, 1432, 0, 0, {0, 0, 0}, 0},
    {"Extra Life", "", -1, 1219, 0, 0, {0, 0, 0}, 0},
    {"Heretic", "+%d", 427, 184, 0, 0, {0, 0, 0}, 0},
    {"Returning on Damage", "", -1, 0, 0, 0, {0, ufbit(uf2_returning), 0}, 0},
    {"Banish Killer", "", -1, 1220, 0, 0, {0, 0, 0}, 0},
    {"Mason", "", -1, 1221, 0, 0, {0, 0, 0}, 0},
    {"Sacrifice Bonus", "+%d%%", -1, 1222, 0, 0, {0, 0, 0}, 0},
    {"Entangles attacker", "+%d", -1, 1223, 0, 0, {0, 0, 0}, 0},
    {"Curses attacker", "+%d", -1, 1224, 0, 0, {0, 0, 0}, 0},
    {"Invulnerability", "%d", 428, 382, 0, 0, {0, ufbit(uf2_invuln25) | ufbit(uf2_invuln15) | ufbit(uf2_invuln15b), 0}, 0},
    {"Bless (sacred units only)", "+%d", -1, 1225, 0, 0, {0, 0, 0}, 0},
    {"Inquisitor", "", -1, 1226, 0, 0, {0, 0, 0}, 0},
    {"Patrol Bonus", "+%d", 429, 170, 0, 0, {0, 0, 0}, 0},
    {"Spell Singer", "", -1, 581, 0, 0, {0, 0, 0}, 0},
    {"Promotion", "+%d%%", -1, 1227, 0, 0, {0, 0, 0}, 0},
    {"Void Sanity", "%d", 430, 277, 0, 0, {0, 0, 0}, 0},
    {"Immortality", "", -1, 415, 0, 0, {0, 0, 0}, 0},
    {"Dominion Immortality", "", -1, 1130, 0, 0, {0, 0, 0}, 0},
    {"Resource Bonus", "+%d", 431, 407, 0, 0, {0, 0, 0}, 0},
    {"Mine Resource Bonus", "+%d", 432, 408, 0, 0, {0, 0, 0}, 0},
    {"Pillage", "+%d", 433, 131, 0, 0, {0, 0, 0}, 0},
    {"Swarm Body", "", -1, 1228, 0, 0, {0, 0, 0}, 0},
    {"Eat for Youth", "", -1, 1229, 0, 0, {0, 0, 0}, 0},
    {"Ritual Warding Dome", "", -1, 1230, 0, 0, {0, 0, 0}, 0},
    {"Glamour Manipulator", "", -1, 1231, 0, 0, {0, 0, 0}, 0},
    {"Acid Splash", "", -1, 1232, 0, 0, {0, 0, 0}, 0},
    {"Doom Poison", "", -1, 1233, 0, 0, {0, 0, 0}, 0},
    {"Fortune Teller", "", -1, 1234, 0, 0, {0, 0, 0}, 0},
    {"Fire Explosion on Death", "+%d", -1, 1235, 0, 0, {0, 0, 0}, 0},
    {"Shock Explosion on Death", "+%d", -1, 1236, 0, 0, {0, 0, 0}, 0},
    {"Slime Explosion on Death", "+%d", -1, 1237, 0, 0, {0, 0, 0}, 0},
    {"Death Grab", "", -1, 1238, 0, 0, {0, 0, 0}, 0},
    {"Poison Explosion on Death", "+%d", -1, 1239, 0, 0, {0, 0, 0}, 0},
    {"Paralyzing Explosion on Death", "+%d", -1, 1240, 0, 0, {0, 0, 0}, 0},
    {"Disease Explosion on Death", "+%d", -1, 1241, 0, 0, {0, 0, 0}, 0},
    {"Homesickness", "%d%%", -1, 253, 0, 0, {0, 0, 0}, 0},
    {"Berserker", "+%d", 434, 190, 0, 0, {0, 0, 0}, 0},
    {"Instant Berserk", "", -1, 1242, 0, 0, {0, 0, 0}, 0},
    {"Bless", "", -1, 0, 0, 0, {ufbit(uf1_blessed), 0, 0}, 0},
    {"Luck", "", -1, 0, 0, 0, {ufbit(uf1_lucky), 0, 0}, 0},
    {"Breath of Winter", "+%d", -1, 1243, 0, 0, {0, 0, 0}, 0},
    {"Fool's Luck", "", -1, 0, 0, 0, {0, ufbit(uf2_foolsluck1) | ufbit(uf2_foolsluck2), 0}, 0},
    {"Air Shield", "%d%%", 435, 208, 0, 0, {ufbit(uf1_airshield80) | ufbit(uf1_airshield25), 0, 0}, 0},
    {"Quickness", "", -1, 0, 0, 0, {ufbit(uf1_quickness), 0, 0}, 0},
    {"Barkskin", "+%d", -1, 1244, 0, 0, {0, 0, 0}, 0},
    {"Stoneskin", "+%d", -1, 1245, 0, 0, {0, 0, 0}, 0},
    {"Ironskin", "+%d", -1, 1246, 0, 0, {0, 0, 0}, 0},
    {"Fire Shield", "%d", 436, 652, 0, 0, {0, 0, 0}, 0},
    {"Fire Shield", "%d", -1, 1247, 0, 0, {0, 0, 0}, ab_noneg},
    {"Banefire Shield", "+%d", -1, 1248, 0, 0, {0, 0, 0}, 0},
    {"Astral Shield", "+%d", -1, 1249, 0, 0, {0, 0, 0}, 0},
    {"Gone Berserk", "", -1, 0, 0, 0, {ufbit(uf1_berserk), 0, 0}, 0},
    {"Enlargement", "", -1, 1250, 0, 0, {0, 0, 0}, 0},
    {"Limited Enlargement", "", -1, 1251, 0, 0, {0, 0, 0}, 0},
    {"Ethereal", "", -1, 0, 0, 0, {ufbit(uf1_ethereal), 0, 0}, 0},
    {"Shrink", "", -1, 1252, 0, 0, {0, 0, 0}, 0},
    {"Trample", "", -1, 0, 0, 0, {0, ufbit(uf2_trample), 0}, 0},
    {"Poison Barbs", "", -1, 1253, 0, 0, {0, 0, 0}, 0},
    {"Soul Vortex", "", -1, 1254, 0, 0, {0, 0, 0}, 0},
    {"Communion Master", "", -1, 1255, 0, 0, {0, 0, 0}, 0},
    {"Communion Slave", "", -1, 1256, 0, 0, {0, 0, 0}, 0},
    {"Sabbath Master", "", -1, 1257, 0, 0, {0, 0, 0}, 0},
    {"Sabbath Slave", "", -1, 1258, 0, 0, {0, 0, 0}, 0},
    {"Chorus Master", "", -1, 1259, 0, 0, {0, 0, 0}, 0},
    {"Chorus Slave", "", -1, 1260, 0, 0, {0, 0, 0}, 0},
    {"Battle Fury", "", -1, 0, 0, 0, {ufbit(uf1_battlefury), 0, 0}, 0},
    {"Blur", "", -1, 0, 0, 0, {0, ufbit(uf2_blurred), 0}, 0},
    {"Displacement", "", -1, 0, 0, 0, {0, ufbit(uf2_displaced), 0}, 0},
    {"Proud Steed", "", -1, 0, 0, 0, {ufbit(uf1_proudsteed), 0, 0}, 0},
    {"Slash Resistance", "", -1, 0, 0, 0, {ufbit(uf1_slashres), 0, 0}, 0},
    {"Blunt Resistance", "", -1, 0, 0, 0, {ufbit(uf1_bluntres), 0, 0}, 0},
    {"Pierce Resistance", "", -1, 0, 0, 0, {ufbit(uf1_pierceres), 0, 0}, 0},
    {"Battle Summoner", "1", -1, 1261, 0, 0, {0, 0, 0}, ab_monname},
    {"Battle Summoner", "1-2", -1, 1262, 0, 0, {0, 0, 0}, ab_plural},
    {"Battle Summoner", "1-3", -1, 1263, 0, 0, {0, 0, 0}, ab_plural},
    {"Battle Summoner", "1-4", -1, 1264, 0, 0, {0, 0, 0}, ab_plural},
    {"Battle Summoner", "1-5", -1, 1265, 0, 0, {0, 0, 0}, ab_plural},
    {"Battle Summoner", "1-6", -1, 1266, 0, 0, {0, 0, 0}, ab_plural},
    {"Battle Summoner", "1-8", -1, 1267, 0, 0, {0, 0, 0}, ab_plural},
    {"Battle Summoner (reduced by cold)", "1-3", -1, 1268, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "1", -1, 1269, 0, 0, {0, 0, 0}, ab_monname},
    {"Retinue", "2", -1, 1270, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "3", -1, 1271, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "4", -1, 1272, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "5", -1, 1273, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "6", -1, 1274, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "7", -1, 1275, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "8", -1, 1276, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "10", -1, 1277, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "12", -1, 1278, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "15", -1, 1279, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "20", -1, 1280, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "25", -1, 1281, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "30", -1, 1282, 0, 0, {0, 0, 0}, ab_plural},
    {"Retinue", "40", -1, 1283, 0, 0, {0, 0, 0}, ab_plural},
    {"Summoner", "1", -1, 1284, 0, 0, {0, 0, 0}, ab_monname},
    {"Summoner", "2", -1, 1285, 0, 0, {0, 0, 0}, ab_plural},
    {"Summoner", "3", -1, 1286, 0, 0, {0, 0, 0}, ab_plural},
    {"Summoner", "4", -1, 1287, 0, 0, {0, 0, 0}, ab_plural},
    {"Summoner", "5", -1, 1288, 0, 0, {0, 0, 0}, ab_plural},
    {"Summoner", "6", -1, 1289, 0, 0, {0, 0, 0}, ab_plural},
    {"Summoner", "7", -1, 1290, 0, 0, {0, 0, 0}, ab_plural},
    {"Summoner", "8", -1, 1291, 0, 0, {0, 0, 0}, ab_plural},
    {"Dominion Summoner", "1", -1, 1292, 0, 0, {0, 0, 0}, ab_monname},
    {"Dominion Summoner", "2", -1, 1293, 0, 0, {0, 0, 0}, ab_plural},
    {"Dominion Summoner", "3", -1, 1294, 0, 0, {0, 0, 0}, ab_plural},
    {"Flying", "", 437, 229, 0, 0, {ufbit(uf1_flying), 0, 0}, 0},
    {"Army Flight", "", -1, 1295, 0, 0, {0, 0, 0}, 0},
    {"Fly Speed", "%d", 438, 230, 0, 0, {0, 0, 0}, 0},
    {"Army Sail", "", -1, 645, 0, 0, {0, 0, 0}, 0},
    {"Ship Size", "%d", -1, 535, 0, 0, {0, 0, 0}, 0},
    {"Floating", "", -1, 0, 0, 0, {ufbit(uf1_float), 0, 0}, 0},
    {"Stealth Boost", "+%d", 439, 390, 0, 0, {0, 0, 0}, 0},
    {"Stealth", "%d", -1, 108, 0, 0, {0, 0, 0}, 0},
    {"Invisibility", "", 440, 608, 0, 0, {0, 0, 0}, 0},
    {"Unseen", "", -1, 0, 0, 0, {ufbit(uf1_unseen), 0, 0}, 0},
    {"Mountain Survival", "", 441, 421, 0, 0, {0, 0, 0}, 0},
    {"Forest Survival", "", 442, 422, 0, 0, {0, 0, 0}, 0},
    {"Swamp Survival", "", 443, 424, 0, 0, {0, 0, 0}, 0},
    {"Waste Survival", "", 444, 423, 0, 0, {0, 0, 0}, 0},
    {"Winter Move", "", -1, 1296, 0, 0, {0, 0, 0}, 0},
    {"Water Breathing", "", 445, 110, 0, 0, {0, 0, 0}, 0},
    {"Gift of Water Breathing", "%d", 446, 111, 0, 0, {0, 0, 0}, 0},
    {"Map Move", "+%d", 447, 426, 0, 0, {0, 0, 0}, 0},
    {"Storm Immunity", "", -1, 1297, 0, 0, {0, 0, 0}, 0},
    {"Unhindered", "", -1, 1298, 0, 0, {0, 0, 0}, 0},
    {"Swiftness", "+%d%%", 448, 595, 0, 0, {0, 0, 0}, 0},
    {"Air Breathing", "", -1, 1299, 0, 0, {0, 0, 0}, 0},
    {"Swimming", "", -1, 1300, 0, 0, {0, 0, 0}, 0},
    {"Size required", "%d", -1, 1301, 0, 0, {0, 0, 0}, 0},
    {"Maximum size", "%d", -1, 1302, 0, 0, {0, 0, 0}, 0},
    {"Strength required", "%d", -1, 1303, 0, 0, {0, 0, 0}, 0},
    {"Number of hands required", "%d", -1, 1304, 0, 0, {0, 0, 0}, 0},
    {"Cannot be used by spiritform beings", "", -1, 1305, 0, 0, {0, 0, 0}, 0},
    {"Cannot be used by mounted units", "", -1, 1306, 0, 0, {0, 0, 0}, 0},
    {"Cannot be used by inanimate beings", "", -1, 1307, 0, 0, {0, 0, 0}, 0},
    {"Cannot be used by undead beings", "", -1, 1308, 0, 0, {0, 0, 0}, 0},
    {"Cannot be used by demons", "", -1, 1309, 0, 0, {0, 0, 0}, 0},
    {"Cannot be used by mindless", "", -1, 1310, 0, 0, {0, 0, 0}, 0},
    {"Cannot be used by non-sleepers", "", -1, 1311, 0, 0, {0, 0, 0}, 0},
    {"Can only be used by fliers or mounted", "", -1, 1312, 0, 0, {0, 0, 0}, 0},
    {"Can only be used by a certain type of units", "", -1, 1313, 0, 0, {0, 0, 0}, 0},
    {"Can only be used by", "magetype", -1, 1314, 0, 0, {0, 0, 0}, 0},
    {"Heavy", "", -1, 1315, 0, 0, {0, 0, 0}, 0},
    {"Lance", "", -1, 1316, 0, 0, {0, 0, 0}, 0},
    {"Item cannot be removed", "", -1, 1317, 0, 0, {0, 0, 0}, 0},
    {"Tainted", "", -1, 0, 0, 0, {0, 0, ufbit(uf3_tainted)}, 0},
    {"Causes insanity", "", -1, 0, 0, 0, {0, 0, afflmask(af_dementia)}, 0},
    {"Causes disease", "", -1, 0, 0, 0, {0, 0, afflmask(af_diseased)}, 0},
    {"Causes curse", "", -1, 0, 0, 0, {0, 0, ufbit(uf3_cursed)}, 0},
    {"Restriction", "", -1, 1318, 0, 0, {0, 0, 0}, 0},
    {"Skilled Rider", "%d", -1, 1097, 0, 0, {0, 0, 0}, 0},
    {"Smart Mount", "", -1, 1319, 0, 0, {0, 0, 0}, 0},
    {"Affects mount too", "", -1, 1437, 0, 0, {0, 0, 0}, 0},
    {"end", "", -1, -999, 0, 0, {0, 0, 0}, 0},
};

// The kind of mage a "magetype" value names: the nine paths, then the
// two kinds of priest.
const char *magetypetext(long long v)
{
    // The position in the list is the value, so the order must not change: 4 is astral mages, 9
    // priests, 10 unholy priests.
    static constexpr const char *kinds[] = {"fire mages",   "air mages",   "water mages", "earth mages",
                                            "astral mages", "death mages", "nature mages", "glamour mages",
                                            "blood mages",  "priests",     "unholy priests"};
    if (v < 0 || v >= static_cast<long long>(std::size(kinds))) return "???";
    return kinds[v];
}

// Walks the item's pairs up to the first key of 0 or the end of the array. When a key occurs twice
// the first one wins. A result of 0 can mean that the key is absent or that 0 is stored, and
// callers treat both alike. inr is not checked here, so the caller must have done so.
int64_t itemattrval(int inr, int key)
{
    // Rows with no attribute pass 0, which is also the mark that ends the list, so it can never be
    // a real key.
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
    // An absent attribute reads as 0, so this is what keeps the box from listing the whole table
    // for each item. The tests below work on the stored value, before its sign or size is changed
    // for show.
    if (v == 0) return false;
    if ((r.flags & ab_nopos) && v > 0) return false;
    if ((r.flags & ab_noneg) && v < 0) return false;
    if ((r.flags & ab_needmask) && !(v & r.valmask)) return false;
    long long shown = v;
    // Size first, then the 11: the order matters for a row with both flags. A stored 2 in an
    // ab_plus11 row is shown as "13 vs MR".
    if (r.flags & ab_abs) shown = v < 0 ? -v : v;
    if (r.flags & ab_plus11) shown += 11;
    char value[200] = "";
    if (r.flags & ab_range) {
        // Each province of range goes with 25 percent: a value of 2 reads "+2 prov / +50%". The
        // row's own format is not used on this path.
        std::snprintf(out, size, "%s: +%lld prov / +%lld%%", r.name, shown, 25 * shown);
        return true;
    }
    // Must be asked before the format is used, since "magetype" would otherwise be printed as it
    // stands. Formats with no conversion, such as "1-3", do go through the last branch: snprintf
    // ignores the spare argument and copies the text.
    if (std::strcmp(r.fmt, "magetype") == 0)
        std::snprintf(value, sizeof value, "%s", magetypetext(shown));
    else if (r.fmt[0])
        std::snprintf(value, sizeof value, r.fmt, static_cast<int>(shown));
    // For these rows the value is a monster type and not an amount. The fixed count is already in
    // the buffer, so "1-3" becomes "1-3", a space and the plural name.
    if (r.flags & (ab_monname | ab_plural)) {
        const int m = v > 0 && v < monstercap ? static_cast<int>(v) : 0;
        // The length is both where the name goes and how much room is left. snprintf always ends
        // the text within its 200 bytes, so the subtraction cannot wrap. With nothing written yet,
        // no space is put in front.
        const size_t n = std::strlen(value);
        std::snprintf(value + n, sizeof value - n, "%s%s", n ? " " : "",
                      m > 0 ? monnamecount(m, (r.flags & ab_plural) ? 2 : 1) : "???");
    }
    // An empty format leaves the buffer empty, and the line is then the name alone, with no colon.
    if (value[0])
        std::snprintf(out, size, "%s: %s", r.name, value);
    else
        std::snprintf(out, size, "%s", r.name);
    return true;
}

// Newline mode 0 keeps the picture and the text on one line, and it is set back to 1 before
// leaving so that the next line starts on its own. A row with sprite -1 starts with the text.
void abilityline(const abilityrow &r, const char *text)
{
    setnewlinemode(0);
    if (r.sprite >= 0) boxsprite(0, 10, r.sprite, 0);
    boxtextstr(0, text);
    // Looked up by the row's name and not by the text shown, so the value in the line has no
    // bearing on which tip is found.
    const int d = finddscr("ab", r.name);
    if (d > 0) boxtooltipstr(dscrtext(d));
    setnewlinemode(1);
}

const char *slottext(int inr)
{
    // The text depends on the type alone, except that a helmet with attribute 1423 is called a
    // crown. An unknown type gives an empty text, and the line then ends after its colon.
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

// No name gives -1, which the callers' tests for a number above 0 turn away, so an item without a
// spell gets no spell line.
int spellof(const char *name) { return name[0] ? spellname2nbr(name) : -1; }

}  // namespace

// Leaves out the closing "end" row but counts the "nothing" row at 0, so valid rows run from 0 to
// the count less one.
int itemabilitycount() { return static_cast<int>(std::size(itemabilities)) - 1; }

const char *itemabilityname(int i)
{
    // Also refuses the index of the "end" row, which is not an ability.
    fatalif(i < 0 || i >= itemabilitycount(), "itemabilityname: bad row");
    return itemabilities[i].name;
}

// Only builds and shows the box; waiting for the player is left to the caller. An item below 1
// returns before clearbox and leaves the present box as it was, so mibox makes the same test
// before it starts to wait.
void miboxbuild(int nat, int inr)
{
    // Both limits hold, and the lower one decides. It has to come first because item[] is read
    // just below.
    fatalif(inr > 1999 || inr >= MAXITEMS, "mibox: bad mi");
    if (inr < 1) return;
    const itemrec &it = item[inr];
    clearbox();
    setboxwidthwrap(400);
    // The smaller scale lasts through the stats and the description, until SBS(1) ahead of the
    // Exit line.
    SBS(0.9f);
    boxtitle("%s", it.name);
    startsubbox(1);
    boxcontrol(alignleft);
    // Item type and picture share one line: the tab moves to 330 within the width of 400, and
    // newline mode goes back to 1 after the picture.
    setnewlinemode(0);
    boxtext(0, "Item type: %s", slottext(inr));
    boxtab(330);
    boxsprite(0, 2, it.spr, 0);
    setnewlinemode(1);
    // Counts the spell, area and ability lines for the padding further down. A new kind of line
    // placed before that loop has to count itself too, or short items get more blank lines than
    // they need.
    int lines = 0;
    const int s1 = spellof(it.spell);
    if (s1 > 0 && s1 < MAXSPELLS) {
        // The spell number travels inside the id: spell 12 becomes 1012, and mibox takes 1000 off
        // again to open the card.
        boxtext(ITEMSPELL + s1, "Spell: %s", spell[s1].name);
        lines++;
    }
    const int s2 = spellof(it.autospell);
    if (s2 > 0 && s2 < MAXSPELLS) {
        // Attribute 133 decides the wording. Without it the spell is named as a start of battle
        // spell, and only when it has a description; otherwise the line is left out.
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
        // Attribute 1053 may be absent and then reads as 0, which would say that no squares are
        // affected, so the least shown is 1.
        const int squares = std::max<int>(1, static_cast<int>(itemattrval(inr, 1053)));
        // Two values have a name of their own, which goes into both the line and its tip. Any
        // other value that is not 0 gets the general wording.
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
    // Must stay in the order of the row's mask array, since the two are compared by index.
    const uint64_t words[3] = {it.flags, it.flags2, it.affl};
    for (const abilityrow &r : itemabilities) {
        // The closing row is known by its key. Without this stop it would be tried like any other
        // row.
        if (r.key == -999) break;
        int64_t v = itemattrval(inr, r.key);
        // The second key is only a fallback: it never adds to a value found under the first.
        if (v == 0) v = itemattrval(inr, r.key2);
        char text[300];
        // Value and flags are tested apart, so an item can get both lines. Air Shield with a value
        // of 80 and one of its flag bits gives "Air Shield: 80%" and then "Air Shield".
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
    // The costs are printed just as forgecost gives them. The yearning attribute only adds the
    // note in brackets here and changes no number.
    forgecost(inr, &c1, &c2);
    const bool yearning = itemattrval(inr, 700) > 0;
    // A path outside 0 to 9 or a level of 0 means there is nothing to show for it. The test also
    // keeps the picture number within 85 to 94: path 3 uses 88. The second path follows the same
    // rules.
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
    // Both attributes hold a nation's number, not an amount, and each can therefore point at one
    // nation only.
    const int cheap = static_cast<int>(itemattrval(inr, 574)), only = static_cast<int>(itemattrval(inr, 278));
    // With no viewing nation the nations concerned are named with their epithets; with one, only
    // what touches that nation is told.
    if (nat < 0) {
        // Starting at 5 also keeps an absent attribute, which reads as 0, from matching a nation.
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
        // When attribute 1041 is absent or not above 0, 2 is passed in its place.
        const int n = static_cast<int>(itemattrval(inr, 1041));
        swb(dancer, 0, "Dancing Weapon Stats", n > 0 ? n : 2);
    }
    if (it.weapon > 0 && it.weapon < weaponcap) {
        int chain[5];
        // One weapon can bring others with it, and at most five are shown, as many as the array
        // holds. The first gets the general heading; those after it are headed by their own names
        // so that they can be told apart.
        const int n = weaponchain(it.weapon, chain, 5);
        for (int i = 0; i < n; i++) swb(chain[i], i, i == 0 ? "Weapon Stats" : weapon[chain[i]].name, 0);
    }
    if (it.armor > 0 && it.armor < armorcap) armorstats(it.armor, "Armor Stats");
    // A description filed under the item's number goes before one filed under its name. The name
    // is passed through "%s", so a percent sign in it does no harm, and with neither found the
    // text is left out.
    int d = getdscrf("item%d", inr);
    if (d <= 0) d = getdscrf("%s", it.name);
    if (d > 0) boxtext_texty(0, "%s", dscrtext(d));
    SBS(1);
    boxcontrol(aligncentre);
    boxtext(ITEMEXIT, "Exit");
    showbox(-1, -1);
    addshortcut(ITEMEXIT, key_esc);
    addshortcut(ITEMEXIT, key_return);
    // No line in the box carries this id; the number page is reached by these keys alone.
    addshortcut(ITEMNUMBER, 'i');
    addshortcut(ITEMNUMBER, 'I');
}

// Runs until Exit. The checks are made here as well as in miboxbuild because, for an item below 1,
// the builder would show nothing and the loop would wait on whatever was there before.
void mibox(int nation, int inr)
{
    fatalif(inr > 1999 || inr >= MAXITEMS, "mibox: bad mi");
    if (inr < 1) return;
    for (;;) {
        // Built again on every round, since the number page and the spell card take over the
        // display and the item box has to be put back after them.
        miboxbuild(nation, inr);
        const int r = modechange(1, 0);
        if (r == ITEMEXIT) return;
        if (r == ITEMNUMBER) {
            // The number page has a loop of its own, and its Exit has the same id as the item
            // box's. The break leaves only the inner loop, so one Escape goes back to the item and
            // a second closes it.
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
            // The range test before this matches the ids made in miboxbuild, so the subtraction
            // gives a number from 1 to MAXSPELLS - 1. Ids that fit no branch just build the box
            // again.
            spellcard_all(r - ITEMSPELL);
        }
    }
}
