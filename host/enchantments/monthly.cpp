// The month of the global enchantments: each enchantment in force acts in
// its fixed place in the order, later ones seeing what earlier ones did;
// then every enchantment grows a month older and those whose time is up
// end.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "battle/magic/hitunit.h"
#include "battle/setup/aftermath.h"
#include "units/commander.h"
#include "units/remove.h"
#include "host/armies/comstats.h"
#include "host/enchantments/enchcommon.h"
#include "host/hostbattle.h"
#include "host/mounts/repair.h"
#include "host/nations/startturn.h"
#include "host/phases/phases.h"
#include "host/provinces/landzero.h"
#include "host/provinces/provops.h"
#include "host/reports/damagetally.h"
#include "host/rituals/astralcord.h"
#include "host/scenes/monass.h"
#include "units/afflictions.h"
#include "magic/items/ench.h"
#include "units/unitfx.h"
#include "battle/magic/magicrules.h"
#include "battle/units/monchange.h"
#include "map/graph/graph.h"
#include "newgame/population/population.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/orders/comsel.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/provinces/plane.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/monage.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"
#include "world/armies/squad.h"
#include "world/units/batroster.h"

namespace enchphase {

// Answers an index into ench, so callers test for a negative value and not for zero: record 0 can
// be a live enchantment.
int worldench(int enchnr) { return findench(enchnr, -1, -1); }
int owner(int e) { return ench[e].castnation; }
int enchcom(int e)
{
    // The stored caster index may be out of range or point at a dead unit. The commander's own unr
    // must also name the same unit, otherwise a stale cnr would hand the enchantment to whoever
    // holds that commander slot now.
    const int u = ench[e].caster;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
    const int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == u ? c : -1;
}
// Passes the record's enchval to hostdomes, so the record must still describe a cast enchantment.
// Any answer of 1 or more counts as reaching the unit.
bool reaches(int e, int lnr, int unr) { return hostdomes(ench[e].enchval, lnr, unr) >= 1; }
// A nation with a controller of 0 or less is out of play. The caster's own nation and its team
// mates are spared through sameteam.
bool enemyof(int n, int own) { return kingdom[n].controller > 0 && !sameteam(n, own); }
bool freeunit(int unr)
{
    const unitrec &x = unit[unr];
    // The lower bound of 1 also leaves out province 0, the scratch record in which the special
    // fights are staged. A unit with a master is skipped so that a group is handled through its
    // leader and not once per member.
    return x.hp > 0 && x.lnr >= 1 && x.lnr < MAXLAND && x.master < 0;
}
// Reads landmap without a range check, so callers must have a valid province number first.
bool terrain(int lnr, int bit) { return (landmap[lnr].terrain & tmask(bit)) != 0; }

int tell(int nation, int type, int ref, const char *fmt, ...)
{
    // A nation of -1, such as the owner of an unowned province, is turned away here, so callers
    // need not test for it before reporting.
    if (nation < 0 || nation >= MAXNATIONS) return -1;
    const int m = newmsg(-1, nation, type, ref);
    if (m < 0) return -1;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg[m].text, MSGTEXTLEN, fmt, ap);
    va_end(ap);
    return m;
}

void tellwithfallen(int nation, const char *fmt, ...)
{
    char buf[MSGTEXTLEN];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    // The fallen are appended to the finished text, and they come from the running tally. The call
    // must therefore come before the next dc_reset.
    dc_imptomsg(buf, sizeof buf);
    // The text goes through "%s" because it now holds names; passed as the format itself, a
    // percent sign in one would be read as a conversion.
    tell(nation, msg_plain, 0, "%s", buf);
}

void fightout(int lnr, int causer, int special)
{
    // Both marks are globals that host_battle is not handed as arguments, so they must be set
    // before the first battle and put back to -1 after the last, or a later fight of the month
    // would inherit them.
    specialnation = static_cast<int16_t>(special);
    for (int mode : {2, 0}) {
        for (int i = 0; i < 21; i++) {
            // The causer is set ahead of the first mode 2 battle and not again, neither for the
            // repeats nor for the mode 0 round.
            if (i == 0 && mode == 2) battlecauser = static_cast<int16_t>(causer);
            // An answer of 0 means no battle took place and ends this mode. The limit of 21 stops
            // two sides that cannot finish each other from looping forever.
            if (host_battle(lnr, mode, 1, lnr) == 0) break;
        }
    }
    battlecauser = -1;
    specialnation = -1;
    ratu(lnr, 0, 2);
}

void specialfight(int victim, int causer, int (*make)(void *), void *ctx, void (*after)(int, void *))
{
    // The home province is read before anything moves, since it is needed to copy the land, to
    // label the battles and to bring the victim back.
    const int vu = com[victim].unr;
    const int lnr = unit[vu].lnr;
    replicateland(lnr);
    // The copy is handed to the victim's nation, land and fortress alike, whoever owns the real
    // province.
    land[0].owner = land[0].fortowner = unit[vu].owner;
    // The attackers are made after the copy exists and before the victim enters it. Making them
    // earlier would place them in a record that replicateland then overwrites.
    const int att = make(ctx);
    movetoland(victim, lnr, 0, 1);
    for (int mode : {2, 0}) {
        for (int i = 0; i < 21; i++) {
            if (i == 0 && mode == 2) battlecauser = static_cast<int16_t>(causer);
            if (host_battle(0, mode, 1, lnr) == 0) break;
        }
    }
    battlecauser = -1;
    // The unit number is read again through the commander because the battles may have killed or
    // changed it. A victim who is dead or has already left province 0 is not moved back.
    if (com[victim].unr >= 0 && unit[com[victim].unr].hp > 0 && unit[com[victim].unr].lnr == 0)
        movetoland(victim, 0, lnr, 2);
    // The attacker's state has to be read here, while province 0 still holds it; killand clears
    // the record on the next step.
    if (after) after(att, ctx);
    killand(0);
}

}  // namespace enchphase

using namespace enchphase;

namespace {

// Tells the nation what a hostile god's strikes of the kind did to its
// troops this month, by the tally of the strikes; nothing when none was hit.
void tellstrikes(int n, const char *kind, const char *end)
{
    // The tally's wounded count includes the killed, so the dead are taken out first: 7 hit with 2
    // killed reads as 5 wounded and 2 killed.
    const int w = dctally.wounded - dctally.killed, k = dctally.killed;
    if (dctally.wounded <= 0) return;
    if (k > 0) {
        tellwithfallen(n,
                       "%s from a malicious Pretender God has been striking our troops. %d units were wounded and %d "
                       "units were killed. ",
                       kind, w, k);
    } else {
        tell(n, msg_plain, 0,
             "%s from a malicious Pretender God has been striking our troops. %d units were wounded but no one was "
             "killed.%s",
             kind, w, end);
    }
}

constexpr int scale_turmoil = 0, scale_sloth = 1, scale_cold = 2, scale_death = 3, scale_drain = 5;
constexpr int afb_feeble = 25, afb_diseased = 0;
// A unit with any one of these three monster flags gets nothing from the gift of health.
constexpr uint64_t mf_living_not = (uint64_t{1} << 5) | (uint64_t{1} << 18) | (uint64_t{1} << 44);
constexpr int k_pen = 162, k_fear = 183, k_localsun = 685;
constexpr int k_airrange = 251, k_elementrange = 259, k_allrange = 261;
constexpr int PARCHED = 0x10;
constexpr int mon_devil = 304;

bool sea(int l) { return terrain(l, tb_sea); }
// Unlike freeunit this accepts units that have a master, so effects using it test each member of a
// group separately.
bool inprov(int u) { return unit[u].hp > 0 && unit[u].lnr >= 1 && unit[u].lnr < MAXLAND; }
bool indominion(int own, int l) { return fd(own, l) >= 1; }

// Ends the enchantment; the phase's clean-up does the rest.
void endench(int e)
{
    // A number of 0 takes the record out of searches by number, and expire later skips it as well.
    ench[e].enchnr = 0;
    ench[e].known = 0;
}

// One hit on the unit's group, counted in the tally.
void strikegroup(int u, int64_t dmg, uint64_t flags, int pen, int path)
{
    // The before and after calls bracket the hit so that the tally can compare the two states. A
    // hit made outside such a pair would be missing from the messages.
    dc_beforehit(u);
    hitgroup(-1, u, dmg, 2, flags, 0, pen, path, 0);
    dc_afterhit(u);
}

void wrathofsea_fades()
{
    // Floods recede only while the enchantment is not in force. Each province then has a 25 in 100
    // chance a month, so the water lingers for a while after the enchantment has ended.
    if (worldench(en_wrathofsea) >= 0) return;
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (rndn(100) < 25) landmap[l].terrain &= ~tmask(tb_flooded);
}

void strands()
{
    const int e = worldench(en_strands);
    if (e < 0) return;
    const int u = owner(e);
    dbg2("  strands of arcane power (%s, p%d)\n", ench[e].caster >= 0 ? unitname(ench[e].caster) : "none", u);
    const int c = enchcom(e);
    // Without a living caster the enchantment ends at once. A mindless caster, below, only loses
    // this month's work and the enchantment stays.
    if (c < 0) {
        dbg("strands got no caster\n");
        endench(e);
        return;
    }
    const int cu = com[c].unr;
    if (ismindless(cu)) {
        dbg("strands got a mindless caster\n");
        return;
    }
    // Penetration is the item bonus plus half the caster's level in path 4, rounded down: level 5
    // adds 2.
    const int pen = static_cast<int>(getitemfx(c, static_cast<ukey>(k_pen), 1)) + gm(c, 4) / 2;
    int sites = 0;
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        // The search covers provinces whose fortress belongs to the owner's team and that lie in
        // the owner's dominion with strength above zero.
        if (!sameteam(land[l].fortowner, u) || fd(u, l) <= 0 || land[l].domstr <= 0) continue;
        for (int p = 0; p < NPATHS; p++) {
            const int lvl = gm(c, p);
            if (lvl <= 0) continue;
            // Each path the caster knows gets its own roll in each province, and the sum sets how
            // deep the search goes: level 4 with a roll of 7 gives 11 and reach 1, while a sum of
            // 10 or less finds nothing.
            const int roll = drn(10) + lvl;
            const int reach = roll > 20 ? 3 : roll > 15 ? 2 : roll > 10 ? 1 : 0;
            if (reach > 0) sites += revealsites(u, l, p, reach);
        }
    }
    int attacked = 0, killed = 0, feeble = 0;
    bool struckback = false;
    for (int n = 0; n < MAXNATIONS; n++) {
        // Tested before each nation, so a caster made feeble by one nation's mage attacks none of
        // the following ones. A caster who was feeble from the start still searches for sites but
        // attacks nobody.
        if (unit[cu].affl & (uint64_t{1} << afb_feeble)) break;
        if (!enemyof(n, u)) continue;
        int na = 0, nk = 0, nf = 0;
        bool back = false;
        // The walk through a nation's commanders stops as soon as one of them strikes back.
        for (int x = 0; x <= highestcom && x < MAXCOMS && !back; x++) {
            const int xu = com[x].unr;
            if (xu < 0 || xu >= MAXUNITS || !inprov(xu) || unit[xu].owner != n) continue;
            if (!magicuser(x) || fd(u, unit[xu].lnr) <= 0 || !reaches(e, unit[xu].lnr, xu)) continue;
            if (ismindless(xu)) continue;
            // Both rolls named, the left one first: an expression with two
            // draws leaves their order to the compiler.
            {
                const int roll = drnsum(6, 2);
                const int against = drnsum(6, 2);
                // The mage resists when his resistance plus his roll reaches the other roll plus
                // 10. With resistance 12 the attack gets through only if the second roll is more
                // than 2 higher than the first.
                if (getmr(xu) + roll >= against + 10) continue;
            }
            // Mages with path 4 duel with the caster and are not hit for damage; the loser becomes
            // feeble minded. All others who know a path take the damaging hit further down.
            if (gm(x, 4) > 0) {
                na++;
                // The mage's die first, then the caster's.
                const int mage = gm(x, 4) + dn(6);
                const int caster = gm(c, 4) + dn(6);
                // The mage must beat the caster outright; a tie goes to the caster. Level 3 with a
                // die of 4 against level 5 with a die of 2 is 7 to 7, and the mage loses his mind.
                if (mage > caster) {
                    unit[cu].affl |= uint64_t{1} << afb_feeble;
                    back = true;
                } else {
                    unit[xu].affl |= uint64_t{1} << afb_feeble;
                    nf++;
                }
                continue;
            }
            bool low = false;
            // Only paths 0 to 7 count here. A commander whose magic lies wholly outside them is
            // neither hit nor counted as attacked.
            for (int p = 0; p < 8; p++) low |= gm(x, p) > 0;
            if (!low) continue;
            na++;
            hitunit(-1, xu, 10, 2, 0x21080, 0, pen, 4, 0, 0);
            if (unit[xu].hp <= 0) nk++;
        }
        if (na > 0) {
            char buf[MSGTEXTLEN];
            std::snprintf(buf, sizeof buf,
                          "A powerful astral mage has been attacking our mages mentally from a great distance. %d "
                          "mages were attacked and of these %d were killed and %d were feeble minded.",
                          na, nk, nf);
            // The bound given to strncat is the room left less one, because strncat writes its
            // terminator beyond that count.
            if (back)
                std::strncat(buf, "\n\nOne of our highly talented astral mages managed to retaliate at the hostile "
                                  "presence and ruin his mind. Hopefully this threat is over now.",
                             sizeof buf - std::strlen(buf) - 1);
            tell(n, msg_plain, 0, "%s", buf);
        }
        attacked += na;
        killed += nk;
        feeble += nf;
        struckback |= back;
    }
    const char *name = com[c].name;
    char buf[MSGTEXTLEN];
    if (sites > 0 && attacked > 0)
        std::snprintf(buf, sizeof buf,
                      "%s found %d new magic sites and %d enemy mages with the help of his arcane power strands. The "
                      "mages were mentally attacked by %s, %d were killed and %d were feeble minded.",
                      name, sites, attacked, name, killed, feeble);
    else if (sites > 0)
        std::snprintf(buf, sizeof buf,
                      "%s found %d new magic sites with the help of %s arcane power strands. No enemy mages were "
                      "found.",
                      name, sites, isfemale(cu) ? "her" : "his");
    else if (attacked > 0)
        std::snprintf(buf, sizeof buf,
                      "%s found %d enemy mages with the help of his arcane power strands. %d enemy mages were killed "
                      "and %d were feeble minded. No new magic sites were found.",
                      name, attacked, killed, feeble);
    else
        std::snprintf(buf, sizeof buf, "%s didn't find any new magic sites or any enemy mages to attack.", name);
    // The retaliation is added behind whichever of the four reports was chosen, limited to the
    // space that is left.
    if (struckback) {
        const size_t k = std::strlen(buf);
        std::snprintf(buf + k, sizeof buf - k,
                      "\n\nA talented hostile astral mage managed to retaliate at %s and ruin his mind.", name);
    }
    tell(u, msg_plain, 0, "%s", buf);
}

void wrathofgod()
{
    const int e = worldench(en_wrathofgod);
    if (e < 0) return;
    dbg2("  wrath of god\n");
    // Reach is judged by enchval, so a record without a valid one stops the host here and does not
    // strike by a meaningless spell.
    fatalif(ench[e].enchval <= 0, "wog: bad spellnr");
    const int own = owner(e);
    int wounded = 0, killed = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!enemyof(n, own)) continue;
        // The tally is reset for each nation because its message and the list of the fallen must
        // cover that nation alone. The owner's totals are therefore summed in separate variables.
        dc_reset();
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].owner != n || !freeunit(u)) continue;
            const int l = unit[u].lnr;
            if (!reaches(e, l, u)) continue;
            // In the owner's dominion the chance grows by 2 for each point of strength, elsewhere
            // it starts at 2, and the turmoil scale is added. Strength 5 with turmoil 2 gives 14
            // in 100; a scale of -3 outside the dominion is raised to 1.
            int chance = indominion(own, l) ? 2 * land[l].domstr + 2 : 2;
            chance = std::max(1, chance + getscale(l, scale_turmoil));
            // Comes after the minimum of 1 on purpose: set before it, sea and cave provinces would
            // be lifted back to a chance of 1.
            if (sea(l) || terrain(l, tb_cave)) chance = 0;
            if (rndn(100) < chance) strikegroup(u, 9, 0x880, 1, 1);
        }
        const int w = dctally.wounded - dctally.killed, k = dctally.killed;
        tellstrikes(n, "Lightning", "");
        wounded += w;
        killed += k;
    }
    // Called once after all nations have been struck, not after each hit; the other enchantments
    // that harm units in this way do the same.
    regainriders();
    tell(own, msg_plain, 0, "The Wrath of God has wounded %d heretics and killed %d.", wounded, killed);
}

void lure()
{
    const int e = worldench(en_lure);
    if (e < 0) return;
    dbg2("  lure of the deep\n");
    const int own = owner(e);
    // Frozen seas or the en_thetis enchantment stop the lure for the month. The owner is told why,
    // and no units are tested.
    if (worldench(en_seaofice) >= 0) {
        tell(own, msg_plain, 0, "The Lure of the Deep is of no use as all seas are frozen.");
        return;
    }
    if (worldench(en_thetis) >= 0) {
        tell(own, msg_plain, 0, "The Lure of the Deep is of no use as the people lured into the depths no longer drown.");
        return;
    }
    int killed = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!enemyof(n, own)) continue;
        dc_reset();
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].owner != n || !freeunit(u)) continue;
            const int l = unit[u].lnr;
            if (!iscoastal(l) || !reaches(e, l, u)) continue;
            // Strength works for the owner inside his dominion and against him outside it.
            // Strength 3 gives 80 in 100 at home, and 4 or more is certain. Outside, strength 0
            // leaves 20 and strength 1 already brings it to 0.
            const int chance = indominion(own, l) ? 20 + 20 * land[l].domstr : 20 - 20 * land[l].domstr;
            if (rndn(100) < chance) strikegroup(u, 999, 0x80000001010000ull, 3, 2);
        }
        // A nation hears of the lure only when units died, since the damage of 999 is meant to
        // kill and lesser wounds are not reported.
        if (dctally.killed > 0)
            tellwithfallen(n,
                           "Our units have felt the great lure of the sea. %d units have wandered into the depths "
                           "and died. ",
                           dctally.killed);
        killed += dctally.killed;
    }
    regainriders();
    tell(own, msg_plain, 0, "The Lure of the Deep has drowned %d enemy units.", killed);
}

void twilight()
{
    const int e = worldench(en_twilight);
    if (e < 0) return;
    dbg2("  eternal twilight\n");
    const int own = owner(e);
    const bool sun = worldench(en_secondsun) >= 0, theft = worldench(en_theft) >= 0;
    if (worldench(en_utterdark) >= 0) {
        tell(own, msg_plain, 0, "Eternal twilight can not lure away anyone while Utterdark is in effect.");
        return;
    }
    // Either the second sun or the stolen sun alone prevents the twilight. With both in force
    // neither test holds and the enchantment works; Utterdark has already been ruled out above.
    if (sun && !theft) {
        tell(own, msg_plain, 0, "Eternal twilight can not lure away anyone while Second Sun is in effect.");
        return;
    }
    if (theft && !sun) {
        tell(own, msg_plain, 0, "Eternal twilight can not lure away anyone while there is no sun.");
        return;
    }
    int killed = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!enemyof(n, own)) continue;
        dc_reset();
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].owner != n || !freeunit(u)) continue;
            const int l = unit[u].lnr;
            if (truesighted(u) > 0 || isblinded(u) || !istwilight(l) || !reaches(e, l, u)) continue;
            const int pop = land[l].population;
            // Thinly peopled provinces are the most dangerous: up to 499 people the chance is 20
            // in 100, from 500 to 1500 it is 10, and above that 5.
            const int chance = pop <= 499 ? 20 : pop <= 1500 ? 10 : 5;
            if (rndn(100) >= chance) continue;
            // Both rolls named, the left one first: an expression with two
            // draws leaves their order to the compiler.
            {
                const int roll = drnsum(6, 2);
                const int against = drnsum(6, 2);
                // A unit picked by the chance still gets a morale test. On equal rolls morale 11
                // holds and morale 10 is lost.
                if (getmorale(u) + roll < against + 11) strikegroup(u, 999, 0x21000, 1, 7);
            }
        }
        if (dctally.killed > 0)
            tellwithfallen(n,
                           "Our units have been tricked by the reality distoring effects of the Eternal Twilight. %d "
                           "units have wandered off and died. ",
                           dctally.killed);
        killed += dctally.killed;
    }
    regainriders();
    tell(own, msg_plain, 0, "The Eternal Twilight has tricked %d enemy units to their deaths.", killed);
}

void addgain(int nation, int path, int amount)
{
    // The gems go to the treasury in full. The second counter is 16 bits wide and stops at 32767,
    // and it is kept for paths 0 to 8 only.
    kingdom[nation].gems[path] += amount;
    if (path < 9)
        kingdom[nation].kval3[path] = static_cast<int16_t>(std::min(32767, kingdom[nation].kval3[path] + amount));
}

void nexus()
{
    const int e = worldench(en_nexus);
    // The nation that the count was gathered for must still own the enchantment; if the two differ
    // nothing is paid out this month.
    if (e < 0 || owner(e) != nexusnation) return;
    dbg2("  arcane nexus\n");
    const int own = owner(e);
    fatalif(own < 0 || own >= MAXNATIONS, "host_ench: no one owns nexus");
    // Four units of the count make one pearl and the remainder is dropped: 103 gives 25.
    const int pearls = labusecount / 4;
    addgain(own, 4, pearls);
    tell(own, msg_plain, 0, "The Arcane Nexus has absorbed magic power equal to %d astral pearls.", pearls);
}

void drought()
{
    // The marks are wiped before the enchantment is looked up, so they also vanish in the first
    // month in which it is no longer in force.
    for (int l = 1; l <= highestland && l < MAXLAND; l++) provflags(l) &= ~PARCHED;
    const int e = worldench(en_drought);
    if (e < 0) return;
    const int t = ench[e].target;
    dbg2("  parched magic (lnr %d)\n", t);
    const int own = owner(e);
    fatalif(own < 0 || own >= MAXNATIONS, "host_ench: no one owns parched");
    if (t < 1) fatal("host_ench: bad lnr %d parched", t);
    int total = 0;
    if (issurface(t)) {
        // The reach is 6 provinces plus the bonuses of three site attributes in the target. It is
        // an exclusive bound: at 6, a province at distance 5 is parched and one at distance 6 is
        // not.
        const int range = 6 + landsiteattr(t, static_cast<nkey>(k_airrange), 1, 0) +
                          landsiteattr(t, static_cast<nkey>(k_elementrange), 1, 0) +
                          landsiteattr(t, static_cast<nkey>(k_allrange), 1, 0);
        for (int l = 1; l <= highestland && l < MAXLAND; l++) {
            // Seas on the surface are passed over. Provinces that are not on the surface are still
            // judged by landdist like the rest.
            if (sea(l) && issurface(l)) continue;
            const int d = landdist(t, l);
            if (d >= range) continue;
            provflags(l) |= PARCHED;
            // The four site attributes are weighted 2, 8, 2 and 1. A province with 3 of the second
            // and 2 of the third adds 24 + 4 = 28.
            const int g = 2 * landsiteattr(l, static_cast<nkey>(1), 1, 0) + 8 * landsiteattr(l, static_cast<nkey>(2), 1, 0) +
                          2 * landsiteattr(l, static_cast<nkey>(3), 1, 0) + landsiteattr(l, static_cast<nkey>(4), 1, 0);
            total += g;
            dbg2("parched %d:  %d gems, dist %d (sum %d)\n", l, g, d, total);
        }
    }
    // The division by 8 is made once on the sum of all provinces, so small amounts are not lost
    // one by one: 28 and 12 together give 5 gems, while dividing each first would give 4.
    addgain(own, 1, total / 8);
    tell(own, msg_plain, 0,
         "The Winds of Parched Magic has absorbed and returned magic power that has been concentrated into %d air "
         "gems.",
         total / 8);
}

// The owner's temporary monsters in the target, fought out.
void forestattack(int own, int t)
{
    // Three times in four the mixed host appears, with an extra group when the target itself is
    // forest; otherwise a single gang of the other kind comes.
    if (rndn(100) >= 25) {
        poptempgang(362, 931, drnsum(6, 3), own, t, 2);
        poptempgang(361, -1, drnsum(20, 4), own, t, 2);
        if (terrain(t, tb_forest)) poptempgang(932, 932, drnsum(6, 3), own, t, 2);
    } else {
        poptempgang(2219, 2220, dnsum(6, 4), own, t, 2);
    }
    // The owner is passed both as causer and as special nation, so he receives the replays and the
    // peace mark applies to him.
    fightout(t, own, own);
}

void forests()
{
    const int e = worldench(en_forests);
    if (e < 0) return;
    dbg2("  enchanted forest\n");
    const int own = owner(e);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (!terrain(l, tb_forest)) continue;
        // Forests outside the owner's dominion are only worked on through plopp and send out no
        // attack. Forests within it may attack instead.
        if (!indominion(own, l)) {
            plopp(own, l, 100);
            continue;
        }
        // Dominion strength raises the chance and the death scale lowers it. Strength 4 with death
        // 1 gives 20 - 5 + 20 = 35 in 100 for each of the three tries.
        const int h = 5 * land[l].domstr - 5 * getscale(l, scale_death) + 20;
        int t = -1;
        bool ok = false;
        for (int tries = 0; tries < 3 && !ok; tries++) {
            if (rndn(100) >= h) continue;
            // A forest held by the owner's team strikes at a random neighbour; one held by
            // somebody else rises against its own province. The neighbour is drawn anew on each
            // try, so an unsuitable one costs a try but not the attack.
            t = sameteam(land[l].owner, own) ? randnbor(l, 1, 0) : l;
            // The range test must stand first, since the terrain and owner lookups after it index
            // by t. Targets held by the team, by land or by fortress, are refused.
            ok = t >= 1 && t < MAXLAND && !sea(t) && !terrain(t, tb_waste) && !sameteam(land[t].owner, own) &&
                 !sameteam(land[t].fortowner, own);
        }
        dbg2("  enchanted forest, l %d, attlnr %d, owner %d, ok %d\n", l, t, own, ok ? 1 : 0);
        if (ok) forestattack(own, t);
    }
}

void dreams()
{
    const int e = worldench(en_dreams);
    if (e < 0) return;
    dbg2("  dreams of god\n");
    const int own = owner(e);
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (!indominion(own, l)) plopp(own, l, 85);
}

void health()
{
    const int e = worldench(en_health);
    if (e < 0) return;
    dbg2("  gift of health\n");
    const int own = owner(e);
    // The provinces where the gift holds, asked once each.
    static int8_t strength[MAXLAND];
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        const int s = land[l].domstr;
        // Zero marks a province where the gift does not hold. Otherwise the value is the dominion
        // strength, which later serves directly as the chance in ten.
        strength[l] = sameteam(land[l].fortowner, own) && indominion(own, l) && s > 0 ? static_cast<int8_t>(s) : 0;
    }
    // Province by province, as the gift walks the world.
    static std::vector<int> byland[MAXLAND];
    // The lists are static to keep their storage between months, so last month's units must be
    // cleared out first.
    for (auto &v : byland) v.clear();
    for (int u = 0; u <= highestunit; u++) {
        const int l = unit[u].lnr;
        if (unit[u].hp <= 0 || l < 1 || l > highestland || l >= MAXLAND || strength[l] == 0) continue;
        if (!sameteam(unit[u].owner, own) || (monster[unit[u].mnr].flags & mf_living_not)) continue;
        byland[l].push_back(u);
    }
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        for (int u : byland[l])
            if (unit[u].hp > 0 && unit[u].lnr == l && rndn(10) < strength[l]) healafflictions(u);
}

void purgatory()
{
    const int e = worldench(en_purgatory);
    if (e < 0) return;
    dbg2("  purgatory\n");
    const int own = owner(e);
    int total = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (!enemyof(n, own)) continue;
        dc_reset();
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].owner != n || !inprov(u) || !(monster[unit[u].mnr].flags & mf_undead)) continue;
            const int l = unit[u].lnr;
            if (!reaches(e, l, u)) continue;
            // Strength 4 gives 40 in 100, and outside the owner's dominion the chance is 0. The
            // roll is made either way, which keeps the sequence of random numbers independent of
            // the dominion.
            const int chance = indominion(own, l) ? 10 * land[l].domstr : 0;
            if (rndn(100) >= chance) continue;
            dc_beforehit(u);
            // The hit falls on this one unit and not on its group, which is why the walk takes
            // units with a master too.
            hitunit(-1, u, 6, 24, 0x60, 0, 1, 0, 0, 0);
            dc_afterhit(u);
        }
        tellstrikes(n, "Holy fire", " ");
        // Wounded includes the killed here, so the owner's message gives every creature struck as
        // one number.
        total += dctally.wounded;
    }
    regainriders();
    if (total == 1)
        tell(own, msg_plain, 0, "The Purgatory has struck one undead creature.");
    else if (total > 1)
        tell(own, msg_plain, 0, "The Purgatory has struck %d undead creatures.", total);
}

void loominghell()
{
    const int e = worldench(en_looming);
    if (e < 0) return;
    dbg("  looming hell\n");
    const int own = owner(e);
    // Half the highest unit number, but at least 5, units are drawn at random; with 1000 that is
    // 500 draws. Draws may repeat, and those failing the tests below are simply used up.
    const int picks = std::max(highestunit / 2, 5);
    int lowrolls = 0;
    for (int i = 0; i < picks && lowrolls < 5 && highestunit >= 0; i++) {
        const int u = rndn(highestunit + 1);
        const unitrec &x = unit[u];
        if (x.hp <= 0 || sameteam(x.owner, own) || x.lnr < 1 || x.lnr >= MAXLAND) continue;
        const int l = x.lnr;
        // Only ordinary soldiers qualify: on land, in the owner's dominion, in a squad, with a
        // mind, and neither a commander nor bound to a master.
        if (!indominion(own, l) || sea(l) || x.squad < 0 || ismindless(u) || x.cnr >= 0 || x.master >= 0) continue;
        if (!reaches(e, l, u)) continue;
        int victim = -1;
        // The victim is the commander who leads the soldier's squad. A squad that no commander
        // holds gives no victim, and the draw is dropped.
        for (int c = 0; c <= highestcom && c < MAXCOMS && victim < 0; c++)
            if (com[c].unr >= 0)
                for (int32_t s : com[c].squad)
                    if (s == x.squad) victim = c;
        if (victim < 0) continue;
        dbg("  persuasion attempt %d vs %s and %s\n", u, unitname(u), com[victim].name);
        // This limits the month's attempts, whether or not they succeed. With strength 4 a die of
        // 5 or more counts, and the fifth such count ends the search after the current attempt, so
        // strong dominion allows more attempts.
        if (dn(20) - 1 >= land[l].domstr) lowrolls++;
        // Fear belongs to the commander and not to the soldier: serving under a fearsome leader
        // adds 4 to the soldier's resistance.
        const int fear = unitattr(com[victim].unr, static_cast<ukey>(k_fear), 1) > 0 ? 4 : 0;
        // Both rolls named, the left one first: an expression with two
        // draws leaves their order to the compiler.
        {
            const int roll = drnsum(6, 2);
            const int against = drnsum(6, 2);
            // On equal rolls with strength 3, a soldier with morale 13 stays loyal and one with 12
            // is turned. Under a fearsome commander that same 12 counts as 16 and holds.
            if (getmorale(u) + fear + roll >= against + land[l].domstr + 10) continue;
        }
        const int vnat = unit[com[victim].unr].owner;
        // Both messages are written before the fight, while the soldier still has his place and
        // allegiance. Their numbers are kept so that the battle can be attached afterwards.
        const int m1 = tell(vnat, msg_battle, 0,
                            "%s was the victim of an assassination attempt made by a mad devil worshiper from our own "
                            "ranks.",
                            com[victim].name);
        const int m2 = tell(own, msg_battle, 0, "The looming devils managed to convert an enemy %s in %s.",
                            unittypename(u), landname(l, own, 1));
        replicateland(l);
        land[0].owner = land[0].fortowner = static_cast<int16_t>(vnat);
        const int devil = popgang(-1, mon_devil, 0, own, 0);
        if (devil >= 0) {
            const int sq = newsquadnr(own);
            com[devil].squad[0] = sq;
            comsquadschanged();
            // The soldier is charmed first and then given the new squad and place. rostersquad and
            // unitplaced follow the field they depend on, so that the squad and province lookups
            // agree with the unit's record.
            charmentiregroup(u, own);
            unit[u].squad = sq;
            rostersquad(u);
            unit[u].lnr = 0;
            unitplaced(u);
        }
        movetoland(victim, l, 0, 1);
        // The commander's statistics are saved before this staged fight and restored after it, so
        // the fight leaves no mark on them.
        savecomstats(victim);
        specialnation = static_cast<int16_t>(own);
        // One battle in mode 0 decides the matter, without the repeated rounds of specialfight.
        // Its answer is kept because the messages refer to the battle by it.
        const int seed = host_battle(0, 0, 0, l);
        specialnation = -1;
        restorecomstats();
        movetoland(victim, 0, l, 2);
        // The victim has to be moved home before this, since clearing province 0 takes whatever is
        // left in it, including the devil and the convert.
        killand(0);
        for (int m : {m1, m2})
            if (m >= 0) {
                // A message that could not be created has the number -1 and was skipped by the
                // test above.
                msg[m].ref[0] = seed;
                msg[m].ref[1] = l;
            }
    }
}

void burden()
{
    const int e = worldench(en_burden);
    if (e < 0) return;
    dbg2("  burden of time\n");
    const int own = owner(e);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        landrec &x = land[l];
        x.unrest = static_cast<int16_t>(std::min(500, x.unrest + dn(4)));
        // One in fifty dies, rounded up so that even a single inhabitant counts: 1000 loses 20, 60
        // loses 2 and 1 loses 1. Half of the lost, again rounded up, become corpses.
        const int lost = std::min<int>(x.population, (x.population + 49) / 50);
        x.population = static_cast<int16_t>(x.population - lost);
        corpses(l) = static_cast<int16_t>(std::min(32767, corpses(l) + (lost + 1) / 2));
    }
    int suffering = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        // No team test is made: the burden falls on the owner's own nation and its allies as well.
        if (kingdom[n].controller <= 0) continue;
        int suf = 0, dead = 0, best = -1, bestval = -1;
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].owner != n || !inprov(u) || !reaches(e, unit[u].lnr, u)) continue;
            if (rndn(100) >= 50) continue;
            // Taken before the unit ages, because a unit that dies of it may no longer carry its
            // commander number.
            const int c = unit[u].cnr;
            ageunit(u, dn(4), 0);
            if (getoldage(u) > 0) suf++;
            // Death shows either as no hit points or as a province below zero, so both are tested.
            if (unit[u].hp <= 0 || unit[u].lnr < 0) {
                dead++;
                // The message names one fallen commander, the one whose monster type has the
                // highest gold cost. On a tie the first one found stays.
                if (c >= 0 && c < MAXCOMS && monster[unit[u].mnr].gcost > bestval) {
                    bestval = monster[unit[u].mnr].gcost;
                    best = c;
                }
            }
        }
        // The count of the old decides whether a message is sent at all; the dead and the named
        // commander only choose its wording.
        if (suf > 0) {
            if (best >= 0)
                tell(n, msg_plain, 0,
                     "Old age plagues our troops. %d units have suffered badly. %d units were killed. Among those who "
                     "died was %s.",
                     suf, dead, com[best].name);
            else if (dead > 0)
                tell(n, msg_plain, 0, "Old age plagues our troops. %d units have suffered badly. %d units were killed.",
                     suf, dead);
            else
                tell(n, msg_plain, 0, "Old age plagues our troops. %d units have suffered badly.", suf);
        }
        suffering += suf;
    }
    regainriders();
    if (suffering > 0)
        tell(own, msg_plain, 0, "%d units have suffered badly from the Burden of Time.", suffering);
    else
        tell(own, msg_plain, 0, "People are suffering the Burden of Time.");
}

void dyingseas()
{
    const int e = worldench(en_dyingseas);
    if (e < 0) return;
    dbg2("  dying seas\n");
    const int own = owner(e);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        if (!sea(l)) continue;
        landrec &x = land[l];
        x.unrest = static_cast<int16_t>(std::min(500, x.unrest + dn(4)));
        // Unrest rises in every sea, but people die only where the death scale is 5 or more. The
        // loss is one in 25 rounded up: 1000 loses 40 and leaves 20 corpses.
        if (getscale(l, scale_death) > 4) {
            const int lost = std::min<int>(x.population, (x.population + 24) / 25);
            x.population = static_cast<int16_t>(x.population - lost);
            corpses(l) = static_cast<int16_t>(std::min(32767, corpses(l) + (lost + 1) / 2));
        }
    }
    int total = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (kingdom[n].controller <= 0) continue;
        int sick = 0, best = -1, bestval = -1;
        for (int u = 0; u <= highestunit; u++) {
            // Units already diseased are passed over, so the count holds new cases only.
            if (unit[u].owner != n || !inprov(u) || (unit[u].affl & (uint64_t{1} << afb_diseased))) continue;
            const int l = unit[u].lnr;
            if (!sea(l) || getscale(l, scale_death) < 5 || !reaches(e, l, u)) continue;
            if (rndn(100) >= 10) continue;
            unit[u].affl |= uint64_t{1} << afb_diseased;
            sick++;
            const int c = unit[u].cnr;
            // As with the burden, the costliest commander among those affected is the one named.
            if (c >= 0 && c < MAXCOMS && monster[unit[u].mnr].gcost > bestval) {
                bestval = monster[unit[u].mnr].gcost;
                best = c;
            }
        }
        if (sick > 0) {
            if (best >= 0)
                tell(n, msg_plain, 0,
                     "The dying seas plagues our troops. %d units have been diseased. Among those who were affected "
                     "was %s.",
                     sick, com[best].name);
            else
                tell(n, msg_plain, 0, "The dying seas plagues our troops. %d units have been diseased.", sick);
        }
        total += sick;
    }
    if (total > 0) tell(own, msg_plain, 0, "%d units have been diseased by the Dying Seas.", total);
}

void foulair()
{
    if (worldench(en_foulair) < 0) return;
    dbg2("  foul air\n");
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (!sea(l)) land[l].unrest = static_cast<int16_t>(std::min(500, land[l].unrest + dn(4)));
}

void wrathofsea()
{
    if (worldench(en_wrathofsea) < 0) return;
    dbg2("  wrath of the sea\n");
    // Land with fresh water or a coast floods in half the cases each month. The bit stays set
    // until wrathofsea_fades clears it, which begins once the enchantment is gone.
    for (int l = 1; l <= highestland && l < MAXLAND; l++)
        if (!sea(l) && (terrain(l, tb_freshwater) || iscoastal(l)) && rndn(100) < 50)
            landmap[l].terrain |= tmask(tb_flooded);
}

bool localsun(int l)
{
    // Any living unit with the attribute protects the province, whichever nation it belongs to.
    // The whole unit table is walked, so utterdark asks this last.
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].lnr == l && unitattr(u, static_cast<ukey>(k_localsun), 1) > 0) return true;
    return false;
}

void utterdark()
{
    const int e = worldench(en_utterdark);
    if (e < 0 || highestland < 1) return;
    dbg2("  utterdark\n");
    const int own = owner(e);
    const int pur = worldench(en_purgatory);
    for (int i = 0; i < 4; i++) {
        const int l = 1 + rndn(highestland);
        // Purgatory shields the provinces in its owner's dominion, except those with flag 0x04
        // set.
        const bool purgatoryok =
            pur < 0 || (provflags(l) & 0x04) || !indominion(owner(pur), l);
        // A refused province uses up one of the month's four tries, so there may be fewer than
        // four attacks, or none.
        if (!purgatoryok || sameteam(land[l].owner, own) || localsun(l)) continue;
        const int r = rndn(3);
        // A roll of 0 in a sea falls through to the second gang, because that test accepts 0 as
        // well as 1. At sea the second gang therefore comes in two cases of three, on land in one.
        if (r == 0 && !sea(l)) {
            // These creatures are raised for nation 1 and not for the enchantment's owner, and the
            // fights below have no causer.
            poptempgang(-1, 88, 0, 1, l, 2);
        } else if (r <= 1) {
            poptempgang(442, 676, drn(6), 1, l, 2);
        } else {
            poptempgang(676, 843, drn(4) + 1, 1, l, 2);
            const int n = drn(4) - 1;
            // The number can come out as 0, in which case the extra gang is left out.
            if (n > 0) poptempgang(675, -1, n, 1, l, 2);
        }
        fightout(l, -1, -1);
    }
}

void guardians()
{
    const int e = worldench(en_guardians);
    if (e < 0 || rndn(100) >= 25) return;
    const int own = owner(e);
    dbg2("  guard. deep owner%d\n", own);
    // Random provinces are drawn until one fits, and the first fit gets the single attack of the
    // month. The limit of 5000 ends the search when no enemy-held sea lies in the owner's
    // dominion.
    for (int i = 0; i < 5000 && highestland >= 1; i++) {
        const int l = 1 + rndn(highestland);
        if (sameteam(land[l].owner, own) || !indominion(own, l) || !sea(l)) continue;
        dbg2("land %d ok\n", l);
        dbg2("  g.d. attack %d\n", l);
        const bool deep = terrain(l, tb_deepsea);
        poptempgang(565, 564, drn(4) - 1, own, l, 2);
        poptempgang(642, -1, drn(6) - 1, own, l, 2);
        poptempgang(816, -1, drn(6) - 1, own, l, 2);
        if (deep) {
            poptempgang(438, -1, drn(8) - 1, own, l, 2);
        } else {
            poptempgang(1062, -1, drn(6) - 1, own, l, 2);
            poptempgang(1063, -1, drn(6) - 1, own, l, 2);
            poptempgang(1064, -1, drn(6) - 1, own, l, 2);
        }
        if (rndn(100) < 25) poptempgang(deep ? 1664 : 1234, -1, 1, own, l, 2);
        fightout(l, -1, own);
        break;
    }
}

void humours()
{
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        const int nr = ench[e].enchnr;
        // The test relies on the four humour numbers being consecutive, from 134 to 137. All
        // records are walked because several provinces can be under a humour at once.
        if (nr < en_choleria || nr > en_melancholia) continue;
        const int l = ench[e].target;
        if (l <= 0 || l >= MAXLAND || enchcom(e) < 0) continue;
        landrec &x = land[l];
        if (nr == en_choleria) {
            dbg2("  choleria lnr %d\n", l);
            // Choleria and sanguinia change unrest alone and stay within 0 and 500; everything
            // below the two belongs to the remaining pair.
            x.unrest = static_cast<int16_t>(std::min(500, x.unrest + drn(6)));
            continue;
        }
        if (nr == en_sanguinia) {
            dbg2("  sanguinia lnr %d\n", l);
            x.unrest = static_cast<int16_t>(std::max(0, x.unrest - drn(6)));
            continue;
        }
        dbg2("  melancholia / phlegmatica lnr %d\n", l);
        const bool phleg = nr == en_phlegmatia;
        x.scale[scale_sloth] = static_cast<int8_t>(std::min(5, x.scale[scale_sloth] + (phleg ? 3 : 2)));
        // Phlegmatia takes the die from the dominion and melancholia one more. At strength 2 a
        // melancholia die of 1 already brings it to 0, and a dominion at 0 belongs to no nation.
        int s = x.domstr - (phleg ? dn(2) : dn(2) + 1);
        if (s <= 0) {
            s = 0;
            x.domnation = -1;
        }
        x.domstr = static_cast<int8_t>(s);
        // Must follow the direct writes to the scale and dominion, or later questions about this
        // province could be answered with the old values.
        clearscalecache(l);
        const char *text = phleg ? "passive and quiet" : "depressed and listless";
        const int own = x.owner;
        int deserters = 0, best = -1, bestval = -1;
        char bestname[COMNAMELEN] = {};
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].hp <= 0 || unit[u].lnr != l || unit[u].owner != own || unit[u].master >= 0) continue;
            // Both rolls named, the left one first: an expression with two
            // draws leaves their order to the compiler.
            {
                const int roll = drnsum(6, 2);
                const int against = drnsum(6, 2);
                // A soldier deserts only if he fails both tests, morale first and magic resistance
                // second. Passing the first skips the second pair of rolls.
                if (getmorale(u) + roll >= against + 10) continue;
            }
            // Both rolls named, the left one first: an expression with two
            // draws leaves their order to the compiler.
            {
                const int roll = drnsum(6, 2);
                const int against = drnsum(6, 2);
                if (getmr(u) + roll >= against + 10) continue;
            }
            const int c = unit[u].cnr;
            if (c >= 0 && c < MAXCOMS && monster[unit[u].mnr].gcost > bestval) {
                bestval = monster[unit[u].mnr].gcost;
                best = c;
                // The name is copied before removegroup runs, because the commander's record may
                // be cleared with the unit.
                std::snprintf(bestname, sizeof bestname, "%s", com[c].name);
            }
            removegroup(u);
            deserters++;
        }
        const char *lname = landname(l, own, 1);
        if (deserters == 0)
            tell(own, msg_plain, 0,
                 "The population of %s has become %s. Peasants don't care about harvesting, craftsmen seldom work. "
                 "Even the temples are left untended.",
                 lname, text);
        else if (best < 0)
            tell(own, msg_plain, 0,
                 "The population of %s has become %s. Peasants don't care about harvesting, craftsmen seldom work and "
                 "%d of our soldiers have deserted. Even the temples are left untended.",
                 lname, text, deserters);
        else
            tell(own, msg_plain, 0,
                 "The population of %s has become %s. Peasants don't care about harvesting, craftsmen seldom work and "
                 "%d of our soldiers have deserted. Even the temples are left untended. Among the deserters were %s.",
                 lname, text, deserters, bestname);
    }
}

void corruption()
{
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        if (ench[e].enchnr != en_corruption) continue;
        const int l = ench[e].target;
        if (l <= 0 || l >= MAXLAND || enchcom(e) < 0) continue;
        dbg2("  dome of corruption\n");
        // The garrison side is struck: units of the fortress owner, not of the nation that holds
        // the land.
        const int holder = land[l].fortowner;
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].hp <= 0 || unit[u].lnr != l || unit[u].owner != holder) continue;
            const int c = unit[u].cnr;
            const int paths = c >= 0 && c < MAXCOMS ? magicuser(c) : 0;
            // Each point that magicuser gives adds 2 to a base of 2: a value of 6 makes 14 in 100,
            // and a plain soldier has 2. A mindless unit spends the roll but gains nothing.
            if (rndn(100) < 2 * paths + 2 && !ismindless(u)) addunitfx(u, static_cast<ukey>(261), 1, 1);
            if (c >= 0 && c < MAXCOMS &&
                rndn(100) < std::min<int>(10 * static_cast<int>(getunitfx(u, static_cast<ukey>(261))), 50))
                monass(c, -1, 1, "", 1, 0, 0);
        }
    }
}

void quellvane()
{
    const int e = worldench(en_quellvane);
    if (e < 0 || highestland < 1) return;
    dbg2("  quellvane\n");
    const int own = owner(e);
    // Two provinces are drawn, and each must be cold land held by nobody on the owner's team. A
    // poor draw is not replaced, and one province may be drawn twice.
    for (int i = 0; i < 2; i++) {
        const int l = 1 + rndn(highestland);
        if (sea(l) || getscale(l, scale_cold) < 1 || sameteam(land[l].owner, own) || sameteam(land[l].fortowner, own))
            continue;
        switch (rndn(4)) {
        case 0: poptempgang(845, 845, dn(4) - 1, 1, l, 2); break;
        case 1: poptempgang(511, 2201, drnsum(8, 2), 1, l, 2); break;
        case 2: poptempgang(284, 399, dnsum(20, 2), 1, l, 2); break;
        default: poptempgang(1224, 1653, dnsum(6, 2), 1, l, 2); break;
        }
        // The raiders belong to nation 1, but the enchantment's owner is the causer and so gets
        // the replays.
        fightout(l, own, -1);
    }
}

void rainbow()
{
    const int e = worldench(en_rainbow);
    if (e < 0) return;
    dbg2("  celestial rainbow\n");
    const int own = owner(e);
    fatalif(own < 0 || own >= MAXNATIONS, "host_ench: no one owns rainbow");
    const int g = drnsum(200, 5) + 500;
    kingdom[own].gold += g;
    tell(own, msg_plain, 0, "Thanks to the rainbow, %d pots of gold were found. They contained a total of %d gold.",
         g / 100, g);
}

void vermin()
{
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        if (ench[e].enchnr != en_vermin) continue;
        const int l = ench[e].target;
        if (l <= 0 || l >= MAXLAND) continue;
        dbg2("  verminfeast in %d\n", l);
        landrec &x = land[l];
        // The vermin grow only under siege, which shows as a fortress owner who is neither the
        // land's owner nor on the same team.
        if (x.fortnr == 0 || x.fortowner == x.owner || sameteam(x.fortowner, x.owner)) continue;
        // The fortress's vermin count: its stores run low as it grows.
        x.lbyte1 = static_cast<uint8_t>(std::min(99, x.lbyte1 + 1));
        tell(x.fortowner, msg_province, l,
             "Vermin are thriving in the food storages in %s. Our supply of food is diminishing at an alarming rate.",
             landname(l, x.fortowner, 1));
    }
}

void projections()
{
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        if (ench[e].enchnr != en_projection) continue;
        const int l = ench[e].target;
        const int c = enchcom(e);
        // A projection whose caster is dead does nothing this month; the record itself is left for
        // the clean-up.
        if (l <= 0 || l >= MAXLAND || c < 0) continue;
        severastralcord(c, l, -1);
    }
}

void expire()
{
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        enchrec &x = ench[e];
        // A negative power marks an enchantment without a time limit, which the countdown leaves
        // alone.
        if (x.enchnr <= 0 || x.power < 0) continue;
        const int before = x.power;
        x.power = static_cast<int16_t>(x.power - 1);
        // The old value decides: 3 becomes 2 and the enchantment goes on, while 1 becomes 0 and it
        // ends. As this runs after all the effects, an enchantment still acts in its last month.
        if (before > 1) continue;
        fatalif(x.enchval < 0, "expireench: bad spellnr");
        dbg2("  enchantment %s has expired\n", x.enchval < MAXSPELLS ? spell[x.enchval].name : "?");
        // Clearing the number frees the record, and clearing the nation keeps the ended
        // enchantment from being credited to its last owner.
        x.enchnr = 0;
        x.castnation = -1;
    }
}

}  // namespace

void host_ench()
{
    dbg2("host: enchar\n");
    fixsquadkeys();
    wrathofsea_fades();
    // Each block that walks every unit without a battle reads the dome
    // artifacts and the other province totals of its provinces from
    // snapshots taken as the block begins; asked unit by unit, they would
    // walk the whole unit table each time. A total not yet asked for a
    // province and nation is summed over that province's units only.
    // A block whose enchantment is not in play returns before it asks for
    // anything: no snapshot is taken for it.
    struct block {
        int enchnr;
        void (*run)();
    };
    auto walkall = [](block b) {
        // The hold lasts until the lambda returns and so covers the whole walk.
        const unitindexhold hold;
        if (worldench(b.enchnr) >= 0) hostdomesnapshot(1);
        // Turned off before being turned on, so that no totals from an earlier block survive into
        // this one.
        provattrcache(0);
        provattrcache(1);
        b.run();
        // The totals are dropped as soon as the walk ends, because the steps between the blocks
        // fight battles and move units, which would leave them out of date.
        provattrcache(0);
        hostdomesnapshot(0);
    };
    for (block b : {block{en_strands, strands}, block{en_wrathofgod, wrathofgod}, block{en_lure, lure},
                    block{en_twilight, twilight}})
        walkall(b);
    // From here to the next walkall come effects that raise gangs and fight. They run outside the
    // snapshots, since the units they add or remove would not show in them.
    nexus();
    drought();
    forests();
    dreams();
    for (block b : {block{en_health, health}, block{en_purgatory, purgatory}}) walkall(b);
    loominghell();
    for (block b : {block{en_burden, burden}, block{en_dyingseas, dyingseas}}) walkall(b);
    foulair();
    wrathofsea();
    // Each enchantment is looked up just before it acts and not once at the start, since earlier
    // effects of the month may have ended it or killed its caster.
    if (const int e = worldench(en_armada); e >= 0) armada(e);
    if (const int e = worldench(en_wildhunt); e >= 0) wildhunt(e);
    if (const int e = worldench(en_kindly); e >= 0) kindlyones(e);
    utterdark();
    guardians();
    humours();
    corruption();
    quellvane();
    if (const int e = worldench(en_vortex); e >= 0) bloodvortex(e);
    if (const int e = worldench(en_carrion); e >= 0) carrionwoods(e);
    rainbow();
    if (const int e = worldench(en_vengeful); e >= 0) vengefulwater(e);
    if (const int e = worldench(en_galegate); e >= 0) galegate(e);
    vermin();
    projections();
    // The countdown comes after every effect and before the upkeep, so the upkeep already finds
    // the expired records emptied.
    expire();
    enchupkeep();
    // Scales, dominion and squads have been changed directly during the month, so cached scales,
    // squad keys and the commander selection are renewed before the next phase reads them.
    clearallscales();
    fixsquadkeys();
    clearcomsel();
}
