// Enchantments that roam the world: the ghost armada that plunders coasts,
// the hunts in the forests, the three avengers, the vortex that draws
// people in, the woods that raise carrion beasts, the water that rises
// against enemy commanders, and the gate of hurricanes.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ai/randlands.h"
#include "units/commander.h"
#include "units/create.h"
#include "units/pickers.h"
#include "host/enchantments/enchcommon.h"
#include "host/hostbattle.h"
#include "host/provinces/landzero.h"
#include "host/scenes/monass.h"
#include "host/world/siteeffects.h"
#include "magic/items/itemuse.h"
#include "battle/magic/magicrules.h"
#include "host/rituals/passdome.h"
#include "map/graph/graph.h"
#include "world/tables/itempick.h"
#include "newgame/population/population.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/batorder.h"
#include "world/armies/commagic.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"

namespace enchphase {

namespace {

// Numbers handed to getscale. A scale has a sign: death below zero makes the carrion rolls more
// likely, and turmoil of -2 or lower halves the crowd leaving for the vortex.
constexpr int scale_turmoil = 0, scale_cold = 2, scale_death = 3, scale_drain = 5;
constexpr int path_earth = 3, path_nature = 6, path_blood = 8, path_holy = 9, path_fire = 0, path_air = 1;

bool sea(int l) { return terrain(l, tb_sea); }
// Draws from 1 to highestland, so province 0, where the hunts make their creatures, never comes
// up. A world without provinces gives -1, which callers must test before they index land.
int randprov() { return highestland >= 1 ? 1 + rndn(highestland) : -1; }
// Clears only the number and the known mark. The eint counters stay as they were, so code that
// runs on after this call has to look at enchnr to learn that the enchantment ended.
void endench(int e)
{
    ench[e].enchnr = 0;
    ench[e].known = 0;
}
// The tests run in this order because each one guards the index used by the next. A unit with hit
// points left still counts as gone once its lnr is negative.
bool gone(int c) { return c < 0 || com[c].unr < 0 || unit[com[c].unr].hp <= 0 || unit[com[c].unr].lnr < 0; }

// ---- the ghost armada ----

constexpr int mon_buccaneer = 3351, mon_buccaneer2 = 3352, mon_admiral = 3348, mon_captain = 3349,
              mon_boatswain = 3350;

// One row for each named officer who lands with the admiral. The items array is filled from the
// front and the unused places are null. Without a crew, crewtype is -1 and landadmiral ignores the
// squad place and target.
struct officer {
    int type, crewtype, crew;
    const char *name;
    const char *items[5];
    int order;      // own battle order
    int x, y, target;  // first squad's place and target; target -1 leaves them
    int paths[4];   // Fire, Air, Water, Death; -1 as made
    int gempath, gems;
};
constexpr officer officers[] = {
    {mon_captain, mon_buccaneer2, 16, "Soulplunder", {"Star of Heroes", "Dancing Trident", "Dancing Shield"},
     bo_attack, -7, -7, 9, {-1, -1, -1, -1}, -1, 0},
    {mon_captain, mon_buccaneer2, 16, "Unjust", {"Flesh Eater", "Enchanted Shield", "Ring of Fire", "Pendant of Luck"},
     bo_attack, -7, 7, 9, {-1, -1, -1, -1}, -1, 0},
    {mon_captain, mon_buccaneer, 12, "Wornhem Helmsman", {"Ice Pebble Staff"}, bo_spells, -7, 0, -1,
     {-1, -1, -1, -1}, -1, 0},
    {mon_captain, mon_buccaneer2, 12, "Leperbone", {"Knife of the Damned", "Eye Shield", "Cat Charm", "Ring of the Warrior"},
     bo_attack, -7, 0, -1, {-1, -1, -1, -1}, -1, 0},
    {mon_boatswain, -1, 0, "Ashbreath", {"Fire Plate", "Lightning Rod", "Amulet of Antimagic"}, bo_spells, 0, 0, -1,
     {2, -1, 0, 0}, path_fire, 2},
    {mon_boatswain, -1, 0, "Plaguesky", {"Lightning Spear", "Weightless Scale Mail"}, bo_spells, 0, 0, -1,
     {-1, 2, 0, 0}, path_air, 1},
};

void nameit(int c, const char *name) { std::snprintf(com[c].name, sizeof com[c].name, "%s", name); }

// Lands the flagship's force: the admiral with his own crew, then the officers of the table. A
// failed creation skips only that leader's outfit, so the officers come ashore even if the admiral
// could not be made.
void landadmiral(int own, int l)
{
    const int c = poptempgang2(mon_buccaneer, mon_admiral, 20, own, l, 0, 50, 2);
    if (c >= 0) {
        const int sword = itemname2nr("The Admiral's Sword");
        // Any Admiral's Sword already handed out is removed before a new one is given below, since
        // the admiral is made afresh at each landing.
        if (sword > 0) removeitem(sword, 0, 1, 1);
        nameit(c, "Torgrin");
        for (const char *i : {"Shield of the Accursed", "Amulet of Antimagic", "The Admiral's Sword", "Burning Pearl"})
            additem(i, 100);
        com[c].comorder = bo_attack;
    }
    for (const officer &o : officers) {
        const int k = poptempgang(o.crew > 0 ? o.crewtype : -1, o.type, o.crew, own, l, 2);
        if (k < 0) continue;
        nameit(k, o.name);
        // additem is told no commander, so these calls must directly follow the creation of their
        // bearer, before another gang is made.
        for (const char *i : o.items)
            if (i) additem(i, 100);
        com[k].comorder = static_cast<uint8_t>(o.order);
        if (o.crew > 0) {
            com[k].squadx[0] = static_cast<int8_t>(o.x);
            com[k].squady[0] = static_cast<int8_t>(o.y);
            if (o.target >= 0) com[k].battarget[0] = static_cast<uint8_t>(o.target);
        }
        for (int p = 0; p < 4; p++) {
            // The first three columns match their path numbers, but the fourth goes to path 5.
            // Ashbreath's {2, -1, 0, 0} therefore sets path 0 to 2, leaves path 1 as made, and
            // sets paths 2 and 5 to 0.
            const int path = p < 2 ? p : p == 2 ? 2 : 5;
            if (o.paths[p] >= 0) com[k].path[path] = static_cast<uint8_t>(o.paths[p]);
        }
        if (o.gempath >= 0) com[k].gems[o.gempath] = static_cast<uint8_t>(o.gems);
    }
}

// An ordinary fleet has two captains with twelve men each, their squads set apart at y -7 and 7,
// and a boatswain with six more. Each is made independently, so one failure does not stop the
// rest.
void landfleet(int own, int l)
{
    for (int y : {-7, 7}) {
        const int k = poptempgang(y < 0 ? mon_buccaneer : mon_buccaneer2, mon_captain, 12, own, l, 2);
        if (k < 0) continue;
        com[k].comorder = bo_attack;
        com[k].squadx[0] = 0;
        com[k].squady[0] = static_cast<int8_t>(y);
    }
    poptempgang(mon_buccaneer, mon_boatswain, 6, own, l, 2);
}

// Decides whether fleet k may land at l. The demands loosen as tries grows: with 200 provinces,
// forts are allowed from try 40 and thinly peopled coasts from try 200. The owner's team and
// inland provinces are refused at every try.
bool fleetfits(int own, int l, int tries, int k, const int *landed)
{
    const landrec &x = land[l];
    if (sameteam(x.owner, own) || sameteam(x.fortowner, own) || !iscoastal(l)) return false;
    if (x.fortnr != 0 && tries < highestland / 5) return false;
    // Later fleets stay close to the first one: they must land beside landed[0] or, if that is
    // empty, beside the first province reached this turn. With no landing yet there is nothing to
    // adjoin and the answer is no.
    if (k >= 1) {
        int near = landed[0];
        if (near < 1)
            for (int j = 1; j < 5 && near < 1; j++) near = landed[j];
        if (near < 1 || !isneighbour(l, near)) return false;
    }
    // The population floor is rolled again for each candidate, so a middling province may fail on
    // one try and pass on a later one.
    return x.population >= 25 + rndn(25) || tries >= highestland;
}

}  // namespace

// Each surviving fleet picks a coast, fights there and plunders it if it wins. The five eint
// counters carry the armada from turn to turn, and the admiral must go first because the other
// fleets look for a place next to his.
void armada(int e)
{
    dbg2("  armada\n");
    const int own = owner(e);
    if (worldench(en_seaofice) >= 0) {
        tell(own, msg_plain, 0, "The Ghost Ship Armada is stuck in the frozen waters.");
        return;
    }
    // A counter above zero marks a lost fleet. Counter 0 has a second use: while the admiral is
    // afloat it runs below zero by the amount of gold plundered so far.
    int32_t *w = ench[e].eint;
    int landed[5] = {-1, -1, -1, -1, -1};
    int provinces = 0, people = 0, gold = 0;
    for (int k = 0; k < 5; k++) {
        if (w[k] > 0) continue;
        int l = -1;
        // The bound keeps the search finite when no coast fits. A fleet that finds none stays out
        // this turn and is not counted as lost.
        for (int tries = 0; tries < 5000; tries++) {
            const int c = randprov();
            if (c >= 1 && fleetfits(own, c, tries, k, landed)) {
                l = c;
                break;
            }
        }
        if (l < 1) continue;
        landed[k] = l;
        if (k == 0)
            landadmiral(own, l);
        else
            landfleet(own, l);
        fightout(l, -1, own);
        // Ownership after the battle is the test of victory. If the province did not pass to the
        // enchantment's owner, the fleet is marked as lost.
        if (land[l].owner == own) {
            landrec &x = land[l];
            // The armada plunders but does not hold land. Without this reset the province would
            // stay with the owner, and fleetfits would refuse it on later turns.
            x.owner = 0;
            if (x.fortowner == own) x.fortowner = 0;
            // At most half the population can die, and a fort saves a quarter of those. A roll of
            // 120 against a population of 200 is cut to 100, then to 75 behind walls.
            int n = std::min(drnsum(100, 2), x.population / 2);
            if (x.fortnr != 0) n = n * 3 / 4;
            // The dead are counted from the real drop in population, not from n, so the report
            // holds even if slaughterpop takes a different number. One point of population is
            // reported as ten people.
            const int before = x.population;
            gold += slaughterpop(l, n);
            people += before - x.population;
            provinces++;
        } else {
            w[k] = 1;
        }
    }
    if (people > 0) {
        if (provinces == 1)
            tell(own, msg_plain, 0,
                 "Admiral Torgrin and his armada plundered one province, killing %d people and gathering valuables "
                 "worth %d gold. The gold is now in your possession.",
                 people * 10, gold);
        else
            tell(own, msg_plain, 0,
                 "Admiral Torgrin and his armada has plundered %d provinces, killing %d people and gathering "
                 "valuables worth %d gold. The gold is now in your possession.",
                 provinces, people * 10, gold);
        kingdom[own].gold += gold;
        // Loot is saved toward a new fleet only while the admiral is afloat. Subtracting from a
        // positive counter could bring a lost flagship back.
        if (w[0] <= 0) w[0] -= gold;
    }
    bool allsunk = true;
    for (int k = 0; k < 5; k++) allsunk &= w[k] > 0;
    if (allsunk) {
        tell(own, msg_plain, 0,
             "Admiral Torgrin and his entire armada has been defeated and the global enchantment has disolved.");
        endench(e);
        return;
    }
    // More than 350 gold in store buys back one lost fleet, the lowest numbered, and the break
    // limits this to one a turn. At -420 the fleet's counter returns to 0 and the store to -70.
    // With no fleet lost, the store is kept.
    if (w[0] < -350) {
        for (int k = 1; k < 5; k++)
            if (w[k] > 0) {
                w[k] = 0;
                w[0] += 350;
                tell(own, msg_plain, 0, "Admiral Torgrin has created a new undead armada thanks to his successful "
                                        "plundering.");
                break;
            }
    }
}

// ---- the hunts ----

namespace {

constexpr int mon_wolf = 284, mon_barghest = 1768, mon_lordhunt = 780, mon_direwolf = 1224, mon_cusidhe = 1770,
              mon_blackdog = 1769;

// Passed as an untyped pointer through specialfight to both callbacks: makegreathunt writes lord,
// and the callback after the battle writes lordlives, which wildhunt then reads.
struct hunt {
    int own;
    int lord;        // the Lord of the Hunt made, -1 none
    bool lordlives;  // he stood after the battle, before the hunting ground was cleared
};

// Creates the hunters in province 0 and returns their leader, or -1 if he could not be made. The
// wolves come last, after the items, so that the gear goes to the Lord.
int makegreathunt(void *p)
{
    hunt &h = *static_cast<hunt *>(p);
    h.lord = poptempgang(mon_barghest, mon_lordhunt, 12, h.own, 0, 2);
    if (h.lord < 0) return -1;
    for (const char *i : {"Enchanted Spear", "Wall Shaker", "Amulet of Resilience"}) additem(i, 100);
    com[h.lord].gems[path_earth] = 1;
    com[h.lord].gems[path_nature] = 2;
    com[h.lord].comorder = bo_spells;
    poptempgang(mon_wolf, -1, 17, h.own, 0, 2);
    return h.lord;
}

// The make-up of one lesser hunt, filled in by wildhunt and read by makesmallhunt. Nothing is
// written back, because losing such a hunt costs the enchantment nothing.
struct smallhunt {
    int own, unittype, comtype, count;
};
int makesmallhunt(void *p)
{
    const smallhunt &h = *static_cast<smallhunt *>(p);
    return poptempgang(h.unittype, h.comtype, h.count, h.own, 0, 2);
}

// The first living commander in the province outside the owner's team that
// the test takes.
template <typename F> int prey(int own, int l, F ok)
{
    // Commanders are scanned by number, so of several that fit, the lowest is taken. The test runs
    // only on living ones in the right place, and any dice inside it are thrown separately for
    // each candidate.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != l || sameteam(unit[u].owner, own)) continue;
        if (ok(c, u)) return c;
    }
    return -1;
}

// Land only: a sea province with the forest bit does not count, and neither does ground held by
// the owner's team.
bool huntground(int own, int l) { return l >= 1 && !sameteam(land[l].owner, own) && terrain(l, tb_forest) && !sea(l); }

}  // namespace

// Runs at most one great hunt, led by the Lord himself, and then a few lesser ones. The Lord's
// death ends the enchantment, and the lesser hunts are then called off.
void wildhunt(int e)
{
    dbg("  wild hunt\n");
    const int own = owner(e);
    // The countdown is also the measure of how choosy the hunt is. The first hundred tries want a
    // holy level of 4 or more, the next hundred 3, then 2, then 1, so strong priests are
    // preferred. A level 2 priest can be taken only once t is 199 or less.
    for (int t = 399; t >= 0; t--) {
        const int l = randprov();
        if (!huntground(own, l)) continue;
        dbg("  ok province %d\n", l);
        const int c = prey(own, l, [&](int x, int u) {
            if (gm(x, path_holy) <= t / 100) return false;
            // A sneaking commander escapes notice half the time, rolled anew whenever he is looked
            // at.
            return !issneaking(u) || rndn(100) < 50;
        });
        if (c < 0) continue;
        dbg("  wild hunt vs %d (%s)\n", c, com[c].name);
        hunt h{own, -1, false};
        // The hunting ground is emptied once the fight is over, the Lord
        // with it: whether he still stands is asked before that.
        specialfight(c, -1, makegreathunt, &h, [](int, void *p) {
            hunt &x = *static_cast<hunt *>(p);
            x.lordlives = x.lord >= 0 && !gone(x.lord);
        });
        // lordlives starts false, so a Lord who was never made ends the enchantment just as a
        // slain one does. A turn without prey does not reach this line and leaves it standing.
        if (!h.lordlives) endench(e);
        break;
    }
    if (ench[e].enchnr != en_wildhunt) return;
    dbg("  small hunts\n");
    // Every draw costs 1 and every hunt 50 more. Hunts at the first chance start from 0, 51, 102,
    // 153 and 204, so there can be no more than five a turn.
    for (int counter = 0; counter < 210;) {
        counter++;
        const int l = randprov();
        if (!huntground(own, l)) continue;
        // Here the prey is any sacred commander, whatever his holy level, and sneaking ones are
        // left out altogether.
        const int c = prey(own, l, [](int, int u) { return issacred(u) && !issneaking(u); });
        if (c < 0) continue;
        dbg("  small hunt vs %d (%s)\n", c, com[c].name);
        smallhunt h{own, mon_barghest, mon_blackdog, 0};
        // About a third of the hunts keep the barghests led by a black dog, whose number is rolled
        // in the last branch. The rest are split evenly between wolves and a smaller pack of cu
        // sidhe.
        if (rndn(100) > 32) {
            if (rndn(100) > 49)
                h = {own, mon_wolf, mon_direwolf, 10 + drn(10)};
            else
                h = {own, mon_cusidhe, mon_cusidhe, drn(4) + 2};
        } else {
            h.count = drn(6) + 4;
        }
        specialfight(c, -1, makesmallhunt, &h, nullptr);
        counter += 50;
    }
}

// ---- the Kindly Ones ----

namespace {

constexpr int mon_erinyes[3] = {1296, 1297, 1298};

// Carries the type to create into makeerinya and the resulting commander back out. made stays -1
// if none was created, which kindlyones counts as a defeat.
struct erinya {
    int own, type, made;
};
int makeerinya(void *p)
{
    erinya &x = *static_cast<erinya *>(p);
    x.made = poptempgang(-1, x.type, 0, 1, 0, 2);
    return x.made;
}
// An Erinya who lives leaves the scratch province with the hunt over.
void erinyaafter(int made, void *)
{
    if (!gone(made)) {
        unit[com[made].unr].lnr = -1;
        unitplaced(com[made].unr);
    }
}

}  // namespace

// Each of the three has her own kind of victim and her own counter, which is nonzero while she
// lives. They are made afresh for each attack, so only the counters last between turns. When all
// three are zero the enchantment ends.
void kindlyones(int e)
{
    int32_t *w = ench[e].eint;
    const int own = owner(e);
    dbg("  kindly ones %d %d %d\n", w[0], w[1], w[2]);
    for (int k = 0; k < 3; k++) {
        if (w[k] == 0) continue;
        int victim = -1;
        // Up to 500 random commanders are tried. An avenger who finds no victim keeps her counter
        // and hunts again next time.
        for (int i = 0; i < 500; i++) {
            const int c = randcom(-1, -1, -1, 0);
            if (c < 0) break;
            const int u = com[c].unr;
            if (u < 0 || unit[u].lnr < 1 || unit[u].lnr >= MAXLAND || sea(unit[u].lnr)) continue;
            // The first wants a killer, against a threshold rolled anew for each candidate, and
            // the second a blood mage. Neither test looks at the team, so the owner's own
            // commanders can be chosen. Only the third spares them.
            const bool fits = k == 0   ? unit[u].kills > dn(5) - 1
                              : k == 1 ? gm(c, path_blood) > 0
                                       : !sameteam(unit[u].owner, own);
            if (fits) {
                victim = c;
                break;
            }
        }
        if (victim < 0) continue;
        erinya x{own, mon_erinyes[k], -1};
        specialfight(victim, own, makeerinya, &x, erinyaafter);
        // gone() would give the wrong answer here: erinyaafter has set a survivor's lnr to -1,
        // which gone() takes for a loss. Only the unit and its hit points are checked.
        if (x.made < 0 || com[x.made].unr < 0 || unit[com[x.made].unr].hp <= 0) w[k] = 0;
    }
    if (w[0] == 0 && w[1] == 0 && w[2] == 0) {
        endench(e);
        tell(own, msg_plain, 0, "All the Kindly Ones have been defeated. The global enchantment is no longer active.");
    }
}

// ---- the Blood Vortex ----

void bloodvortex(int e)
{
    dbg2("  blood vortex\n");
    // ench18 names the province if it is set, otherwise target does. A negative result is a fatal
    // error, while 0 or a number past the map just ends the call.
    const int v = ench[e].ench18 >= 1 ? ench[e].ench18 : ench[e].target;
    fatalif(v < 0, "bad blvo lnr");
    const int own = owner(e);
    fatalif(own < 0, "bad blvo o");
    if (v < 1 || v >= MAXLAND) return;
    int arrived = 0;
    for (int i = 0; i < 3; i++) {
        // One crowd comes from a neighbour of the vortex and two from anywhere. A draw that hits
        // sea, empty land or nothing is lost, not repeated.
        const int l = i == 0 ? randnbor(v, 1, 0) : randprov();
        if (l < 1 || l >= MAXLAND || sea(l)) continue;
        landrec &x = land[l];
        if (x.population <= 0) continue;
        // With a population of 1000 and a roll of 30, 80 points leave. Turmoil of 2 or more
        // doubles that to 160, reported as 1600 people. The cap is applied again after doubling so
        // that the population cannot fall below zero.
        int n = std::min<int>(drn(50) + x.population / 20, x.population);
        const int turmoil = getscale(l, scale_turmoil);
        if (turmoil <= -2) n /= 2;
        if (turmoil >= 2) n = std::min<int>(n * 2, x.population);
        tell(x.owner, msg_province, l,
             "%d people from the population of %s have left to search for the source of the wonderful melodies that "
             "can be heard day and night.",
             n * 10, landname(l, x.owner, 1));
        x.population = static_cast<int16_t>(x.population - n);
        x.unrest = static_cast<int16_t>(x.unrest + dn(10));
        // Only half of those who set out reach the vortex, though the province loses them all.
        arrived += n / 2;
    }
    landrec &h = land[v];
    const int drawn = std::min<int>(drn(100) + h.population / 10, h.population);
    if (drawn > 0) {
        h.population = static_cast<int16_t>(h.population - drawn);
        if (h.owner != own)
            tell(h.owner, msg_province, v, "%d people living in %s have thrown themselves into the blood vortex.",
                 drawn * 10, landname(v, h.owner, 1));
    }
    // Nine points of population give one slave, and the small roll decides the remainder. With 40
    // drawn locally, 30 arrived and a roll of 5, 75 / 9 gives 8 slaves.
    const int slaves = (rndn(10) + drawn + arrived) / 9;
    tell(own, msg_province, v,
         "%d people have thrown themselves into the blood vortex, %d of these were people that came in search of the "
         "vortex from far away. %d blood slaves were collected.",
         (drawn + arrived) * 10, arrived * 10, slaves);
    kingdom[own].gems[path_blood] += slaves;
    // This counter is held in 16 bits, so the sum is capped at 32767 before it is narrowed.
    kingdom[own].kval3[path_blood] = static_cast<int16_t>(std::min(32767, kingdom[own].kval3[path_blood] + slaves));
}

// ---- the carrion woods ----

namespace {
constexpr int mon_manikin = 313, mon_mandragora = 314, mon_carrionwolf = 715, mon_carrionboar = 716,
              mon_carcass = 1093;

// One body from the province's dead, the first pool before the second.
bool takebody(int l)
{
    if (corpses(l) > 0) {
        corpses(l)--;
        return true;
    }
    if (corpses2(l) > 0) {
        corpses2(l)--;
        return true;
    }
    return false;
}
}  // namespace

// Works in two steps: the woods kill people wherever fd gives the owner at least 1, whoever holds
// the land, and creatures then rise only in provinces of the owner's team. They belong to the
// province's holder, who may be an ally.
void carrionwoods(int e)
{
    dbg("  carrion woods\n");
    const int own = owner(e);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (fd(own, l) < 1) continue;
        landrec &x = land[l];
        // A fiftieth of the population dies, rounded up, so even a single point is lost. Of 120
        // points 3 die, and half of these, again rounded up, leave 2 corpses.
        const int lost = std::min<int>(x.population, (x.population + 49) / 50);
        x.population = static_cast<int16_t>(x.population - lost);
        corpses(l) = static_cast<int16_t>(std::min(32767, corpses(l) + (lost + 1) / 2));
        if (!sameteam(x.owner, own)) continue;
        const int death = getscale(l, scale_death), drain = getscale(l, scale_drain);
        for (int i = 0; i < 5; i++) {
            // The chance is 50 percent less 10 for each point of death: 80 percent at -3 and 30 at
            // 2. The roll comes before takebody, so a failed one uses up no corpse.
            if (rndn(10) >= 5 - death || sea(l)) continue;
            if (!takebody(l)) continue;
            // Growth and magic raise this small chance: death -3 with drain -2 gives 6 percent,
            // and neutral scales give 1.
            const int m = rndn(100) < 1 - death - drain ? mon_mandragora : mon_manikin;
            newunits(m, x.owner, 1, l, -1);
        }
        for (int i = 0; i < 2; i++) {
            // These beasts need forest but no corpse. A draw that yields one of the two plant
            // types is swapped for a wolf or a boar, as those already rise from the dead above.
            if (rndn(10) >= 6 - death || !terrain(l, tb_forest) || sea(l)) continue;
            int m = carriondraw(l, 2 - death - drain);
            if (m == mon_manikin || m == mon_mandragora) m = rndn(2) == 0 ? mon_carrionwolf : mon_carrionboar;
            if (m > 0) newunits(m, x.owner, 1, l, -1);
        }
        // Only a negative death scale gives this a chance, 10 percent a point, so -3 means 30
        // percent. It also needs a temple in a forest.
        if (rndn(100) < -10 * death && terrain(l, tb_forest) && x.temple && !sea(l))
            newunits(mon_carcass, x.owner, 1, l, -1);
    }
}

// ---- the Vengeful Water ----

void vengefulwater(int e)
{
    dbg("  vengeful water\n");
    const int own = owner(e);
    const bool damp = worldench(en_dampening) >= 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        // Units with a master are passed over, as are the dead and the owner's team.
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].master >= 0 || sameteam(unit[u].owner, own))
            continue;
        const int l = unit[u].lnr;
        if (l < 0 || l >= MAXLAND || !sameteam(land[l].domnation, own)) continue;
        // The chance grows with the strength of the dominion: 5 percent plus 2 a point, so 25
        // percent at strength 10. The dominion must belong to the owner's team.
        if (!reaches(e, l, u) || rndn(100) >= 2 * land[l].domstr + 5) continue;
        // These are the defaults for sea, coast and swamp, and later branches replace them. Under
        // the dampening enchantment each type is one number higher than without it.
        int type = damp ? 3733 : 3732, scene = 2;
        const char *text;
        const int cold = getscale(l, scale_cold);
        // The order of the branches decides where several fit: a frozen coast sends ice, not sea
        // water. The cold types count downwards, so without dampening cold 2 gives 3750 and cold 3
        // gives 3749.
        if (sea(l)) {
            text = "Suddenly a chunk of sea water formed into a water elemental and attacked %s.";
        } else if (cold >= 2) {
            text = "Suddenly a chunk of snow and ice rose and attacked %s.";
            type = (damp ? 3753 : 3752) - cold;
            scene = 4;
        } else if (iscoastal(l)) {
            text = "Suddenly a part of the sea strode up on land and attacked %s.";
        } else if (terrain(l, tb_swamp)) {
            // An inanimate commander does not drink, so by fresh water he falls through to the
            // tests below: wasteland spares him, and elsewhere the rain barrel attacks.
            text = "Suddenly a part of a the swamp water came to life and attacked %s.";
        } else if (terrain(l, tb_freshwater) && !isinanimate(u)) {
            text = "Suddenly a small stream of water came to life and attacked %s when he was trying to drink from it.";
            type = damp ? 3736 : 3735;
        } else if (terrain(l, tb_waste)) {
            continue;
        } else {
            text = "Suddenly the previously collected rain water escaped from its barrel and attacked %s.";
            type = damp ? 3737 : 3736;
            scene = 1;
        }
        char buf[400];
        // text serves as the format string, so every text above must hold exactly one %s for the
        // commander's name.
        std::snprintf(buf, sizeof buf, text, com[c].name);
        monass(c, type, 1, buf, own, 0, scene);
    }
}

// ---- the Gale Gate ----

void galegate(int e)
{
    dbg2("  gale gate\n");
    const int own = owner(e);
    // The commander tied to the enchantment aims the storms and is named in the report. Without
    // one, nothing is released.
    const int c = enchcom(e);
    if (c < 0) return;
    const int storms = dn(std::max(1, highestland / 10)) + 1;
    int released = 0, astray = 0;
    for (int i = 0; i < storms; i++) {
        // Each level of air magic adds 10 percent to the chance of aiming at enemy land, so level
        // 6 aims 60 percent of the storms and level 10 all of them. The others fall on any
        // province, the owner's included.
        const int l = rndn(100) < 10 * gm(c, path_air) ? randenemyland(own) : randprov();
        // A storm drawn over sea, a cave or no valid province is lost without another draw, so
        // released can be lower than storms. If none is left, no message is sent.
        if (l <= 0 || l >= MAXLAND || sea(l) || terrain(l, tb_cave)) continue;
        queuespellevent(c, 7, l);
        released++;
        if (sameteam(land[l].owner, own)) astray++;
    }
    if (astray > 0)
        tell(own, msg_plain, 0,
             "The Gale Gate released %d hurricanes, %s managed to successfully direct most of them toward enemy "
             "territories.",
             released, com[c].name);
    else if (released > 0)
        tell(own, msg_plain, 0,
             "The Gale Gate released %d hurricanes, %s managed to successfully direct all of them toward enemy "
             "territories.",
             released, com[c].name);
}

}  // namespace enchphase
