/*
 * Works out which slots a body offers and answers questions about what a commander wears in them.
 * A type's slots are a bit mask in which slot s is bit s + 1; canuseslot rebuilds it from the
 * type, then adjusts it for gained and lost arms and a lost head, while barding is settled apart.
 * The item queries instead read the commander's own slot array, where a value above 0 is an item,
 * and find nothing in an unused commander record.
 */
#include "world/units/itemslots.h"

#include <cstring>

#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/tables/monster.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey k_nobarding = ukey(1122);

// The body a type has when its data names none: a humanoid with two hands,
// one missile slot, a head, a body, feet unless it rides, and two misc slots;
// a type that takes no items keeps only the two misc slots.
constexpr int64_t slots_humanoid = 0xd2206;
constexpr int64_t slots_feet = 0x20000;
constexpr int crownbit = 24;
constexpr int lostheadbit = 31;
constexpr int mountbit = 48;

// Null stands for no commander, whether by a negative number or an unused record; a number past
// the table is fatal instead.
const comrec *comof(int cnr)
{
    if (cnr < 0) return nullptr;
    fatalif(cnr >= MAXCOMS, "itemslots: bad cnr");
    const comrec &c = com[cnr];
    if (c.unr < 0) return nullptr;
    return &c;
}

int itemtypeof(int inr)
{
    if (inr <= 0 || inr >= MAXITEMS) return 0;
    return item[inr].type;
}

// Does nothing when the whole range is already set, so gained arms cannot spill out of the hand or
// missile bits.
void setlowest(int64_t &mask, int from, int to)
{
    for (int b = from; b <= to; b++)
        if (!((mask >> b) & 1)) {
            mask |= int64_t{1} << b;
            return;
        }
}

void clearhighest(int64_t &mask, int from, int to)
{
    for (int b = to; b >= from; b--)
        if ((mask >> b) & 1) {
            mask &= ~(int64_t{1} << b);
            return;
        }
}

bool iscomunit(int unr)
{
    return unr >= 0 && u2c(unr) >= 0;
}

// A mount may wear a barding when its rider is a commander (or it is one).
bool bardingok(int unr)
{
    const unitrec &u = unit[unr];
    if (!((u.flags2 >> mountbit) & 1)) return false;
    if (!iscomunit(unr) && !(u.master >= 0 && iscomunit(u.master))) return false;
    return monattr(u.mnr, k_nobarding) < 1;
}

}  // namespace

int slotclass(int slot)
{
    if (slot < 0) return 0;
    if (slot <= 7) return 1;
    if (slot <= 11) return 2;
    if (slot <= 14) return 3;
    if (slot == 15) return 4;
    if (slot == 16) return 5;
    if (slot <= 22) return 6;
    if (slot == BARDINGSLOT) return 7;
    return 0;
}

int canuseslot(int unr, int mnr, int slot)
{
    int c = -1;
    if (unr >= 0) {
        fatalif(unr >= MAXUNITS, "canuseslot: bad unr");
        const unitrec &u = unit[unr];
        mnr = u.mnr;
        c = u2c(unr);
        // Barding is settled before the commander test, because a mount that leads nobody may
        // still wear it through its rider.
        if (slot == BARDINGSLOT) return u.carrieditem != 0 || bardingok(unr) ? 1 : 0;
        if (c < 0) return 0;
    }
    if (mnr < 0) return 0;
    fatalif(mnr >= monstercap, "canuseslot: bad mnr");
    int64_t mask = monattr(mnr, ukey::itemslots);
    // A value below 1 means the type names no slots. A value of 1 escapes the default and names a
    // body without any, since bit 0 belongs to no slot.
    if (mask < 1) {
        uint64_t f = monster[mnr].flags;
        if (f & mf_noitem) mask = slots_noitem;
        else mask = slots_humanoid | ((f & mf_mounted) ? 0 : slots_feet);
    }
    // Extra arms bring hands and, for each pair, a missile slot; lost arms
    // take them away again from the top.
    int k = int((c >= 0 ? getitemfx(c, ukey::arms, 1) : 0) - getunitfx(unr, ukey::armslost));
    // Two extra arms on the humanoid mask fill bits 3 and 4, which are hand slots 2 and 3, and
    // then bit 10, the second missile slot.
    for (int i = 0; i < k; i++) setlowest(mask, 1, 8);
    for (int i = 0; i < -k; i++) clearhighest(mask, 1, 8);
    if (k >= 2)
        for (int i = 0; i < k / 2; i++) setlowest(mask, 9, 12);
    // Lost arms round up where gained ones round down: one or two missing arms cost one missile
    // slot, three cost two.
    if (k < 0)
        for (int i = 0; i < (-k - 1) / 2 + 1; i++) clearhighest(mask, 9, 12);
    if (unr >= 0 && ((unit[unr].affl >> lostheadbit) & 1)) clearhighest(mask, 13, 15);
    if (mask <= 1) return 0;
    if (slot < 0 || slot >= ITEMSLOTS) return 0;
    if (!((mask >> (slot + 1)) & 1)) return 0;
    if (slot == 16 && unr >= 0 && isrider(unr)) return 2;
    return 1;
}

int nbrslots(int unr, int mnr, int cls)
{
    int n = 0;
    for (int s = 0; s < ITEMSLOTS; s++)
        if ((cls == -1 || slotclass(s) == cls) && canuseslot(unr, mnr, s)) n++;
    return n;
}

int hasbardingslot(int unr)
{
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "hasbardingslot: bad unr");
    if (unit[unr].carrieditem != 0) return 1;
    return bardingok(unr) ? 1 : 0;
}

// Reads the type's raw value without the default canuseslot falls back on, so a type that names no
// slots has no crown bit.
int ocrowns(int cnr)
{
    const comrec *c = comof(cnr);
    if (!c || c->unr >= MAXUNITS) return 0;
    int mnr = unit[c->unr].mnr;
    fatalif(mnr < 0, "ocrowns: bad mnr");
    return (monattr(mnr, ukey::itemslots) >> crownbit) & 1;
}

int comitemcount(int cnr, int inr)
{
    const comrec *c = comof(cnr);
    if (!c || inr < 1) return 0;
    int n = 0;
    for (int i : c->itemslot)
        if (i == inr) n++;
    return n;
}

int nbritems2(int cnr)
{
    return countitemtype(cnr, -1);
}

int countitemtype(int cnr, int type)
{
    const comrec *c = comof(cnr);
    if (!c) return 0;
    int n = 0;
    for (int i : c->itemslot)
        if (i > 0 && (type == -1 || itemtypeof(i) == type)) n++;
    return n;
}

// n counts from 0 over filled slots only: with items in slots 12 and 14, class 3 and n = 1 find
// slot 14.
int comclassitem(int cnr, int cls, int n, int *flag)
{
    const comrec *c = comof(cnr);
    if (!c) return 0;
    int seen = 0;
    for (int s = 0; s < ITEMSLOTS; s++) {
        if (c->itemslot[s] <= 0 || slotclass(s) != cls) continue;
        if (seen++ != n) continue;
        if (flag) *flag = c->itemflag[s];
        return c->itemslot[s];
    }
    return 0;
}

int hasitem(int cnr, int inr)
{
    return comitemcount(cnr, inr) > 0 ? 1 : 0;
}

int freeslots(int cnr)
{
    const comrec *c = comof(cnr);
    if (!c) return 0;
    int n = 0;
    for (int cls = 1; cls <= 5; cls++) n += nbrslots(c->unr, -1, cls);
    for (int i : c->itemslot)
        if (i > 0) n -= itemtypeof(i) == it_twohand ? 2 : 1;
    return n;
}

// Only slots that hold a shield enter the draw, each with the same chance; without one the answer
// is -1 and no random number is used up.
int randitemslot(int cnr)
{
    const comrec *c = comof(cnr);
    if (!c) return -1;
    int shields[ITEMSLOTS], n = 0;
    for (int s = 0; s < ITEMSLOTS; s++)
        if (c->itemslot[s] > 0 && itemtypeof(c->itemslot[s]) == it_shield) shields[n++] = s;
    if (n == 0) return -1;
    return shields[rndn(n)];
}

int itembreakres(int inr)
{
    if (inr < 1) return 0;
    fatalif(inr >= MAXITEMS, "itembreakres: bad inr");
    // Levels above 4 add nothing more: level 2 gives 14, level 4 and up 18.
    int lv = item[inr].constlevel < 4 ? item[inr].constlevel : 4;
    return 10 + 2 * lv;
}

int hasmagicitem(int cnr)
{
    const comrec *c = comof(cnr);
    if (!c) return 0;
    for (int i : c->itemslot)
        if (i > 0 && i < MAXITEMS && item[i].spell[0] != 0) return 1;
    return 0;
}

int itemcastsspell(int cnr, int snr)
{
    const comrec *c = comof(cnr);
    // Spells are matched by name, so a nameless one must be refused here or it would match items
    // that cast nothing.
    if (!c || snr < 0 || snr >= MAXSPELLS || spell[snr].name[0] == 0) return 0;
    for (int i : c->itemslot)
        if (i > 0 && i < MAXITEMS && strcmp(item[i].spell, spell[snr].name) == 0) return 1;
    return 0;
}
