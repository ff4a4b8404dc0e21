/*
 * Turns units into commanders by tying a unit record to a `com` record, and rolls what a new one
 * starts with. newcom makes the body and its riders and mounts, finds a record, then applies name,
 * magic paths, gear, age, hero chance and hit points in that order. The link runs both ways,
 * com[].unr and unit[].cnr, and both sides have to change together. equiplist is a shared scratch
 * list: getequiplist refills it from the monster type and giveequiplist hands it out, so each
 * listing wipes the one before. Squad numbers come from a separate block for each nation.
 */
#include "units/commander.h"

#include <algorithm>
#include <cstring>

#include "units/create.h"
#include "units/remove.h"
#include "units/heroes.h"
#include "world/tables/item.h"
#include "magic/items/itemcount.h"
#include "magic/items/itemuse.h"
#include "world/units/monpath.h"
#include "world/tables/itempick.h"
#include "world/game/ngstate.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/nations/names.h"
#include "world/tables/lifekeys.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/monage.h"
#include "world/units/unit.h"
#include "world/units/batroster.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitindex.h"
#include "world/armies/squad.h"
#include "world/units/sidegen.h"

int randmagicpct = 0;
int noequipnewcom = 0;
int equiplist[EQUIPLISTLEN];
int equiplisthi = -1;

namespace {

// Each nation owns this many consecutive squad numbers: nation 3 has 57000 to 75999.
constexpr int squadblock = 19000;
// Random draws newsquadnr makes before it falls back to walking the whole block.
constexpr int squadtries = 200;

// The chance is in percent and is rolled on its own for each entry, so a type may get several
// items of a list or none.
struct equipchance {
    const char *name;
    int chance;
};

// Entries left out of `items` have a null name, which addbyname passes over.
struct fixedgear {
    int mnr;
    equipchance items[4];
};

// Five great beings come with gear of their own, and they and one more
// roll the list of crowns and trinkets below.
constexpr fixedgear fixedlists[] = {
    {810, {{"Red Dragon Scale Mail", 50}, {"Blue Dragon Scale Mail", 50}, {"Green Dragon Scale Mail", 100},
           {"Halberd of Might", 100}}},
    {900, {{"Flail of Misfortune", 100}, {"Pendant of Luck", 75}}},
    {1405, {{"Fire in a Jar", 75}}},
    {2277, {{"Blood Pendant", 75}}},
    {2278, {{"Arcane Lens", 75}, {"Sceptre of Authority", 100}, {"Rune Smasher", 50},
            {"Robe of Missile Protection", 75}}},
};
constexpr int crownlisttype = 446;
constexpr equipchance crownlist[] = {
    {"Crown of Lead", 40}, {"Crown of Command", 40}, {"Crown of the Whispering Dead", 40},
    {"Crown of Bones", 75}, {"Girdle of Might", 50}, {"Lodestone Amulet", 50},
    {"Wound Fend Amulet", 50}, {"Storm Spool", 50}, {"Burning Pearl", 50},
    {"Dancing Shield", 50}, {"Ring of the Warrior", 75},
};

// A full list drops further items silently; the last index it can reach is 50.
void addequip(int inr)
{
    if (equiplisthi < EQUIPLISTLEN - 1)
        equiplist[++equiplisthi] = inr;
}

void addbyname(const equipchance &e)
{
    // The null test comes first, so an unused entry costs no random draw.
    if (e.name == nullptr || !(rndn(100) < e.chance))
        return;
    const int inr = itemname2nr(e.name);
    if (inr <= 0)
        mess("*** no equip called '%s'\n", e.name);
    else
        addequip(inr);
}

// The one power of an item, or 0 when it has none or several. Resistances,
// magic resistance and reinvigoration count only when positive.
int singlepower(int inr)
{
    int n = 0, key = 0;
    for (const itemattrpair &p : item[inr].attr) {
        if (p.key == 0)
            break;
        // This key is not counted, so an item with it and one other power still has a single
        // power.
        if (p.key == keynr(ukey::bestowtomount))
            continue;
        switch (p.key) {
        case 201: case 198: case 200: case 161: case 117:
            // This `continue` belongs to the loop, not the switch: the pair is left uncounted and
            // the next one is read.
            if (p.value <= 0)
                continue;
            break;
        default:
            break;
        }
        n++;
        key = static_cast<int>(p.key);
    }
    // With two counted pairs n is 2 and the answer is 0, so uselesspower is not asked about items
    // that have something else to offer.
    return n == 1 ? key : 0;
}

// A random item wasted on a type that cannot use its only power.
bool uselesspower(int mnr, int key)
{
    const uint64_t f = monster[mnr].flags;
    switch (key) {
    case 110: return (f & (mf_amphibian | mf_aquatic | mf_pooramphibian)) != 0;
    case 129: return (f & mf_aquatic) == 0;
    case 121: case 25: return monpath(mnr, 53) < 1;
    case 10: return monpath(mnr, 0) < 1;
    case 12: return monpath(mnr, 2) < 1;
    case 14: return monpath(mnr, 4) < 1;
    case 19: return monpath(mnr, 9) < 1;
    case 18: case 116: return monpath(mnr, 8) < 1;
    case 1100: return (f & mf_holy) == 0;
    case 308: return monster[mnr].mor > 29;
    default: return false;
    }
}

// Tells getequiplist to leave out a drawn item: a bad number, certain item marks and attributes, a
// repeat, or a lone power the type cannot use.
bool rejectrandom(int mnr, int inr, int previous)
{
    if (inr < 1)
        return true;
    const itemrec &it = item[inr];
    constexpr uint64_t slavebits = ufbit(58) | ufbit(60) | ufbit(62);
    if ((it.affl & ufbit(25)) || (it.flags2 & slavebits))
        return true;
    if (itemattr(inr, lk::k119) != 0 || itemattr(inr, ukey::arms) != 0 || itemattr(inr, lk::k393) != 0)
        return true;
    if (itemattr(inr, ukey::berserk) != 0 && monpath(mnr, 55) >= 1)
        return true;
    // `previous` is the last draw even if that one was rejected, so A, A is refused but A, B, A
    // passes.
    if (inr == previous)
        return true;
    const int key = singlepower(inr);
    return key != 0 && uselesspower(mnr, key);
}

// The squad number is free when no living unit carries it.
bool squadfree(int key)
{
    // The walk starts from -1 and ends at a negative number. The squad field is tested again here,
    // and dead units do not hold a number.
    for (int u = squadwalknext(key, -1); u >= 0; u = squadwalknext(key, u))
        if (unit[u].squad == key && unit[u].hp > 0)
            return false;
    return true;
}

// Resets orders and squad placement but leaves c.squad alone, so a caller that needs the squad
// numbers emptied has to do it itself.
void clearorders(comrec &c)
{
    for (int i = 0; i < 4; i++)
        c.orderarg[i] = 0;
    for (int i = 0; i < COMSQUADS; i++) {
        c.squadval[i] = -1;
        c.squadx[i] = 0;
        c.squady[i] = 0;
        c.batorder[i] = 0;
        c.battarget[i] = 0;
        c.squadflag[i] = 0;
    }
    c.hostorder = 0;
    c.comx = 0;
    c.comy = 0;
    c.comorder = 0;
    c.comtarget = 0;
}

// Gives the listed gear, skipping unique items already worn in play.
int giveequiplist(int cnr, int nation, bool checkunique)
{
    int given = 0;
    for (int i = 0; i <= equiplisthi; i++) {
        const int inr = equiplist[i];
        // Without the uniqueness check a -2 entry is still not given: the test for numbers below 1
        // drops it.
        if (inr == -2 && checkunique) {
            dbg("equipnewcom: item is unique and already in play\n");
            continue;
        }
        if (inr <= 0)
            continue;
        if (checkunique) {
            // Levels 4 and 6 allow one copy anywhere, level 7 is counted for this nation only, and
            // other levels are not limited here.
            const int level = item[inr].constlevel;
            if (((level == 4 || level == 6) && countitemcopies_any(inr, nullptr) > 0) ||
                (level == 7 && countitemcopies(inr, nation, nullptr) > 0)) {
                dbg("equipnewcom: item is unique and already in play\n");
                continue;
            }
        }
        // A negative answer from getitem means the item was not taken, so it stays out of the
        // count.
        if (getitem(cnr, inr) >= 0)
            given++;
    }
    return given;
}

}  // namespace

int newcom(int mnr, int nation, int lnr)
{
    // The flag is read and cleared at once, so it covers one commander only: a mount made below by
    // a nested newcom gets its gear as usual.
    const int noequip = noequipnewcom;
    noequipnewcom = 0;
    randmagicpct = 0;
    dbg("newcom: %d lnr %d\n", mnr, lnr);
    // With cm_combody, newunit leaves out the ageing it does for cm_normal; it is done further
    // down, once the extra starting age is known.
    const int body = newunit(mnr, nation, lnr, statpreview ? cm_preview : cm_combody);
    if (body < 0)
        return -1;
    unitrec &b = unit[body];
    // Binds a member to the body. A master of -2 marks the head of a group, and mount[0] = -1
    // empties the head's member list, which is read up to the first negative entry.
    auto join = [&](int member, int bit, int lostbit) {
        unit[member].master = body;
        unit[member].flags2 = (unit[member].flags2 | ufbit(bit)) & ~ufbit(lostbit);
        b.master = -2;
        sidechanged();
        b.flags2 = (b.flags2 | ufbit(uf2_rider)) & ~ufbit(49);
        b.mount[0] = -1;
    };
    // The number includes the body itself, hence the loop from 1: a value of 3 adds two more
    // riders, and 9 is the most a group can have.
    const int riders = std::min(monattr(mnr, ukey::nofriders), 9);
    int ctype = monattr(mnr, ukey::coridermnr);
    if (ctype == 0)
        ctype = mnr;
    for (int i = 1; i < riders; i++) {
        const int c = newunit(ctype, nation, lnr, cm_normal);
        if (c >= 0)
            join(c, uf2_rider, 49);
    }
    const int mtype = monattr(mnr, ukey::mountmnr);
    if (mtype > 0) {
        const int mounts = std::clamp(monattr(mnr, lk::nofmounts), 1, 9);
        for (int i = 0; i < mounts; i++) {
            int mu;
            // A mount becomes a commander only if its own type has no mount, so newcom calls
            // itself one level deep at most.
            if (monattr(mnr, lk::mountiscom) > 0 && monattr(mtype, ukey::mountmnr) <= 0) {
                const int c = newcom(mtype, nation, lnr);
                mu = c >= 0 ? com[c].unr : -1;
            } else {
                mu = newunit(mtype, nation, lnr, cm_normal);
            }
            if (mu >= 0)
                join(mu, uf2_mount, 50);
        }
    }
    b.lnr = static_cast<int16_t>(lnr);
    unitplaced(body);
    if (b.homelnr < 1)
        b.homelnr = static_cast<int16_t>(lnr);

    // A unique type's old body keeps its record, name, items and paths.
    const int old = b.cnr;
    // Both sides of the link must agree; a cnr whose record now belongs to another unit is not
    // taken as the body's own.
    if (old >= 0 && old < MAXCOMS && com[old].unr == body) {
        clearorders(com[old]);
        return old;
    }

    // Records above highestcom count as free whatever they contain.
    int slot = -1;
    for (int c = 0; c < MAXCOMS && slot < 0; c++)
        if (com[c].unr < 0 || c > highestcom)
            slot = c;
    if (slot < 0) {
        // No record: the whole new group goes, so no rider or mount is left
        // linked to a body that is gone.
        removegroup(body);
        return -1;
    }
    comrec &c = com[slot];
    // c.keep has to survive the wipe of the record, so it is saved and put back around the memset.
    int32_t keep[2];
    std::memcpy(keep, c.keep, sizeof keep);
    std::memset(&c, 0, sizeof c);
    std::memcpy(c.keep, keep, sizeof keep);
    c.unr = body;
    comsquadschanged();
    b.cnr = slot;
    // Two records on one body would break the one to one link, so a second claim is cut, reported
    // and treated as fatal.
    for (int o = 0; o <= highestcom; o++) {
        if (o == slot || com[o].unr != body)
            continue;
        dbg("*** Warning: newcom inconsistency %d %d\n", slot, o);
        com[o].unr = -1;
        comsquadschanged();
        fatalerror("inconsistency shit");
    }
    randomname(mnr, c.name, randomgoddesign ? 2 : 1);
    clearorders(c);
    // The wipe left zeros, and 0 is a real squad number, the first in the block of nation 0; -1
    // means no squad.
    for (int32_t &s : c.squad)
        s = -1;
    comsquadschanged();
    highestcom = std::max(highestcom, slot);

    ccm(slot);
    if (!noequip) {
        fatalif(b.mnr < 0, "enc: bad mnr");
        getequiplist(b.mnr);
        giveequiplist(slot, nation, !statpreview);
    }
    // The preview adds a fixed tenth instead of a roll: for w = 50 it shows 55, while a real
    // commander gets 50 to 59.
    if (const int w = startagemagic(body); w > 0)
        b.age = static_cast<int16_t>(b.age + (statpreview ? w + w / 10 : w + rndn(w / 5)));
    agepastmax(body, cm_combody);
    if (const int chance = static_cast<int>(unitattr(body, lk::startheroab, 0)); chance > 0 && rndn(100) < chance)
        choosehero(slot);  // the hero rules are the host's; a type may be born a hero
    // Set last, so that the maximum is read after gear, ageing and any hero ability are in place.
    b.hp = static_cast<int16_t>(getmaxhp(body));
    return slot;
}

// Place -1 is no land: newunit then grants no extra lives, which depend on the land.
int newcom_nowhere(int mnr, int nation)
{
    return newcom(mnr, nation, -1);
}

// Gives the unit a record by making a complete commander with newcom and moving his record over.
// If none can be made the answer is -1, and ccm ignores that number.
int Commanderize(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "Commanderize: bad unr");
    unitrec &u = unit[unr];
    if (u.cnr >= 0 && u.cnr < MAXCOMS && com[u.cnr].unr == unr)
        return u.cnr;
    // A stand-in commander lends its record and leaves without a trace.
    const int c = newcom_nowhere(13, u.owner);
    if (c >= 0) {
        const int body = com[c].unr;
        unit[body].cnr = -1;
        removegroup(body);
        com[c].unr = unr;
        comsquadschanged();
        u.squad = -1;
        u.cnr = c;
        randomname(u.mnr, com[c].name, 1);
    }
    ccm(c);
    return c;
}

// Levels are added to those already in the record, so a second call raises the paths again;
// randmagicpct starts over each time.
void ccm(int cnr)
{
    if (cnr < 0)
        return;
    fatalif(cnr >= MAXCOMS, "ccm: bad cnr");
    const int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "ccm: bad unr");
    randmagicpct = 0;
    const int mnr = unit[u].mnr;
    uint8_t *path = com[cnr].path;
    // The sum is clamped before it is narrowed to a byte, so a high path cannot wrap round to a
    // low one.
    auto raise = [&](int p, int amount) {
        path[p] = static_cast<uint8_t>(std::clamp(path[p] + amount, 0, 255));
    };
    for (int i = 0; i < MONPATHROWS && monpathlist[i].mnr >= 0; i++) {
        const monpathrow &r = monpathlist[i];
        // A type may have several rows, so the walk goes on to the end mark, a negative mnr.
        if (r.mnr != mnr)
            continue;
        const int code = r.code, amount = r.level;
        if (code >= 0 && code <= 9) {
            raise(code, amount);
            continue;
        }
        // These codes give a sure random path: 50 draws from paths 0 to 7, 51 from 0 to 3, 52 from
        // 4 to 7 and 53 from 0 to 8. The preview counts the 100 percent but rolls nothing.
        if (code >= 50 && code <= 53) {
            randmagicpct += 100;
            if (statpreview)
                continue;
            int p = 0;
            switch (code) {
            case 50: p = rndn(8); break;
            case 51: p = rndn(4); break;
            case 52: p = 4 + rndn(4); break;
            default: p = rndn(9); break;
            }
            raise(p, amount);
            continue;
        }
        if (code < pathcode_mask)
            continue;
        // Bits 7 to 16 of the code mark the allowed paths 0 to 9. With none set the redraw loop
        // below could never end.
        bugcheck(((code >> 7) & 0x3ff) == 0, "bad mon magic for %s", monster[mnr].name);
        randmagicpct += amount;
        if (statpreview)
            continue;
        // Redrawing until an allowed path comes up gives each of them the same chance: bits 7 and
        // 9 allow paths 0 and 2, half the time each.
        int p = rndn(10);
        while (!((code >> (7 + p)) & 1))
            p = rndn(10);
        // Below 200 the amount is the percent chance of one level, so 50 succeeds half the time
        // and 100 or more is certain. 250 gives two levels, 350 three, and 400 or more four.
        int levels = 4;
        if (amount < 200)
            levels = rndn(100) < amount ? 1 : 0;
        else if (amount < 300)
            levels = 2;
        else if (amount < 400)
            levels = 3;
        raise(p, levels);
    }
    // Later eras teach some types one more path.
    if (gameinfo.era >= 2)
        if (const int p = monrawattr(mnr, lk::eramagic2, -1); p >= 0 && p <= 9)
            raise(p, 1);
    // The era gifts add up: in era 3 a type with both attributes gets both. The default is -1
    // because 0 is a valid path.
    if (gameinfo.era >= 3)
        if (const int p = monrawattr(mnr, lk::eramagic3, -1); p >= 0 && p <= 9)
            raise(p, 1);
}

// Rebuilds equiplist in a fixed order: tagged item, listed starting items, gear by name, then
// random items. It answers the last index, not the number of items, so -1 means nothing.
int getequiplist(int mnr)
{
    equiplisthi = -1;
    if (mnr < 1)
        return -1;
    fatalif(mnr >= monstercap, "getequiplist: bad mnr");
    if (const int tag = monattr(mnr, lk::itemtag); tag > 0) {
        const int inr = randitem2(-1, keynr(lk::itemtagged), tag, tag, -1);
        if (inr > 0)
            addequip(inr);
        else
            dbg("*** equipnewcom: no item with tag %d found\n", tag);
    }
    int starts = 0;
    for (const monattrpair &p : monster[mnr].attr) {
        if (p.key == 0 || starts >= 10)
            break;
        if (p.key != keynr(lk::startitem))
            continue;
        // A zero value ends the starting items, even if more pairs of the key follow.
        if (p.value == 0)
            break;
        addequip(static_cast<int>(p.value));
        starts++;
    }
    bool crowns = mnr == crownlisttype;
    for (const fixedgear &g : fixedlists) {
        if (g.mnr != mnr)
            continue;
        crowns = true;
        for (const equipchance &e : g.items)
            addbyname(e);
    }
    if (crowns)
        for (const equipchance &e : crownlist)
            addbyname(e);
    const int chance = monattr(mnr, lk::randitemchance);
    int previous = 0;
    // Every full 100 is one sure draw and the rest is a chance: 250 gives two draws and a third
    // half the time. The first failed roll ends it.
    for (int left = chance; left > 0 && rndn(100) < left; left -= 100) {
        const int level = chance > 150 ? rndn(4) : rndn(3);
        const int inr = randitem2(level, 0, 0, 0, it_misc);
        // A rejected draw still uses up its 100 and is not repeated. Types with a chance of 50 or
        // less take whatever valid item comes.
        const bool skip = inr < 1 || (chance > 50 && rejectrandom(mnr, inr, previous));
        previous = inr;
        if (!skip)
            addequip(inr);
    }
    return equiplisthi;
}

// Lists and gives the gear for a commander that already exists. Uniqueness goes unchecked when the
// caller asks for that or during a preview.
int equipnewcom(int cnr, int ignoreunique)
{
    if (cnr < 0)
        return 0;
    fatalif(cnr >= MAXCOMS, "equipnewcom: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) {
        dbg("*** equipnewcom: no unit\n");
        return 0;
    }
    fatalif(unit[u].mnr < 0, "enc: bad mnr");
    getequiplist(unit[u].mnr);
    return giveequiplist(cnr, unit[u].owner, !ignoreunique && !statpreview);
}

int newsquadnr(int nation)
{
    // The cast turns a negative nation into a huge number, which then lands in block 500 as well.
    const unsigned b = std::min(static_cast<unsigned>(nation), 500u);
    const int base = static_cast<int>(b) * squadblock;
    for (int i = 0; i < squadtries; i++) {
        const int key = base + rndn(squadblock);
        if (squadfree(key))
            return key;
    }
    // Once the random draws fail, a walk over the whole block finds a free number if there is one.
    for (int key = base; key < base + squadblock; key++)
        if (squadfree(key))
            return key;
    dbg("*** Warning: out of squads, player %u\n", b);
    return -1;
}

void clearcomorders(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS)
        return;
    clearorders(com[cnr]);
}
