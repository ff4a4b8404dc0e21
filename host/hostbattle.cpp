// Battles in provinces during hosting.
#include "host/hostbattle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/engine/batrun.h"
#include "world/battle/battlefield.h"
#include "battle/setup/aftermath.h"
#include "battle/view/encmap.h"
#include "units/remove.h"
#include "gamefiles/tmpbattle.h"
#include "gamefiles/vcrfiles.h"
#include "battle/engine/battlecount.h"
#include "events/diplomacy/warlevel.h"
#include "events/engine/process.h"
#include "host/armies/forts.h"
#include "host/world/uncontrolled.h"
#include "orders/recqueue.h"
#include "host/check/bugtrap.h"
#include "host/mercs/mercs.h"
#include "world/host/hostquery.h"
#include "host/units/immortals.h"
#include "units/seasonshape.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "world/orders/comsel.h"
#include "world/orders/infolevel.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/armies/comlinks.h"
#include "world/armies/hostorder.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

// Works out who attacks and who defends in a province, fights the battle and carries its result
// into the world. host_battle drives it: choosesides names the two nations, a leaderless attacker
// scatters, an undefended place falls without a fight, and otherwise bystanders are held out, the
// world is parked in a temporary file and the battle runs on the small tables left. The world is
// then loaded back, and only after that do outcome and lq change owners, forts and unrest. The
// observer and battleknows tables are filled before the battle and read after it, so that order
// must be kept.
int32_t provbattles[2000];
int countcomsplain = 0;
int scatterplain = 0;
int16_t battlecauser = -1;
int16_t specialnation = -1;
int16_t publicbattle = 0;
int32_t replayseeds[REPLAYSEEDS];
int32_t replayseedidx = 0;

namespace {

constexpr int MAXOBS = MAXNATIONS;
// Bit numbers in the province's terrain word. Both lie above bit 31, so a mask for them has to be
// built from a 64-bit one, as host_battle does for the peace mark.
constexpr int tb_vast = 33;
constexpr int tb_peace = 39;
// Stands in a unit's lnr while it is kept out of the battle. Being negative it matches no
// province, and host_battle looks for exactly this value afterwards to put the units back.
constexpr int PLACE_HELD = -8;
constexpr int PLACE_RETREAT = -10;
// Also the size the addfind helper in outcome assumes for the buffer it is given, so a text passed
// to it must be exactly this long.
constexpr int REPORTLEN = 3000;

// 1 means the nation gets a replay and a report, 0 that it does not. The value 2 lives only inside
// markobservers.
uint8_t observer[MAXOBS];

bool terrbit(int lnr, int b) { return (landmap[lnr].terrain >> b) & 1; }

// Alive, in the province, standing alone or leading its group, and (outside
// the scratch province) not sneaking.
bool present(int u, int lnr)
{
    const unitrec &r = unit[u];
    if (r.hp <= 0 || r.lnr != lnr || r.master >= 0) return false;
    return lnr == 0 || !issneaking(u);
}

int hostorderof(int u)
{
    const int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS ? com[c].hostorder : -1;
}

// The order a unit fights under: a commander's own; a soldier's that of
// the commander whose squad he is in, when that commander stands beside
// him; a mount's that of its rider. -1 none.
int armyorderof(int u)
{
    // Climbs from a follower to the unit at the top of its chain, as from mount to rider. The
    // limit of eight steps ends the climb even if the master links form a ring.
    for (int i = 0; i < 8 && unit[u].master >= 0 && unit[u].master < MAXUNITS; i++) u = unit[u].master;
    if (unit[u].cnr >= 0) return hostorderof(u);
    const int c = getsquadcom(u);
    if (c < 0 || c >= MAXCOMS) return -1;
    const int cu = com[c].unr;
    // The squad leader counts only while he is in the same province; otherwise the soldier fights
    // under no order and the answer is -1.
    if (cu < 0 || cu >= MAXUNITS || unit[cu].lnr != unit[u].lnr) return -1;
    return com[c].hostorder;
}

// The nation of the first present unit that passes the test, -1 none.
// The test is a look at the unit's own fields and asked first: whether a
// unit is present asks its squad and stealth, which most units of a
// province never need.
template <class F>
int firstnation(int lnr, F want)
{
    // The answer depends on the order in which provunits lists the units: with several nations
    // that pass the test, the first one listed becomes the side.
    for (int u : provunits(lnr))
        if (want(u) && present(u, lnr)) return unit[u].owner;
    return -1;
}

bool haspresent(int lnr, int nation)
{
    // firstnation answers with the owner, so nation 0 counts as found, while a nation of -1 can
    // never be present.
    return firstnation(lnr, [nation](int u) { return unit[u].owner == nation; }) >= 0;
}

int firstally(int lnr, int owner)
{
    // The owner itself is left out, so the answer is a different nation of the same team or -1.
    return firstnation(lnr, [owner](int u) { return unit[u].owner != owner && sameteam(unit[u].owner, owner); });
}

// Leaves -1 for a side nobody fills. A defender without an attacker means there is nothing to
// fight; an attacker without a defender takes the place unopposed. Mode 1 storms the fort, while
// the other modes fight for the open province, where a fort changes who may stand for either side.
void choosesides(int lnr, int castlemode, int *def, int *att)
{
    const landrec &l = land[lnr];
    const int owner = l.owner, fort = l.fortowner;
    const bool hasfort = l.fortnr > 0;
    *def = *att = -1;
    if (!hasfort) {
        // For an owner numbered 5 or above a positive pd is enough to defend with no unit there. A
        // lower-numbered owner needs a unit present, and failing that an ally steps in.
        if (l.pd > 0 && owner >= 5) {
            *def = owner;
        } else if (haspresent(lnr, owner)) {
            *def = owner;
            dbg("defender: landowner %s\n", nationname(owner, 0));
        } else {
            *def = firstally(lnr, owner);
            if (*def >= 0) dbg("defender: landally %s\n", nationname(*def, 0));
        }
        // Mode 3 sets team ties aside: a teammate of the owner can be the attacker. In the other
        // modes only a nation outside the owner's team can.
        if (castlemode == 3)
            *att = firstnation(lnr, [owner](int u) { return unit[u].owner != owner; });
        else
            *att = firstnation(lnr, [owner](int u) { return !sameteam(unit[u].owner, owner); });
        return;
    }
    if (castlemode == 1) {
        // A fort held by a nation numbered 5 or above has a defender even with no unit present.
        // The unopposed capture in undefended is therefore reached only for a lower-numbered
        // holder with nobody there.
        if (fort >= 5 || haspresent(lnr, fort)) *def = fort;
        *att = firstnation(lnr, [fort](int u) {
            // Only commanders are asked here. Soldiers and other units of the attacker are sorted
            // out later by holdout, which looks up the order of the army each belongs to.
            return unit[u].cnr >= 0 && !sameteam(unit[u].owner, fort) && hostorderof(u) == ho_stormcastle;
        });
        return;
    }
    // The owner holds the fort too, so units inside do not by themselves defend the open province:
    // it takes a positive pd or a present commander on patrol. Failing both, an ally defends, or
    // nobody does and the province can fall while the fort stands.
    if (fort == owner) {
        if (l.pd > 0)
            *def = owner;
        else if (firstnation(lnr, [owner](int u) {
                     return unit[u].owner == owner && unit[u].cnr >= 0 && hostorderof(u) == ho_patrol;
                 }) >= 0)
            *def = owner;
        else
            *def = firstally(lnr, owner);
        *att = firstnation(lnr, [owner](int u) { return !sameteam(unit[u].owner, owner); });
        return;
    }
    *def = haspresent(lnr, owner) ? owner : firstally(lnr, owner);
    // The province is besieged, as land and fort have different owners. In mode 2 the attacker
    // comes from outside and is neither of the owner's team nor the fort's holder; in the other
    // modes left here it is the holder breaking out, which needs a present commander with that
    // order.
    if (castlemode == 2)
        *att = firstnation(lnr, [owner, fort](int u) {
            return !sameteam(unit[u].owner, owner) && unit[u].owner != fort;
        });
    else
        *att = firstnation(lnr, [fort](int u) {
            return unit[u].owner == fort && unit[u].cnr >= 0 && hostorderof(u) == ho_breaksiege;
        });
}

// The nation's commanders present in the province. A commander's unit
// names it back (cnr), so the province's own units are asked rather than
// every commander of the world, twice for each province of each mode.
int countcoms(int lnr, int nation)
{
    int n = 0;
    // Both roads must give the same count, because an attacker with no commander scatters instead
    // of fighting.
    if (countcomsplain) {
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = com[c].unr;
            if (u >= 0 && u < MAXUNITS && unit[u].owner == nation && present(u, lnr)) n++;
        }
        return n;
    }
    for (const int u : provunitsnow(lnr)) {
        const int c = unit[u].cnr;
        // A unit whose commander record names some other unit is passed over, since the walk over
        // all commanders would not count it either.
        if (c < 0 || c > highestcom || c >= MAXCOMS || com[c].unr != u) continue;
        if (unit[u].owner == nation && present(u, lnr)) n++;
    }
    return n;
}

bool canreceive(int nation) { return nation >= 0 && nation < MAXNATIONS && kingdom[nation].controller != 0; }

void report(int nation, int type, int ref, int ref2, const char *text)
{
    // Nations out of range or with controller 0 are dropped quietly, so callers may pass an old
    // owner or a losing side without checking it.
    if (!canreceive(nation)) return;
    const int m = newmsg(-1, nation, type, ref);
    if (m < 0) return;
    // A second reference of 0 is not written, so a report about province 0 keeps whatever newmsg
    // put there.
    if (ref2 != 0) msg[m].ref[1] = ref2;
    // The text goes through "%s" because it carries names and find texts; a percent sign in one of
    // them would otherwise be read as a format.
    t2msg(m, "%s", text);
}

// host_battle asks this before the battle and godslain asks it again afterwards; a god alive the
// first time and gone the second fell in between.
bool pretenderalive(int nation) { return nation >= 0 && nationgodcom(nation, 0) >= 0; }

// Moves every living unit that takes no part to PLACE_HELD. It must run before fillbattleknows and
// parkworld, since both tell who is on the field by lnr alone.
void holdout(int lnr, int def, int att, int castlemode)
{
    const landrec &l = land[lnr];
    const bool hasfort = l.fortnr > 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.lnr != lnr) continue;
        if (r.hp <= 0) {
            // A dead unit without a master is taken off the map, while a dead follower keeps its
            // place. Each change of lnr is followed by unitplaced, so the units by place stay in
            // step with the table.
            if (r.master == -1) {
                r.lnr = -1;
                unitplaced(u);
            }
            continue;
        }
        // The first reason that fits decides. In a field battle the fort holder's units stay
        // inside unless their army breaks the siege or patrols; in a storm the attacker's units
        // stay out unless their army storms. A soldier whose squad leader only patrols is
        // therefore held out of the storm.
        const char *why = nullptr;
        if (r.owner != def && r.owner != att)
            why = "  creature %s removed from combat\n";
        else if (lnr != 0 && issneaking(u))
            why = "  sneaker %s removed from combat\n";
        else if (hasfort && castlemode != 1 && r.owner == l.fortowner &&
                 armyorderof(u) != ho_breaksiege && armyorderof(u) != ho_patrol)
            why = "  coward %s removed from combat (c=%d)\n";
        else if (castlemode == 1 && r.owner == att && armyorderof(u) != ho_stormcastle)
            why = "  non-sieger %s removed from combat\n";
        if (!why) continue;
        dbg2(why, unitname(u), r.cnr);
        r.lnr = PLACE_HELD;
        unitplaced(u);
    }
}

// Everything that does not take part goes to the temporary file; the
// tables then hold only the battle.
void parkworld(int lnr, char *path, int size)
{
    dbg("  saving unused units\n");
    // Nearly every unit leaves the tables now and comes back after the
    // battle: the units by place are taken anew when next asked, rather
    // than refiled one by one twice over.
    unitsmoved();
    // The path is handed back through the caller's buffer, because restoreworld needs it to open
    // and then delete the same file.
    std::snprintf(path, size, "%s/tmp_fl", temppath);
    FILE *f = std::fopen(path, "wb");
    if (!f) fatal("Can't create temp file: %s/tmp_fl", temppath);
    // The saving has to come before the two erasing loops, as the cleared records can only come
    // back from this file.
    parkfor(lnr, f);
    std::fclose(f);
    dbg("  erase non participating units\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].lnr != lnr || unit[u].hp <= 0) clearunit(u);
    dbg("  erase non participating coms\n");
    // Runs after the units are cleared, because a commander is judged by the hp of his unit. One
    // whose unit was erased above goes with it.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) clearcom(c);
    }
    while (highestunit >= 0 && unit[highestunit].hp <= 0 && unit[highestunit].mnr <= 0) highestunit--;
    while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
    // Both marks now point at the last slot still used, so loops bounded by them walk only the
    // battle's records. An empty table gives -1.
    dbg("  recalc highcom highunit -> %d %d\n", highestcom, highestunit);
}

void restoreworld(const char *path)
{
    FILE *f = std::fopen(path, "rb");
    // There is no way on without the file: at this point the tables hold only the battle's own
    // units.
    if (!f) fatal("h_b: Cannot open tmp file");
    // The parked units come back all at once (see parkworld).
    unitsmoved();
    loadfor(f);
    std::fclose(f);
    std::remove(path);
    // Squad answers kept from the battle were worked out on the reduced tables and do not hold for
    // the full ones.
    clearsquadcache();
}

}  // namespace

int newbattleseed()
{
    // Draws again while the seed is in the ring. At most 1000 of the 999000 values are barred, so
    // a free one turns up quickly. Slots still at 0 bar nothing, as the smallest seed is 1.
    for (;;) {
        const int s = 1 + seamrand() % 999000;
        bool used = false;
        for (int k = 0; k < REPLAYSEEDS; k++) used = used || replayseeds[k] == s;
        if (used) continue;
        // Overwrites the oldest seed once the ring is full; after slot 999 the index returns to 0.
        replayseeds[replayseedidx] = s;
        replayseedidx = (replayseedidx + 1) % REPLAYSEEDS;
        return s;
    }
}

namespace {

// Works in three passes: mark the entitled nations, extend the mark to their teammates, then drop
// those that cannot receive. Say nation 7 fights with controller 2 while comptrn is off, and
// nation 9 with controller 1 is its teammate: 7 gets a 2, 9 gets a 1 through it, and 7 falls back
// to 0.
void markobservers(int lnr, int def, int att)
{
    std::memset(observer, 0, sizeof observer);
    for (int n = 5; n < MAXNATIONS; n++) {
        const bool marked = (infolevel(lnr, n) & il_battles) || n == def || n == att || publicbattle ||
                            n == battlecauser;
        if (!marked) continue;
        const int ctl = kingdom[n].controller;
        if (ctl == 1 || (ctl == 2 && settings.comptrn)) observer[n] = 1;
        else if (ctl != 0) observer[n] = 2;  // marked, not yet a receiver
    }
    for (int n = 5; n < MAXNATIONS; n++) {
        // A nation holding a 2 counts here too, which is why the mark is kept until the last pass:
        // its teammates may watch although it cannot.
        if (!observer[n]) continue;
        for (int m = 5; m < MAXNATIONS; m++) {
            if (observer[m] == 1 || m == n || !sameteam(n, m)) continue;
            const int ctl = kingdom[m].controller;
            if (ctl == 1 || (ctl == 2 && settings.comptrn)) observer[m] = 1;
        }
    }
    for (int n = 5; n < MAXNATIONS; n++)
        if (observer[n] == 2 || (observer[n] && kingdom[n].controller == 2 && !settings.comptrn)) observer[n] = 0;
}

// Every road out of a battle ends here: a band whose boss fell ends with
// its men at once, units whose squad leader fell or stands elsewhere leave
// the squad, and the turn screen's picks are dropped.
void settle()
{
    mercbossdeath();
    fixsquads(1);
    clearcomsel();
}

// The battle's knowledge: the nations that stand on the field once the
// bystanders are held out. Every watcher learns of them after the battle.
uint8_t battleknows[MAXNATIONS];

// Has to be taken before the fight: a nation whose units all fall would be missing from a count
// made afterwards.
void fillbattleknows(int lnr)
{
    std::memset(battleknows, 0, sizeof battleknows);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp > 0 && r.lnr == lnr && r.owner >= FIRSTPLAYABLE && r.owner < MAXNATIONS) battleknows[r.owner] = 1;
    }
}

void learnbattleknows()
{
    for (int n = FIRSTPLAYABLE; n < MAXNATIONS && n < MAXOBS; n++) {
        if (!observer[n]) continue;
        // Taking the larger value means a battle can add knowledge but never lower what a nation
        // already knows.
        for (int m = FIRSTPLAYABLE; m < MAXNATIONS; m++)
            kingdom[n].kset2[m] = std::max(kingdom[n].kset2[m], battleknows[m]);
    }
}

void disperse(int lnr, int att)
{
    int fled = 0, deserted = 0;
    // The clean-up of every squad after the band (settle) drops the squads
    // it leaves empty: nothing between asks what they hold.
    const int all = disperseunits(lnr, att, &fled, &deserted, !scatterplain);
    char text[600];
    std::snprintf(text, sizeof text,
                  "There were %d leaderless unit in the hostile province %s. %d units have retreated to "
                  "neighboring provinces and %d units have deserted.\n",
                  all, land[lnr].name, fled, deserted);
    // Only the owner of the scattered band is told; the province's holder gets no message.
    report(att, 1, lnr, 0, text);
}

void undefended(int lnr, int castlemode, int att)
{
    landrec &l = land[lnr];
    const bool hasfort = l.fortnr > 0;
    char text[600];
    if (hasfort && castlemode == 1) {
        dbg("  Undefended castle conquered\n");
        // The old holder is noted and both messages are written before the conquest, which changes
        // the very owners the texts depend on.
        const int old = l.fortowner;
        std::snprintf(text, sizeof text,
                      "We have now taken control of the fortress in %s. Our forces met no resistance.\n", l.name);
        report(att, 1, lnr, 0, text);
        std::snprintf(text, sizeof text, "Our undefended fortress in %s has been conquered by the enemy.\n", l.name);
        report(old, 1, lnr, 0, text);
        conquerfort(lnr, att);
        return;
    }
    dbg("  Undefended land %d was conquered by %d\n", lnr, att);
    const int old = l.owner;
    const bool ownerholdsfort = hasfort && l.fortowner == old;
    // The fort is mentioned to the loser only if no battle has been fought here in this host step;
    // after one, the plain text is used.
    if (ownerholdsfort && provbattles[lnr] == 0)
        std::snprintf(text, sizeof text,
                      "Our undefended province %s has been conquered by the enemy, but our fort located here "
                      "still stands.\n\n",
                      l.name);
    else
        std::snprintf(text, sizeof text, "Our undefended province %s has been conquered by the enemy.\n\n", l.name);
    report(old, 1, lnr, 0, text);
    // Chooses by who holds the fort: none, the conqueror's team, whose siege is thereby lifted, or
    // an enemy who still has to be besieged.
    if (!hasfort)
        std::snprintf(text, sizeof text,
                      "We have now taken control of the province %s. Our forces met no resistance.\n\n", l.name);
    else if (sameteam(l.fortowner, att))
        std::snprintf(text, sizeof text,
                      "We have now taken control of the province %s. Our forces met no resistance and the fort in "
                      "the province is no longer besieged.\n\n",
                      l.name);
    else
        std::snprintf(text, sizeof text,
                      "We have now taken control of the province %s. Our forces met no resistance, but there is "
                      "still an enemy fort in the province that has to be besieged and conquered.\n\n",
                      l.name);
    report(att, 1, lnr, 0, text);
    lq(lnr, att);
}

// Runs on the restored world but before ownership changes, so it can still read from land who held
// what. Each branch writes the texts for both sides first and calls conquerfort or lq last;
// messages go out at the end.
void outcome(int lnr, int castlemode, int def, int att, int winner, int withmsgs, int seed)
{
    landrec &l = land[lnr];
    const char *name = l.name;
    const bool hasfort = l.fortnr > 0;
    char a[REPORTLEN] = "", d[REPORTLEN] = "";
    // Set for battles over a fort, whose two sides are told the result even when withmsgs is off.
    // Other watchers are told only with withmsgs.
    bool always = false;
    const bool attfind = batfinder == att, deffind = batfinder == def;
    auto addfind = [](char *t, bool finder) {
        if (!finder) return;
        const size_t n = std::strlen(t);
        std::snprintf(t + n, REPORTLEN - n, "\nAfter the battle something interesting was found on the battlefield. %s",
                      batfoundtext);
    };
    if (winner == att) {
        if (castlemode == 1) {
            always = true;
            std::snprintf(a, sizeof a, "There was a battle at the fortress of %s.\n\nWe captured the fortress!\n", name);
            addfind(a, attfind);
            std::snprintf(d, sizeof d,
                          "There was a battle at our fortress in %s.\n\nThe Enemy captured our fortress!\n", name);
            templemsg(a, sizeof a, att, lnr, def);
            conquerfort(lnr, att);
        } else if (lnr == 0) {
            // Province 0 has no owner to change, so a win there yields only a text.
            std::snprintf(a, sizeof a, "There was a battle in %s.\n", name);
            addfind(a, attfind);
            std::snprintf(d, sizeof d, "There was a battle in %s.\n", name);
        } else if (!hasfort) {
            std::snprintf(a, sizeof a,
                          "There was a battle in %s.\n\nThe province previously owned by %s has been conquered by "
                          "our forces.\n",
                          name, nationname(def, 0));
            addfind(a, attfind);
            std::snprintf(d, sizeof d,
                          "There was a battle in %s.\n\nOur military force has been beaten by a stronger force from "
                          "%s. The enemy now controls our province.\n",
                          name, nationname(att, 0));
            // Comes before lq, which may take the temple down and makes the attacker the owner.
            templemsg(a, sizeof a, att, lnr, def);
            lq(lnr, att);
        } else if (l.fortowner == att) {
            // The attacker already holds the fort, so this was a break-out: winning makes it owner
            // of the land around it as well.
            std::snprintf(a, sizeof a, "There was a battle in %s.\n\nThe sieging force has been beaten by our forces.\n",
                          name);
            addfind(a, attfind);
            std::snprintf(d, sizeof d,
                          "There was a battle in %s.\n\nOur sieging force has been beaten by a stronger enemy force. "
                          "The enemy is now in full control of this province.\n",
                          name);
            lq(lnr, att);
        } else {
            std::snprintf(a, sizeof a,
                          "There was a battle in %s.\n\nMost of the province has been conquered by our forces, but "
                          "there is an enemy fortress here that has to be besieged and conquered.\n",
                          name);
            addfind(a, attfind);
            // Only a defender who holds the fort is told that it still stands; an ally or besieger
            // who lost the field gets the plain text.
            if (l.fortowner == def)
                std::snprintf(d, sizeof d,
                              "There was a battle in %s.\n\nOur patrolling forces have been beaten by the enemy, but "
                              "we still have our fortress.\n",
                              name);
            else
                std::snprintf(d, sizeof d, "There was a battle in %s.\n\nOur forces there have been beaten by the enemy.\n",
                              name);
            lq(lnr, att);
        }
    } else if (winner == def) {
        if (castlemode == 1) {
            always = true;
            std::snprintf(a, sizeof a,
                          "There was a battle at the fortress of %s.\n\nWe failed to capture the fortress!\n", name);
            std::snprintf(d, sizeof d,
                          "There was a battle at our fortress in %s.\n\nWe successfully defended our fortress!\n", name);
            addfind(d, deffind);
        } else if (lnr == 0) {
            std::snprintf(a, sizeof a, "There was a battle in %s.\n", name);
            std::snprintf(d, sizeof d, "There was a battle in %s.\n", name);
            addfind(d, deffind);
        } else {
            std::snprintf(a, sizeof a, "There was a battle in %s.\n\nOur forces were beaten by the defending forces of %s.\n",
                          name, nationname(def, 0));
            std::snprintf(d, sizeof d, "There was a battle in %s.\n\nOur forces defeated the attacking force from %s.\n",
                          name, nationname(att, 0));
            addfind(d, deffind);
        }
        // A won defence still stirs unrest by the drawn sum less 5, never below zero: a draw of 9
        // adds 4, a draw of 3 adds nothing.
        if (lnr != 0) l.unrest = static_cast<int16_t>(l.unrest + std::max(0, drnsum(6, 2) - 5));
    } else {
        // Neither side won: both read the same neutral text and nothing changes hands.
        std::snprintf(a, sizeof a, "There was a battle in %s.\n\n%s attacked %s.\n", name, nationname(att, 0),
                      nationname(def, 0));
        std::snprintf(d, sizeof d, "%s", a);
    }
    if (always || withmsgs) {
        // The seed goes in as the first reference and the province as the second; without replays
        // the seed is 0.
        report(att, 4, seed, lnr, a);
        report(def, 4, seed, lnr, d);
    }
    if (!withmsgs) return;
    for (int n = 5; n < MAXNATIONS; n++) {
        if (!observer[n] || n == att || n == def) continue;
        char o[600];
        if (winner == att)
            std::snprintf(o, sizeof o, "There was a battle in %s.\n\n%s attacked %s and won.\n", name, nationname(att, 0),
                          nationname(def, 0));
        else if (winner == def)
            std::snprintf(o, sizeof o, "There was a battle in %s.\n\n%s attacked %s but was defeated.\n", name,
                          nationname(att, 0), nationname(def, 0));
        else
            std::snprintf(o, sizeof o, "There was a battle in %s.\n\n%s attacked %s.\n", name, nationname(att, 0),
                          nationname(def, 0));
        report(n, 4, seed, lnr, o);
    }
}

void godslain(int nation, int other, bool alivebefore, bool attacker)
{
    // Acts only if the god lived before the battle and is gone now, the bereaved nation has
    // controller 2 and there is an opponent to blame.
    if (!alivebefore || pretenderalive(nation) || kingdom[nation].controller != 2 || other < 0) return;
    char text[400];
    if (attacker)
        std::snprintf(text, sizeof text,
                      "A message from %s\n\nYou killed our God!\n\nThis war will not end until every one of your "
                      "people is dead!",
                      nationname(nation, 0));
    else
        std::snprintf(text, sizeof text,
                      "A message from %s\n\nYou killed our God!\n\nThis war will not end until the nation of %s is "
                      "annihilated!",
                      nationname(nation, 0), nationname(other, 0));
    report(other, 0, 0, 0, text);
    // Raises the hostility towards the slayer and its whole team to at least 75: a value of 40
    // becomes 75, one of 90 stays.
    for (int m = 0; m < MAXNATIONS; m++)
        if (m == other || sameteam(m, other))
            if (warmatrix[nation][m] < 75) warmatrix[nation][m] = 75;
}

}  // namespace

int host_battle(int lnr, int castlemode, int withmsgs, int homelnr)
{
    std::memset(observer, 0, sizeof observer);
    fatalif(lnr > 1989, "h_b: bad lnr");
    // Who watches is asked of the world as the month's moves left it.
    clearinfocache();
    // Taken and reset before the first return, so a cause named for this battle cannot leak into a
    // later one.
    const int causer = battlecauser;
    battlecauser = -1;
    landrec &l = land[lnr];
    // A storm needs a fort, and a province with the vast mark sees no battle. Province 0 is exempt
    // from the terrain test.
    if ((l.fortnr <= 0 && castlemode == 1) || (lnr > 0 && terrbit(lnr, tb_vast))) return 0;
    // Sneakers fight as a field battle here; the set-up still sees their mode.
    const int mode = castlemode == 4 ? 0 : castlemode;
    int def, att;
    // Declared ahead of the guard called stale below. Locals are destroyed in reverse order, so
    // the guard marks the units as moved while this hold still stands.
    const unitindexhold hold;
    choosesides(lnr, mode, &def, &att);
    const int attcoms = att >= 0 ? countcoms(lnr, att) : 0;
    const int defcoms = def >= 0 ? countcoms(lnr, def) : 0;
    dbg("host_battle lnr %d (owner %d/%d), castlemode %d, att %d, def %d, attcoms %d, defcoms %d\n", lnr, l.owner,
        l.fortowner, castlemode, att, def, attcoms, defcoms);
    fatalif(att > 499, "hb: badatt");
    fatalif(def > 499, "hb: baddefender");
    if (att < 0) return 0;
    // From here on units flee, fall, are parked and come back: whoever
    // holds the index must rebuild it once this battle is over.
    struct staleafter {
        // The destructor covers each return from here on, so a new early exit needs no call of its
        // own.
        bool due = true;
        ~staleafter()
        {
            if (due) unitsmoved();
        }
    } stale;
    // An attacker without a commander present does not fight but scatters. Nation 1 is the
    // exception and goes on to battle leaderless.
    if (attcoms == 0 && att != 1) {
        // A scattering band parks nothing, and each unit that flees or
        // falls is refiled as it goes: the units by place stand as the
        // table has them.
        stale.due = scatterplain != 0;
        disperse(lnr, att);
        settle();
        clearinfocache();
        return -1;
    }
    if (def < 0) {
        if (lnr > 0) {
            undefended(lnr, mode, att);
            settle();
            clearinfocache();
            return -1;
        }
        return 0;
    }

    // Has to be asked before the fight, as godslain compares it with the state afterwards.
    const bool attgod = pretenderalive(att), defgod = pretenderalive(def);
    // An attack on a nation the attacker has a pact with (or one running
    // out) is fought under the peace mark, unless one side is the special
    // nation a phase fights in the name of. The field battle reads the pact
    // towards the defender as the other battles do.
    const int w = getwarlevel(att, def);
    // The war level must lie from WL_PACTLOW up to -1, bits 16 and 17 of the game flags must both
    // be clear, and mode 3 is ruled out.
    const bool peace = w >= WL_PACTLOW && w <= -1 && !(gameinfo.gameflags & (3 << 16)) && mode != 3 &&
                       att != specialnation && def != specialnation;
    if (peace) landmap[lnr].terrain |= uint64_t{1} << tb_peace;
    // Set for the attacker only in province 0 and for the defender only in a storm. The same two
    // values go to crvcr and initbtl, so the replay records the set-up the battle really used.
    const int lsatt = lnr == 0 ? 1 : 0;
    const int lsdef = mode == 1 ? 1 : 0;
    dbg("  %d vs %d in lnr %d (castlemode %d) laststand_att%d laststand_def%d\n", att, def, lnr, castlemode, lsatt,
        lsdef);

    // Put back only for the time markobservers reads it, then cleared again.
    battlecauser = static_cast<int16_t>(causer);
    markobservers(lnr, def, att);
    battlecauser = -1;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].lnr == lnr) seasonshape(u);
    // Province record 0 holds only the arena's test battles, fought in a
    // world of two nations and no map, which the world check would refuse.
    if (lnr != 0) bugtrap(3, "hostbat, before battle");
    holdout(lnr, def, att, mode);
    fillbattleknows(lnr);
    char parked[folderlen + 16];
    parkworld(lnr, parked, sizeof parked);

    std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
    const int replays = gameinfo.gmode2 != 0 && gameinfo.gmode >= 1;
    dbg("vcr check (%d %d) public %d\n", gameinfo.gmode, gameinfo.gmode2, publicbattle);
    int seed = 0;
    FILE *vcr[MAXNATIONS] = {};
    if (replays) {
        seed = newbattleseed();
        // The seed must be set before the set-up and the fight, so that their draws can be
        // repeated from the seed stored with the replay.
        setgamernd(seed);
        encmaptovcr();
        for (int n = 5; n < MAXNATIONS; n++) {
            if (!observer[n]) continue;
            dbg("  createvcr to%d lnr%d (own %d/%d) def%d att%d cstlmode%d seed%d\n", n, lnr, l.owner, l.fortowner,
                def, att, castlemode, seed);
            vcr[n] = crvcr(n, lnr, def, att, castlemode, seed, lsdef, lsatt, homelnr);
        }
    }

    dbg("  setup battle lnr %d, hfseed %d\n", lnr, landmap[lnr].mapint);
    initbtl(lnr, def, att, castlemode, lsdef, lsatt, homelnr);
    if (debuglevel >= 2) dbg("  setup done, checksum %d\n", 0);
    int winner = dobatl2(def, att, replays, 1, gameinfo.gmode == 2 ? 1 : 0, homelnr);
    // Anything below -1 is treated as no winner, which leads outcome to its neutral texts.
    if (winner < -1) winner = -1;
    provbattles[lnr]++;
    for (int n = 5; n < MAXNATIONS; n++) {
        // Empty for nations that do not watch and for all of them when replays are off. The
        // checksums and counts exist only once the battle has run, so they are added to the file
        // last.
        if (!vcr[n]) continue;
        putchecksums(vcr[n]);
        putbattlecounts(vcr[n]);
        std::fclose(vcr[n]);
    }

    restoreworld(parked);
    // The peace mark belongs to this battle alone; left in place it would carry over to the next
    // one fought here.
    landmap[lnr].terrain &= ~(uint64_t{1} << tb_peace);
    dbg("bc, after battle\n");
    if (lnr != 0) bugtrap(3, "bataftermath");
    outcome(lnr, mode, def, att, winner, withmsgs, seed);
    repositionimmortals(lnr);
    // Possible only after restoreworld, since the held units were erased from the battle's tables.
    // It must also precede settle, which would otherwise find squad leaders and their men in
    // different places.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].lnr == PLACE_HELD) {
            unit[u].lnr = static_cast<int16_t>(lnr);
            unitplaced(u);
        }
    initgamernd();
    learnbattleknows();
    // Called once for each side, so when both gods fell each nation gets its own turn to take
    // offence.
    godslain(att, def, attgod, true);
    godslain(def, att, defgod, false);
    settle();
    // The battle changed owners, forts and commanders.
    clearinfocache();
    return replays ? seed : -1;
}

int lq(int lnr, int nation)
{
    fatalif(lnr < 0, "lq, bad l");
    fatalif(nation < 0, "lq, bad p");
    landrec &l = land[lnr];
    // A nation that already owns the province changes nothing: pd, temple, queue and unrest stay
    // as they are.
    if (l.owner == nation) return nation;
    // Must come before the owner is changed, or the refund would go to the conqueror.
    clearrecqueue(lnr, 0);  // the holder gets back what it paid
    l.owner = static_cast<int16_t>(nation);
    l.pd = 0;
    // Without a fort the land and everything on it passes over; with one, the fort keeps its
    // holder and the temple is left alone.
    const bool nofort = l.fortnr <= 0;
    if (nofort) {
        // A temple stands only where the conqueror converts temples and
        // brought a priest.
        if (!templestays(lnr, nation)) l.temple = 0;
        l.fortowner = static_cast<int16_t>(nation);
    }
    // The history notes a conquest only when nothing is left to take, so winning the land around
    // an enemy fort adds no line.
    if (nofort || l.fortowner == nation) {
        char line[200];
        std::snprintf(line, sizeof line, "%s was conquered by %s", l.name, nationname(nation, 0));
        addhistory(lnr, line);
    }
    // Lifts unrest to a floor rather than adding to it: a draw of 7 gives 12, so a province at 3
    // rises to 12 and one at 30 stays.
    const int unrest = drnsum(6, 2) + 5;
    if (l.unrest < unrest) l.unrest = static_cast<int16_t>(unrest);
    conquestsites(nation, lnr);
    return nation;
}
