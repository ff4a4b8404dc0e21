/*
 * Creates unit records and the groups of riders and mounts around them. newunit makes a single
 * unit: it takes over the old record of a unique type or picks a free one, cuts what still points
 * there, then fills in age, afflictions, effects and hit points. newunitgroup adds the other
 * riders and mounts to a finished unit, and newunit2, newunitd, newunits and newunits_comlimit
 * combine the two. The mode passed down decides between dice and fixed preview values, and whether
 * the unit ages at once.
 */
#include "units/create.h"

#include <algorithm>

#include "world/battle/battlefield.h"
#include "units/commander.h"
#include "units/remove.h"
#include "units/conditions.h"
#include "units/afflictions.h"
#include "world/host/hostquery.h"
#include "world/units/mounts.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "magic/summon.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/messages/newmsg.h"
#include "units/transferunit.h"
#include "runtime/exit.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/tables/lifekeys.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/monage.h"
#include "world/units/montype.h"
#include "world/units/mountgroup.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"
#include "world/units/unitindex.h"
#include "world/units/sidegen.h"

// While set, records are appended up to a higher limit and the sweep for stale group links is
// skipped.
int creatinggame = 0;
// While set, newcom builds its body in preview mode: fixed values replace the dice, and a unique
// type's existing unit is left alone.
int16_t statpreview = 0;

namespace {

constexpr int plainlimit = 30000;     // below it records are simply appended
constexpr int creatinglimit = 300000; // the same while a game is created
// The marks of riders and mounts, cleared as one when a unit leaves its group or has it built
// anew.
constexpr uint64_t groupbits = ufbit(47) | ufbit(48) | ufbit(49) | ufbit(50);

bool battling() { return batland >= 0; }

// A record still named as the caster of an active enchantment must not pass to another unit;
// unitreusable asks this last.
bool castsench(int unr)
{
    for (int i = 0; i <= highestench && i < MAXENCH; i++)
        if (ench[i].enchnr > 0 && ench[i].caster == unr)
            return true;
    return false;
}

// The whole 64-bit value of the type's first pair of the key (afflictions
// reach above the low 32 bits).
uint64_t monword(int mnr, ukey key)
{
    for (const monattrpair &p : monster[mnr].attr) {
        if (p.key == 0)
            break;
        if (p.key == keynr(key))
            return static_cast<uint64_t>(p.value);
    }
    return 0;
}

// A unique type keeps one record for life: the old record moves to the new
// owner and place, keeping its commander, name, items, age and experience.
int takeoverunique(int mnr, int nation, int lnr)
{
    int found = -1;
    for (int u = 0; u <= highestunit && found < 0; u++)
        if (unit[u].mnr == mnr)
            found = u;
    // Searched only when no record has the type itself: the unique unit may be in another shape,
    // with its true type held in this effect.
    for (int u = 0; u <= highestunit && found < 0; u++)
        if (getunitfx(u, lk::turnedinto) == mnr) {
            found = u;
            clearunitfx(u, lk::turnedinto);
        }
    if (found < 0)
        return -1;
    dbg("Reusing old unit for %s\n", monster[mnr].name);
    unitrec &u = unit[found];
    // A dead unit is cut from its old group before it returns. A living one is simply taken from
    // where it is, and its owner is told that it vanished.
    if (u.hp < 1) {
        decayconditions(found);
        u.flags2 &= ~groupbits;
        u.master = -1;
        sidechanged();
        relinkmounts(found);
    } else {
        const int m = newmsg(-1, u.owner, 1, u.lnr);
        if (m >= 0)
            t2msg(m, "Suddenly %s disappeared in a puff of smoke.", unitname(found));
    }
    // Found by its effect, the unit gets its true type back and leaves the group it had in the
    // other shape.
    if (u.mnr != mnr) {
        u.flags2 &= ~groupbits;
        u.mnr = static_cast<int16_t>(mnr);
        u.master = -1;
        sidechanged();
        relinkmounts(found);
    }
    u.hp = monster[mnr].hp;
    u.hploss = 0;
    u.poison = 0;
    u.order = 0;
    u.owner = static_cast<int16_t>(nation);
    sidechanged();
    u.squad = -1;
    u.lnr = static_cast<int16_t>(lnr);
    unitplaced(found);
    getiba(found);
    itemviolation(found, 3);
    return found;
}

// Answers the number for a new unit, or -1. Appending needs no search, so old records are reused
// only once the limit is reached.
int chooserecord()
{
    const int h = highestunit;
    if (h < plainlimit || (creatinggame && h < creatinglimit))
        return h + 1;
    int nr = -1;
    // During a battle dead units keep their numbers until it ends; only
    // purged records are taken.
    if (battling()) {
        for (int i = 0; i <= h && nr < 0; i++)
            if (unit[i].mnr <= 0)
                nr = i;
        // With no purged record the next number is used. If that lies past the array, the search
        // below runs even in battle.
        if (nr < 0)
            nr = h + 1;
        if (nr < MAXUNITS)
            return nr;
    }
    // A living unit is never reusable: the walk passes over them reading
    // only their hit points, and asks the whole question of the rest.
    const int top = std::min(h, MAXUNITS - 1);
    for (int i = 0; i < MAXUNITS; i++) {
        while (i <= top && unit[i].hp >= 1)
            i++;
        // The inner walk can leave i just above highestunit, which unitreusable accepts as free,
        // or at MAXUNITS, which it refuses.
        if (unitreusable(i))
            return i;
    }
    return -1;
}

// Cuts every reference to a record about to be reused.
void cutstalelinks(int nr)
{
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr == nr) {
            com[c].unr = -1;
            comsquadschanged();
        }
    unitrec &r = unit[nr];
    r.cnr = -1;
    // The old master is read before the field is wiped. Its member list ends at the first negative
    // entry, so this empties the whole list.
    const int m = r.master;
    if (m >= 0 && m < MAXUNITS)
        unit[m].mount[0] = -1;
    r.master = -1;
    sidechanged();
    if (creatinggame)
        return;
    // Only a unit of a mount group, or with a list of members, can point at
    // the record: in battle the roster holds every such unit.
    auto cutfrom = [nr](int i) {
        if (i == nr)
            return;
        unitrec &o = unit[i];
        if (o.master == nr) {
            dbg("*** newunit: old %s has bad master\n", unitname(i));
            // Left alone, this unit would be bound to whoever takes the record next, so it goes,
            // and its group with it.
            vanishgroup(i);
            return;
        }
        for (int k = 0; k < MOUNTSLOTS && o.mount[k] >= 0; k++)
            if (o.mount[k] == nr) {
                dbg("*** newunit: old %s has bad mount[]\n", unitname(i));
                o.mount[0] = -1;
                break;
            }
    };
    if (rosterwalks()) {
        for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i))
            cutfrom(i);
        return;
    }
    // Out of battle every record is looked at, and nearly every one rides
    // with no master and lists no members: two reads pass it over.
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        const unitrec &o = unit[i];
        if (o.master != nr && o.mount[0] < 0)
            continue;
        cutfrom(i);
    }
}

}  // namespace

// Places with these negative numbers hold units that are still wanted: even a dead unit there
// keeps its record.
bool waitingplace(int lnr)
{
    switch (lnr) {
    case -23: case -22: case -21: case -18: case -17: case -16: case -15: case -6:
        return true;
    default:
        return false;
    }
}

// Answers 1 when the record may be overwritten. Being dead is not enough: each test below finds a
// reason why something may still need the unit.
int unitreusable(int unr)
{
    if (unr < 0 || unr >= MAXUNITS)
        return 0;
    // Nothing above highestunit is in use, so its contents are not looked at.
    if (unr > highestunit)
        return 1;
    const unitrec &u = unit[unr];
    if (u.hp >= 1)
        return 0;
    if (u.flags2 & (ufbit(uf2_god) | ufbit(53)))
        return 0;
    // A commander with a hero ability keeps his record after death, provided that the link holds
    // from both sides.
    if (u.cnr >= 0 && u.cnr < MAXCOMS && com[u.cnr].unr == unr && com[u.cnr].heroability != 0)
        return 0;
    // A dead member stays as long as the head of its group, marked by master -2, is alive.
    const int m = u.master;
    if (m >= 0 && m < MAXUNITS && unit[m].hp > 0 && unit[m].master == -2)
        return 0;
    // takeoverunique has to find this record again when the unique type returns.
    if (u.mnr > 0 && u.mnr < monstercap && isuniquemon(u.mnr))
        return 0;
    if (waitingplace(u.lnr))
        return 0;
    return castsench(unr) ? 0 : 1;
}

// Makes one unit without riders or mounts, -1 when no record is left. For a unique type the number
// may be that of an existing unit, with its items and experience.
int newunit(int mnr, int nation, int lnr, int mode)
{
    bugcheck(mnr >= monstercap, "newunit: bad mnr %d", mnr);
    // A preview must not pull the real unique unit out of the game, so it always gets a record of
    // its own.
    if (mode != cm_preview && isuniquemon(mnr)) {
        const int r = takeoverunique(mnr, nation, lnr);
        if (r >= 0) {
            rosternote(r);
            return r;
        }
    }
    const int h = highestunit;
    const int nr = chooserecord();
    if (nr < 0 || nr >= MAXUNITS) {
        dbg("*** Warning: Out of units!!!!\n");
        return -1;
    }
    // Must come before clearunit, since it follows the master that the old contents still name.
    cutstalelinks(nr);

    clearunit(nr);
    unitrec &r = unit[nr];
    const monrec &m = monster[mnr];
    r.mnr = static_cast<int16_t>(mnr);
    r.hp = m.hp;
    r.lnr = static_cast<int16_t>(lnr);
    r.owner = static_cast<int16_t>(nation);
    sidechanged();
    r.ordtarget = -1;
    r.batside = static_cast<uint8_t>(nation & 1);
    r.ordpar = -1;
    r.ordpar2 = -1;
    // Unit 0 is a valid number, so an empty slot has to be -1.
    for (int32_t &k : r.mount)
        k = -1;
    const int sa = startage(mnr, 0);
    // The preview adds a fixed tenth: a starting age of 50 shows as 55.
    r.age = static_cast<int16_t>(sa + (mode == cm_preview ? sa / 10 : drn(sa / 5)));
    r.homelnr = static_cast<int16_t>(lnr);
    // The nation is checked before it is used as an index; other owners keep the place of creation
    // as home.
    if (mode != cm_preview && monattr(mnr, lk::homeiscapital) > 0 && nation >= 0 && nation < MAXNATIONS)
        r.homelnr = kingdom[nation].capital;
    highestunit = std::max(h, nr);
    unitplaced(nr);
    rosternote(nr);
    fullammo(nr);

    uint64_t aff = monword(mnr, lk::startingaff) | monword(mnr, lk::permaff);
    if (aff & ufbit(19)) {
        // Born without an eye: the lost eye is an effect, not a condition.
        aff &= ~ufbit(19);
        addunitfx(nr, ukey::eyeslost, 1, fx_keepmax);
    }
    r.affl |= aff;
    const int chance = monattr(mnr, lk::startaff);
    if (chance > 0 && mode != cm_preview && rndn(100) < chance) {
        randaffliction2(nr, -1);
        // Bit 13 is taken off after the roll, even if the type's own afflictions had set it.
        r.affl &= ~ufbit(13);
    }
    const int major = monattr(mnr, lk::startmajoraff);
    if (major > 0 && mode != cm_preview && rndn(100) < major) {
        randaffliction(nr, -1);
        r.affl &= ~ufbit(13);
    }
    if (const int v = monattr(mnr, lk::startfx261); v > 0)
        addunitfx(nr, lk::fx261, v, fx_add);
    if (const int k = monattr(mnr, lk::startfxkey1); k > 0)
        addunitfx(nr, static_cast<ukey>(k), 1, fx_keepmax);
    if (const int k = monattr(mnr, lk::startfxkey2); k > 0)
        addunitfx(nr, static_cast<ukey>(k), 2, fx_keepmax);
    if (const int lives = monattr(mnr, lk::extralives); lives > 0 && lnr >= 0) {
        // Scaled by fd for the nation and land, and rounded up: 50 lives at 3 give (150 + 99) /
        // 100 = 2, so any positive value leaves at least one.
        const int dom = fd(nation, lnr);
        if (dom > 0)
            addunitfx(nr, lk::extralivesleft, (lives * dom + 99) / 100, fx_keepmax);
    }
    // Other modes skip this; newcom ages its body itself after adding the years for magic.
    if (mode == cm_normal)
        agepastmax(nr, 1);
    // Replaces the type's plain hit points now that afflictions, effects and age are settled.
    r.hp = static_cast<int16_t>(getmaxhp(nr));
    return nr;
}

int newunit2(int mnr, int nation, int lnr, int mode)
{
    fatalif(mode < 0, "newunit2: bad mode");
    const int u = newunit(mnr, nation, lnr, mode);
    if (u >= 0)
        newunitgroup(u, mode);
    // Answers the unit itself, not the mount that newunitgroup reports.
    return u;
}

int newunitd(int mnr, int nation, int lnr)
{
    return newunit2(mnr, nation, lnr, cm_normal);
}

// Builds the group around an existing unit and answers the last mount made, or -1 if there is
// none, even when riders were added.
int newunitgroup(int unr, int mode)
{
    if (unr < 0)
        return -1;
    fatalif(unr >= MAXUNITS, "newunitgroup: bad unr");
    unitrec &u = unit[unr];
    u.flags2 &= ~groupbits;
    const int mnr = u.mnr;
    const int nation = u.owner, lnr = u.lnr;
    // The same link as in newcom: the member names its head, the head gets master -2, and its
    // member list is emptied.
    auto join = [&](int member, int bit) {
        unit[member].master = unr;
        unit[member].flags2 |= ufbit(bit);
        u.master = -2;
        sidechanged();
        u.flags2 |= ufbit(uf2_rider);
        u.mount[0] = -1;
    };
    const int riders = std::min(monattr(mnr, ukey::nofriders), 9);
    int ctype = monattr(mnr, ukey::coridermnr);
    if (ctype == 0)
        ctype = mnr;
    for (int i = 1; i < riders; i++) {
        const int c = newunit(ctype, nation, lnr, mode);
        if (c >= 0)
            join(c, uf2_rider);
    }
    const int mtype = monattr(mnr, ukey::mountmnr);
    if (mtype <= 0)
        return -1;
    const int mounts = std::clamp(monattr(mnr, lk::nofmounts), 1, 9);
    int last = -1;
    for (int i = 0; i < mounts; i++) {
        int mu = -1;
        if (monattr(mnr, lk::mountiscom) > 0 && monattr(mtype, ukey::mountmnr) <= 0) {
            const int c = newcom(mtype, nation, lnr);
            mu = c >= 0 ? com[c].unr : -1;
            // Bit 53 keeps the mount of a god from being reused after death, as unitreusable does
            // for the god.
            if (mu >= 0 && (u.flags2 & ufbit(uf2_god)))
                unit[mu].flags2 |= ufbit(53);
        } else {
            mu = newunit(mtype, nation, lnr, mode);
        }
        if (mu >= 0) {
            join(mu, uf2_mount);
            last = mu;
        }
    }
    return last;
}

void setgroupowner(int unr, int nation)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "setgroupowner: bad unr");
    unitrec &u = unit[unr];
    // Only a head or a lone unit may change owner here; a member is left as it is, because it
    // follows its head.
    if (u.master >= 0)
        return;
    // join leaves the member list empty, so the mounts are linked again before the loop reads
    // them.
    relinkmounts(unr);
    u.owner = static_cast<int16_t>(nation);
    for (int k = 0; k < MOUNTSLOTS && u.mount[k] >= 0; k++)
        unit[u.mount[k]].owner = static_cast<int16_t>(nation);
    sidechanged();
}

// Draws a type for each unit and answers the last one made, not how many. A failed draw is not
// repeated, so fewer than `count` may appear.
int newunits(int code, int nation, int count, int lnr, int squad)
{
    int last = -1;
    for (int i = 0; i < count; i++) {
        const int mnr = getsummonmnr(nation, -1, lnr, code, nullptr);
        if (mnr <= 0)
            continue;
        const int u = newunit(mnr, nation, lnr, cm_normal);
        if (u < 0)
            continue;
        newunitgroup(u, cm_normal);
        // The whole group joins the squad; -1 leaves it without one.
        if (squad != -1)
            setgroupsquad(u, squad);
        last = u;
    }
    return last;
}

// Like newunits, but the units go to the commander who leads the squad, and his room and stealth
// set limits.
int newunits_comlimit(int code, int nation, int count, int lnr, int squad)
{
    if (count <= 0)
        return -1;
    const int c = squad2com2(squad);
    const int cu = c >= 0 ? com[c].unr : -1;
    const bool sneaking = cu >= 0 && issneaking(cu);
    dbg("newunits_comlimit: %d %s to %s\n", count, monnamecount(code > 0 ? code : 0, count),
        c >= 0 ? comname(c) : "nobody");
    // Units that cannot sneak are refused before any is made, so a sneaking commander is not
    // joined by them.
    if (sneaking && monstealth(code) <= 0) {
        dbg("newunits_comlimit: bad sneak\n");
        return -1;
    }
    int last = -1;
    for (int i = 0; i < count; i++) {
        int mnr = code;
        // Code -1 picks a soulless type, other negative codes draw from a summoning list, and a
        // positive code is the type itself.
        if (code == -1)
            mnr = soullesstype(nation, lnr, 10, 100, 0);
        else if (code < 0)
            mnr = getsummonmnr(nation, cu, lnr, code, nullptr);
        if (mnr <= 0)
            continue;
        const int u = newunit(mnr, nation, lnr, cm_normal);
        if (u < 0)
            continue;
        newunitgroup(u, cm_normal);
        // If the transfer fails, the new unit is killed only under a sneaking commander; otherwise
        // it stays in the land outside his squad.
        if (c >= 0 && transferunit(u, c, squad, 1) <= 0 && sneaking) {
            dbg("sneaking commander %s full, killing new unit %s\n", comname(c), unitname(u));
            killunit(u);
        }
        last = u;
    }
    return last;
}

void fullammo(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "fullammo: bad unr");
    unitrec &u = unit[unr];
    for (int i = 0; i < 8; i++) {
        const int w = getitemweapon(unr, i);
        int ammo = 0;
        // Ammunition of 1000 or more is stored as 10, since the counter is a single byte.
        if (w > 0 && w < weaponcap)
            ammo = weapon[w].ammo >= 1000 ? 10 : weapon[w].ammo;
        u.ammo[i] = static_cast<uint8_t>(ammo);
    }
    // The last slot always has at least one shot, even with no weapon in it.
    if (u.ammo[7] == 0)
        u.ammo[7] = 1;
}

void agepastmax(int unr, int mode)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "agepastmax: bad unr");
    unitrec &u = unit[unr];
    const int d = u.age - getunitmaxage(unr);
    if (d < 1)
        return;
    const int16_t before = u.age;
    // At age 60 with a maximum of 50, d is 10: the unit is set back to 50, ageunit applies ten
    // years, and the age is then put back to 60 whatever ageunit did to it.
    u.age = static_cast<int16_t>(u.age - d);
    ageunit(unr, d, mode);
    u.age = before;
}
