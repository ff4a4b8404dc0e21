// Rituals that strike another province: assassins and horrors sent against
// a commander and fought out as small battles, missiles and storms against
// an army, diseases and curses, abductions, lures, a fort breaker and the
// conversion of a province's people.
//
// The small battles call up into the host step (the scratch province, the
// moves into it and back, the battle itself): a ritual that sets a battle
// going truly starts higher behaviour.
#include "host/rituals/remote.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "battle/combat/damage.h"
#include "battle/magic/hitunit.h"
#include "units/create.h"
#include "units/pickers.h"
#include "host/armies/comstats.h"
#include "host/hostbattle.h"
#include "host/provinces/landzero.h"
#include "host/rituals/astralcord.h"
#include "host/scenes/tavern.h"
#include "units/afflictions.h"
#include "units/unitfx.h"
#include "host/rituals/farkill.h"
#include "host/rituals/ritual.h"
#include "magic/spells/spellbook.h"
#include "magic/summon.h"
#include "newgame/gangs.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/battle/battlefield.h"
#include "world/host/hostquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

namespace {

// Message types for rittell. The argument that follows the type depends on it: a province number,
// a commander number or the replay seed of a battle.
constexpr int msg_province = 1, msg_commander = 2, msg_battle = 4;
constexpr int path_air = 1, path_earth = 3, path_astral = 4;
constexpr int eff_damage = 2, eff_affliction = 11;
constexpr int scale_cold = 2;
constexpr int a_nofloat = 710, a_farkillview = 753, a_stormchance = 726;
constexpr int k_pen = 162, k_unteleportable = 376;
constexpr int fx_horrormark = 261, fx_horrorseed = 289;
constexpr uint64_t affl_feebleminded = uint64_t{1} << 25;
constexpr uint64_t affl_soulslain = uint64_t{1} << 49;
// The flags here belong to different words and must not be mixed: uf_ bits are tested in
// unit[].flags, sf_ bits in the spell's sflags, mf_ bits in monster[].flags, and affl_ bits in
// unit[].affl.
constexpr uint64_t uf_missileprot = uint64_t{1} << 3;
constexpr uint64_t uf_ethereal = uint64_t{1} << 27;
constexpr uint64_t sf_cold = uint64_t{1} << 9;
constexpr uint64_t mf_lureproof = uint64_t{1} << 17;
// A ready mask that smallbattle ORs into the terrain word. tb_sea, tb_cave and tb_forest, in
// contrast, go through terrain(), which takes a bit number and does the shift itself.
constexpr uint64_t tb_special = uint64_t{1} << 29;
constexpr int mon_monkey = 1199, mon_vengeful = 547;
// nightmare draws from this list with rndn(20), so the length and that number must change
// together.
constexpr int dreamhorrors[20] = {453, 454, 455, 456, 457, 458, 459, 460, 461, 530,
                                  138, 195, 197, 266, 307, 399, 440, 518, 528, 533};

// Must hold the same effects as the switch in ritremote. An effect missing here is not recognised
// by isremoteeffect; one missing there falls to the default and does nothing.
constexpr std::array remoteeffects = {10040, 10041, 10042, 10049, 10050, 10052, 10053, 10057, 10062, 10064,
                                      10070, 10091, 10092, 10094, 10098, 10102, 10110, 10113, 10119, 10136};

bool terrain(int lnr, int bit) { return (landmap[lnr].terrain >> bit) & 1; }
int vunit(int c) { return com[c].unr; }
// Goes through the commander's unit to reach the owner, so it has to be called while that unit is
// still there. The battle rituals therefore store the result before they fight.
int vnation(int c) { return unit[com[c].unr].owner; }
const char *he(int u) { return isfemale(u) ? "she" : "he"; }
const char *He(int u) { return isfemale(u) ? "She" : "He"; }
const char *his(int u) { return isfemale(u) ? "her" : "his"; }
const char *him(int u) { return isfemale(u) ? "her" : "him"; }
// An out-of-range monster number gives "?" instead of reading outside the table, so the message
// texts can use it unchecked.
const char *monnm(int mnr) { return mnr >= 0 && mnr < monstercap ? monster[mnr].name : "?"; }
int path0(const ritualcast &r) { return spell[r.snr].path[0]; }
uint64_t spec(const ritualcast &r) { return spell[r.snr].sflags; }

bool ethereal(int u)
{
    // Either source is enough: the flag on the unit itself, or the one on its monster kind.
    return (unit[u].flags & uf_ethereal) || (monster[unit[u].mnr].flags & mf_ethereal);
}

// Who attacks in a small battle: a commander of comtype leading count
// units of unittype for the owner, units alone when comtype is -1, or the
// caster himself.
struct attackers {
    // The defaults describe a lone commander once comtype is filled in: no followers, owned by
    // nation 1. nightmare changes the owner to the casting nation, and monkeys compares the
    // battle's winner with this field.
    int unittype = -1;
    int comtype = -1;
    int count = 0;
    int owner = 1;
    bool caster = false;
};

// One victim commander against the attackers in the scratch province made
// a copy of the place (a province, or a special place); the replay seed.
int smallbattle(ritualcast &r, int victim, int lnr, int place, uint64_t bits, bool saveorders, const attackers &a)
{
    // The copy comes first because it overwrites province 0; the extra terrain bits and the owner
    // are then laid over it. place and lnr can differ: dreamattack fights in the void while the
    // victim is fetched from, and returned to, the province lnr.
    replicateland(place);
    landmap[0].terrain |= bits;
    const int vnat = vnation(victim);
    // Province and fort are given to the victim's nation, so he fights as the holder of the
    // scratch province and the summoned side as the intruder.
    land[0].owner = land[0].fortowner = static_cast<int16_t>(vnat);
    if (a.caster) {
        movetoland(r.cnr, r.lnr, 0, 0);
    } else if (a.comtype == -1) {
        // Loose units without a leader, as vengeance uses them. The other branch creates a
        // commander, with count followers when there are any.
        if (a.count > 0) newunits(a.unittype, a.owner, a.count, 0, -1);
    } else {
        popgang(a.unittype, a.comtype, a.count, a.owner, 0);
    }
    movetoland(victim, lnr, 0, 1);
    // The commander's state is saved once he is in the scratch province and put back straight
    // after the battle, before he moves home. nightmare and dreamattack ask for no such restoring.
    if (saveorders) savecomstats(victim);
    battlecauser = static_cast<int16_t>(r.nation);
    const int seed = host_battle(0, 0, 0, lnr);
    if (saveorders) restorecomstats();
    // Victim and caster must be out of province 0 before killand(0) clears it, or they would go
    // with the leftovers of the battle.
    movetoland(victim, 0, lnr, 2);
    if (a.caster) movetoland(r.cnr, 0, r.lnr, 2);
    killand(0);
    return seed;
}

// The victim's nation hears of the battle; the ritual message becomes its
// report too. The nation is taken before the battle, since a victim slain
// in it has no unit left to tell whose it was.
void reportbattle(ritualcast &r, int vnat, int seed, int lnr, int ref2, const char *text)
{
    // The text goes in as an argument of "%s" because it holds commander names; used as the format
    // itself, a percent sign in a name would be read as a conversion.
    const int m = rittell(vnat, msg_battle, seed, "%s", text);
    if (m >= 0) msg[m].ref[1] = ref2 >= 0 ? ref2 : lnr;
    ritbattlereport(r, seed, lnr);
}

void settle(int c) { returnstash(c); }

// The one ritual here that can return rit_abort, when no monster kind can be found for it. Finding
// no target or no victim still returns rit_go.
int assassin(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return rit_go;
    int m = static_cast<int32_t>(r.damage);
    // A positive value is the monster number itself. A negative one is a code that getsummonmnr
    // resolves, here with the target province rather than the caster's.
    if (m < 0) {
        m = getsummonmnr(r.nation, r.unr, lnr, m, nullptr);
        if (m <= 0) {
            dbg("*** bad sumassassin\n");
            return rit_abort;
        }
    }
    int v = randenmcom(lnr, r.nation, 0);
    if (rattr(r, a_nofloat) > 0) {
        // Redraws up to 25 times to find someone who cannot float. The check after the loop is
        // needed because the last draw may still be a floater; then the ritual counts as having
        // found nobody.
        for (int i = 0; i < 25 && v >= 0 && canfloat(vunit(v)); i++) v = randenmcom(lnr, r.nation, 0);
        if (v >= 0 && canfloat(vunit(v))) v = -1;
    }
    if (v < 0) {
        ritline(r, "The %s did not find anyone to kill.", monnm(m));
        return rit_go;
    }
    char t[400];
    std::snprintf(t, sizeof t, "Suddenly a huge %s appeared out of nowhere and attacked %s.", monnm(m), com[v].name);
    attackers a;
    a.comtype = m;
    const int vnat = vnation(v);  // before the battle: a dead victim has no unit
    const int seed = smallbattle(r, v, lnr, lnr, tb_special, true, a);
    reportbattle(r, vnat, seed, lnr, -1, t);
    return rit_go;
}

// Looks for a victim in the target province and, failing that, turns on the caster himself. Both
// cases then share the scene text, the battle and the report, with v and place saying who is
// attacked and where.
void manifestation(ritualcast &r)
{
    const int m = getsummonmnr(r.nation, r.unr, r.lnr, static_cast<int32_t>(r.damage), nullptr);
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    int found[10], nfound = 0, v = -1;
    for (int i = 0; i < 10; i++) {
        const int c = randcom_any(lnr, -1, 1);
        if (c < 0) break;
        // randcom_any may return the same commander again. A repeat uses up one of the ten tries
        // but gets no second roll, so a commander who was spared stays spared.
        if (std::find(found, found + nfound, c) != found + nfound) continue;
        found[nfound++] = c;
        // A commander with the horror mark effect is taken at once; one without it is taken half
        // of the time. The roll is not made for a marked one.
        if (getunitfx(vunit(c), static_cast<ukey>(fx_horrormark)) <= 0 && rndn(100) >= 50) continue;
        v = c;
        break;
    }
    char scene[200] = "";
    int place = lnr;
    char vt[700];
    if (v < 0) {
        ritline(r, "The %s manifestation didn't find any suitable victim in %s and decided to attack its summoner. ",
                monnm(m), landname(r.lnr, r.nation, 1));
        v = r.cnr;
        place = r.lnr;
        std::snprintf(vt, sizeof vt, "Suddenly a huge %s appeared out of nowhere and attacked %s. ", monnm(m),
                      com[v].name);
    } else {
        ritline(r, "The %s found a suitable victim in %s and attacked. ", monnm(m), landname(lnr, r.nation, 1));
        std::snprintf(vt, sizeof vt, "Suddenly a huge %s appeared out of nowhere and attacked %s. ", monnm(m),
                      com[v].name);
    }
    // The scene sentence is added to both messages, and only when tavernscene succeeded and wrote
    // something. The second snprintf continues at the end of vt with the space that is left.
    if (tavernscene(m, v, 0, scene, sizeof scene) >= 0 && scene[0]) {
        ritline(r, "The attacked happened %s", scene);
        const size_t n = std::strlen(vt);
        std::snprintf(vt + n, sizeof vt - n, "The attacked happened %s", scene);
    }
    attackers a;
    a.comtype = m;
    const int vnat = vnation(v);  // before the battle: a dead victim has no unit
    const int seed = smallbattle(r, v, place, place, 0, true, a);
    reportbattle(r, vnat, seed, place, -1, vt);
}

void nightmare(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    const int v = randenmcom(lnr, r.nation, 1);
    if (v < 0) {
        ritline(r, "No enemy commander was found in this province.");
        return;
    }
    const int vu = vunit(v);
    if (vu < 0) fatal("nghtm");
    // Such a mind cannot be given a nightmare. The ritual ends here without drawing another victim
    // and without a word to the victim's nation.
    if (ismindless(vu) || isundead(vu) || (unit[vu].affl & affl_feebleminded)) {
        ritline(r, "The nightmare was projected at a mind, but there was no effect at all.");
        return;
    }
    if (!ritpierces(r, vu, 11)) {
        rittell(vnation(v), msg_commander, v, "A magic nightmare was projected at %s, but %s managed to resist the spell.",
                com[v].name, he(vu));
        ritline(r, "The nightmare was projected at %s, but %s managed to resist the spell.", com[v].name, he(vu));
        return;
    }
    const bool sea = terrain(lnr, tb_sea);
    int h = dreamhorrors[0];
    // The list holds kinds for both water and land; a game whose data lacks
    // them all still ends the search.
    for (int i = 0; i < 1000; i++) {
        h = dreamhorrors[rndn(20)];
        const uint64_t f = monster[h].flags;
        // In a sea province the horror must be amphibian or aquatic; on land it must not be
        // aquatic. An amphibian kind therefore fits both.
        if (sea ? (f & (mf_amphibian | mf_aquatic)) != 0 : (f & mf_aquatic) == 0) break;
    }
    char t[500];
    std::snprintf(t, sizeof t, "%s was attacked by a %s in a magic nightmare that was projected onto %s.", com[v].name,
                  monnm(h), him(vu));
    ritline(r, "%s was successfully attacked by one of his dream horrors, a %s.", com[v].name, monnm(h));
    attackers a;
    a.comtype = h;
    // The horror fights for the casting nation, unlike in the rituals that leave the default
    // owner.
    a.owner = r.nation;
    const int vnat = vnation(v);  // before the battle: a dead victim has no unit
    const int seed = smallbattle(r, v, lnr, lnr, 0, false, a);
    reportbattle(r, vnat, seed, lnr, lnr, t);
}

void vengeance(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    int v = -1, best = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != lnr || unit[u].owner == r.nation) continue;
        fatalif(unit[u].mnr > 19999, "nghtmr: bad mnr");
        if (ismindless(u) || isundead(u) || (unit[u].affl & affl_feebleminded)) continue;
        // Starting from 0 with a strict comparison means a commander without kills is not chosen,
        // and of two with equal kills the lower commander number wins.
        if (unit[u].kills > best) {
            best = unit[u].kills;
            v = c;
        }
    }
    if (v < 0) {
        ritline(r, "No suitable target was found for this spell.");
        return;
    }
    const int vu = vunit(v);
    if (!ritpierces(r, vu, 11)) {
        rittell(vnation(v), msg_commander, v, "A magic nightmare was projected at %s, but %s managed to resist it.",
                com[v].name, he(vu));
        ritline(r, "The vengeance spell was projected at %s, but %s managed to resist it.", com[v].name, he(vu));
        return;
    }
    char t[500];
    std::snprintf(t, sizeof t,
                  "%s was attacked in a magic nightmare. The attackers were the souls of everyone that %s has killed.",
                  com[v].name, he(vu));
    ritline(r, "%s was successfully targeted by the spell.", com[v].name);
    attackers a;
    a.unittype = mon_vengeful;
    // The victim's own kill count is the size of the force against him: 12 kills bring 12 units of
    // the vengeful kind, with no commander.
    a.count = best;
    const int vnat = vnation(v);  // before the battle: a dead victim has no unit
    const int seed = smallbattle(r, v, lnr, lnr, 0, true, a);
    reportbattle(r, vnat, seed, lnr, lnr, t);
}

void mindhunt(ritualcast &r)
{
    dbg("  mindhunt start\n");
    const int lnr = rittarget(r);
    int v = -1;
    if (lnr >= 0) {
        // Up to 100 draws to find a commander with a mind. An empty draw ends the search at once,
        // and v stays -1 if mindless ones came up every time.
        for (int i = 0; i < 100 && v < 0; i++) {
            const int c = randenmcom(lnr, r.nation, 1);
            if (c < 0) break;
            if (!ismindless(vunit(c))) v = c;
        }
    }
    if (lnr < 0) {
    } else if (v < 0) {
        ritline(r, "No enemy commander was found in the targeted province.");
    } else if (!severastralcord(r.cnr, lnr, *r.msgslot)) {
        const bool soulslay = knowsspell(r.nation, "Soul Slay");
        const int vu = vunit(v);
        if (!soulslay && !knowsspell(r.nation, "Mind Burn")) {
            ritline(r, "An enemy commander was found, but %s has no mental attack spell.", com[r.cnr].name);
        } else if (!ritpierces(r, vu, 11)) {
            rittell(vnation(v), msg_commander, v, "%s was mentally attacked by an enemy mage, but %s managed to resist the attack.",
                    com[v].name, he(vu));
            ritline(r, "An enemy commander called %s was mentally attacked, but %s managed to resist the spell.",
                    com[v].name, he(vu));
        } else {
            const int m = rittell(vnation(v), msg_commander, v, "%s was mentally attacked by an enemy mage.", com[v].name);
            if (m >= 0) msg[m].ref[1] = lnr;
            ritline(r, "The mental attack on %s was successful.", com[v].name);
            // Soul Slay is preferred when the nation knows both spells. It deals a flat 999 and
            // marks a victim who is gone; Mind Burn deals the caster's astral skill plus 10, so
            // skill 5 gives 15.
            if (soulslay) {
                damage_std(r.unr, vu, 999, 0x20000, -1);
                if (unitaway(vu) || unit[vu].lnr <= 0) unit[vu].affl |= affl_soulslain;
            } else {
                damage_std(r.unr, vu, gm(r.cnr, path_astral) + 10, 0, -1);
            }
            const bool dead = unitaway(vu);
            const char *fmt = dead ? "\n\n%s was killed by the attack." : "\n\n%s survived the attack.";
            if (m >= 0) {
                // The outcome is known only after the damage, so it is appended to the message
                // already sent. The same format serves the caster's line, which keeps both
                // nations' texts alike.
                const size_t n = std::strlen(msg[m].text);
                std::snprintf(msg[m].text + n, MSGTEXTLEN - n, fmt, com[v].name);
            }
            ritline(r, fmt, com[v].name);
        }
    }
    dbg("  mindhunt end\n");
}

void dreamattack(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    int v = -1;
    for (int i = 0; i < 100 && v < 0; i++) {
        const int c = randenmcom(lnr, r.nation, 1);
        if (c < 0) break;
        // The victim must have a mind and a nonzero getenc value. Up to 100 draws are made before
        // giving up.
        if (getenc(vunit(c), 0) != 0 && !ismindless(vunit(c))) v = c;
    }
    if (v < 0) {
        ritline(r, "%s did not find anyone to attack.", com[r.cnr].name);
        return;
    }
    const int vu = vunit(v);
    // These two points of insanity land on the victim whatever he resists. The next check may add
    // a rolled amount, and a separate one decides whether there is a battle, so a victim can wake
    // in time and still be the worse for it.
    addinsanity(vu, 2, 0);
    if (ritpierces(r, vu, 13)) addinsanity(vu, drn(8), 0);
    if (!ritpierces(r, vu, 11)) {
        rittell(vnation(v), msg_commander, v,
                "%s had a most vivid dream of R'lyeh and places beyond comprehension. %s managed to wake up before "
                "anything horrible could kill %s.",
                com[v].name, He(vu), him(vu));
        ritline(r, "The victim called %s managed to wake up from the dream before the manifestation could take place.",
                com[v].name);
        return;
    }
    ritline(r, "A victim called %s was successfully attacked.", com[v].name);
    char t[500];
    std::snprintf(t, sizeof t,
                  "%s had a most vivid dream of R'lyeh and places beyond comprehension. Suddenly he was attacked by %s "
                  "in his dream.",
                  com[v].name, com[r.cnr].name);
    attackers a;
    // The caster himself enters the battle and can die in it; smallbattle moves him in from his
    // own province and back there afterwards.
    a.caster = true;
    const int vnat = vnation(v);  // before the battle: a dead victim has no unit
    const int seed = smallbattle(r, v, lnr, PLACE_VOID, 0, false, a);
    reportbattle(r, vnat, seed, lnr, -1, t);
}

void monkeys(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    int v = -1;
    for (int i = 0; i < 100 && v < 0; i++) {
        const int c = randenmcom(lnr, r.nation, 0);
        if (c < 0) break;
        // Commanders who can use magic are passed over, so a province holding no others gives no
        // victim after 100 draws.
        if (!magicuser(c)) v = c;
    }
    if (v < 0) {
        ritline(r, "The %s did not find anyone to snatch away.", monnamecount(mon_monkey, 2));
        return;
    }
    const int vu = vunit(v);
    // Measured before the battle, while the victim is sure to be there. A size above 3 still means
    // a fight, but rules out being carried off.
    const bool abductable = getmountedsize(vu) <= 3;
    char t[700];
    std::snprintf(t, sizeof t, "Suddenly a pack of winged monkies appeared out of the sky and attacked %s.",
                  com[v].name);
    attackers a;
    a.unittype = a.comtype = mon_monkey;
    a.count = 7;
    const int vnat = vnation(v);  // before the battle: a dead victim has no unit
    const int seed = smallbattle(r, v, lnr, lnr, 0, true, a);
    // batwinner holds the result of the last battle, so it is copied right after smallbattle,
    // before anything else can run one.
    const int winner = batwinner;
    dbg("Monkey battle winner %d (hp %d abductable %d)\n", winner, unit[vu].hp, abductable ? 1 : 0);
    // Three conditions for the abduction: the victim lives, he is small enough, and the monkeys'
    // side won. The winner is compared with the owner that the attackers were created for.
    if (!unitaway(vu) && abductable && winner == a.owner) {
        const size_t n = std::strlen(t);
        std::snprintf(t + n, sizeof t - n, "\n\nAfterwards the monkies grabbed %s and flew away to %s (%d)", com[v].name,
                      land[r.lnr].name, r.lnr);
        reportbattle(r, vnat, seed, lnr, -1, t);
        ritline(r, "\n\nThe monkies were successful in abducting an enemy commander.");
        movetoland(v, lnr, r.lnr, 0);
        settle(v);
        // The order he had was given for the province he was taken from, so it is cleared once he
        // has been moved. whirlwind and silvercord do the same for whoever they move.
        com[v].hostorder = 0;
        return;
    }
    reportbattle(r, vnat, seed, lnr, -1, t);
}

void whirlwind(ritualcast &r)
{
    // Aiming at the caster's own province does nothing. The check is repeated after rittarget
    // because the target it returns need not be the one ordered.
    if (com[r.cnr].orderarg[2] == r.lnr) return;
    const int lnr = rittarget(r);
    if (lnr < 0 || lnr == r.lnr) return;
    const int v = randcom_any(lnr, -1, 1);
    if (v < 0) {
        ritline(r, "The ritual did not find any suitable target.");
        return;
    }
    const int vu = vunit(v);
    const int vnat = vnation(v);
    const char *nm = com[v].name;
    const int size = getmountedsize(vu);
    // Three things stop the whirlwind outright: an ethereal body, a size of 8 or more, and earth
    // skill of 4 or more. In these cases only the victim's nation is told.
    if (ethereal(vu)) {
        rittell(vnat, msg_commander, v,
                "Suddenly a whirlwind appeared out of the sky and tried to snatch %s away. But the whirlwind could not "
                "get any hold on the ethereal commander.",
                nm);
        return;
    }
    if (size >= 8) {
        rittell(vnat, msg_commander, v,
                "Suddenly a whirlwind appeared out of the sky and tried to snatch %s away. But the shear weight of %s "
                "stopped the whirlwind from lifting %s away.",
                nm, nm, him(vu));
        return;
    }
    if (gm(v, path_earth) >= 4) {
        rittell(vnat, msg_commander, v,
                "Suddenly a whirlwind appeared out of the sky and tried to snatch %s away. But %s's connection to the "
                "earth below made it impossible for the whirlwind to lift %s away.",
                nm, nm, him(vu));
        return;
    }
    const int air = gm(v, path_air);
    // The chance that the wind drops him where he stands grows with size from 5 to 50, and an
    // enemy adds 10 per level of air skill. An enemy of size 6 with air 2 has 25 + 20 = 45 in 100.
    int c = size == 5 ? 10 : size == 6 ? 25 : size == 7 ? 50 : 5;
    if (vnat != r.nation) c += 10 * air;
    const int dest = winddest(lnr, r.lnr, c, 0x10300);
    // Flyers take no fall damage. Size 2 without air skill gives 5 * 4 = 20, and each level of air
    // takes off 5. When the wind lets go at once, half of this is used.
    const int fall = canflymounted(vu, 0) >= 1 ? 0 : 5 * (size + 2) - 5 * air;
    // Arriving at the caster's province is a landing without damage. Any other province means the
    // wind lost its grip there, so the victim is moved first and then takes the full fall.
    if (dest == r.lnr) {
        rittell(vnat, msg_province, lnr,
                "Suddenly a whirlwind appeared out of the sky and snatched %s away. The commander and anyone who were "
                "standing too close to %s was transported safely to %s (%d).",
                nm, him(vu), land[dest].name, dest);
        movetoland(v, lnr, dest, 1);
        settle(v);
        com[v].hostorder = 0;
        ritline(r, "The whirlwind successfully transported %s to %s.", nm, land[dest].name);
    } else if (dest == lnr) {
        rittell(vnat, msg_province, lnr,
                "Suddenly a whirlwind appeared out of the sky and snatched away %s and anyone standing too close. But "
                "about a hundred feet up the wind lost its grip and %s fell to the ground.",
                nm, nm);
        hitunit(r.unr, vu, fall / 2, eff_damage, 0x80, 0, 1, path_earth, -1, 0);
        ritline(r, "The whirlwind returned empty for unknown reasons.");
    } else {
        rittell(vnat, msg_province, lnr,
                "Suddenly a whirlwind appeared out of the sky and snatched %s away. The commander and anyone who were "
                "standing too close to %s was flown to %s (%d). There the wind suddenly lost its grip and %s plummeted "
                "back to earth.",
                nm, him(vu), land[dest].name, dest, nm);
        movetoland(v, lnr, dest, 1);
        settle(v);
        com[v].hostorder = 0;
        hitunit(r.unr, vu, fall, eff_damage, 0x80, 0, 1, path_earth, -1, 0);
        ritline(r, "The whirlwind returned empty for unknown reasons.");
    }
}

void silvercord(ritualcast &r)
{
    if (com[r.cnr].orderarg[2] == r.lnr) return;
    const int lnr = rittarget(r);
    if (lnr < 0 || lnr == r.lnr) return;
    const int v = randcom_any(lnr, -1, 1);
    if (v < 0) {
        ritline(r, "No suitable target was found.");
        return;
    }
    const int vu = vunit(v);
    const int vnat = vnation(v);
    const char *nm = com[v].name;
    if (!ritpierces(r, vu, 11)) {
        rittell(vnat, msg_commander, v, "Suddenly %s felt someone trying to magically attack him, but %s resisted the attempt.",
                nm, he(vu));
        ritline(r, "The target managed to resist the magic attack.");
        return;
    }
    // Both totals are rolled before the cord strikes, so the wound it causes does not lower the
    // victim's strength in the contest.
    const int mine = gm(r.cnr, path_astral) + getstr(r.unr) + drnsum(6, 2);
    const int theirs = gm(v, path_astral) + getstr(vu) + drnsum(6, 2);
    hitunit(r.unr, vu, 5, eff_damage, 128, 0, 1, path_astral, -1, 0);
    // The order of the cases matters: a victim killed by the cord's own 5 damage is not moved, and
    // one that cannot be teleported stays put whatever the totals say.
    if (unitaway(vu)) {
        rittell(vnat, msg_commander, v,
                "Suddenly a silver cord appeared out of nothing and flew straight into %s who died instantly. The corpse "
                "was then snatched away into the void as the silver cord was retracted.",
                nm);
        ritline(r, "The target died when it was punctured by the silver cord.");
    } else if (unitattr(vu, static_cast<ukey>(k_unteleportable), 1) >= 1) {
        rittell(vnat, msg_commander, v,
                "Suddenly a silver cord appeared out of nothing and flew into %s and tried to yank him away without any "
                "success.",
                nm);
        ritline(r, "The target was much too heavy to be pulled by the silver cord.");
    } else if (mine < theirs) {
        rittell(vnat, msg_commander, v,
                "Suddenly a silver cord appeared out of nothing and flew straight into %s and tried to yank %s away. But "
                "%s was stronger and managed to yank his unknown attacker through the void instead.",
                nm, him(vu), nm);
        ritline(r, "The target was stronger than anticipated and yanked %s through the void instead.",
                com[r.cnr].name);
        // The caster changes places instead: he ends up in the victim's province, and his stash
        // and order are handled just as a pulled victim's would be.
        movetoland(r.cnr, r.lnr, lnr, 0);
        settle(r.cnr);
        com[r.cnr].hostorder = 0;
    } else {
        rittell(vnat, msg_commander, v,
                "Suddenly a silver cord appeared out of nothing and flew straight into %s and yanked %s away into the "
                "void and then out somewhere far away.",
                nm, him(vu));
        ritline(r, "The target was successfully yanked through the void.");
        movetoland(v, lnr, r.lnr, 0);
        settle(v);
        com[v].hostorder = 0;
    }
}

void arrows(ritualcast &r)
{
    if (r.count < 1) return;
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    bool deflected = false;
    for (int i = 0; i < r.count; i++) {
        // A new commander is drawn for every arrow, so several may find the same one, and later
        // arrows miss those who have already fallen.
        const int v = randenmcom(lnr, r.nation, 0);
        if (isglobalcold() && rndn(100) < 75) {
            ritline(r, "Mighty storms blew the arrow off course and it was not able to find any target.");
            continue;
        }
        if (v < 0) {
            ritline(r, "The enchanted arrow did not find any suitable target and plummeted uselessly to the ground.");
            continue;
        }
        ritline(r, "The enchanted arrow found a suitable target and headed for the enemy's heart.");
        const int vu = vunit(v);
        const int vnat = vnation(v);
        const char *nm = com[v].name;
        if ((unit[vu].flags & uf_missileprot) && rndn(100) < 90) {
            deflected = true;
            rittell(vnat, msg_commander, v,
                    "Suddenly an arrow appeared out of the sky and headed straight for %s's heart. But %s's magical "
                    "missile protection knocked the arrow from its course and %s got away without a scratch.",
                    nm, nm, nm);
            continue;
        }
        // Comparing the hit points before and after separates a wound from a hit that did nothing,
        // which have different texts.
        const int before = unit[vu].hp;
        hitunit(-1, vu, deflected ? 0 : r.strength, eff_damage, spec(r), 0, 1, path_air, -1, 0);
        if (unitaway(vu)) {
            // A dead commander is reported against the province, while the texts about survivors
            // refer to the commander.
            rittell(vnat, msg_province, lnr,
                    "Suddenly an arrow appeared out of the sky and struck %s the %s straight in the heart. %s died "
                    "instantly.",
                    nm, monnm(unit[vu].mnr), He(vu));
        } else if (unit[vu].hp < before) {
            rittell(vnat, msg_commander, v,
                    "Suddenly an arrow appeared out of the sky and struck %s straight in the heart. %s survived the "
                    "incident but got wounded.",
                    nm, He(vu));
        } else {
            rittell(vnat, msg_commander, v,
                    "Suddenly an arrow appeared out of the sky and headed straight for %s's heart. But for some reason "
                    "%s managed to escape %s deadly fate and got away with only a scratch.",
                    nm, nm, his(vu));
        }
    }
}

void storm(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    const char *sn = spell[r.snr].name;
    if (isglobalcold() && rndn(100) < 25) {
        ritline(r, "Mighty storms blew the %s off target. The spell struck an empty location.", sn);
        return;
    }
    const bool cold = (spec(r) & sf_cold) != 0;
    // A blizzard fizzles in a warm province, where the cold scale is below -2. A fire storm is not
    // checked.
    if (cold && getscale(lnr, scale_cold) < -2) {
        ritline(r, "The warm temperature in %s caused the ritual to fizzle.", landname(lnr, r.nation, 1));
        return;
    }
    const int64_t a = rattr(r, a_stormchance);
    // The share of the army that is hit comes from the spell's attribute when it has one,
    // otherwise it is half.
    const int chance = a != 0 ? static_cast<int>(a) : 50;
    // One hostile nation's army is struck, chosen by ewla with a weighted roll. With -1 the loop
    // below does not run, and the spell is reported as having struck an empty location.
    const int army = ewla(r.nation, lnr, 0);
    const int coldscale = getscale(lnr, scale_cold);
    const bool cave = terrain(lnr, tb_cave);
    int hits = 0, killed = 0, bestval = -1;
    char best[40] = "";
    for (int u = 0; army >= 0 && u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].owner != army || unit[u].lnr != lnr || unit[u].hp <= 0) continue;
        if (rndn(100) >= chance) continue;
        const int c = unit[u].cnr;
        // The unit must point to a commander who points back to it; a number on one side alone
        // does not make it one.
        const bool iscom = c >= 0 && c < MAXCOMS && com[c].unr == u;
        hitunit_s(r.unr, u, stormstrength(r.strength, coldscale, cold, cave, iscom), eff_damage, spec(r), 1, path0(r),
                  -1);
        hits++;
        if (!unitaway(u)) continue;
        killed++;
        // Of the commanders killed, the one with the highest comvalue is named. Starting from -1
        // lets even a value of 0 be named when he is the only one.
        if (iscom && comvalue(c) > bestval) {
            bestval = comvalue(c);
            std::snprintf(best, sizeof best, "%s", com[c].name);
        }
    }
    const char *what = cold ? "an enormous blizzard" : "a storm of fireballs";
    // A blizzard has an even chance to make the province one step colder, up to 5, even when it
    // hit nobody. This comes after the damage loop, so it does not strengthen the same storm.
    if (cold && getscale(lnr, scale_cold) < 5 && rndn(100) < 50) land[lnr].scale[scale_cold]++;
    if (hits == 0) {
        ritline(r, "The was no suitable target for the %s. The spell struck an empty location.", sn);
        return;
    }
    const int m = rittell(army, msg_province, lnr,
                          "A report from %s\n\nSuddenly %s appeared out of nowhere and struck the army located here. %d "
                          "units were hit and of these %d units were killed. ",
                          land[lnr].name, what, hits, killed);
    if (m >= 0 && best[0]) {
        const size_t n = std::strlen(msg[m].text);
        std::snprintf(msg[m].text + n, MSGTEXTLEN - n, "Among the killed was %s.", best);
    }
    ritline(r, "The %s hit an army in %s. %d units were killed.", sn, landname(lnr, r.nation, 1), killed);
}

void disease(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    const char *sn = spell[r.snr].name;
    const int army = ewla(r.nation, lnr, 0);
    const uint64_t mask = static_cast<uint64_t>(r.damage);
    int hits = 0, sick = 0;
    for (int u = 0; army >= 0 && u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].owner != army || unit[u].lnr != lnr || unit[u].hp <= 0) continue;
        // Units that already carry every bit of the affliction are passed over before the roll, so
        // hits counts those newly exposed and sick those who did not resist.
        if ((unit[u].affl & mask) == mask) continue;
        if (rndn(100) >= 50) continue;
        hitunit_s(r.unr, u, r.damage, eff_affliction, spec(r), r.pen, path0(r), -1);
        hits++;
        if ((unit[u].affl & mask) == mask) sick++;
    }
    if (hits == 0) {
        ritline(r, "The was no suitable target for the %s. The spell hit an empty location.", sn);
        return;
    }
    const char *what = terrain(lnr, tb_sea) ? "whirlpool" : "cloud";
    rittell(army, msg_province, lnr,
            "A report from %s\n\nSuddenly a great wasting %s of disease appeared out of nowhere and struck the army "
            "located here. %d units were hit and of these %d units are now diseased and will die shortly.",
            land[lnr].name, what, hits, sick);
    ritline(r, "The %s hit an army in %s. %d units were diseased.", sn, landname(lnr, r.nation, 1), sick);
}

void curse(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    // Going through uint32_t keeps a strength with its top bit set from being sign-extended, which
    // would demand all the upper affliction bits as well.
    const uint64_t mask = static_cast<uint32_t>(r.strength);
    int v = -1;
    for (int i = 0; i < 100 && v < 0; i++) {
        const int c = randenmcom(lnr, r.nation, 1);
        if (c < 0) break;
        // Redraws while the chosen commander already has the whole curse, so that the ritual is
        // not spent on him as long as someone else turns up within 100 draws.
        if ((unit[vunit(c)].affl & mask) != mask) v = c;
    }
    if (v < 0) {
        ritline(r, "There was no suitable target for the ritual.");
        return;
    }
    const int vu = vunit(v);
    hitunit_s(r.unr, vu, r.strength, eff_affliction, spec(r), r.pen, path0(r), -1);
    if ((unit[vu].affl & mask) == mask) {
        rittell(vnation(v), msg_province, lnr,
                "A report from %s\n\nA mystic power struck and suddenly %s was cursed for the rest of %s life. ",
                land[lnr].name, com[v].name, his(vu));
        ritline(r, "An enemy commander called %s was cursed for the rest of %s life.", com[v].name, his(vu));
    } else {
        rittell(vnation(v), msg_province, lnr,
                "A report from %s\n\nA mystic power tried to affect %s, but %s resisted the effects. ", land[lnr].name,
                com[v].name, he(vu));
        ritline(r, "An enemy commander was targeted by the ritual, but the target managed to resist the effect.");
    }
}

void horrorseed(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    int v = -1;
    for (int i = 0; i < 50 && v < 0; i++) {
        const int u = randenmunit(lnr, r.nation);
        if (u < 0) break;
        // Picks among units, not only commanders, and wants morale below 50. After 50 unsuitable
        // draws the ritual gives up.
        if (getmorale(u) < 50) v = u;
    }
    if (v < 0) {
        ritline(r, "No suitable enemy unit was found in the targeted province.");
        return;
    }
    if (ritpierces(r, v, 15)) {
        addunitfx(v, static_cast<ukey>(fx_horrorseed), 2, 0);
        ritline(r, "The horror seed was planted in an unsuspecting enemy unit.");
    } else {
        ritline(r, "The enemy unit resisted the spell.");
    }
}

void beckoning(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    if (!terrain(lnr, tb_forest)) {
        ritline(r, "The spell wasn't targeted at a forest and had no effect.");
        return;
    }
    // The target is the owner of the province, or the holder of the fort if the province is the
    // caster's own, as when he is besieging it.
    const int vnat = land[lnr].owner == r.nation ? land[lnr].fortowner : land[lnr].owner;
    int there = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].owner == vnat && unit[u].lnr == lnr && unit[u].hp > 0) there++;
    // The number of attempts is capped by the living units counted beforehand. These are attempts,
    // not distinct units: the same survivor can be drawn again.
    const int n = std::min(r.count, there);
    int lured = 0, killed = 0;
    for (int i = 0; i < n; i++) {
        const int u = randomunit(lnr, vnat, -1);
        if (u < 0 || (monster[unit[u].mnr].flags & mf_lureproof)) continue;
        const int resist = getmorale(u) + drnsum(6, 2);
        // Morale plus two dice must reach 16 plus two dice. Morale 10 with a roll of 12 makes 22,
        // which fails against 8 + 16 = 24; an equal total resists.
        if (resist >= drnsum(6, 2) + 16) continue;
        hitunit_s(r.unr, u, r.strength, eff_damage, spec(r), 1, path0(r), -1);
        lured++;
        if (unitaway(u)) killed++;
    }
    const char *ln = land[lnr].name;
    if (lured > 0 && killed == lured) {
        rittell(vnat, msg_province, lnr,
                "A report from %s\n\nParts of our army were lured in the wild forest and never seen again. %d units went "
                "into the forest and no one has returned.",
                ln, lured);
    } else if (killed > 0) {
        rittell(vnat, msg_province, lnr,
                "A report from %s\n\nParts of our army were lured in the wild forest and never seen again. %d units went "
                "into the forest and of these %d units were never seen again.",
                ln, lured, killed);
    } else if (lured > 0) {
        rittell(vnat, msg_province, lnr,
                "A report from %s\n\nParts of our army were lured into the wild forest. %d units went into the forest "
                "but they were returned safely.",
                ln, lured);
    }
    if (lured > 0)
        ritline(r, "The %s hit an army in %s. %d units were lured into the forest and they will never be seen again.",
                spell[r.snr].name, landname(lnr, r.nation, 1), lured);
    else
        ritline(r, "No one was hit by the spell.");
}

void shatter(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    landrec &x = land[lnr];
    if (x.fortnr == 0) {
        ritline(r, "The spell did not find a suitable target fortification and was ineffectual.");
        return;
    }
    // The strength is added, so a negative value does the damage: walls of 100 with -30 become 70,
    // and 20 become 0. std::clamp needs an upper bound no lower than the lower one, hence the max
    // with 0.
    x.walls = static_cast<int16_t>(std::clamp(x.walls + r.strength, 0, std::max(0, gfdef(lnr))));
    const int owner = x.fortowner;
    int killed = 0, wounded = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        // Only units of the fort's owner are hit, each with an even chance, wherever in the
        // province they stand.
        if (unit[u].owner != owner || unit[u].lnr != lnr || unit[u].hp <= 0) continue;
        if (rndn(100) >= 50) continue;
        hitunit(r.unr, u, 3, eff_damage, 0x100040, 0, 1, path_earth, -1, 0);
        if (unitaway(u)) killed++;
        else wounded++;
    }
    rittell(owner, msg_province, lnr,
            "Suddenly the fortress in %s started to shatter and sharp shards of stone flew all over the place. Both the "
            "fort and its inhabitants have been damaged. %d of our units were killed and %d were wounded.",
            x.name, killed, wounded);
    if (x.walls == 0)
        ritline(r, "The fortification in this province was temporarily breached by the spell.");
    else
        ritline(r, "The fortification was heavily damaged but the gate still holds.");
}

void convert(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    landrec &x = land[lnr];
    if (x.population <= 0) {
        ritline(r, "There were no people left in %s to assimilate.", x.name);
        return;
    }
    // Five people are taken per point of population, limited by what is there. Strength 60 against
    // a population of 8 gives t = 40, and 40 / 5 = 8 points are removed, so the population cannot
    // fall below 0.
    const int t = std::min(r.strength, 5 * x.population);
    x.population = static_cast<int16_t>(x.population - t / 5);
    const int pen = static_cast<int>(getitemfx(r.cnr, static_cast<ukey>(k_pen), 1));
    const int astral = gm(r.cnr, path_astral);
    // The skill is capped at 30 and the divisor is at least 30, so c cannot exceed t and m cannot
    // turn negative. With t = 60, pen 2 and astral 4 the factor is 10, which gives between 17 and
    // 20 converts and leaves the rest as madmen.
    const int c = t * std::min(3 * pen + astral, 30) / (30 + rndn(6));
    const int m = t - c;
    const bool sea = terrain(lnr, tb_sea);
    newunits(sea ? 1007 : 962, r.nation, m, lnr, -1);
    newunits(sea ? 1008 : 217, r.nation, c, lnr, -1);
    const int lead = sea ? 1009 : 963;
    popgang(-1, lead, 0, r.nation, lnr);
    // A second leader comes when pen plus astral beats a roll of 5 to 14: a sum of 6 succeeds one
    // time in ten, and 15 or more is certain.
    if (rndn(10) + 5 < pen + astral) popgang(-1, lead, 0, r.nation, lnr);
    // Those who died are the people taken less those who became converts or
    // madmen; never fewer than none.
    const int died = std::max(0, 10 * (t / 5) - t);
    ritline(r, "%d people were successfully converted, %d died and %d were left as raving madmen.", c, died, m);
}

void stealthmonster(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    // The kind is looked up with the caster's province, but the monster is created in the target
    // province for the casting nation.
    const int t = getsummonmnr(r.nation, r.unr, r.lnr, static_cast<int32_t>(r.damage), nullptr);
    const int c = popgang(-1, t, 0, r.nation, lnr);
    // A monster that cannot hide stays where it was created without the order below.
    if (c < 0 || getstealth(com[c].unr) <= 0) return;
    com[c].hostorder = 2;
    com[c].orderarg[0] = -1;
}

void queuedfarkill(ritualcast &r)
{
    const int lnr = rittarget(r);
    if (lnr < 0) return;
    // The weather is rolled before anything is queued, so a spell blown off course leaves no entry
    // behind.
    if (isglobalcold() && rndn(100) < 25) {
        ritline(r, "Mighty storms blew the %s off target. The spell struck an empty location.", spell[r.snr].name);
        return;
    }
    queuefarkill(r.cnr, r.snr, lnr, static_cast<int>(rattr(r, a_farkillview)));
}

}  // namespace

bool isremoteeffect(int effect)
{
    return std::find(remoteeffects.begin(), remoteeffects.end(), effect) != remoteeffects.end();
}

// Dispatches on the effect number. Only assassin's own result is passed on; the other rituals
// report their failures to the player in the message and count as carried out.
int ritremote(ritualcast &r, int effect)
{
    switch (effect) {
    case 10040: arrows(r); break;
    case 10041: storm(r); break;
    // This one hands over the ordered province and the message slot directly instead of asking
    // rittarget here, since the work is only queued.
    case 10042: queuesending(r.cnr, static_cast<int32_t>(r.damage), com[r.cnr].orderarg[2], *r.msgslot); break;
    case 10049: whirlwind(r); break;
    case 10050: return assassin(r);
    case 10052: nightmare(r); break;
    case 10053: vengeance(r); break;
    case 10057: mindhunt(r); break;
    case 10062: manifestation(r); break;
    case 10064: disease(r); break;
    case 10070: shatter(r); break;
    case 10091: queuedfarkill(r); break;
    case 10092: convert(r); break;
    case 10094: beckoning(r); break;
    case 10098: monkeys(r); break;
    case 10102: horrorseed(r); break;
    case 10110: dreamattack(r); break;
    case 10113: silvercord(r); break;
    case 10119: stealthmonster(r); break;
    case 10136: curse(r); break;
    default: break;
    }
    return rit_go;
}

// Picks one nation hostile to the given one from those with living units in the province, or -1
// when there are none. Teammates are left out, and so are sneaking units unless includehidden is
// set.
int ewla(int nation, int lnr, int includehidden)
{
    // Static, so the counts outlive the call and must be cleared each time. It also means that two
    // calls must not overlap.
    static int count[MAXNATIONS];
    std::memset(count, 0, sizeof count);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &x = unit[u];
        if (x.lnr != lnr || x.hp <= 0 || x.owner < 0 || x.owner >= MAXNATIONS) continue;
        if (sameteam(x.owner, nation)) continue;
        if (!includehidden && issneaking(u)) continue;
        count[x.owner]++;
    }
    int best = -1, bestw = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (count[n] == 0) continue;
        // Each unit count is multiplied by a factor from 50 to 149, so size helps without
        // deciding: 10 units can reach 1490 and beat 20 units that rolled 1000, but an army three
        // times as large cannot lose to the smaller one.
        const int w = count[n] * (50 + rndn(100));
        dbg("ewla: p%d %d\n", n, w);
        if (w > bestw) {
            bestw = w;
            best = n;
        }
    }
    dbg("ewla: winner p%d %d\n", best, bestw);
    return best;
}

// A cold storm gains 2 per step of the cold scale, and any storm loses 4 in a cave. Strength 10 at
// cold 2 gives 14, and 11 against a commander, who gets 3 off in cold storms only.
int stormstrength(int strength, int coldscale, bool cold, bool cave, bool commander)
{
    const int s = strength + (cold ? 2 * coldscale : 0) - (cave ? 4 : 0);
    return cold && commander ? s - 3 : s;
}

// The given percentage keeps the result at start, so 100 or more means the wind goes nowhere. The
// same answer comes back when findpath has no province to offer, and whirlwind treats both as the
// victim being dropped at once.
int winddest(int start, int goal, int chance, int pathflags)
{
    if (rndn(100) < chance) return start;
    int ok = 0;
    const int step = findpath(0, start, goal, pathflags, &ok, nullptr);
    return step > 0 ? step : start;
}
