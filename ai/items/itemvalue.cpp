// Whether a magic item suits a commander, and moving items between the
// commanders of a computer nation and its laboratory.
#include <cstdlib>
#include <cstring>

#include "ai/items/items.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "magic/items/itemuse.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/commagic.h"
#include "world/nations/kingdom.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/combatval.h"
#include "world/units/itemslots.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

// Item flag bits of the first word.
constexpr uint64_t if_bless = 0x1;
constexpr uint64_t if_luck = 0x2;
constexpr uint64_t if_barkskin = 0x10;
constexpr uint64_t if_bers = 0x100;
constexpr uint64_t if_stoneskin = 0x10000;
constexpr uint64_t if_ethereal = 0x8000000;
constexpr uint64_t if_ironskin = 0x10000000;
constexpr uint64_t if_big = uint64_t{1} << 40;
constexpr uint64_t if_float = uint64_t{1} << 52;
constexpr uint64_t if2_trample = 0x40;
// Tested against affl, while the if2_ bit belongs to flags2 and the if_ bits to flags.
constexpr uint64_t ia_cursed = 0x8000;
// Items whose whole flag word is one of these two suit some bodies badly.
constexpr uint64_t if_only1 = 0x1000000;
constexpr uint64_t if_only2 = 0x8000;
constexpr uint64_t mon_flymask = 0x1000 | 0x1000000000ull;
constexpr uint64_t mon_watermask = 0x4004808;
constexpr uint64_t mon_flag400 = 0x400;

constexpr uint64_t mark_prophet = uint64_t{1} << 25;
constexpr uint64_t mark_god = uint64_t{1} << 10;

bool godorprophet(int u) { return (unit[u].flags2 & mark_god) || (unit[u].flags & mark_prophet); }

int64_t attrval(const itemrec &it, int key)
{
    for (int i = 0; i < itemattrcap && it.attr[i].key != 0; i++)
        if (it.attr[i].key == key) return it.attr[i].value;
    return 0;
}

// Keys that each cost the item one point: restrictions on the wearer,
// drawbacks and prices.
bool drawback(int key)
{
    switch (key) {
    case 1410: case 262: case 1416: case 1417: case 1418: case 1419:
    case 1434: case 567: case 574: case 278: case 1400: case 1401:
        return true;
    default:
        return false;
    }
}

// The level the item's boost key asks of the commander, or -1 for a key
// that is no boost: the path itself for 10..19, and elemental, sorcery and
// total levels for 20..22.
int boostlevel(int c, int key)
{
    if (key >= 10 && key <= 19) return gm(c, key - 10);
    if (key >= 20 && key <= 22) return gm(c, key + 31);
    return -1;
}

bool isboostkey(int key) { return key >= 10 && key <= 22; }
// Range keys 40 to 48 and gem keys 344 to 352 both stand for paths 0 to 8, which is why itemuseful
// subtracts 40 and 344.
bool israngekey(int key) { return key >= 40 && key <= 48; }
bool isgemkey(int key) { return key >= 344 && key <= 352; }

}  // namespace

// Keeps a running score v: it starts at 1 or -1, the item's flags shift it, and each attribute in
// turn normally adds a point and loses some for what the commander cannot use or already has. The
// item suits him when the final score is above 0. Stripping, handing out and forging all rest on
// this answer.
int itemuseful(int c, int inr)
{
    if (inr <= 0 || inr >= MAXITEMS || c < 0 || c >= MAXCOMS) return 0;
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const itemrec &it = item[inr];
    if (std::strcmp(it.name, "Eye of the Void") == 0 && !haspaths(c)) return 0;
    if (it.type == it_barding && !isrider(u)) return 0;
    const unitrec &r = unit[u];
    const monrec &m = monster[r.mnr];
    const int magic = magicuser(c);
    const bool godpro = godorprophet(u);
    const int maxhp = getmaxhp(u);
    // Weapon 0 stands for none, so a number outside the table is treated as no weapon.
    const int wpn = it.weapon > 0 && it.weapon < weaponcap ? it.weapon : 0;

    int v = 1;
    // abs lets a negated slot number name the same item. A weapon considered beside a non-shield
    // in slot 0 starts at -1 unless he is ambidextrous or skilled enough: for a length of 2 he
    // needs attack 14.
    const int hand = std::abs(com[c].itemslot[0]);
    if (hand > 0 && hand < MAXITEMS && item[hand].type != it_shield && wpn > 0 &&
        getatt(u) < weapon[wpn].len + 12 && getitemfx(c, ukey::ambidextrous, 1) <= 0)
        v = -1;

    if ((it.flags & if_big) && getsize(u) > 5) v -= 2;
    if (it.flags & if_ethereal) v += isethereal(u) ? -2 : 2;
    if ((it.flags & if_bless) && godpro) v -= 2;
    if (it.flags & if_bers) v -= magic;
    if ((it.flags & if_luck) && maxhp > 49) v -= 1;
    if ((it.flags & if_barkskin) && m.prot > 7) v -= 1;
    if ((it.flags & if_stoneskin) && m.prot > 12) v -= 1;
    if ((it.flags & if_ironskin) && m.prot > 17) v -= 1;
    if ((it.flags & if_float) && ((m.flags & mon_flymask) || maxhp > 49)) v -= 2;
    if ((it.flags2 & if2_trample) && getsize(u) < 3) v -= 2;

    // What the commander's own body already has, without his items: an
    // item must not count against itself while he wears it.
    auto own = [&](int key) { return monattr(r.mnr, K(key)); };
    int matches = 0;
    // An item without attributes skips this loop and is judged on v as it stands here.
    for (int i = 0; i < itemattrcap && it.attr[i].key != 0; i++) {
        const int key = static_cast<int>(it.attr[i].key);
        const int64_t val = it.attr[i].value;
        // Take an item with key 10 as its sole attribute, no weapon and v at 1. For a commander of
        // level 2 in that path it ends at 1 + 1 + 1 = 3; at level 0 it gets 1 - 2 = -1 and is
        // refused.
        int o = v + 1;
        if (isboostkey(key) && boostlevel(c, key) < 1) o = v - 2;
        if (isgemkey(key) && gm(c, key - 344) < 1) o -= 3;
        if (israngekey(key) && gm(c, key - 40) < 1) o -= 2;
        // Key 101 needs a level in path 6 and key 154 one in path 1; without it the attribute's
        // plus point turns into a minus point.
        if ((key == 101 && gm(c, 6) < 1) || (key == 154 && gm(c, 1) < 1) ||
            (key == 213 && getstealth(u) <= 0))
            o -= 2;
        if ((key == 118 || key == 453 || ((key == 121 || key == 162) && val > 0)) && !magic) o -= 2;
        if (wpn > 0 && weapon[wpn].range != 0 && magic) o -= 2;
        if ((it.flags == if_only1 && (m.flags & mon_flag400)) || (it.flags == if_only2 && m.mr > 18))
            o -= 2;
        if ((it.flags & if_bers) && magic) o -= 2;
        if (wpn > 0 && !(weapon[wpn].flags & 1) && getstr(u) > 19) o -= 2;
        if (key == 110 && ((m.flags & mon_watermask) || own(110) > 0)) o -= 2;
        if (key == 571 && ((m.flags & mon_watermask) || own(110) > 0 || own(571) > 0)) o -= 2;
        if (key == 129 && !(m.flags & mf_amphibian)) o -= 2;
        if ((key == 111 || key == 426) && (m.flags & mf_immobile)) o -= 2;
        if (key == 308 && val > 0 && getmorale(u) > 18) o -= 2;
        if (key == 368) {
            if (isimmobile(u)) o -= 2;
            if (maxcomunits(c, nullptr, nullptr) < 30) o -= 2;
        }
        if (key == 390 && val > 0 && getstealth(u) <= 0) o -= 2;
        if (key == 364 && val > 0 && !reanimstd(c)) o -= 2;
        if (key == 365 && val > 0 && gm(c, 5) < 1) o -= 2;
        if (key == 117 && val > 0 && m.enc == 0 && !haspaths(c)) o -= 2;
        if (key == 1100 && val > 0 && (godpro || !issacred(u))) o -= 2;
        if (key == 608 && val > 0 && own(608) > 0) o -= 2;
        // Only a body already at 25 or more makes an item of 8 or more in these keys redundant.
        if (key >= 198 && key <= 201 && val >= 8 && own(key) >= 25) o -= 2;
        if (drawback(key)) o -= 1;
        if (isboostkey(key) && boostlevel(c, key) >= 1) {
            o += 1;
            matches++;
        }
        v = o;
    }
    if (v <= 0) return 0;
    // A dedicated ritualist accepts only items with at least one booster he has a level for,
    // however high the score.
    if ((r.flags & ded_ritualist) && matches == 0) return 0;
    return 1;
}

void returnitems(int nation, int c)
{
    if (c < 0 || c >= MAXCOMS || com[c].unr < 0) return;
    bool lastshield = false;
    for (int s = 0; s < ITEMSLOTS; s++) {
        const int inr = std::abs(com[c].itemslot[s]);
        if (inr <= 0 || inr >= MAXITEMS) continue;
        const bool shield = item[inr].type == it_shield;
        // A shield counts as following another when only empty slots lie between them. The cursed
        // test comes after this, so a cursed shield that stays on him still pushes out the next
        // one.
        const bool aftershield = shield && lastshield;
        lastshield = shield;
        if (item[inr].affl & ia_cursed) continue;
        int ok = itemuseful(c, inr);
        // The count is read anew for each slot, so of two copies one goes back and the other is
        // then judged like any other item. The codes -99 and -98 just show the reason in the log.
        if (comitemcount(c, inr) >= 2)
            ok = -99;
        else if (aftershield)
            ok = -98;
        if (ok > 0) continue;
        // Room first: with the laboratory full the item stays where it is.
        int room = 0;
        for (int i = 0; i < LABITEMS; i++) room += kingdom[nation].labitem[i] <= 0;
        if (room == 0) continue;
        dbg2("%s returning %s (ok %d)\n", com[c].name, item[inr].name, ok);
        // The item must have left the commander before it enters the laboratory, or it would exist
        // twice.
        if (takeitem_c(c, inr, 1) != 1) continue;
        addlabitem(nation, inr, 0);
    }
}

void receiveitems(int nation, int c, int kind)
{
    if (c < 0 || c >= MAXCOMS || com[c].unr < 0) return;
    int16_t *lab = kingdom[nation].labitem;
    bool lastshield = false;
    for (int i = 0; i < LABITEMS; i++) {
        const int inr = lab[i];
        if (inr <= 0 || inr >= MAXITEMS) continue;
        // One copy per commander is the rule, since returnitems would send a second one back.
        if (comitemcount(c, inr) > 0) continue;
        const itemrec &it = item[inr];
        bool take = false;
        if (kind == rk_research) {
            take = attrval(it, 341) > 0 || attrval(it, 121) > 0;
        } else if (kind == rk_boost) {
            bool boost = false;
            for (int a = 0; a < itemattrcap && it.attr[a].key != 0; a++) {
                const int key = static_cast<int>(it.attr[a].key);
                boost = boost || isboostkey(key) || israngekey(key) || isgemkey(key);
            }
            take = boost && itemuseful(c, inr);
        } else {
            // Two shields in a row would only fight over the off hand.
            const bool shield = it.type == it_shield;
            take = itemuseful(c, inr) && !(shield && lastshield);
            // Updated even when the shield is refused, so in an unbroken run of three the third is
            // refused too.
            lastshield = shield;
        }
        if (!take) continue;
        const int r = getitem(c, inr);
        dbg2("%s received %s (%d)\n", com[c].name, it.name, r);
        if (r < 0) continue;
        // Reached only when he has the item. Setting -1 marks the slot as empty; after a negative
        // result the slot is left alone and the item stays in store.
        lab[i] = -1;
        itemviolation(com[c].unr, 2);
    }
}

int boostvalue(int inr)
{
    if (inr <= 0 || inr >= MAXITEMS) return 0;
    const itemrec &it = item[inr];
    if (it.constlevel == 4) return 1;
    int v = 0;
    for (int i = 0; i < itemattrcap && it.attr[i].key != 0; i++) {
        const int key = static_cast<int>(it.attr[i].key);
        const int val = static_cast<int>(it.attr[i].value);
        if (key >= 10 && key <= 19) v += val;
        if (key >= 20 && key <= 22) v += 2 * val;
    }
    // A path2 below 0 means no second path, so its level is left out. A single +1 path booster is
    // worth 1 at two levels in all but 1 - 2 = -1 at three, and ai_forge then passes over it in
    // its priority tries.
    const int levels = it.mainlevel + (it.path2 >= 0 ? it.level2 : 0);
    if (levels >= 3) v -= levels - 1;
    return v;
}
