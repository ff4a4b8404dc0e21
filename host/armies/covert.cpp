// Covert operations: uprisings, infiltration, assassination, seduction,
// corruption and lures.
#include "host/armies/covert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/setup/aftermath.h"
#include "units/remove.h"
#include "events/nbors.h"
#include "host/armies/comstats.h"
#include "host/hostbattle.h"
#include "host/mounts/groups.h"
#include "host/provinces/landzero.h"
#include "host/scenes/tavern.h"
#include "battle/units/monchange.h"
#include "newgame/gangs.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/scorelist.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/armies/longmarch.h"
#include "world/armies/moveflags.h"
#include "world/host/hostquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/scales.h"
#include "world/tables/worldrecs.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"
#include "world/armies/squad.h"

namespace {

constexpr ukey k_warning = static_cast<ukey>(1059);
constexpr ukey k_succubus = static_cast<ukey>(210);
constexpr ukey k_beauty = static_cast<ukey>(218);
constexpr ukey k_seduceres = static_cast<ukey>(162);
constexpr ukey k_corrupt = static_cast<ukey>(224);
constexpr ukey k_web = static_cast<ukey>(679);
constexpr ukey k_beckon = static_cast<ukey>(247);
constexpr uint64_t tb_special = uint64_t{1} << 29;
constexpr uint64_t tb_seabit = uint64_t{1} << 2;

// Uprisings per province in the current run of host_assassin, which zeroes the table; uprising
// reads it so that only the first one in a province sends a message.
uint8_t uprisings[MAXLAND];

int attr(int u, ukey k) { return static_cast<int>(unitattr(u, k, 1)); }

// Gives the new message's index, or -1 when there is no nation to tell or no message was made;
// append and refer accept that -1 and do nothing. The meaning of ref goes with type: types 1 and 4
// are given a province here, type 2 a commander.
int tell(int nation, int type, int ref, const char *text)
{
    if (nation < 0) return -1;
    const int m = newmsg(-1, nation, type, ref);
    // The text goes through "%s" because it is already formatted; a percent sign in a commander's
    // name must not be read as a format again.
    if (m >= 0) t2msg(m, "%s", text);
    return m;
}

void append(int m, const char *fmt, const char *arg)
{
    if (m < 0) return;
    const size_t n = std::strlen(msg[m].text);
    // Writes from the old terminator on, with only the rest of the buffer as its limit, so a long
    // addition is cut off instead of running past the text.
    std::snprintf(msg[m].text + n, MSGTEXTLEN - n, fmt, arg);
}

void hide(comrec &k)
{
    // Ends a covert attempt: the order is used up and its argument cleared, so the attempt is not
    // repeated unless it is ordered again.
    k.hostorder = ho_hide;
    k.orderarg[0] = 0;
}

const char *he(int u) { return isfemale(u) ? "she" : "he"; }
const char *He(int u) { return isfemale(u) ? "She" : "He"; }
const char *his(int u) { return isfemale(u) ? "her" : "his"; }
const char *him(int u) { return isfemale(u) ? "her" : "him"; }

}  // namespace

// A commander for a covert attack: alive here, on his own, of another team
// and not sneaking; inside a fort held against its province only for one who
// scales walls or flies.
static int covertvictim(int cnr)
{
    const int au = com[cnr].unr;
    const int lnr = unit[au].lnr, nat = unit[au].owner;
    const landrec &x = land[lnr];
    // Worked out once for the acting commander, since it does not depend on the candidate.
    const bool reach = attr(au, ukey::scalewalls) > 0 || canflymounted(au, 0) >= 1;
    int pick[1000], n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS && n < 1000; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != lnr || unit[u].master >= 0) continue;
        if (sameteam(unit[u].owner, nat) || issneaking(u)) continue;
        // Neither side of this test changes within the loop. Where fort and province have
        // different owners, a commander without reach therefore finds nobody at all, and the
        // function returns -1.
        if (x.fortowner != x.owner && !reach) continue;
        pick[n++] = c;
    }
    // An even draw among the candidates collected, which stop at 1000.
    return n == 0 ? -1 : pick[rndn(n)];
}

namespace {

// The attack on one commander, fought in province 0 made a copy of lnr.
int covertbattle(int attacker, int victim, int lnr, bool sea, bool mounts)
{
    // Province 0 is only a stage. The order matters: copy the province, move both commanders in,
    // fight, move both back, and clear province 0 last, when neither of them stands there any
    // more.
    replicateland(lnr);
    landmap[0].terrain |= tb_special;
    if (sea) landmap[0].terrain |= tb_seabit;
    const int vnat = unit[com[victim].unr].owner;
    // The copy belongs wholly to the victim's nation, whoever holds the real province or its fort;
    // the real record is not touched.
    land[0].owner = land[0].fortowner = static_cast<int16_t>(vnat);
    // Replaces the covert order for the length of the fight. The callers finish with hide, which
    // sets the order again, so anything they need from the old order must be read before this
    // call.
    com[attacker].hostorder = ho_defend;
    movetoland(attacker, lnr, 0, 0);
    movetoland(victim, lnr, 0, 1);
    if (mounts) encmount_split(0);
    // comstats has room for one commander, and the victim gets it. The acting commander keeps his
    // own battle order and squad values in force; only his position is set aside, by hand, in ax
    // and ay.
    savecomstats(victim);
    const int8_t ax = com[attacker].comx, ay = com[attacker].comy;
    com[attacker].comx = com[attacker].comy = 0;
    // Cleared so that a finder left by an earlier battle is not taken for this one's when
    // assassinate or seduce compares batfinder with the two nations.
    batfinder = -1;
    // Fought in province 0 without castle mode and without messages of its own, with lnr as the
    // home province; the callers write the messages and attach the returned seed to them.
    const int seed = host_battle(0, 0, 0, lnr);
    // Undoes the split while the groups are still in province 0, before they are moved home.
    if (mounts) encmount_rejoin(0);
    restorecomstats();
    com[attacker].comx = ax;
    com[attacker].comy = ay;
    movetoland(attacker, 0, lnr, 2);
    movetoland(victim, 0, lnr, 2);
    killand(0);
    return seed;
}

void refer(int m, int seed, int lnr)
{
    // The seed and province replace the reference given when the message was made, which was
    // before the battle had a seed.
    if (m < 0) return;
    msg[m].ref[0] = seed;
    msg[m].ref[1] = lnr;
}

void uprising(comrec &k, int lnr)
{
    landrec &x = land[lnr];
    // Unrest grows with each uprising, up to 500, even when no message follows: at 495, a roll of
    // 12 gives 500 and not 507.
    x.unrest = static_cast<int16_t>(std::min(500, x.unrest + drn(20)));
    // The count is read before it is raised, so the first uprising sees 0 and goes on to the
    // message, while later ones in the same province stop here.
    if (uprisings[lnr]++ > 0) return;
    char t[300];
    std::snprintf(t, sizeof t, "The unrest in %s is increasing. This could be the work of enemy spies.", x.name);
    tell(x.fortowner, 1, lnr, t);
    (void)k;
}

void infiltrate(int c, int lnr)
{
    comrec &k = com[c];
    const int u = k.unr, nat = unit[u].owner;
    const landrec &x = land[lnr];
    char t[400];
    // Worth trying only where the fort's owner has his own capital. A capital taken by another
    // nation fails the test, because the new owner's capital entry names a different province.
    if (x.fortowner > 4 && kingdom[x.fortowner].capital == lnr) {
        // Rolls of 50 to 99 succeed, which is half of them. The commander's order is left as it is
        // on either result.
        if (rndn(100) >= 50) {
            // One kind of graph is opened for whoever succeeds; a magic user adds kind 3 and a
            // priest kind 5, and one who is both gets all three.
            setteamgraphknow(nat, x.fortowner, turn, 0);
            if (magicuser(c)) setteamgraphknow(nat, x.fortowner, turn, 3);
            if (compriestlevel(c) > 0) setteamgraphknow(nat, x.fortowner, turn, 5);
            std::snprintf(t, sizeof t, "The infiltration of %s was successful. You now know the history of its "
                                       "development.", x.name);
            tell(nat, 1, lnr, t);
        } else {
            std::snprintf(t, sizeof t, "The infiltration of %s failed. %s was exposed and had to abort the "
                                       "infiltration.", x.name, k.name);
            tell(nat, 1, lnr, t);
            tell(x.fortowner, 1, lnr, "An enemy spy tried to infiltrate the capital, but the attempt was discovered in "
                                      "time. The spy managed to escape and might try again.");
        }
        return;
    }
    std::snprintf(t, sizeof t, "The infiltration of %s failed. Infiltration in this province is pointless.", x.name);
    tell(nat, 1, lnr, t);
    // A pointless infiltration gives up its order, unlike one that was merely discovered.
    k.hostorder = ho_defend;
    k.orderarg[0] = 0;
}

void assassinate(int c, int lnr)
{
    comrec &k = com[c];
    const int au = k.unr, nat = unit[au].owner;
    char t[1200];
    const int v = covertvictim(c);
    // Stays -1 when there is no victim, so the tests below must check v before they use vu as an
    // index.
    const int vu = v >= 0 ? com[v].unr : -1;
    // The warning value is a percentage: at 30, rolls of 0 to 29 warn the victim and no battle is
    // fought.
    if (v >= 0 && rndn(100) < attr(vu, k_warning)) {
        std::snprintf(t, sizeof t, "%s was warned of an impending assassination attempt and took steps to prevent it.",
                      com[v].name);
        tell(unit[vu].owner, 4, lnr, t);
        std::snprintf(t, sizeof t, "%s tried to assassinate %s, but he got warned at the last moment and the attempt "
                                   "had to be aborted.", k.name, com[v].name);
        tell(nat, 4, lnr, t);
    } else if (v < 0 || unit[vu].hp <= 0 || unit[vu].lnr != lnr || sameteam(unit[vu].owner, nat)) {
        std::snprintf(t, sizeof t, "%s did not find any enemy commander to assassinate.", k.name);
        tell(nat, 2, c, t);
    } else {
        dbg("  %s trying to assassinate %s in land %s\n", k.name, com[v].name, land[lnr].name);
        char scene[500];
        tavernscene(c, v, 0, scene, sizeof scene);
        // Read before the battle, so that the comparison with batfinder below does not depend on
        // what is left of the victim's unit record.
        const int vnat = unit[vu].owner;
        std::snprintf(t, sizeof t, "%s was the victim of an assassination attempt.\nThe attack occured %s", com[v].name,
                      scene);
        // Both messages are made before the fight and their indexes kept; the battle reference and
        // any text about a found item are added once the result is known.
        const int mv = tell(vnat, 4, lnr, t);
        std::snprintf(t, sizeof t, "%s tried to assassinate %s.\nThe attempt occured %s", k.name, com[v].name, scene);
        const int ma = tell(nat, 4, lnr, t);
        // Of the covert battles, only assassination has mounts split off before the fight and
        // rejoined after it.
        const int seed = covertbattle(c, v, lnr, false, true);
        refer(mv, seed, lnr);
        refer(ma, seed, lnr);
        if (batfinder == vnat) append(mv, "\n\nThe assassin carried something interesting. %s", batfoundtext);
        if (batfinder == nat) append(ma, "\n\nThe victim carried something interesting. %s", batfoundtext);
    }
    hide(k);
}

// Where a seducer takes the victim: a friendly neighbour both may enter, or
// for a flyer his own capital; -1 none.
int getaway(int c, int v, int lnr)
{
    const int au = com[c].unr, vu = com[v].unr, nat = unit[au].owner;
    // Neighbours are drawn at random, repeats included, until one fits or the tries run out. Both
    // must be able to make the step, since the seducer and his victim travel together.
    for (int t = 0; t < 1000; t++) {
        const int d = randpassnbor(lnr);
        if (d <= 0) break;
        if (sameteam(land[d].owner, nat) && unitcanstep(au, lnr, d) && unitcanstep(vu, lnr, d)) return d;
    }
    // The flight home ignores distance and asks nothing of the victim here; seduce compares the
    // two sizes for it. The capital must be held by the nation itself, an ally's hold is not
    // enough.
    const int cap = kingdom[nat].capital;
    if (canflymounted(au, 0) >= 1 && cap > 0 && cap < MAXLAND && land[cap].owner == nat) return cap;
    return -1;
}

void seduce(int c, int lnr)
{
    comrec &k = com[c];
    const int au = k.unr, nat = unit[au].owner;
    // Kept from the start, because covertbattle overwrites hostorder.
    const bool corrupt = k.hostorder == ho_corrupt;
    const char *word = corrupt ? "corruption" : "seduction";
    const char *doer = corrupt ? "corrupter" : "seducer";
    const char *done = corrupt ? "corrupted" : "seduced";
    const char *verb = corrupt ? "corrupt" : "seduce";
    // R is set against the victim's magic resistance and C against his morale. The blocks below
    // override each other in turn, so the last that applies wins, and a corrupter uses his
    // corruption value whatever else he has.
    int R = 16, C = 10;
    if (attr(au, k_succubus) > 0) {
        R = attr(au, k_seduceres) + 15;
        C = attr(au, k_succubus) + attr(au, k_beauty);
    }
    if (attr(au, ukey::seduce) > 0) {
        R = 99;
        C = attr(au, ukey::seduce) + attr(au, k_beauty);
    }
    if (corrupt) {
        R = 99;
        C = attr(au, k_corrupt);
    }
    char t[1500];
    const int v = covertvictim(c);
    if (v < 0) {
        std::snprintf(t, sizeof t, "%s did not find any enemy commander.", k.name);
        tell(nat, 2, c, t);
        hide(k);
        return;
    }
    const int vu = com[v].unr, vnat = unit[vu].owner;
    // The way out is settled before any roll, so a commander with nowhere to go risks neither
    // discovery nor a battle.
    const int dest = getaway(c, v, lnr);
    if (dest < 0) {
        std::snprintf(t, sizeof t, "With nowhere to run with the victim afterwards, %s aborted the seduction attempt.",
                      k.name);
        tell(nat, 2, c, t);
        hide(k);
        return;
    }
    // Also true when the neighbour drawn by getaway happens to be the capital, so the size rule
    // applies there too.
    const bool tocapital = dest == kingdom[nat].capital;
    bool notinterested = false;
    // The outcome: 1 taken away, 0 resisted without a fight, -1 refused with a battle, -2 refused
    // but the seducer not betrayed, -3 a battle because the victim cannot be carried off, -4
    // warned beforehand. Later tests overwrite earlier ones.
    int u = 0;
    const int mr = getmr(vu) + drnsum(6, 2);
    // A tie goes to the victim. With R at 16, resistance 15 and a roll of 12 make 27; the other
    // side's roll of 11 also makes 27, so u stays 0 for now.
    if (mr < drnsum(6, 2) + R) {
        if (tocapital && getsize(au) < getsize(vu)) u = -3;
        else if (!corrupt && (isfemale(au) ? isfemale(vu) : !isfemale(vu))) {
            u = -1;
            notinterested = true;
        } else if (isgod(vu)) u = -1;
        else if (isimmobile(vu)) u = -3;
        else u = 1;
    }
    const int S = drnsum(6, 2) + C;
    const int M = getmorale(vu) + drnsum(6, 2);
    // Runs whatever the resistance test gave, so even a 0 can turn into a battle here. With S at
    // 20, M from 20 to 25 gives -2 and M of 26 gives -1. Corruption and an uninterested victim
    // skip the mild result.
    if (M >= S) u = (S < M - 5 || corrupt || notinterested) ? -1 : -2;
    // Tested last, so a warning overrides even a success and also prevents a battle.
    if (rndn(100) < attr(vu, k_warning)) u = -4;
    if (u == 1) {
        dbg("  %s succeeded seduction of %s in land %s\n", k.name, com[v].name, land[lnr].name);
        std::snprintf(t, sizeof t, "%s successfully %s %s. %s has been sneaked away to %s.", k.name, done, com[v].name,
                      He(vu), land[dest].name);
        tell(nat, 2, c, t);
        std::snprintf(t, sizeof t, "%s disappeared one night and was never seen again.", com[v].name);
        tell(vnat, 1, lnr, t);
        setulnr(vu, dest);
        charmentiregroup(vu, nat);
        // Drops whatever order the victim had; host_assassin would otherwise still come to it
        // later in its loop if his index is the higher one.
        com[v].hostorder = ho_defend;
        setulnr(au, dest);
        // He leaves without his squads. The links are cleared directly in his record, so the two
        // calls below must follow.
        for (int s = 0; s < COMSQUADS; s++) com[v].squad[s] = -1;
        comsquadschanged();
        fixsquadkeys();
    } else if (u == -2) {
        dbg("  %s just failed seduction of %s in land %s\n", k.name, com[v].name, land[lnr].name);
        std::snprintf(t, sizeof t, "%s tried to seduce %s, but %s could not shy away from %s duties. However %s did not "
                                   "want %s to get caught and did not give %s away.",
                      k.name, com[v].name, he(vu), his(vu), he(vu), k.name, him(au));
        tell(nat, 2, c, t);
    } else if (u == -4) {
        dbg("  %s warned from %s in land %s\n", k.name, com[v].name, land[lnr].name);
        std::snprintf(t, sizeof t, "%s tried to seduce %s, but %s got warned at the last moment and the seduction "
                                   "attempt had to be aborted.", k.name, com[v].name, he(vu));
        tell(nat, 2, c, t);
        std::snprintf(t, sizeof t, "%s was warned of an impending seduction attempt and took steps to prevent it.",
                      com[v].name);
        tell(vnat, 1, lnr, t);
    } else if (u == 0) {
        dbg("  %s failed seduction of %s in land %s\n", k.name, com[v].name, land[lnr].name);
        const bool female = unit[au].mnr >= 0 && (monster[unit[au].mnr].flags & mf_female);
        std::snprintf(t, sizeof t, "%s tried to project %s wonderful dreams at %s, but the target resisted and no real "
                                   "seduction could be done.", k.name, female ? "Her" : "His", com[v].name);
        tell(nat, 2, c, t);
    } else {
        dbg("  %s utterly failed seduction of %s in land %s\n", k.name, com[v].name, land[lnr].name);
        std::snprintf(t, sizeof t, "%s managed to resist an hostile %s attempt and a battle ensued.", com[v].name, word);
        const int mv = tell(vnat, 4, lnr, t);
        // Only -1 and -3 are left at this point, and both lead to a battle; the difference lies in
        // the message alone.
        if (u == -3)
            std::snprintf(t, sizeof t, "%s failed to %s %s due to logistical reasons and a battle ensued.", k.name, verb,
                          com[v].name);
        else if (notinterested || getmorale(vu) > 19)
            std::snprintf(t, sizeof t, "%s failed to %s %s and a battle ensued. In fact %s wasn't even remotely "
                                       "interested in the offer.", k.name, verb, com[v].name, com[v].name);
        else
            std::snprintf(t, sizeof t, "%s failed to %s %s and a battle ensued.", k.name, verb, com[v].name);
        const int ma = tell(nat, 4, lnr, t);
        const int seed = covertbattle(c, v, lnr, false, false);
        refer(mv, seed, lnr);
        refer(ma, seed, lnr);
        char what[120];
        // The doubled percent sign leaves a plain "%s" in the result, which append then fills with
        // the text of the find.
        std::snprintf(what, sizeof what, "\n\nThe unsuccessful %s carried something interesting. %%s", doer);
        if (batfinder == vnat) append(mv, what, batfoundtext);
        if (batfinder == nat) append(ma, "\n\nThe target carried something interesting. %s", batfoundtext);
    }
    hide(k);
}

void lure(int c, int lnr)
{
    comrec &k = com[c];
    const int au = k.unr, nat = unit[au].owner;
    const int v = covertvictim(c);
    // Unlike the other attempts on a commander, a lure that finds nobody ends without a message.
    if (v < 0) {
        hide(k);
        return;
    }
    const int vu = com[v].unr, vnat = unit[vu].owner;
    const bool web = attr(au, k_web) > 0;
    // A web value takes precedence; the beckoning value counts only without one. Either is used as
    // the strength of the pull against morale.
    const int L = web ? attr(au, k_web) : attr(au, k_beckon);
    dbg("lure by %s vs %s\n", k.name, com[v].name);
    char t[1500];
    bool ok = false, notinterested = false;
    if (unit[vu].hp > 0 && unit[vu].lnr == lnr && vnat != nat) {
        // Two of the same sex fail outright, without any roll, and notinterested selects the
        // colder message further down.
        if (isfemale(au) == isfemale(vu)) {
            notinterested = true;
        } else {
            // Both rolls must hold and the victim must not be a god. A tie favours the lurer: a
            // pull of 13 with L at 12 makes 25 and still succeeds against morale 13 with a roll of
            // 12.
            ok = true;
            const int pen = drnsum(6, 2) + 15 + spellpen(au, 7, 0);
            if (pen < getmr(vu) + drnsum(6, 2)) ok = false;
            const int pull = drnsum(6, 2) + L;
            if (pull < getmorale(vu) + drnsum(6, 2)) ok = false;
            if (isgod(vu)) ok = false;
        }
        dbg("ok %d, gen %d\n", ok ? 1 : 0, notinterested ? 1 : 0);
    }
    if (ok) {
        // What becomes of the lured victim: 0 he drowns, 2 he survives the water because he is
        // aquatic, 3 he tears the web. Both 2 and 3 end in a battle.
        int s;
        if (web) {
            const int hold = drnsum(6, 2) + 15;
            // Strength is tried before the water, so an aquatic victim who breaks free counts as
            // 3. A hold of 12 + 15 = 27 loses to strength 14 with a roll of 14, but keeps him if
            // he rolls 13.
            s = hold < getstr(vu) + drnsum(6, 2) ? 3 : unitaquatic(vu) ? 2 : 0;
        } else {
            s = unitaquatic(vu) ? 2 : 0;
        }
        dbg("  %s succeeded luring %s in land %s (surv %d)\n", k.name, com[v].name, land[lnr].name, s);
        if (s == 0) {
            if (web)
                std::snprintf(t, sizeof t, "%s successfully lured %s into the her webs and dragged him into the water "
                                           "where he drowned.", k.name, com[v].name);
            else
                std::snprintf(t, sizeof t, "%s successfully lured %s into the sea where he drowned.", k.name, com[v].name);
            tell(nat, 2, c, t);
            if (web && rndn(100) < 50)
                std::snprintf(t, sizeof t, "%s disappeared one night and was never seen again. This night some people "
                                           "say they saw a glimpse of an extraordinarily beautiful woman.", com[v].name);
            else if (!web && rndn(100) < 75)
                std::snprintf(t, sizeof t, "%s disappeared one night and was never seen again. This night some people "
                                           "heard the most beautiful song.", com[v].name);
            else
                std::snprintf(t, sizeof t, "%s disappeared one night and was never seen again.", com[v].name);
            tell(vnat, 1, lnr, t);
            // The death comes after the messages, which still take his name from the commander
            // record.
            slaygroup(vu);
            fixsquadkeys();
        } else {
            char a[1200], b[1200];
            const char *vn = com[v].name;
            if (s == 3) {
                std::snprintf(a, sizeof a, "%s successfully lured an enemy commander called %s into her web. "
                                           "Unfortunately he broke free from the web and a battle ensued.", k.name, vn);
                std::snprintf(b, sizeof b, "%s disappeared one night when he followed an enticing young woman. He "
                                           "suddenly found himself trapped in spider webs, but no web is strong enough "
                                           "to hold %s for long. After breaking free he attacked the woman that lured "
                                           "him into this trap.", vn, vn);
            } else if (web) {
                std::snprintf(a, sizeof a, "%s successfully lured an enemy commander called %s into her web. All seemed "
                                           "well as she dragged the helpless victim into the nearby pool of water. "
                                           "Unfortunately the victim later emerged unharmed from the water and "
                                           "attacked her.", k.name, vn);
                std::snprintf(b, sizeof b, "%s disappeared one night when he followed an enticing young woman. He "
                                           "suddenly found himself trapped in spider webs and dragged into a pool of "
                                           "water. Unable to drown, %s could free himself as the web started to "
                                           "dissolve. After breaking free he emerged from the water and attacked the "
                                           "woman that lured him into this trap.", vn, vn);
            } else {
                std::snprintf(a, sizeof a, "%s successfully lured an enemy commander called %s into the sea. "
                                           "Unfortunately he didn't drown and a battle ensued.", k.name, vn);
                std::snprintf(b, sizeof b, "%s disappeared one night and entered the sea. This night some people heard "
                                           "the most beautiful song. %s was disappointed to find a fish being instead of "
                                           "the beautiful female he had envisioned. He attacked her in rage and "
                                           "disappointment.", vn, vn);
            }
            const int ma = tell(nat, 4, lnr, a);
            const int mv = tell(vnat, 4, lnr, b);
            // Only a victim who came through the water fights with the sea bit set on the copied
            // province; one who tore the web fights on the terrain as copied.
            const int seed = covertbattle(c, v, lnr, s == 2, false);
            refer(ma, seed, lnr);
            refer(mv, seed, lnr);
        }
    } else {
        dbg("  %s failed luring %s in land %s\n", k.name, com[v].name, land[lnr].name);
        // Selects only the wording of the failure. A morale above 19 counts as no interest, the
        // same limit that seduce uses.
        const bool cold = notinterested || getmorale(vu) > 19;
        if (web) {
            std::snprintf(t, sizeof t, "%s encountered an alluring woman that tried to seduce %s. But %s did not leave %s "
                                       "post.", com[v].name, him(vu), com[v].name, his(vu));
            tell(vnat, 2, v, t);
            if (cold)
                std::snprintf(t, sizeof t, "%s failed to lure an enemy called %s into her trap. In fact %s wasn't "
                                           "attracted at all to this most beautiful song.", k.name, com[v].name,
                              com[v].name);
            else
                std::snprintf(t, sizeof t, "%s failed to lure %s into her trap.", k.name, com[v].name);
        } else {
            std::snprintf(t, sizeof t, "%s managed to resist a magically alluring song that was heard from the water.",
                          com[v].name);
            tell(vnat, 2, v, t);
            if (cold)
                std::snprintf(t, sizeof t, "%s failed to lure an enemy called %s into the water. In fact %s wasn't "
                                           "attracted at all to this most beautiful song.", k.name, com[v].name,
                              com[v].name);
            else
                std::snprintf(t, sizeof t, "%s failed to lure %s into the sea.", k.name, com[v].name);
        }
        tell(nat, 2, c, t);
    }
    hide(k);
}

}  // namespace

void host_assassin()
{
    std::fill(std::begin(uprisings), std::end(uprisings), 0);
    // Commanders act in index order and their unit, province and owner are read anew at each turn,
    // so earlier attempts count: one killed before his turn is passed over.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        const int u = k.unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        const int lnr = unit[u].lnr, nat = unit[u].owner;
        if (lnr < 1 || lnr >= MAXLAND) continue;
        // There must be someone to work against: the order is skipped only if both province and
        // fort belong to the commander's team. With an enemy in just one of them, as in a siege,
        // it goes ahead.
        if (sameteam(land[lnr].owner, nat) && sameteam(land[lnr].fortowner, nat)) continue;
        switch (k.hostorder) {
        case ho_uprising: uprising(k, lnr); break;
        case ho_infiltrate: infiltrate(c, lnr); break;
        case ho_assassinate: assassinate(c, lnr); break;
        // Both orders share one routine, which tells them apart by the commander's hostorder.
        case ho_seduce:
        case ho_corrupt: seduce(c, lnr); break;
        case ho_lure: lure(c, lnr); break;
        default: break;
        }
    }
}
