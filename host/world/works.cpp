/*
 * Carries out the works of commanders, each in the province where he stands: healing, raising the
 * dead, capturing slaves, entering sites, and the powers that act without an order. earlycomstuff
 * deals with scrying sites and resets those orders, so when it runs first comstuff no longer sees
 * them. comstuff then goes through each nation's commanders and for each runs orderwork, powers
 * and thronepowers in that order. New creatures mostly pass through create, which puts them into
 * one of his squads. Cures are collected per nation and reported once at its end. Corpses,
 * population, unrest and scales change as the commanders work, so an earlier one leaves less or
 * more for a later one.
 */
#include "host/world/works.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "units/commander.h"
#include "units/create.h"
#include "host/phases/phases.h"
#include "units/afflictions.h"
#include "host/world/adventures.h"
#include "host/world/hordes.h"
#include "host/world/land.h"
#include "host/world/uncontrolled.h"
#include "magic/items/ench.h"
#include "units/unitfx.h"
#include "magic/spells/magicpaths.h"
#include "magic/summon.h"
#include "newgame/setup/thrones.h"
#include "orders/rho.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/armies/squad.h"
#include "world/armies/hostorder.h"
#include "world/magic/enchquery.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/nations/teams.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/affliction.h"
#include "world/units/monage.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/xpitem.h"
#include "world/units/unitindex.h"

namespace {

// Commander attributes.
constexpr int uk_domsummon = 107;
constexpr int uk_summon1 = 139;       // 139..143 one to five creatures
constexpr int uk_summon1d6 = 144;     // 144..146 one to three d6
constexpr int uk_coldsummon = 147;
constexpr int uk_makemonsters = 163;  // + 1..5
constexpr int uk_chaossummon = 173;
constexpr int uk_healer = 212;
constexpr int uk_domsummon20 = 219;
constexpr int uk_domsummon2 = 241;
constexpr int uk_reanimbonus = 364;
constexpr int uk_raredomsummon = 417;
constexpr int uk_reanimator = 466;
constexpr int uk_incscale = 472;
constexpr int uk_decscale = 473;
constexpr int uk_supayabonus = 521;
constexpr int uk_templetrainer = 564;
constexpr int uk_onisummon = 598;
constexpr int uk_thronekill = 628;
constexpr int uk_farthronekill = 629;
constexpr int uk_slaver = 642;
constexpr int uk_slaverbonus = 643;
constexpr int uk_wintersummon = 671;
constexpr int uk_heathens = 686;
// These four numbers serve both as the commander's attribute and as the kind given to comheal, so
// they must agree with the HEAL_ constants.
constexpr int uk_autohealer = 354;
constexpr int uk_autodishealer = 355;
constexpr int uk_autodisgrinder = 356;
constexpr int uk_corpsehealer = 1131;
constexpr ukey fx_sitebound = static_cast<ukey>(205);
// Site keys.
constexpr int sk_experience = 22;
constexpr int sk_voidgate = 57;
constexpr int sk_scry = 72;
constexpr int sk_adventure = 192;
constexpr int sk_summonlvl2 = 341;    // 341..343 one creature
constexpr int sk_summon = 550;        // 550..559 1dN with N = key - 549

constexpr int ENCH_SCRYING = 36;
constexpr int SPELL_SCRYING = 57;
constexpr int ENCH_ENDOFCULTURE = 106;
constexpr int EARLYWINTER = 9;
constexpr int DEATHPATH = 5;
constexpr int THRONEDISSOLVE = 2;     // province list key of a dissolving throne
constexpr uint64_t STARVING = afflmask(2);
constexpr uint64_t SPIRITFLAG = mf_spiritform;

int ua(int unr, int key) { return int(unitattr(unr, static_cast<ukey>(key), 1)); }

bool surface(int lnr) { return !isunderground(lnr); }
// A type outside the monster table counts as unable to live at sea, and the table is not read for
// it.
bool seaok(int mnr)
{
    return mnr > 0 && mnr < monstercap && (monster[mnr].flags & (mf_aquatic | mf_amphibian | mf_pooramphibian));
}
bool stealthy(int mnr)
{
    return mnr > 0 && mnr < monstercap &&
           ((monster[mnr].flags & mf_stealthy) || monattr(mnr, ukey::stealthy) > 0);
}

// Where the commander's new creatures of the type go: a squad of his that
// holds the type, else any of his squads; with opennew a new squad in his
// first free slot when he leads none. -1 leaves them unled.
int worksquad(int cnr, int mnr, bool opennew)
{
    // Slots are tried in order, and a living unit of the type is looked for among all units for
    // each of them. If squads 3 and 8 are led and only 8 holds the type, the answer is 8; if
    // neither holds it, 3.
    comrec &c = com[cnr];
    int any = -1;
    for (int s = 0; s < COMSQUADS; s++) {
        const int key = c.squad[s];
        if (key < 0) continue;
        if (any < 0) any = key;
        for (int u = 0; u <= std::min(highestunit, MAXUNITS - 1); u++)
            if (unit[u].squad == key && unit[u].hp > 0 && unit[u].mnr == mnr) return key;
    }
    // With opennew false a commander without squads gets -1 here, and his new creatures stay
    // unled.
    if (any >= 0 || !opennew) return any;
    for (int s = 0; s < COMSQUADS; s++) {
        if (c.squad[s] >= 0) continue;
        const int key = newsquadnr(unit[c.unr].owner);
        if (key < 0) return -1;
        c.squad[s] = key;
        // Must follow the change of a squad slot, as the links between commanders and squads have
        // changed.
        comsquadschanged();
        return key;
    }
    return -1;
}

void create(int cnr, int mnr, int count, bool opennew)
{
    // Counts below 1 and types of 0 or less do nothing. The callers rely on this and pass sums
    // such as R - 2 or an attribute that may be 0 without testing them.
    if (count < 1 || mnr <= 0) return;
    const unitrec &u = unit[com[cnr].unr];
    // The new units take the owner and province of the commander's own unit. The squad is picked
    // once for the whole batch.
    newunits_comlimit(mnr, u.owner, count, u.lnr, worksquad(cnr, mnr, opennew));
}

// The cures of the month per nation, for its messages.
struct cures {
    int afflictions = 0, diseases = 0, ground = 0;
    int lnr = -1;  // the one province they happened in, -2 several
    // Cures in provinces 12, 12 and 30 leave lnr at 12, 12 and then -2, and once there it stays at
    // -2.
    void at(int l) { lnr = lnr == -1 || lnr == l ? l : -2; }
};

void curemessages(int nat, const cures &k)
{
    if (k.afflictions + k.diseases + k.ground == 0) return;
    // The messages point to the province only if all the cures happened in one.
    const int ref = k.lnr >= 0 ? k.lnr : -2;
    if (k.afflictions > 0) t2msg(newmsg(-1, nat, 1, ref), "%d battle afflictions were cured.\n\n", k.afflictions);
    if (k.diseases > 0) t2msg(newmsg(-1, nat, 1, ref), "%d units were cured from their disease.\n\n", k.diseases);
    if (k.ground > 0)
        t2msg(newmsg(-1, nat, 1, ref), "%d disease was ground down into %d death gem.\n\n", k.ground, k.ground);
}

// Dominion is held in the name of the team leader, so team mates count each other's dominion as
// their own.
bool indominion(int nat, int lnr) { return land[lnr].domstr > 0 && land[lnr].domnation == teamleader(nat); }

// The bonus of the owner's dominion: one more with chance strength in div.
int dombonus(int nat, int lnr, int div)
{
    // At strength 3 and div 5 the bonus comes in 3 of 5 cases; from strength 5 on it is certain.
    // Outside the dominion no roll is made.
    return indominion(nat, lnr) && rndn(div) < land[lnr].domstr ? 1 : 0;
}

bool foreignland(int nat, int lnr)
{
    return !sameteam(land[lnr].owner, nat) && !sameteam(land[lnr].fortowner, nat);
}

void takepeople(int lnr, int n)
{
    // Stops at 0, so callers may ask for more people than there are.
    land[lnr].population = int16_t(std::max(0, land[lnr].population - n));
}

// Each living unit of the nation in the province gets its own roll at the healer's percentage,
// with no limit on how many are helped. Starving units, those past their age, the undead and the
// inanimate are left out.
void heal(int c, int nat, int lnr)
{
    const int chance = ua(com[c].unr, uk_healer);
    for (int u = 0; u <= std::min(highestunit, MAXUNITS - 1); u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != nat || r.lnr != lnr) continue;
        if (rndn(100) >= chance) continue;
        if ((r.affl & STARVING) || getoldage(u) > 0) continue;
        if (monster[r.mnr].flags & (mf_undead | mf_inanimate)) continue;
        healafflictions(u);
    }
}

void unify(int c, int nat, int lnr)
{
    // Gathers the nation's other god commanders in this province. The list ends at the first
    // negative answer; the dead and those already here are passed over.
    for (int i = 0; i < 10; i++) {
        const int g = nationgodcom(nat, i);
        if (g < 0) break;
        const int gu = com[g].unr;
        if (gu < 0 || gu >= MAXUNITS || unit[gu].hp <= 0 || unit[gu].lnr == lnr) continue;
        // The order is reset before the move, so that the god does not carry out in the new
        // province what was ordered for the old one.
        rho(g);
        unit[gu].lnr = int16_t(lnr);
        unitplaced(gu);
    }
    // Done once after all the moves, since gods may have left squads behind. The order then
    // becomes defend, which orderwork has no work for.
    fixsquadkeys();
    com[c].hostorder = ho_defend;
}

void captureslaves(int c, int nat, int lnr)
{
    landrec &l = land[lnr];
    const int u = com[c].unr;
    // The limit is drawn from 75 to 149. Unrest up to 75 never hinders him, 100 does so in a third
    // of the cases, and 150 always does.
    if (rndn(75) + 75 < l.unrest) {
        t2msg(newmsg(-1, nat, 2, c), "The unrest in %s was too high for %s to capture any suitable subjects.", l.name,
              comname(c));
        return;
    }
    // The limit is drawn from 5 to 19, so fewer than 5 always fails and 19 or more never does.
    if (l.population < rndn(15) + 5) {
        t2msg(newmsg(-1, nat, 2, c), "The population in %s was too low for %s to find any suitable subjects.",
              l.name, comname(c));
        return;
    }
    const int slaver = ua(u, uk_slaver);
    if (slaver > 0) {
        int n = ua(u, uk_slaverbonus) + drn(6) + 5;
        // A small population may halve the catch: it does so always below 10 and never from 39 on.
        if (l.population < rndn(30) + 10) n /= 2;
        dbg("  %s is capturing %d %s\n", com[c].name, n, monnamecount(slaver, n));
        if (n > 0) {
            // One point of population is taken for every five captives, rounded up: 11 captives
            // cost 3. Unrest rises by the full number but stops at 200.
            takepeople(lnr, (n + 4) / 5);
            create(c, slaver, n, false);
            l.unrest = int16_t(std::min(200, l.unrest + n));
        }
    }
    const int v = ua(u, uk_heathens);
    if (v > 0) {
        dbg("  %s is capturing heathens (%d)\n", com[c].name, v);
        const uint64_t t = landmap[lnr].terrain;
        auto has = [&](int bit) { return (t >> bit) & 1; };
        int kind = -1, type = 0;
        // Kinds are drawn until one suits the terrain. The last two suit any, so the limit on
        // tries is only a backstop.
        for (int i = 0; i < 1000 && kind < 0; i++) {
            const int k = rndn(5);
            if (k == 0 && has(tb_forest)) kind = 0, type = 3295;
            else if (k == 1 && (has(tb_highlands) || has(tb_mountains))) kind = 1, type = 3294;
            else if (k == 2 && !has(tb_highlands) && !has(tb_swamp) && !has(tb_waste) && !has(tb_forest) &&
                     !has(tb_farm) && !has(tb_cave))
                kind = 2, type = 3296;
            else if (k == 3) kind = 3, type = 3292;
            else if (k == 4) kind = 4, type = 3293;
        }
        int w = drnhalf(l.scale[0] + v);
        if (l.population < rndn(30) + 10) w /= 2;
        // The three kinds bound to a terrain come in half numbers, rounded up, so 7 become 4.
        if (kind >= 0 && kind <= 2) w = (w + 1) / 2;
        if (w >= 1) {
            takepeople(lnr, (w + 4) / 5);
            create(c, type, w, false);
            l.unrest = int16_t(std::min(200, l.unrest + w));
        }
    }
}

// The works of the commander's order; false when the rest of the nation's
// commanders lose theirs this month (an empty or unknown site entered).
bool orderwork(int c, int nat, int lnr, cures &k)
{
    // One case per order. The raising cases work out a number from the commander's level, the
    // dominion bonus and his own bonus, cut it to what the province can supply, and leave it to
    // create to ignore anything below 1.
    comrec &cr = com[c];
    const int u = cr.unr;
    landrec &l = land[lnr];
    const bool sea = issea(lnr);
    const int R = reanimstd(c);
    const int ghost = reanimghost(c);
    const int A = ua(u, uk_reanimbonus);
    (void)k;
    switch (cr.hostorder) {
    case ho_heal:
        heal(c, nat, lnr);
        break;
    case ho_summonallies:
        for (int i = 1; i <= 5; i++) {
            // The key tells the number: the attribute at uk_makemonsters + 3 names the type he
            // makes three of.
            const int t = ua(u, uk_makemonsters + i);
            if (t <= 0) continue;
            dbg("  %s is creating %s\n", cr.name, monnamecount(t, i));
            create(c, t, i, false);
        }
        break;
    case ho_reanimgravelings: {
        dbg("  %s raising ghoul\n", cr.name);
        if (sea) break;
        int n = R + 5 + dombonus(nat, lnr, 5) + A;
        // Each creature costs one point of population, so the people set the limit. With R = 3,
        // the dominion bonus and no other, 9 rise if there are that many.
        n = std::min<int>(n, l.population);
        if (n < 1) break;
        takepeople(lnr, n);
        const bool national = nat == 20 || nat == 21 || nat == 68 || nat == 108;
        // Created one at a time, so that each has its own roll for the national type.
        for (int i = 0; i < n; i++) create(c, national && rndn(100) < 50 ? 1715 : 198, 1, false);
        break;
    }
    case ho_reanimhollowmen: {
        dbg("  %s raising zombies\n", cr.name);
        int n = 8 * R + dombonus(nat, lnr, 5) + A;
        // Both kinds of corpses count towards the limit: R = 2 with the dominion bonus asks for
        // 17, but 10 corpses allow only 10.
        n = std::min(n, corpses(lnr) + corpses2(lnr));
        const int chance = nat == 80 || nat == 117 ? 25 : 50;
        for (int i = 0; i < n; i++) create(c, soullesstype(nat, lnr, chance, 50, 1), 1, false);
        break;
    }
    case ho_reanimbarrowguards: {
        dbg("  %s raising skeletons\n", cr.name);
        const int n = 2 * R + 1 + dombonus(nat, lnr, 5) + A;
        int chance = 75;
        if (nat == 17 || nat == 64) chance = 50;
        else if (nat == 33 || nat == 80 || nat == 117) chance = 25;
        else if (nat == 54 || nat == 55) chance = 10;
        for (int i = 0; i < n; i++) create(c, longdeadtype(nat, chance), 1, false);
        break;
    }
    case ho_reanimboneriders:
        dbg("  %s raising horses\n", cr.name);
        // R = 1 without any bonus gives 0, and create then does nothing.
        create(c, 189, R - 1 + dombonus(nat, lnr, 5) + A, false);
        break;
    case ho_reanimmourners:
        dbg("  %s reviving lictors\n", cr.name);
        if (!sea) create(c, 259, R - 2, false);
        break;
    case ho_reanimduskdrakes:
        dbg("  %s raising snakes\n", cr.name);
        if (!sea) create(c, 693, R - 1, false);
        break;
    case ho_reanimate: {
        dbg("  %s animating manikins\n", cr.name);
        int cap = 0;
        // The number comes back through cap; it starts at 0, so nothing is made if it is left
        // alone.
        reanimmanikin(c, &cap);
        for (int i = 0; i < cap; i++) create(c, manikintype(lnr), 1, false);
        break;
    }
    case ho_reanimbonecarts:
        dbg("  %s reanimating chariots\n", cr.name);
        create(c, 1659, R - 1 + dombonus(nat, lnr, 7) + A, false);
        break;
    case ho_callmistwardens:
        dbg("  %s calling supayas\n", cr.name);
        // However large the attribute is, it adds no more than one.
        if (!sea) create(c, 2700, R - 1 + std::min(1, ua(u, uk_supayabonus)), false);
        break;
    case ho_callspirits: {
        dbg("  %s calling dis. spirits\n", cr.name);
        // One corpse is used up per spirit: ghost = 3 asks for 14, or as many as lie there.
        const int n = std::min<int>(2 * ghost + 8, corpses(lnr));
        if (n < 1) break;
        corpses(lnr) = int16_t(corpses(lnr) - n);
        create(c, 674, n, false);
        break;
    }
    case ho_calldimlings: {
        dbg("  %s calling shadows\n", cr.name);
        const int n = ghost + 1;
        if (!sea) {
            create(c, 675, n, false);
        } else if (rndn(100) < 50 && n >= 1) {
            // The deep shadows go to his first squad; a commander who leads
            // none opens one for them with the first that answers.
            for (int i = 0; i < n; i++) {
                // Read again for each creature, because squadforunit fills the slot once the first
                // has come.
                const int sq = cr.squad[0];
                const int made = newunits_comlimit(2340, nat, 1, lnr, sq);
                if (made >= 0 && sq < 0) squadforunit(made, c);
            }
        } else {
            create(c, 2339, n, false);
        }
        break;
    }
    case ho_callwraithlights: {
        dbg("  %s calling apparitions\n", cr.name);
        if (sea) break;
        // The number is cut to the population, but each costs ten. With ghost = 6 and a population
        // of 25, five come and the population falls to 0.
        const int n = std::min<int>(ghost - 1, l.population);
        if (n < 1) break;
        takepeople(lnr, 10 * n);
        create(c, 677, n, false);
        break;
    }
    case ho_callgloomhounds:
        dbg("  %s calling shade beasts\n", cr.name);
        create(c, 442, ghost - 1, false);
        break;
    case ho_callpalewatchers: {
        dbg("  %s calling spectres\n", cr.name);
        if (!indominion(nat, lnr)) break;
        const int n = reanimgreek(c);
        for (int i = 0; i < n; i++) {
            // Out of nine rolls four give 2842, two each give 2840 and 2841, and one gives 2843.
            const int roll = rndn(9);
            create(c, roll == 4 || roll == 5 ? 2840 : roll == 6 || roll == 7 ? 2841 : roll == 8 ? 2843 : 2842, 1,
                   false);
        }
        break;
    }
    case ho_trainmonster: {
        const int t = ua(u, uk_templetrainer);
        dbg("  %s is templetraining %s\n", cr.name, t > 0 ? monnamecount(t, 1) : "nothing");
        create(c, t, 1, false);
        break;
    }
    case ho_unify:
        unify(c, nat, lnr);
        break;
    case ho_entersite: {
        const int slot = cr.orderarg[0];
        // The slot comes from the order's first argument and indexes both the site list and
        // siteknown, so it is checked before either is read.
        bugcheck(slot < 0 || slot >= LANDSITES, "entersite: bad a %d", slot);
        const int snr = l.sites[slot];
        dbg("  %s is entering site (%s)\n", cr.name, snr > 0 && snr < MAXSITES ? site[snr].name : "none");
        if (snr < 1 || !l.siteknown[nat][slot]) return false;
        for (int i = 0; i < siteattrcap; i++) {
            const int key = int(site[snr].attr[i][0]);
            const int val = int(site[snr].attr[i][1]);
            // A key of 0 ends the attribute list. One site can do several things, as all its
            // attributes are gone through.
            if (key == 0) break;
            // The key holds the size of the die: 550 makes exactly one creature, 553 makes one to
            // four.
            if (key >= sk_summon && key <= sk_summon + 9) create(c, val, dn(key - sk_summon + 1), false);
            else if (key >= sk_summonlvl2 && key <= sk_summonlvl2 + 2) create(c, val, 1, false);
            else if (key == sk_experience) {
                for (int x = 0; x <= std::min(highestunit, MAXUNITS - 1); x++) {
                    const unitrec &r = unit[x];
                    // The commander is left out here and given his share after the loop, so he
                    // does not gain it twice. Only living units in his own squads learn.
                    if (x == u || r.hp <= 0 || r.owner != nat || r.lnr != lnr || r.squad < 0) continue;
                    if (comsquadslot(c, r.squad) >= 0) addxp(x, val);
                }
                addxp(u, val);
            } else if (key == sk_voidgate) {
                voidsummon(c);
            } else if (key == sk_adventure) {
                // The adventure is told the number of visits before this one, so the visit is
                // added afterwards.
                h_par(c, snr, sitevisits(lnr, slot));
                addsitevisit(lnr, slot);
            }
        }
        break;
    }
    case ho_slaves:
        captureslaves(c, nat, lnr);
        break;
    default: break;
    }
    return true;
}

// The chance of a dominion-bound summon: 0 at sea for a type that cannot
// live there and underground; 0 in a foreign province for a type without
// stealth.
int domchance(int c, int nat, int lnr, int type, int base)
{
    (void)c;
    // When no rule forbids it, base comes back unchanged. Some callers take it as a percentage,
    // others as the size of a roll.
    if (issea(lnr) && !seaok(type)) return 0;
    if (isunderground(lnr)) return 0;
    if (foreignland(nat, lnr) && !stealthy(type)) return 0;
    return base;
}

void powers(int c, int nat, int lnr, cures &k)
{
    // These powers work whatever the order is. The variable a is used again for each one: mostly
    // it is the type to create, but for some it is a percentage, a number of bodies or a scale.
    // Most of them open a new squad for a commander who leads none.
    const int u = com[c].unr;
    landrec &l = land[lnr];
    const bool D = indominion(nat, lnr);
    int a = ua(u, uk_domsummon);
    if (a > 0) {
        dbg(" fx_domsummon\n");
        // Dominion strength is the size of the roll, so strength 6 rolls drn(6). Outside the
        // dominion nothing comes.
        const int ch = D ? domchance(c, nat, lnr, a, l.domstr) : 0;
        if (ch > 0) create(c, a, drn(ch), true);
    }
    if ((a = ua(u, uk_domsummon2)) > 0) {
        dbg(" fx_halfdomsummon\n");
        const int ch = D ? domchance(c, nat, lnr, a, l.domstr) : 0;
        // Half the strength, rounded up: strength 5 rolls one to three.
        if (ch > 0) create(c, a, dn((ch + 1) / 2), true);
    }
    if ((a = ua(u, uk_domsummon20)) > 0) {
        dbg(" fx_minordomsummon %d\n", a);
        const int ch = D ? domchance(c, nat, lnr, a, l.domstr) : 0;
        // Five percent per point of dominion strength, so 20 percent at strength 4, for a single
        // creature.
        if (ch > 0 && rndn(100) < 5 * ch) create(c, a, 1, true);
    }
    if ((a = ua(u, uk_raredomsummon)) > 0) {
        dbg(" fx_raredomsummon\n");
        const int ch = D ? domchance(c, nat, lnr, a, 8) : 0;
        if (ch > 0 && rndn(100) < ch) create(c, a, 1, true);
    }
    if (getmonthofyear() == EARLYWINTER && (a = ua(u, uk_wintersummon)) > 0) {
        dbg(" fx_wintersum1d3p\n");
        // No dominion is needed. With a base of 100 the roll below always succeeds, so only the
        // place can prevent the two to four creatures.
        const int ch = domchance(c, nat, lnr, a, 100);
        if (ch > 0 && rndn(100) < ch) {
            const int n = dn(3) + 1;
            create(c, a, n, true);
            t2msg(newmsg(-1, nat, 2, c), "%s has created %d %s.", comname(c), n, monnamecount(a, n));
        }
    }
    if ((a = ua(u, uk_chaossummon)) > 0) {
        dbg(" fx_chaossummon\n");
        // A scale of 2 gives 11 as the size of the roll; at -2 the result is -1 and nothing comes.
        const int ch = domchance(c, nat, lnr, a, 3 * l.scale[0] + 5);
        if (ch > 0) create(c, a, drn(ch), true);
    }
    if ((a = ua(u, uk_onisummon)) > 0) {
        dbg(" fx_onisummon\n");
        int ch = std::min(l.unrest + 10 * l.scale[0], 100);
        if (findench(ENCH_ENDOFCULTURE, -1, nat) >= 0) ch = std::min(2 * ch, 150);
        if (issea(lnr) || foreignland(nat, lnr)) ch = 0;
        // Here a is a percentage, not a type. Unrest 40 and a scale of 3 give 70, the enchantment
        // doubles this to 140, and with a = 50 the chance is 70 percent.
        if (ch > 0 && rndn(100) < a * ch / 100) create(c, 1260, dn(6), true);
    }
    if (surface(lnr)) {
        for (int i = 0; i < 8; i++) {
            const int key = uk_summon1 + i;
            if ((a = ua(u, key)) <= 0) continue;
            static const char *const names[8] = {"1", "2", "3", "4", "5", "1d6", "2d6", "3d6"};
            dbg(" fx_summon%s\n", names[i]);
            const bool barred = !sameteam(l.owner, nat) && sameteam(l.fortowner, nat) && a < monstercap &&
                                (monster[a].flags & mf_stealthy);
            if (barred) continue;
            // The first five keys make one to five creatures, the last three one to three
            // six-sided dice.
            create(c, a, i < 5 ? i + 1 : drnsum(6, i - 4), true);
        }
    }
    if ((a = ua(u, uk_reanimator)) > 0) {
        dbg(" fx_reanimator\n");
        if (sameteam(l.owner, nat) || sameteam(l.fortowner, nat)) {
            int bodies = 0;
            // Up to a bodies are used, one per creature. In a quarter of the cases the second heap
            // is tried first, else the first one, and when that is empty the second. With 2 and 1
            // corpses and a = 4, three rise.
            for (int i = 0; i < a; i++) {
                if (corpses(lnr) <= 0 && corpses2(lnr) <= 0) break;
                if (corpses2(lnr) > 0 && rndn(100) < 25) corpses2(lnr)--;
                else if (corpses(lnr) > 0) corpses(lnr)--;
                else corpses2(lnr)--;
                bodies++;
            }
            // The bodies are all taken before the first creature is made; each one then has its
            // type drawn on its own.
            for (int i = 0; i < bodies; i++) create(c, getsummonmnr(nat, u, lnr, -1, nullptr), 1, true);
        }
    }
    if (surface(lnr) && (a = ua(u, uk_coldsummon)) > 0) {
        dbg(" fx_coldsummon1\n");
        const bool barred = !sameteam(l.owner, nat) && sameteam(l.fortowner, nat) && a < monstercap &&
                            (monster[a].flags & mf_stealthy);
        if (!barred && l.scale[2] > 0) create(c, a, 1, true);
    }
    if ((a = ua(u, uk_incscale)) != 0) {
        // The value is 100 plus the scale's index, so that 0 can mean no power at all. Anything
        // else is an error in the data and ends the program.
        fatalif(a < 100 || a > 105, "incscale, bad scale");
        dbg(" fx_incscale %d\n", a);
        if (changescale(lnr, a - 100, 1)) dbg("  fx_incscale in lnr %d\n", lnr);
    }
    if ((a = ua(u, uk_decscale)) != 0) {
        fatalif(a < 100 || a > 105, "decscale, bad scale");
        dbg(" fx_decscale\n");
        if (changescale(lnr, a - 100, -1)) dbg("  fx_decscale in lnr %d\n", lnr);
    }
    const struct {
        int key;
        const char *log;
    } healers[] = {{uk_autohealer, " fx_autohealer\n"},
                   {uk_autodishealer, " fx_autodishealer\n"},
                   {uk_autodisgrinder, " fx_autodisgrinder\n"},
                   {uk_corpsehealer, " fx_corpsehealer\n"}};
    for (const auto &h : healers) {
        if ((a = ua(u, h.key)) <= 0) continue;
        dbg("%s", h.log);
        // The value of the attribute is the limit on how many are helped.
        const int n = comheal(u, nat, lnr, h.key, a);
        if (n <= 0) continue;
        // Noted only when someone was cured, so a healer without success does not blur the
        // province in the message.
        k.at(lnr);
        if (h.key == uk_autohealer || h.key == uk_corpsehealer) k.afflictions += n;
        else if (h.key == uk_autodishealer) k.diseases += n;
        else k.ground += n;
    }
}

// A throne broken by a commander's power: the province loses its throne
// level, every nation hears of it, and the site is taken off the map. Once
// no throne stands in the province its claim is void as well, so a nation
// holds no claim on a throne that is no more.
void destroythrone(int lnr, int c)
{
    landrec &l = land[lnr];
    l.lval3 = int16_t(l.lval3 & ~thronemask);
    // Looked up before removesite takes the site away. The throne level is cleared first, even if
    // no throne site is found.
    const int snr = landhasthrone(lnr);
    if (snr <= 0) return;
    for (int n = 0; n < MAXNATIONS; n++)
        t2msg(newmsg(-1, n, 1, lnr), "%s has been destroyed by %s. Ascension is now easier.", site[snr].name,
              comname(c));
    removesite(lnr, snr);
    if (thronevalue(lnr) <= 0) l.claimed = 0;
}

int &dissolving(int lnr, bool make)
{
    // Stands in when there is no entry and none may be made or no slot is free. It is set to 0 at
    // each call, so what is added to it does not last.
    static int none = 0;
    landrec &l = land[lnr];
    for (int i = 0; i < LANDATTRS; i++)
        if (l.landattrkey[i] == THRONEDISSOLVE) return l.landattrval[i];
    if (make)
        for (int i = 0; i < LANDATTRS; i++)
            if (l.landattrkey[i] == 0) {
                l.landattrkey[i] = THRONEDISSOLVE;
                l.landattrval[i] = 0;
                return l.landattrval[i];
            }
    none = 0;
    return none;
}

void thronepowers(int c, int nat, int lnr)
{
    const int u = com[c].unr;
    int a = ua(u, uk_thronekill);
    if (a > 0 && thronevalue(lnr) > 0 && rndn(100) < a && land[lnr].fortowner == nat) {
        dbg(" thronekill");
        destroythrone(lnr, c);
    }
    a = ua(u, uk_farthronekill);
    // The throne's value is read again, since the first power may just have destroyed it.
    if (a > 0 && thronevalue(lnr) > 0) {
        int &count = dissolving(lnr, true);
        const int was = count;
        // The count is kept in the province and adds up over the turns and over all commanders
        // with this power. With 30 a turn it goes 30, 60, 90, and the throne falls on the fourth.
        count += a;
        dbg(" farthronekill %d -> %d\n", was, count);
        if (count < 100) {
            const int owner = land[lnr].owner;
            const int snr = landhasthrone(lnr);
            if (owner >= 5 && owner < MAXNATIONS)
                t2msg(newmsg(-1, owner, 1, lnr), "%s is starting to dissolve from the presence of %s.",
                      snr > 0 ? site[snr].name : land[lnr].name, comname(c));
        } else {
            // Set back before the throne goes, so that another throne in this province starts from
            // 0.
            count = 0;
            destroythrone(lnr, c);
        }
    }
}

bool workingcom(int c, int nat, int *lnr)
{
    // lnr is written only when the answer is true. A commander counts if his unit lives, belongs
    // to the nation and stands in a province on the map.
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) return false;
    const unitrec &r = unit[u];
    if (r.hp <= 0 || r.owner != nat || r.lnr <= 0 || r.lnr >= MAXLAND) return false;
    *lnr = r.lnr;
    return true;
}

}  // namespace

int changescale(int lnr, int scale, int dir)
{
    fatalif(scale < 0 || scale >= NSCALES, "changescale: bad scale");
    int8_t &v = land[lnr].scale[scale];
    const int s = v * dir;  // how far the scale already leans this way
    // The further a scale leans, the harder it is to push: at -3 with dir -1 the lean is 3 and the
    // chance 25 percent, while pushing it back has 50.
    const int chance = s < 3 ? 50 : s == 3 ? 25 : 12;
    if (rndn(100) >= chance) return 0;
    const int next = std::clamp(v + dir, -5, 5);
    // At the end of the range nothing has changed, so the answer is 0 and the cache is kept.
    if (next == v) return 0;
    v = int8_t(next);
    clearscalecache(lnr);
    return 1;
}

void earlycomstuff()
{
    dbg2("host: earlycomstuff\n");
    for (int nat = 0; nat < MAXNATIONS; nat++) {
        for (int c = 0; c <= std::min(highestcom, MAXCOMS - 1); c++) {
            int lnr;
            // The order is tested first, so lnr is set wherever it is used below.
            if (com[c].hostorder != ho_entersite || !workingcom(c, nat, &lnr)) continue;
            const int slot = com[c].orderarg[0];
            bugcheck(slot < 0 || slot >= LANDSITES, "entersite: bad a %d", slot);
            const int snr = land[lnr].sites[slot];
            dbg("  %s is entering site (%s) (early)\n", com[c].name,
                snr > 0 && snr < MAXSITES ? site[snr].name : "none");
            if (snr < 1) break;
            if (!land[lnr].siteknown[nat][slot]) continue;
            for (int i = 0; i < siteattrcap; i++) {
                const int key = int(site[snr].attr[i][0]);
                if (key == 0) break;
                if (key != sk_scry) continue;
                dbg("  scry\n");
                const int target = com[c].orderarg[1];
                // The target must be a real province on some plane; any other target creates no
                // enchantment.
                if (target >= 1 && target <= highestland && target < MAXLAND && land2plane(target) >= 0) {
                    // The site's scrying lasts two months and stands against
                    // dispels with the site's own strength as its might.
                    const int e = newench(ENCH_SCRYING, target, com[c].unr, 2);
                    if (e >= 0) {
                        ench[e].enchval = int16_t(SPELL_SCRYING);
                        // Clamped because the field has 16 bits; without it a large value would
                        // come out as another number.
                        ench[e].known = int16_t(std::clamp<int64_t>(site[snr].attr[i][1], INT16_MIN, INT16_MAX));
                        dbg("  created land ench Scrying %d (might %d) (turnsleft %d)\n", target, ench[e].known,
                            ench[e].power);
                    }
                }
                // The order is spent even if the target was bad or no enchantment could be made.
                rho(c);
            }
        }
    }
}

void comstuff()
{
    dbg2("host: comstuff\n");
    // This pass runs over all commanders before any work is done, as the works can change orders.
    // The effect stays only on those who enter a site in a province with a temple.
    for (int c = 0; c <= std::min(highestcom, MAXCOMS - 1); c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr <= 0) continue;
        if (getunitfx(u, fx_sitebound) == 0) continue;
        if (land[unit[u].lnr].temple > 0 && com[c].hostorder == ho_entersite) continue;
        clearunitfx(u, fx_sitebound);
    }
    for (int nat = 0; nat < MAXNATIONS; nat++) {
        // A fresh tally for each nation, so that no cures are carried over to the next one.
        cures k;
        for (int c = 0; c <= std::min(highestcom, MAXCOMS - 1); c++) {
            int lnr;
            if (!workingcom(c, nat, &lnr)) continue;
            fatalif(unit[com[c].unr].mnr > 19999, "comstuff: bad mtype");
            // Leaving the loop also costs this commander and all later ones of the nation their
            // powers. What was cured before is still reported.
            if (!orderwork(c, nat, lnr, k)) break;
            powers(c, nat, lnr, k);
            thronepowers(c, nat, lnr);
        }
        curemessages(nat, k);
    }
}
