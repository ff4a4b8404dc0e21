/*
 * Keeps the items in commanders' slots, units' carried item and nations' laboratories, and the
 * effects those items lend their bearers. A slot holds the item number, negated while the item is
 * turned off, and 0 when empty. Putting on runs from the use conditions through a search for a
 * free slot; the forced variant makes room when that search reports a full class. Whatever changes
 * a bearer's items normally ends by folding the items' flags in again, and since folding only
 * adds, flags of a lost or turned-off item have to be taken away separately beforehand.
 */
#include "magic/items/itemuse.h"

#include <cstdlib>

#include "world/battle/battlefield.h"
#include "units/batitems.h"
// The host's shuffled lists: removing an item visits its wearers in the
// host's random order, a rule that starts in the host step.
#include "world/units/unitlists.h"
#include "world/tables/item.h"
#include "units/unitfx.h"
#include "runtime/log.h"
#include "world/messages/newmsg.h"
#include "runtime/exit.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/tables/lifekeys.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/itemslots.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

// These must agree with what slotclass answers, since the two are compared directly. Class 0 is
// not among them: itemviolation takes items out of a slot of that class.
constexpr int HANDS = 1, MISSILES = 2, HEADS = 3, BODY = 4, FEET = 5, MISC = 6, BARDING = 7;

bool battling() { return batland >= 0; }

int kindof(int inr) { return inr > 0 && inr < MAXITEMS ? item[inr].type : 0; }

// Reads the table unchecked, so inr must be in range already, as takeitem makes sure before it
// asks.
bool cursed(int inr) { return (item[inr].affl & ufbit(15)) != 0; }

// The class an item goes into and how many slots of it it takes.
int itemclass(int kind, int *need)
{
    *need = 1;
    switch (kind) {
    case it_onehand:
    case it_shield:
        return HANDS;
    case it_twohand:
        *need = 2;
        return HANDS;
    case it_missile:
        return MISSILES;
    case it_helmet:
        return HEADS;
    case it_armor:
        return BODY;
    case it_boots:
        return FEET;
    // Barding has no case of its own and would land here, which is why getitem and getitemf deal
    // with it before they ask for a class.
    default:
        return MISC;
    }
}

// A hand slot after a hand holding a two-handed or missile weapon is taken
// by that weapon, turned off or not.
bool blockedhand(const comrec &c, int s)
{
    if (s < 1 || slotclass(s) != HANDS || slotclass(s - 1) != HANDS)
        return false;
    const int prev = kindof(std::abs(c.itemslot[s - 1]));
    return prev == it_twohand || prev == it_missile;
}

int comof(int unr)
{
    // The link counts only when both ends agree; a unit whose cnr points at a commander record now
    // tied to another unit is treated as having no commander.
    const int c = unit[unr].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == unr ? c : -1;
}

// A laboratory of the commander's own nation where he stands.
bool ownlabhere(int cnr)
{
    const int u = com[cnr].unr;
    const int lnr = unit[u].lnr;
    return lnr >= 0 && lnr < MAXLAND && land[lnr].lab > 0 && land[lnr].fortowner == comnation(cnr);
}

// An item taken out of a commander's slot goes by the mode of the caller.
void putaway(int cnr, int inr, int mode)
{
    // Mode 0, or mode 1 away from such a laboratory, matches neither branch below and the item is
    // gone.
    const int owner = unit[com[cnr].unr].owner;
    if (mode == 1 && ownlabhere(cnr))
        addlabitem(owner, inr, 0);
    else if (mode == 2 && owner >= 0)
        addlabitem(owner, inr, 0);
}

bool itemfindable(int inr)
{
    return inr > 0 && inr < MAXITEMS && item[inr].name[0] != 0 && item[inr].constlevel != itemlevel_free &&
           item[inr].constlevel != itemlevel_end;
}

}  // namespace

// Reads the item's attribute pairs as a list of conditions and refuses at the first one that
// fails; keys without a case here restrict nothing. With key 1412 and value 3, for example, a unit
// of size 2 is refused. The unit need not have a commander, except for key 1420, which asks for a
// path level. Free slots are not looked at; that is left to cancarryitem and getitem.
int canuseitem(int unr, int inr)
{
    if (unr < 0 || inr < 1)
        return 0;
    fatalif(unr >= MAXUNITS, "canuseitem: bad unr");
    fatalif(inr >= MAXITEMS, "canuseitem: bad item");
    const itemrec &it = item[inr];
    const int mnr = unit[unr].mnr;
    const uint64_t mf = getmonflags2(unr);
    const int cnr = comof(unr);
    for (const itemattrpair &p : it.attr) {
        // Key 0 ends the used part of the attribute array.
        if (p.key == 0)
            break;
        const int64_t v = p.value;
        bool ok = true;
        switch (p.key) {
        case 487: ok = unitattr(unr, lk::userestricteditem, 0) == v; break;
        case 1412: ok = getsize(unr) >= v; break;
        case 1413: ok = getsize(unr) <= v; break;
        case 1414: ok = getstr(unr) >= v; break;
        case 1415: ok = nbrslots(unr, -1, HANDS) >= v; break;
        case 1416: ok = v < 1 || unitattr(unr, ukey::eyes, 1) >= -1; break;
        // Value 2 is a special case that asks about riding instead of testing a flag. Otherwise
        // the value is a mask: with 6, key 1417 refuses a unit having either bit, 1418 wants both
        // and 1419 is content with one.
        case 1417:
            ok = v == 2 ? !isrider(unr) : (mf & static_cast<uint64_t>(v)) == 0;
            break;
        case 1418: ok = (mf & static_cast<uint64_t>(v)) == static_cast<uint64_t>(v); break;
        case 1419: ok = (mf & static_cast<uint64_t>(v)) != 0; break;
        case 1420: ok = cnr >= 0 && gm(cnr, static_cast<int>(v)) >= 1; break;
        case 1421: ok = !isfixedmorale(unr); break;
        case 1422: ok = ismindless(unr) <= 99; break;
        case 1438:
            ok = ismounted(unr) || (mf & mf_flying) || (mnr > 0 && monattr(mnr, lk::lancetype) >= 1);
            break;
        default: break;
        }
        if (!ok)
            return 0;
    }
    // Crown-only heads take nothing but crowns.
    if (it.type == it_helmet && mnr > 0 && ((monattr(mnr, ukey::itemslots) >> 24) & 1) &&
        itemattr(inr, ukey::crown) == 0)
        return 0;
    return 1;
}

// Asks whether the body has the slots for the item at all, not whether they are free, so it also
// serves to re-check an item already worn.
int cancarryitem(int cnr, int inr)
{
    if (cnr < 0 || inr < 1)
        return 0;
    fatalif(cnr >= MAXCOMS, "cancarryitem: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || !canuseitem(u, inr))
        return 0;
    const int kind = kindof(inr);
    // A missile weapon must have two hand slots too, although itemclass puts it in the MISSILES
    // class.
    if (kind == it_twohand || kind == it_missile)
        return nbrslots(u, -1, HANDS) >= 2;
    int need = 1;
    return nbrslots(u, -1, itemclass(kind, &need)) >= 1;
}

// Puts the item in the first free slot of its class and answers that slot. Nothing already worn is
// moved: when the class is full the answer names a slot that getitemf can empty. Barding takes a
// path of its own, through carrieditem instead of the slots.
int getitem(int cnr, int inr)
{
    if (cnr < 0 || inr < 1)
        return gi_bad;
    fatalif(inr >= MAXITEMS, "getitem: bad item");
    fatalif(cnr >= MAXCOMS, "getitem: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS)
        return gi_bad;
    comrec &c = com[cnr];
    const int kind = kindof(inr);
    if (kind == it_barding) {
        if (hasbardingslot(u) && canuseitem(u, inr)) {
            if (unit[u].carrieditem != 0)
                return gi_hasbarding;
            unit[u].carrieditem = static_cast<int16_t>(inr);
            getiba(u);
            dbg2("%s got a barding '%s'\n", unitname(u), item[inr].name);
            return gi_barding;
        }
        // The unit cannot bear the barding itself, so it goes to the mount it rides, if there is
        // one.
        const int m = ridermount(u);
        if (m < 0)
            return gi_nobarding;
        if (unit[m].carrieditem != 0)
            return gi_mounthasbarding;
        unit[m].carrieditem = static_cast<int16_t>(inr);
        getiba(m);
        dbg2("%s got a barding '%s'\n", unitname(m), item[inr].name);
        return gi_barding;
    }
    if (!canuseitem(u, inr))
        return gi_bad;
    int need = 1;
    const int cls = itemclass(kind, &need);
    if (kind == it_shield) {
        int shields = 0;
        for (int s = 0; s < ITEMSLOTS; s++)
            if (kindof(std::abs(c.itemslot[s])) == it_shield)
                shields++;
        // Half the hand slots may hold shields, but at least one: two or three hands allow 1
        // shield, four allow 2. Turned-off shields count as well.
        if (shields >= std::max(1, nbrslots(u, -1, HANDS) / 2))
            return gi_shields;
    }
    int first = -1;
    for (int s = 0; s < ITEMSLOTS; s++) {
        if (slotclass(s) != cls || canuseslot(u, -1, s) <= 0)
            continue;
        // Remembered before the slot is known to be free, so that a full class can be told from a
        // missing one. If slot 4 is the first usable one and nothing is free, the answer is -14.
        if (first < 0)
            first = s;
        if (blockedhand(c, s) || c.itemslot[s] != 0)
            continue;
        if (need == 1) {
            c.itemslot[s] = static_cast<int16_t>(inr);
            c.itemflag[s] = 0;
            dbg2("cnr %d got %s\n", cnr, item[inr].name);
            getiba(u);
            return s;
        }
        // A two-handed weapon is stored in the first of two neighbouring slots only. The second
        // must be empty and stays 0; from then on blockedhand keeps other items out of it.
        const int t = s + 1;
        if (t < ITEMSLOTS && slotclass(t) == cls && canuseslot(u, -1, t) > 0 && c.itemslot[t] == 0) {
            c.itemslot[s] = static_cast<int16_t>(inr);
            c.itemflag[s] = 0;
            dbg2("cnr %d got twohand %s\n", cnr, item[inr].name);
            getiba(u);
            return s;
        }
    }
    dbg2("cnr %d failed to get %s\n", cnr, item[inr].name);
    return first < 0 ? gi_bad : gi_fullbase - first;
}

int getitemf(int cnr, int inr, int mode)
{
    fatalif(cnr < 0, "getitemf: bad cnr");
    fatalif(cnr >= MAXCOMS, "getitemf: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS)
        return gi_bad;
    // The plain attempt comes first, so nothing is thrown out while there is still room. Only an
    // answer that means the place is taken leads further.
    int r = getitem(cnr, inr);
    if (r == gi_bad || r >= 0)
        return r;
    const int kind = kindof(inr);
    if (kind == it_barding) {
        int bearer = -1;
        if (r == gi_hasbarding)
            bearer = u;
        else if (r == gi_mounthasbarding)
            bearer = ridermount(u);
        if (bearer < 0)
            return r;
        // The bearer has to be emptied before the second getitem, which would otherwise report the
        // same barding in the way again.
        const int old = unit[bearer].carrieditem;
        unit[bearer].carrieditem = 0;
        putaway(cnr, old, mode);
        return getitem(cnr, inr);
    }
    // Undoes getitem's coding, so -14 gives slot 4. An answer that does not lead to a slot of the
    // item's class is handed back unchanged, with nothing removed.
    const int s = gi_fullbase - r;
    int need = 1;
    const int cls = itemclass(kind, &need);
    if (s < 0 || s >= ITEMSLOTS || slotclass(s) != cls)
        return r;
    comrec &c = com[cnr];
    // The old item may be turned off and stored negated; the calls below need its plain number.
    const int old = std::abs(c.itemslot[s]);
    removeitemflags(cnr, old);
    c.itemslot[s] = static_cast<int16_t>(inr);
    c.itemflag[s] = 0;
    putaway(cnr, old, mode);
    // The new weapon also covers the next hand, so an item there has to go too, by the same mode.
    const int t = s + 1;
    if (kind == it_twohand && t < ITEMSLOTS && slotclass(t) == HANDS && canuseslot(u, -1, t) > 0 &&
        c.itemslot[t] != 0) {
        const int old2 = std::abs(c.itemslot[t]);
        removeitemflags(cnr, old2);
        c.itemslot[t] = 0;
        c.itemflag[t] = 0;
        putaway(cnr, old2, mode);
    }
    getiba(u);
    return s;
}

int unitgetitem(int unr, int inr)
{
    if (unr < 0 || inr < 1 || inr >= MAXITEMS)
        return -1;
    fatalif(unr >= MAXUNITS, "unitgetitem: bad unr");
    const int c = comof(unr);
    if (c >= 0)
        return getitem(c, inr);
    // Without a commander there are no slots, and barding is all the unit can take.
    if (kindof(inr) != it_barding)
        return gi_nobarding;
    if (unit[unr].carrieditem != 0)
        return gi_hasbarding;
    unit[unr].carrieditem = static_cast<int16_t>(inr);
    getiba(unr);
    return gi_barding;
}

int takeitem(int unr, int inr, int mode)
{
    if (unr < 0 || inr < 1)
        return -1;
    fatalif(unr >= MAXUNITS, "takeitem: bad unr");
    fatalif(inr >= MAXITEMS, "takeitem: bad item");
    // Where the item is: a worn slot, the carried item, the mount's barding.
    const int c = comof(unr);
    int slot = -1;
    int bearer = -1;
    if (c >= 0)
        for (int s = 0; s < ITEMSLOTS && slot < 0; s++)
            if (std::abs(com[c].itemslot[s]) == inr)
                slot = s;
    // Worn slots are searched first, so with one copy worn and another carried, the worn one is
    // taken.
    if (slot < 0) {
        if (unit[unr].carrieditem == inr) {
            bearer = unr;
        } else if (unit[unr].master == -2) {
            const int m = ridermount(unr);
            if (m >= 0 && unit[m].carrieditem == inr)
                bearer = m;
        }
        if (bearer < 0)
            return -1;
    }
    // Merely finding comes before the curse and homelnr checks, so mode 0 answers 1 even for an
    // item that mode 1 would refuse to take.
    if (mode == 0)
        return 1;
    const bool forced = mode == 2 || mode == 4;
    if (!forced && cursed(inr))
        return -2;
    if (!forced && unit[unr].homelnr == -2)
        return -3;
    if (slot >= 0) {
        com[c].itemslot[slot] = 0;
        com[c].itemflag[slot] = 0;
        bearer = unr;
    } else {
        unit[bearer].carrieditem = 0;
    }
    // Folding only adds flags, so getiba alone could not undo what the item gave; clearbateffects
    // has to run before it. During a battle the bearer's effects are left as they are.
    if (!battling()) {
        clearbateffects(bearer);
        getiba(bearer);
    }
    if (mode == 2)
        dropitem(unr, inr, unit[unr].owner, 1);
    else if (mode == 3)
        dropitem(unr, inr, unit[unr].owner, 3);
    return 1;
}

int takeitem_c(int cnr, int inr, int mode)
{
    if (cnr < 0)
        return -1;
    fatalif(cnr >= MAXCOMS, "takeitem_c: bad cnr");
    return takeitem(com[cnr].unr, inr, mode);
}

// Works in two passes: first every offending item is taken out, then each is offered to getitem
// again. Doing it one by one could fail an item whose proper slot is still held by another
// misplaced one. Turned-off items are not examined here; the closing itemusability call decides
// about them.
void itemviolation(int unr, int mode)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "itemviolation: bad unr");
    const int cnr = comof(unr);
    if (cnr < 0)
        return;
    if (mode == 0) {
        itemusability(unr);
        return;
    }
    comrec &c = com[cnr];
    // At most one item leaves each slot, so ITEMSLOTS entries are enough.
    int out[ITEMSLOTS];
    int nout = 0;
    for (int s = 0; s < ITEMSLOTS; s++) {
        const int inr = c.itemslot[s];
        if (inr <= 0)
            continue;
        const int cls = slotclass(s);
        const int kind = kindof(inr);
        // A plain helmet on a crown-only head stays; it is only turned off.
        if (cls == HEADS && kind == it_helmet && ocrowns(cnr) && itemattr(inr, ukey::crown) == 0)
            continue;
        // The first rule broken gives the code, which is used only in the log line; any value but
        // 0 takes the item out.
        int code = 0;
        if (cls == 0)
            code = 1;
        else if (cls == HANDS && (kind < it_onehand || kind > it_shield))
            code = 2;
        else if (cls == HANDS && blockedhand(c, s))
            code = 3;
        else if (cls == HEADS && kind != it_helmet)
            code = 4;
        else if (cls == BODY && kind != it_armor)
            code = 5;
        else if (cls == FEET && kind != it_boots)
            code = 6;
        else if (cls == MISC && kind != it_misc)
            code = 7;
        else if (cls == BARDING && kind != it_barding)
            code = 8;
        else if (!cancarryitem(cnr, inr))
            code = 9;
        if (code == 0)
            continue;
        // Emptied at once, because the next turn of the loop looks back at this slot: with a
        // two-handed weapon gone, the hand after it no longer counts as blocked.
        c.itemslot[s] = 0;
        c.itemflag[s] = 0;
        removeitemflags(cnr, inr);
        dbg("Item violation %d (a%d it%d)\n", code, s, cls);
        out[nout++] = inr;
    }
    for (int i = 0; i < nout; i++) {
        const int inr = out[i];
        // Any answer from 0 up means the item found a place, 23 for a barding included.
        if (getitem(cnr, inr) >= 0)
            continue;
        if (!itemfindable(inr))
            dbg("item '%s' is unfindable and lost\n", item[inr].name);
        else if (mode == 1)
            dropitem(unr, inr, unit[unr].owner, 1);
        else if (mode == 2 && ownlabhere(cnr))
            addlabitem(unit[unr].owner, inr, 0);
    }
    itemusability(unr);
    getiba(unr);
}

// Sets the sign of each filled slot from the bearer's present state, without moving anything. Item
// 57 becomes -57 when it cannot be used and 57 again once it can, so the number is never lost.
void itemusability(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "itemusability: bad unr");
    const int cnr = comof(unr);
    if (cnr >= 0) {
        comrec &c = com[cnr];
        for (int s = 0; s < ITEMSLOTS; s++) {
            const int v = c.itemslot[s];
            if (v == 0)
                continue;
            const int inr = std::abs(v);
            // Stricter than getitem, which fills any slot where canuseslot is above 0; only the
            // value 1 keeps the item on.
            const bool on = canuseslot(unr, -1, s) == 1 && cancarryitem(cnr, inr);
            c.itemslot[s] = static_cast<int16_t>(on ? inr : -inr);
            // Flags are removed only on the change from on to off; an item that was off already
            // had none to take back. The getiba call at the end then restores flags shared with
            // items still on.
            if (!on && v > 0)
                removeitemflags(cnr, inr);
        }
    }
    getiba(unr);
}

// Folds the carried item and the worn ones into the unit. Flags are joined with OR, so repeated
// calls do no harm, but a flag is never cleared here; callers that take an item away must see to
// that first.
void getiba(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "getiba: bad unr");
    unitrec &u = unit[unr];
    int64_t eyes = 0, arms = 0;
    auto fold = [&](int inr) {
        // Besides empty slots this skips the turned-off items, whose numbers are negative.
        if (inr <= 0 || inr >= MAXITEMS)
            return;
        const itemrec &it = item[inr];
        u.flags |= it.flags;
        u.flags2 |= it.flags2;
        u.affl |= it.affl;
        eyes += itemattr(inr, lk::loseeye);
        arms += itemattr(inr, lk::losearm);
    };
    fold(u.carrieditem);
    const int cnr = comof(unr);
    if (cnr >= 0)
        for (int s = 0; s < ITEMSLOTS; s++)
            fold(com[cnr].itemslot[s]);
    // The sums are counted afresh from the items on each call: two items with loseeye 1 hand over
    // 2, and a second call hands over 2 again.
    if (eyes > 0)
        addunitfx(unr, ukey::eyeslost, eyes, fx_keepmax);
    if (arms > 0)
        addunitfx(unr, ukey::armslost, arms, fx_keepmax);
    enforceben(unr);
}

int addlabitem(int nation, int inr, int force)
{
    if (nation < 0 || inr <= 0)
        return -1;
    fatalif(nation >= MAXNATIONS, "addlabitem: bad nation");
    int16_t *lab = kingdom[nation].labitem;
    for (int i = 0; i < LABITEMS; i++) {
        // With force the last slot is reached only when all before it are full; whatever it held
        // is overwritten.
        if (lab[i] <= 0 || (force && i == LABITEMS - 1)) {
            lab[i] = static_cast<int16_t>(inr);
            return i;
        }
    }
    return -1;
}

// Searches commanders before laboratories and stops at the first copy, so one call destroys at
// most one and a laboratory copy is safe while a commander's is found.
int removeitem(int inr, int message, int fromcoms, int fromlabs)
{
    dbg2("removeitem: %s  %d%d%d\n", inr > 0 && inr < MAXITEMS ? item[inr].name : "", message, fromcoms,
         fromlabs);
    if (inr < 1)
        return -1;
    fatalif(inr >= MAXITEMS, "removeitem: bad item");
    // Own slots on the stacks: a caller may be walking a list of its own.
    if (fromcoms) {
        pushunitlist();
        makeunitlist(-1, -1, 1, 0);
        for (int u = nextunit(); u >= 0; u = nextunit()) {
            const int c = comof(u);
            if (c < 0)
                continue;
            for (int s = 0; s < ITEMSLOTS; s++) {
                if (com[c].itemslot[s] != inr)
                    continue;
                com[c].itemslot[s] = 0;
                com[c].itemflag[s] = 0;
                dbg2("removeitem: removed from %s\n", comname(c));
                // The owner is told only for a living unit in a province numbered above 0; the
                // item goes either way.
                if (message && unit[u].hp > 0 && unit[u].lnr > 0) {
                    const int m = newmsg(-1, unit[u].owner, 2, c);
                    if (m >= 0)
                        t2msg(m, "Suddenly %s's %s disappeared in a puff of smoke.", comname(c), item[inr].name);
                }
                // Each way out after pushunitlist must pop once, here and after the loop, or the
                // caller's own list would not be restored.
                popunitlist();
                return c;
            }
        }
        popunitlist();
    }
    if (fromlabs) {
        pushplayerlist();
        makeplayerlist();
        for (int n = nextplayer(); n >= 0; n = nextplayer()) {
            int16_t *lab = kingdom[n].labitem;
            for (int i = 0; i < LABITEMS; i++) {
                if (lab[i] != inr)
                    continue;
                lab[i] = 0;
                dbg2("removeitem: removed from lab p%d\n", n);
                if (message) {
                    const int m = newmsg(-1, n, 0, 0);
                    if (m >= 0)
                        t2msg(m, "Suddenly %s was not found in the laboratory any more.", item[inr].name);
                }
                popplayerlist();
                // Commander numbers start at 0, so -2 cannot be mistaken for one, nor for the -1
                // of a failed search.
                return -2;
            }
        }
        popplayerlist();
    }
    return -1;
}

// Clears bit 256 in the flags of filled slots, leaving the other bits alone, and answers how many
// slots had it; a second call straight after gives 0.
int clearslotmark(int cnr)
{
    if (cnr < 0)
        return 0;
    fatalif(cnr >= MAXCOMS, "clearslotmark: bad cnr");
    int n = 0;
    for (int s = 0; s < ITEMSLOTS; s++)
        if (com[cnr].itemslot[s] != 0 && (com[cnr].itemflag[s] & 256)) {
            com[cnr].itemflag[s] = static_cast<int16_t>(com[cnr].itemflag[s] & ~256);
            n++;
        }
    return n;
}
