/*
 * Runs the modal box of one unit. build lays out the whole picture from the unit's present state,
 * and the loop in ustatbox turns the id that comes back into an action and then builds again,
 * which is how changes become visible. The global ustat says which unit and which member of its
 * mount group are shown; it is saved on entry and restored on leaving, so one box can open inside
 * another. Ids are given out while building and decoded by range in the loop, so the two must
 * change together. Actions that move items call rho before the move and afteritems after it.
 */
#include "screens/info/ustatbox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/areas/areas.h"
#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "gui/dialogs/prompts.h"
#include "gui/frame/frame.h"
#include "gui/input/events.h"
#include "gui/layout/layout.h"
#include "gui/layout/slots.h"
#include "magic/items/itemuse.h"
#include "newgame/create/gameinfo.h"
#include "orders/rho.h"
#include "orders/textfix.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "screens/dialogs/headings.h"
#include "screens/dialogs/textpages.h"
#include "screens/info/abilityicons.h"
#include "screens/info/abilityinfo.h"
#include "screens/info/infohomes.h"
#include "screens/treasury/tgems.h"
#include "screens/info/summonsarea.h"
#include "screens/info/wpnarm.h"
#include "screens/info/objects/objectboxes.h"
#include "world/battle/batlog.h"
#include "world/battle/battlefield.h"
#include "screens/info/battlelog.h"
#include "screens/info/detailstats.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/game/settings.h"
#include "world/host/hostquery.h"
#include "world/nations/disciple.h"
#include "world/nations/names.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/tables/dscr.h"
#include "world/armies/armyval.h"
#include "world/battle/battlefield.h"
#include "world/tables/armor.h"
#include "world/tables/item.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/tables/weapon.h"
#include "world/units/unitweapons.h"
#include "world/units/combatval.h"
#include "world/units/itemslots.h"
#include "world/units/mountgroup.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"

// Read by current() and build rather than passed along. The magic field is taken over from the
// state before the box opened and reaches the ability row in recruitment mode.
ustatstate ustat;

namespace {

// The toolkit's alignment controls (its item header and the game's item
// table both name their capacity MAXITEMS, so only one can be included).
constexpr int alignleft = 8;
constexpr int aligncentre = 9;

// Ids that the box's elements and keys return. The ranges must not overlap: the value grid uses 10
// to 39, group tabs 70 to 79, selection keys 110 to 119, items 150 to 179, abilities 200 to 899
// and empty slots 900 to 929. Some, such as the lab and the battle log, are reached by key alone.
constexpr int US_EXIT = 99;
constexpr int US_GEMS = 3;
constexpr int US_CLOUD = 40;
constexpr int US_NEXTMEMBER = 69;
constexpr int US_MEMBER = 70;
constexpr int US_HELP = 92;
constexpr int US_BATLOG = 93;
constexpr int US_LAB = 94;
constexpr int US_MONINFO = 95;
constexpr int US_RENAME = 97;
constexpr int US_SELKEY = 110;
constexpr int US_ITEM = 150;
constexpr int US_ABILITY = 200;
constexpr int US_EQUIP = 900;
constexpr int US_WEAPON = WPNCLICK;
constexpr int US_ARMOR = ARMCLICK;
// Base plus unit number. The loop gives this range no upper end, so no other id may lie above it.
constexpr int US_SELECT = 1000000;

// Mount names a group's tab shows alone when a member's name ends in one.
constexpr const char *mountnames[6] = {"Horse", "Steed", "Wolf", "Boar", "Lizard", "Drake"};

const char *slotkindname(int slot)
{
    // By slot class: hands, missile weapons, heads, body, feet, the rest.
    static constexpr const char *names[8] = {"Misc", "Hand", "Missile", "Head", "Body", "Feet", "Misc", "Barding"};
    // Answered before slotclass is asked; itemsandgems likewise sets class 7 for this slot by
    // hand.
    if (slot == BARDINGSLOT) return "Barding";
    const int k = slotclass(slot);
    return k >= 0 && k < 8 ? names[k] : "Misc";
}

// u2c gives the commander's number, negative for a unit that is not one.
bool iscommander(int unr) { return u2c(unr) >= 0; }

// b must be 0 to 63; a wider shift is undefined.
bool bit64(uint64_t w, int b) { return (w >> b) & 1; }

// A unit of a mercenary band keeps what it brought and its name.
bool ismercenary(int unr) { return unit[unr].homelnr == -2; }

// The design's title: its first epithet.
void designtitle(int nat, char *out, int size)
{
    // Cuts at the first comma and blank: "Lord of Ash, Keeper of Gates" gives "Lord of Ash". A
    // title list without one is taken whole, and the copy is bounded by size.
    const char *t = dominion[nat].titles;
    const char *end = std::strstr(t, ", ");
    const int n = end ? static_cast<int>(end - t) : static_cast<int>(std::strlen(t));
    std::snprintf(out, size, "%.*s", n, t);
}

const char *shownname(int unr)
{
    // The prophet flag takes the place of the type's name, so a prophet's title reads "... the
    // Prophet".
    if (bit64(getunitflags(unr), 25)) return "Prophet";
    const int m = unit[unr].mnr;
    return m >= 0 && m < monstercap ? monster[m].name : "?";
}

// The label of a mount group's tab: the type's name cut to 18, or the
// mount's own word when the name ends in one.
void tablabel(int unr, char *out, int size)
{
    const char *n = monster[unit[unr].mnr].name;
    const size_t len = std::strlen(n);
    for (const char *m : mountnames) {
        const size_t ml = std::strlen(m);
        // Compares the end of the name without regard to case: "Black Horse" and "Warhorse" both
        // become "Horse". The length test keeps the pointer from starting before a short name.
        if (len >= ml && strcasecmp(n + len - ml, m) == 0) {
            std::snprintf(out, size, "%s", m);
            return;
        }
    }
    std::snprintf(out, size, "%.18s", n);
}

// Counts members from 0 up to the first gap, at most 5, which is also the largest number of tabs
// build draws.
int groupsize(int unr)
{
    int n = 0;
    while (n < 5 && mountgroupmbr(unr, n) >= 0) n++;
    return n;
}

// The unit the box reads: the shown member of the shown unit's group.
int current()
{
    // Member 0 is the shown unit itself, as is any unit whose master is -1. If the chosen member
    // is gone, the shown unit is used instead, so the result is a usable number whenever
    // ustat.shown is.
    const int u = ustat.shown;
    if (unit[u].master == -1 || ustat.member == 0) return u;
    const int m = mountgroupmbr(u, ustat.member);
    return m >= 0 ? m : u;
}

// One cell in three parts: icon, label and value, with the icon 18 left of the label. The id does
// double duty as click id and as sprite frame 300 + id: Strength is 12, draws frame 312, and a
// click on it reaches ds as value 2. New ids must stay within 10 to 39 for the loop to find them.
void gridcell(int col, int id, const char *label, const char *value, float r = 1, float g = 1, float b = 1,
              float a = 1)
{
    static constexpr float labelx[3] = {18, 148, 278};
    static constexpr float valuex[3] = {115, 245, 390};
    boxtab(labelx[col] - 18);
    boxsprite(0, 10, 300 + id, 0);
    boxtab(labelx[col]);
    boxtext(id, "%s", label);
    boxtab(valuex[col]);
    boxtextaligned(id, r, g, b, a, "%s", value);
}

// The summons area: the tooltip over the right of rows 4 and 5, and the
// band drawn beside the last row the unit has.
void summonsspot(const char *tip)
{
    boxtab(360);
    // The rectangle has zero alpha, so nothing is seen; it just gives the tooltip a place to hang
    // on.
    boxrect(0, 30, 0, 0, 0, 0);
    boxtooltipstr(tip);
}

void summonsdrawing(int unr, const char *tip)
{
    boxtab(390);
    // Hands over the unit number and the drawing function, which looks the unit up again when it
    // is called.
    boxcallback2(0, 110, unr, battlestartdraw);
    boxtooltipstr(tip);
}

// Lays out five rows of three values, and a sixth with leadership for commanders. Newline mode off
// keeps the cells of a row together.
void grid(int unr)
{
    char v[80];
    char summons[600];
    // The summons text is good for use when the count is above 0; the spots below reuse it as
    // their tooltip.
    const bool hassummons = battlestarttext(unit[unr].mnr, summons, sizeof summons) > 0;
    const unitrec &u = unit[unr];
    const int undying = getundying(unr);
    setnewlinemode(0);
    // Row 1.
    if (u.falsedamage > 0) {
        // False damage and undying are both taken off the hit points shown: 12 with false damage 4
        // and undying 3 reads 5, in a tinted colour that tells it from real wounds.
        std::snprintf(v, sizeof v, "%d", u.hp - u.falsedamage - undying);
        gridcell(0, 10, "Hit points", v, 1, 0.6f, 1, 0.8f);
    } else {
        std::snprintf(v, sizeof v, "%d", u.hp - undying);
        gridcell(0, 10, "Hit points", v);
    }
    std::snprintf(v, sizeof v, "%d", getstr(unr));
    gridcell(1, 12, "Strength", v);
    const int cnr = u2c(unr);
    const int move = getmountedmapmove(unr);
    // A commander who leads units shows a second number for the whole army: "16 (12)" means alone
    // 16, with the army 12.
    if (cnr >= 0 && comunits_total(cnr) > 0) {
        const int army = commapmove(cnr);
        std::snprintf(v, sizeof v, "%d (%d)", move, army);
        gridcell(2, 24, "Map Move", v);
        const char *nm = com[cnr].name;
        boxtooltip("%s's map move is %d. Map move for %s together with %s army is %d.", nm, move, nm,
                   isfemale(unr) ? "her" : "his", army);
    } else {
        std::snprintf(v, sizeof v, "%d", move);
        gridcell(2, 24, "Map Move", v);
    }
    // On and off again is the row break: on ends the present row, off begins the next. Leaving out
    // either half would run rows together or split one.
    setnewlinemode(1);
    setnewlinemode(0);
    const int size = getsize(unr), msize = getmountedsize(unr);
    // The mounted size is added when it differs: "2(4)".
    if (size != msize)
        std::snprintf(v, sizeof v, "%d(%d)", size, msize);
    else
        std::snprintf(v, sizeof v, "%d", size);
    gridcell(0, 22, "Size", v);
    std::snprintf(v, sizeof v, "%d", getatt(unr));
    gridcell(1, 13, "Attack Skill", v);
    std::snprintf(v, sizeof v, "%d", getenc(unr, 0));
    gridcell(2, 16, "Encumbrance", v);
    setnewlinemode(1);
    setnewlinemode(0);
    std::snprintf(v, sizeof v, "%d", getprot(unr, 0));
    gridcell(0, 15, "Protection", v);
    std::snprintf(v, sizeof v, "%d", getdef(unr, 0));
    gridcell(1, 19, "Defence Skill", v);
    std::snprintf(v, sizeof v, "%d", u.fatigue);
    gridcell(2, 17, "Fatigue", v);
    setnewlinemode(1);
    setnewlinemode(0);
    std::snprintf(v, sizeof v, "%d", getmr(unr));
    gridcell(0, 14, "Magic Resistance", v);
    std::snprintf(v, sizeof v, "%d", getprec(unr));
    gridcell(1, 18, "Precision", v);
    std::snprintf(v, sizeof v, "%d", u.age);
    gridcell(2, 23, "Age", v);
    if (hassummons) summonsspot(summons);
    setnewlinemode(1);
    setnewlinemode(0);
    std::snprintf(v, sizeof v, "%d", getmorale(unr));
    const int order = unitbattleorder(unr);
    // These two battle orders turn the morale figure dark red.
    if (order == 5 || order == 10)
        gridcell(0, 20, "Morale", v, 0.5f, 0, 0, 1);
    else
        gridcell(0, 20, "Morale", v);
    std::snprintf(v, sizeof v, "%d", getmountedmaxap(unr));
    gridcell(1, 11, "Combat Speed", v);
    std::snprintf(v, sizeof v, "%d", u.xp);
    gridcell(2, 26, "XP", v);
    // The band is drawn beside the last row. For a plain unit that is this one; for a commander it
    // waits for the leadership row below.
    if (hassummons) {
        summonsspot(summons);
        if (cnr < 0) summonsdrawing(unr, summons);
    }
    setnewlinemode(1);
    if (cnr >= 0) {
        setnewlinemode(0);
        int undead = 0, magic = 0;
        // This call also fills undead and magic through its pointers, so it must come before the
        // other two cells.
        std::snprintf(v, sizeof v, "%d", maxcomunits(cnr, &undead, &magic));
        gridcell(0, 21, "Leadership", v);
        std::snprintf(v, sizeof v, "%d", magic);
        gridcell(1, 28, "Magic Ldr", v);
        std::snprintf(v, sizeof v, "%d", undead);
        gridcell(2, 27, "Undead Ldr", v);
        if (hassummons) summonsdrawing(unr, summons);
        setnewlinemode(1);
    }
}

// Prints a cost line in the recruitment and chassis modes and nothing in the others.
void costs(int unr, int statmode)
{
    const int mnr = unit[unr].mnr;
    const bool cmd = iscommander(unr);
    if (statmode == stat_recruit) {
        const int limit = monattr(mnr, static_cast<ukey>(381));
        // 0 and values from 900 up mean no limit. 3 reads "(3/turn)", a negative value reads
        // "Limited recruitment" without a number, and either one replaces the recruitment points.
        const bool limited = limit != 0 && limit < 900;
        setnewlinemode(0);
        // The price is shown on the first tab, from the "full" cost functions. The other members
        // show theirs from debug level 2 on, from the plain ones.
        if (ustat.member == 0) {
            boxsprite(0, 27, 80, 0);
            boxtext(0, "Gold %d  ", gmcfull(mnr, cmd, unit[unr].lnr));
            boxsprite(0, 27, 81, 0);
            boxtext(0, "Resources %d  ", monrescostfull(mnr));
            boxsprite(0, 27, cmd ? 84 : 83, 0);
            if (limited && limit > 0)
                boxtext(0, "Limited recruitment  (%d/turn)", limit);
            else if (limited)
                boxtext(0, "Limited recruitment");
            else
                boxtext(0, "Recruitment points %d", monrpcostfull(mnr, cmd));
        } else if (debuglevel >= 2) {
            boxtext(0, "Gold %d  Resources %d", gmcavg(mnr, cmd, unit[unr].lnr), monrescost(mnr));
            if (!limited) boxtext(0, "  Recruitment points %d", monrpcost(mnr, cmd));
        }
        setnewlinemode(1);
    } else if (statmode == stat_chassis || statmode == stat_chassis2) {
        boxtext(0, "Cost %d", godchassiscost(unit[unr].owner, mnr, statmode == stat_chassis ? 0 : 2));
    }
}

void itemsandgems(int unr)
{
    const int cnr = u2c(unr);
    // A unit that is no commander still gets the strip if it has a barding slot.
    if (cnr < 0 && !hasbardingslot(unr)) return;
    SBS(1.25f);
    setnewlinemode(0);
    const int hands = nbrslots(unr, -1, 1);
    // The bound is inclusive: the barding slot comes last, and its item lies in the unit's
    // carrieditem instead of the commander's slots. That is why plain units skip the others.
    for (int s = 0; s <= BARDINGSLOT; s++) {
        int inr = 0, flag = 0;
        if (s < BARDINGSLOT) {
            if (cnr < 0) continue;
            inr = com[cnr].itemslot[s];
            flag = com[cnr].itemflag[s];
        } else {
            inr = unit[unr].carrieditem;
        }
        const int kind = s == BARDINGSLOT ? 7 : slotclass(s);
        if (inr > 0 && inr < MAXITEMS) {
            // A larger attribute 1434 shrinks the picture: 0 gives a scale of 0.4, 100 gives 0.2.
            const float scale = 4000.0f / (static_cast<float>(itemattr(inr, static_cast<ukey>(1434))) + 100) / 100;
            boxspritescaled(US_ITEM + s, 2, item[inr].spr, 0, scale);
            if (flag)
                boxtooltip("%s, %s (damaged)", slotkindname(s), item[inr].name);
            else
                boxtooltip("%s, %s", slotkindname(s), item[inr].name);
        } else if (inr < 0 && -inr < MAXITEMS) {
            // A negative number stands for a disabled item. It is negated to find the item's row
            // and drawn nearly black; the loop opens no item box for it.
            boxspritescaledcol(US_ITEM + s, 2, item[-inr].spr, 0, 0.25f, 0.25f, 0.25f, 0.7f, 1);
            boxtooltip("Disabled item, %s", item[-inr].name);
        } else if (kind != 0 && canuseslot(unr, -1, s) > 0) {
            int frame = kind;
            // The first half of the hand slots gets frame 0, the rest frame 1, an odd one going to
            // the first half: with 3 hands slots 0 and 1 get frame 0. This counts on the hand
            // slots having the lowest numbers.
            if (kind == 1 && s < (hands + 1) / 2) frame = 0;
            // Full brightness when canuseslot gives 1, half for any other positive answer.
            const float lum = canuseslot(unr, -1, s) == 1 ? 1 : 0.5f;
            boxspritecol(US_EQUIP + s, 28, frame, 0, lum, lum, lum, 1);
            if (s == BARDINGSLOT)
                boxtooltip("Barding, no magic item");
            else if (kind == 3 && cnr >= 0 && ocrowns(cnr))
                boxtooltip("Head (crowns & laurels only), no magic item");
            else
                boxtooltip("%s, no magic item", slotkindname(s));
        } else {
            // Empty slots of class 0 and slots the unit cannot use leave a blank instead of a
            // picture.
            boxgap(20);
        }
    }
    if (cnr >= 0) {
        const bool mage = haspaths(cnr);
        // Without magic paths the gem icon is tinted red; it can still be clicked.
        boxspritecol(US_GEMS, 27, 90, 0, 1, mage ? 1 : 0.4f, mage ? 1 : 0.4f, 1);
        boxtooltip("Personal magic gems");
        int total = 0;
        for (int p = 0; p < NPATHS; p++) total += com[cnr].gems[p] + com[cnr].battlegems[p];
        // Above 20 gems the icons close up: a gap of 8 - 14 = -6 moves each one back over its
        // neighbour.
        const float gap = total > 20 ? 8 : 14;
        int shownn = 0;
        // Carried gems come first, then battle gems at 0.4 alpha. The limit of 40 icons is shared
        // by both passes, so battle gems are the first to be cut.
        for (int pass = 0; pass < 2 && shownn < 40; pass++)
            for (int p = 0; p < NPATHS && shownn < 40; p++) {
                const int n = pass == 0 ? com[cnr].gems[p] : com[cnr].battlegems[p];
                for (int k = 0; k < n && shownn < 40; k++, shownn++) {
                    boxgap(gap - 14);
                    boxspritecol(0, 27, 60 + p, 0, 1, 1, 1, pass == 0 ? 1 : 0.4f);
                }
            }
    }
    setnewlinemode(1);
    SBS(1);
}

void dominionpart(int unr)
{
    const int cnr = u2c(unr);
    const int owner = unit[unr].owner;
    // Mounts and other group members are left out; the scales belong to the nation and are shown
    // with a commander that has no master.
    if (owner < 0 || cnr < 0 || unit[unr].master != -1) return;
    SBS(0.85f);
    guiheading("Dominion");
    setnewlinemode(0);
    boxsprite(0, 27, 122, 0);
    boxtext(0, "%d", com[cnr].domstr);
    boxtooltipstr(dscrtext(getdscrf("Dominion Strength")));
    for (int j = 0; j < 6; j++) {
        static constexpr const char *plus[6] = {"Turmoil", "Sloth", "Cold", "Death", "Misfortune", "Drain"};
        static constexpr const char *minus[6] = {"Order", "Productivity", "Heat", "Growth", "Luck", "Magic"};
        // A positive scale takes its word from plus and the odd frame; zero and below take minus
        // and the even one. For j = 2, a value of 3 gives frame 141 and Cold 3, and -1 gives frame
        // 140 and Heat 1.
        const int v = owner < MAXNATIONS ? dominion[owner].scale[j] : 0;
        boxtab(45 + 30.0f * j);
        boxsprite(0, 27, 136 + 2 * j + (v > 0 ? 1 : 0), 0);
        boxtext(0, "%d", v > 0 ? v : -v);
        boxtooltipstr(dscrtext(getdscrf("brief %s", v > 0 ? plus[j] : minus[j])));
    }
    const int state = owner < MAXNATIONS ? dominion[owner].prison : 0;
    boxtab(250);
    if (state == 1) boxtext(0, "Dormant");
    if (state == 2) boxtext(0, "Imprisoned");
    setnewlinemode(1);
    endsubbox();
    SBS(1);
}

void pretenderline(int unr)
{
    const int cnr = u2c(unr);
    const int owner = unit[unr].owner;
    // The flag is shared by pretenders and disciples, so isdisciple has to be asked first to
    // choose the sentence.
    if (cnr < 0 || !bit64(unit[unr].flags2, 10) || owner < 0 || owner > 499) return;
    char title[250];
    designtitle(owner, title, sizeof title);
    if (isdisciple(owner))
        boxtext_texty(0, "%s, %s is a disciple.", com[cnr].name, title);
    else if (isfemale(unr))
        boxtext_texty(0, "%s, %s is a Pretender Goddess trying to banish all other Pretenders and become a true God.",
                      com[cnr].name, title);
    else
        boxtext_texty(0, "%s, %s is a Pretender God trying to banish all other Pretenders and become a true God.",
                      com[cnr].name, title);
}

// Draws the members of a list that ends in -1. Dead units and numbers out of range are passed
// over, but the digit keys count places in the list, skipped ones included.
void selectionstrip(const int *sel, int unr)
{
    SBS(2);
    setnewlinemode(0);
    for (int i = 0; sel[i] != -1; i++) {
        const int v = sel[i];
        if (v < 0 || v >= MAXUNITS || unit[v].hp <= 0) continue;
        // When a mount or other member is being viewed, its master is the one marked. The marked
        // unit gets id 0, so clicking it selects nothing.
        const bool here = v == unr || v == unit[unr].master;
        if (here)
            boxrect(0, 50, 1, 1, 1, 0.05f);
        else
            boxrect(US_SELECT + v, 50, 0, 0, 0, 0.1f);
        // Steps back over the rectangle just laid so that the sprite is drawn on top of it.
        boxgap(-50);
        boxsprite50(here ? 0 : US_SELECT + v, 33, monster[unit[v].mnr].spr, 0);
        // The hurt, tired and poisoned bars of each member.
        const int full = getmaxhp(v);
        // At least 1, since it is the divisor below: undying may use up the whole of the hit
        // points.
        const int maxhp = std::max(1, full - getundying(v));
        // The bar is at most 30 long. With full 20 and 15 left it is 30 * 5 / 20 = 7 in whole
        // numbers; false damage of 5 on top makes it 15 and changes its colour.
        const int dmg = std::min(30, 30 * (full + unit[v].falsedamage - unit[v].hp) / maxhp);
        if (dmg > 0) boxbar30(0, 3, static_cast<float>(dmg), 1, unit[v].falsedamage ? 0.5f : 0, unit[v].falsedamage ? 1 : 0, 1);
        // Fatigue up to 9 shows no bar; 100 gives a length of 30.
        if (unit[v].fatigue > 9) boxbar30(0, 3, unit[v].fatigue * 0.3f, 0, 0, 1, 1);
        // 16 poison gives a length of 6; from 80 on the bar is full.
        if (unit[v].poison) boxbar30(0, 3, std::min(30.0f, unit[v].poison * 3 / 8.0f), 0, 1, 0, 1);
    }
    setnewlinemode(1);
    SBS(1);
}

// The cloud over the unit's square in battle, when there is one: a click
// (or "c") tells what it does.
void cloudicon(int unr)
{
    const int x = unit[unr].batx, y = unit[unr].baty;
    // The position is checked against the field before it is used as an index; off the field there
    // is no icon.
    if (x < 0 || y < 0 || x >= BFMAX || y >= BFMAX || battlefield.cloud[x][y] == 0) return;
    boxtab(450);
    boxsprite(US_CLOUD, 10, 466, 0);  // past the last ability frame
    boxtooltip("%s", "(c) View active cloud effect in this square");
}

// The clouds of the unit's square while it stands on the battlefield.
void cloudhere(int unr)
{
    const int x = unit[unr].batx, y = unit[unr].baty;
    // Tested again because the "c" key is registered whether or not the icon was drawn.
    if (x < 0 || y < 0 || x >= BFMAX || y >= BFMAX || battlefield.cloud[x][y] == 0) return;
    cloudinfobox(battlefield.cloud[x][y]);
}

// The box of the monster type's numbers that modders ask for.

void monsterinfo(int unr)
{
    const int mnr = unit[unr].mnr;
    // Results other than Exit just build the box again.
    for (;;) {
        clearbox();
        boxtitle("%s", monster[mnr].name);
        SBS(0.85f);
        boxtext(0, "Monster number: %d", mnr);
        for (int n = 0; n < 10; n++) {
            const int w = gmw(unr, n);
            // The first number of 0 or below ends the list. Weapons of the type and of its items
            // come from two sources, so each needs its own walk.
            if (w <= 0) break;
            boxtext(0, "%s, weapon nbr %d", weapon[w].name, w);
        }
        for (int n = 0; n < 10; n++) {
            const int w = getitemweapon(unr, n);
            if (w <= 0) break;
            boxtext(0, "%s, weapon nbr %d", weapon[w].name, w);
        }
        for (int n = 0; n < 10; n++) {
            int cond = 0, it = 0;
            const int a = getarmor(unr, n, &cond, &it);
            if (a <= 0) break;
            boxtext(0, "%s, armor nbr %d", armor[a].name, a);
        }
        boxtext(0, "Gold cost: %d", monster[mnr].gcost);
        boxtext(0, "Resource cost: %d", monrescostfull(mnr));
        SBS(1);
        boxcontrol(aligncentre);
        boxtext(999, "Exit");
        showbox(-1, -1);
        addshortcut(999, key_esc);
        addshortcut(999, key_return);
        if (modechange(1, 0) == 999) return;
    }
}

// A chain of refusals: the first that applies gives its message and returns, so the wider reasons
// stand before the personal ones. Units that are no commander leave without a message.
void rename(int unr)
{
    const int cnr = u2c(unr);
    if (cnr < 0) return;
    // The game's own setting, as it was created: the command line's
    // new-game option means nothing to a game already under way.
    if (!(gameinfo.gameflags & gf_renaming)) {
        boxmsg("%s", "Commander renaming is not enabled in this game");
        return;
    }
    const uint64_t a = getunitflags(unr);
    if (bit64(unit[unr].flags2, 10)) {
        boxmsg("%s", "Pretender Gods and Disciples cannot be renamed");
        return;
    }
    if (bit64(a, 25)) {
        boxmsg("%s", "The Prophet cannot be renamed");
        return;
    }
    if (isgod(unr)) {
        boxmsg("%s", "Divine beings cannot be renamed");
        return;
    }
    if (inhalloffame(cnr) || com[cnr].heroability > 0) {
        boxmsg("%s is a famous person and cannot be renamed", com[cnr].name);
        return;
    }
    if (ismercenary(unr)) {
        boxmsg("%s doesn't want to be renamed", com[cnr].name);
        return;
    }
    // Filled with the present name so that the player edits it. Cancelling or leaving it empty
    // keeps the old name.
    char name[COMNAMELEN];
    std::snprintf(name, sizeof name, "%s", com[cnr].name);
    if (askstring("Rename commander to", name, COMNAMELEN, 1) != 1 || !name[0]) return;
    // A name is printed through the game's formats later: no per cent sign
    // may stay in it.
    stripformat(name);
    std::snprintf(com[cnr].name, sizeof com[cnr].name, "%s", name);
}

// The follow-ups of every item move: what the commander may still use,
// leads and is ordered to do.
void afteritems(int cnr, int unr)
{
    itemviolation(unr, 0);
    enfll(cnr);
    removeemptysquads();
    reapplyorders(cnr);
}

bool haslabhere(int unr)
{
    const int l = unit[unr].lnr;
    // A lab counts when the province also has a fort and that fort belongs to the unit's owner.
    // Province 0 is refused.
    return l > 0 && l < MAXLAND && land[l].lab && land[l].fortnr && land[l].fortowner == unit[unr].owner;
}

// "l": the item under the mouse into the province's lab.
void tolab(int unr)
{
    // The item is found from the id under the mouse; anything that is not a slot is ignored
    // without a message.
    const int slot = gethoverid() - US_ITEM;
    if (slot < 0 || slot > BARDINGSLOT) return;
    const int cnr = u2c(unr);
    if (cnr < 0 || slot == BARDINGSLOT) return;
    const int inr = com[cnr].itemslot[slot];
    // Empty slots give 0 and disabled items a negative number; neither can be sent.
    if (inr <= 0) return;
    if (!haslabhere(unr)) {
        boxmsg("%s", "No lab in this province");
        return;
    }
    // With 0 as its last argument the call serves as the test for a cursed item. The taking itself
    // is the call with 1 below, after the remaining refusal and rho.
    if (takeitem_c(cnr, inr, 0) == -2) {
        boxmsg("%s", "This item is cursed and cannot be transferred.");
        return;
    }
    if (ismercenary(unr)) {
        boxmsg("The mercenary won't give away %s magic item.", isfemale(unr) ? "her" : "his");
        return;
    }
    rho(cnr);
    // The lab is credited when the item really left the commander, so a failed taking cannot
    // double it.
    if (takeitem_c(cnr, inr, 1) == 1 && addlabitem(unit[unr].owner, inr, 1) < 0)
        dbg("ustatbox: lab full, %s lost\n", item[inr].name);
    afteritems(cnr, unr);
}

// Draws the box from top to bottom for the unit current() gives, then registers the keys. It
// changes no game data, so it can be called as often as needed.
void build(const int *sel, int itemflag, int statmode)
{
    const int unr = current();
    clearbox();
    setboxwidthwrap(500);
    setboxmaxh(495);
    const int cnr = u2c(unr);
    const int lnr = unit[unr].lnr;
    const char *name = shownname(unr);
    // Personal names appear in play and in design; a commander in the recruitment list is titled
    // like a plain unit, by type and, when known, home province.
    if (cnr >= 0 && (statmode == stat_inplay || statmode == stat_design))
        boxtitle("%s the %s", com[cnr].name, name);
    else if (unit[unr].homelnr > 0 && unit[unr].homelnr < MAXLAND && land[unit[unr].homelnr].name[0])
        boxtitle("%s from %s", name, land[unit[unr].homelnr].name);
    else
        boxtitle("%s", name);
    (void)lnr;
    if (unit[ustat.shown].master != -1) {
        const int n = groupsize(ustat.shown);
        // Groups of 4 or 5 get five tabs 100 apart, smaller ones three. Tabs without a member are
        // empty and have id 0, so they cannot be clicked.
        const int tabs = n >= 4 ? 5 : 3;
        setnewlinemode(0);
        for (int i = 0; i < tabs; i++) {
            const int m = i < n ? mountgroupmbr(ustat.shown, i) : -1;
            char label[40] = "";
            if (m >= 0) tablabel(m, label, sizeof label);
            boxtab(500.0f / tabs * i);
            if (i == ustat.member)
                boxtextaligned(m >= 0 ? US_MEMBER + i : 0, 1, 1, 0.6f, 1, "%s", label);
            else
                boxtext(m >= 0 ? US_MEMBER + i : 0, "%s", label);
        }
        setnewlinemode(1);
    }
    // Each part sets its own scale with SBS; a part that changes it must leave the value the next
    // one expects.
    SBS(0.8f);
    boxcontrol(alignleft);
    costs(unr, statmode);
    grid(unr);
    itemsandgems(unr);
    SBS(1.1f);
    // The last argument depends on the mode: the caller's magic setting when recruiting, -1 for
    // stat_chassis, 0 otherwise, stat_chassis2 included.
    drawabilityrow(unr, -1, statmode == stat_recruit ? ustat.magic : statmode == stat_chassis ? -1 : 0);
    SBS(1);
    if (statmode == stat_design) dominionpart(unr);
    wpnarmtable(unit[unr].mnr, unr, 500);
    SBS(0.9f);
    const int d = mondscr(unit[unr].mnr);
    if (d > 0) boxtext_texty(0, "%s", dscrtext(d));
    SBS(1);
    pretenderline(unr);
    if ((statmode == stat_chassis || statmode == stat_chassis2) && unit[unr].master == -1) {
        boxvspace(1.5f);
        // The cost has a floor of 10: an attribute of 8 still reads 10, while 20 reads 20.
        boxtext(0, "New magic paths cost: %d", std::max(10, static_cast<int>(unitattr(unr, static_cast<ukey>(243), 1))));
    }
    // The strip and the cloud icon need a selection; without one the box ends with the text.
    if (sel) {
        selectionstrip(sel, unr);
        cloudicon(unr);
    }
    boxcontrol(aligncentre);
    boxtext(US_EXIT, "Exit");
    showbox(-1, -1);
    addshortcut(US_EXIT, key_return);
    addshortcut(US_EXIT, key_esc);
    addshortcut(US_EXIT, ' ');
    // Keys 1 to 9 give ids 110 to 118 and 0 gives 119, the tenth entry.
    for (int k = 1; k <= 9; k++) addshortcut(US_SELKEY + k - 1, '0' + k);
    addshortcut(US_SELKEY + 9, '0');
    addshortcut(US_CLOUD, 'c');
    addshortcut(US_RENAME, 'r');
    addshortcut(US_LAB, 'l');
    addshortcut(US_BATLOG, 'v');
    addshortcut(US_HELP, '?');
    addshortcut(US_MONINFO, 'i');
    addshortcut(US_MONINFO, 'I');
    // Tab is registered once it has been seen released, so a key still held from the screen below
    // does nothing here.
    if (ustat.tabseen) addshortcut(US_NEXTMEMBER, key_tab);
    (void)itemflag;
}

// A null list counts as empty, which makes the digit keys do nothing.
int sellen(const int *sel)
{
    int n = 0;
    if (sel)
        while (sel[n] != -1) n++;
    return n;
}

}  // namespace

// Builds one picture and reads no input. A bad unit number is ignored here, where ustatbox ends
// the program; ustat is put back, so a box already open is not disturbed.
void ustatboxpicture(int unr, const int *sel, int statmode)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    const ustatstate saved = ustat;
    ustat.shown = unr;
    ustat.member = 0;
    ustat.tabseen = 1;
    build(sel, 0, statmode);
    ustat = saved;
}

void ustatbox(int unr, const int *sel, int itemflag, int statmode)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "ustatbox: bad unr");
    // The whole list is checked up front, so later uses of its entries as unit numbers need no
    // test. The list must end in -1.
    if (sel)
        for (int i = 0; sel[i] != -1; i++) fatalif(sel[i] < -1 || sel[i] >= MAXUNITS, "ustatbox: bad selection");
    dbg("ustatbox unr%d sel%p\n", unr, static_cast<const void *>(sel));
    const ustatstate saved = ustat;
    ustat.shown = unr;
    ustat.member = 0;
    ustat.tabseen = 0;
    ustat.magic = saved.magic;
    for (;;) {
        // Has to come before build, which reads tabseen to decide about the Tab key. Once set it
        // stays set for as long as the box is open.
        if (!input.keystate[key_tab]) ustat.tabseen = 1;
        build(sel, itemflag, statmode);
        // A Tab held from the screen below must not step through the group:
        // single frames until it is let go.
        const int r = ustat.tabseen ? modechange(1, 0) : modechange(0, 0);
        // Same answer as build got, as nothing has changed since: the action applies to the unit
        // on screen, which may be a mount, not to ustat.shown.
        const int u = current();
        const int cnr = u2c(u);
        if (r == US_EXIT) break;
        if (r == US_GEMS && itemflag && cnr >= 0) {
            tgems(cnr, -1);
        } else if (r == 4 || r == -4) {
            randommagicbox(unit[u].mnr);
        } else if ((r >= 10 && r <= 39) || (r <= -10 && r >= -39)) {
            // Both signs open the detail of a grid value; the id less 10 is its number.
            ds(u, unit[u].mnr, (r > 0 ? r : -r) - 10);
        } else if (r == US_CLOUD) {
            cloudhere(u);
        } else if (r == US_NEXTMEMBER) {
            const int n = groupsize(ustat.shown);
            // Steps round the group: with 3 members 0, 1, 2 and back to 0. The test keeps an empty
            // group from dividing by zero.
            ustat.member = n > 0 ? (ustat.member + 1) % n : 0;
        } else if (r >= US_MEMBER && r < US_MEMBER + 10) {
            if (mountgroupmbr(ustat.shown, r - US_MEMBER) >= 0) ustat.member = r - US_MEMBER;
        } else if (r == US_HELP) {
            textpages(11);
        } else if (r == US_BATLOG) {
            if (batlog_last.load() >= 0) viewbattlelog(u);
        } else if (r == US_LAB) {
            tolab(u);
        } else if (r == US_MONINFO) {
            monsterinfo(u);
        } else if (r == US_RENAME && itemflag) {
            rename(u);
        } else if (r >= US_SELKEY && r < US_SELKEY + 10) {
            // Keys past the end of the list are ignored: 5 does nothing with three units selected.
            if (r - US_SELKEY < sellen(sel)) {
                ustat.shown = sel[r - US_SELKEY];
                ustat.member = 0;
            }
        } else if (r >= US_ITEM && r < US_ITEM + 30 && itemflag) {
            if (cnr >= 0) {
                rho(cnr);
                giveitemhome(u, r - US_ITEM);
                afteritems(cnr, u);
            }
        } else if (r <= -US_ITEM && r > -US_ITEM - 30) {
            const int s = -r - US_ITEM;
            // The barding item is kept on the unit; for other slots a unit that is no commander
            // counts as having none.
            const int inr = s < BARDINGSLOT ? (cnr >= 0 ? com[cnr].itemslot[s] : 0) : unit[u].carrieditem;
            if (inr > 0) mibox(unit[u].owner, inr);
        } else if ((r >= US_ABILITY && r < US_EQUIP) || (r <= -US_ABILITY && r > -US_EQUIP)) {
            abilityinfo(u, (r > 0 ? r : -r) - US_ABILITY);
        } else if (r >= US_EQUIP && r < US_EQUIP + 30 && itemflag) {
            // Filling an empty slot needs a lab in the unit's province, unlike clicking an item
            // already worn.
            if (cnr >= 0 && haslabhere(u)) {
                rho(cnr);
                equiphome(u, r - US_EQUIP);
                afteritems(cnr, u);
            }
        } else if ((r >= US_WEAPON && r < US_ARMOR) || (r <= -US_WEAPON && r > -US_ARMOR)) {
            weaponstatbox((r > 0 ? r : -r) - US_WEAPON);
        } else if ((r >= US_ARMOR && r < ARMCLICKEND) || (r <= -US_ARMOR && r > -ARMCLICKEND)) {
            armorstatbox((r > 0 ? r : -r) - US_ARMOR);
        } else if (r >= US_SELECT && sel) {
            // Back to member 0, because the member index belonged to the former unit's group.
            ustat.shown = r - US_SELECT;
            ustat.member = 0;
        }
        // Tested after each action; a shown unit that is dead or out of range closes the box
        // before build can read it.
        if (ustat.shown < 0 || ustat.shown >= MAXUNITS || unit[ustat.shown].hp <= 0) break;
    }
    // Each way out of the loop is a break and passes here, so the caller's own box finds its state
    // as it left it.
    ustat = saved;
}
