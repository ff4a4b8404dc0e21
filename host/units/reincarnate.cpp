// The scheduling half of the return of the dead: when a fallen immortal
// reforms, when a unit waiting to be reborn comes back, the mages sent home
// and the holy units that reincarnate in new bodies.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "units/remove.h"
#include "host/provinces/provops.h"
#include "units/afflictions.h"
#include "host/units/immortals.h"
#include "units/unitfx.h"
#include "battle/units/monchange.h"
#include "map/graph/graph.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/monage.h"
#include "world/units/pronoun.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"

namespace {

constexpr ukey RETURNTURN = ukey::reformturn;  // 151
// The same key is read as SOULLOST in immortals.cpp, but there only for units in the place of dead
// immortals.
constexpr ukey LONGDELAY = static_cast<ukey>(152);
constexpr ukey TRAV = static_cast<ukey>(153);
constexpr ukey YEARSTART = static_cast<ukey>(665);
constexpr ukey GURU = static_cast<ukey>(304);
constexpr uint64_t SLAYEDSOUL = uint64_t{1} << 49;
// Values above 900 are verdicts and not months. They must be caught before setreturn, which would
// cut them to 24 and bring the unit back.
constexpr int SOULSLAYED = 999;     // never returns
constexpr int NOREVIVAL = 998;      // killed where it cannot revive
constexpr int PURESTFORM = 9;
constexpr int HOLYPATH = 9;
constexpr int REINCNATION = 95;     // the nation whose holy men have their own bodies

// Answers the commander number only when the record points back at the unit, so a stale link
// counts as no commander.
int comof(int u)
{
    const int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == u ? c : -1;
}

const char *nameof(int u)
{
    const int c = comof(u);
    return c >= 0 ? com[c].name : monster[unit[u].mnr].name;
}

void tell(int nation, int type, int ref, const char *text)
{
    if (nation < 0 || nation >= MAXNATIONS) return;
    const int m = newmsg(-1, nation, type, ref);
    if (m >= 0) t2msg(m, "%s", text);
}

// Tells the owner about a commander that is gone for good; plain units go
// unmourned.
void tellgone(int u, const char *text)
{
    const int c = comof(u);
    if (c >= 0) tell(unit[u].owner, 2, c, text);
}

// The message is built first, since name and pronoun are read from the unit that vanishgroup then
// removes.
void soulslayed(int u)
{
    char text[400];
    std::snprintf(text, sizeof text, "%s got %s soul slayed and will never come back to this world.", nameof(u),
                  pron_his(u));
    tellgone(u, text);
    vanishgroup(u);
}

// Stores the turn on which the unit is due, counting the current one as month 1. On turn 10 a time
// of 4 gives 13 and a time of 1 gives 10, due at once; 0 is raised to 1 and 40 cut to 24. A value
// other than 0 also marks the unit as scheduled.
void setreturn(int u, int time)
{
    setunitfx(u, RETURNTURN, turn - 1 + std::clamp(time, 1, 24));
}

void standat(int u, int lnr)
{
    unitrec &r = unit[u];
    r.lnr = static_cast<int16_t>(lnr);
    unitplaced(u);
    r.hploss = 0;
    // The unit must count as alive when its maximum is asked, so it gets one hit point first.
    r.hp = 1;
    r.hp = static_cast<int16_t>(getmaxhp(u));
}

// Works out the delay in steps, each of which may replace the one before, and either stores it or
// removes the unit. p is the province of the battle, -1 outside one.
void fallenimmortal(int u, int p)
{
    const int im = canreform(u, nullptr, nullptr);
    // The unit already waits off the map, where it can never reform: its
    // home and its time are read as the reform rule gives them.
    const int refland = unit[u].homelnr;
    // The attribute shifts a base of 3 months: 0 gives 3, -1 gives 2, and -5 is held at 1.
    const int reftime = std::max(static_cast<int>(unitattr(u, ukey::reformtime, 1)) + 3, 1);
    const int trav = static_cast<int>(unitattr(u, TRAV, 1));
    dbg("prepare immortal %s: im %d, trav %d, lnr %d, refland %d, reftime %d\n", unitname(u), im, trav, p, refland,
        reftime);
    int time = reftime;
    // Adds travel from the battlefield, with the distance capped at 24 and the division rounding
    // down. A distance of 10 at speed 4 adds 2 months, so 3 become 5.
    if (trav >= 1 && p >= 1 && refland >= 1) time += std::clamp(landdist(p, refland), 0, 24) / trav;
    // Set before the two rules below, whose tests against 900 keep them from overwriting this
    // verdict.
    if (unit[u].affl & SLAYEDSOUL) time = SOULSLAYED;
    // Dying underground bars the return, except in the home province itself.
    if (p >= 0 && isunderground(p) && p != refland && time < 900) time = NOREVIVAL;
    // Replaces the delay outright, travel included: a month value of 3 gives 9.
    if (unitattr(u, YEARSTART, 1) > 0 && time < 900) time = 12 - getmonthofyear();
    dbg("prepare immortal %s final reftime %d\n", unitname(u), time);
    // Both verdicts end here. Only a commander's owner is told, but every such unit is removed.
    if (time > 900) {
        char text[400];
        if (time == SOULSLAYED)
            std::snprintf(text, sizeof text, "%s got %s soul slayed and will never come back to this world.",
                          nameof(u), pron_his(u));
        else
            std::snprintf(text, sizeof text, "%s got killed on a plane from which %s cannot revive.", nameof(u),
                          pron_he(u));
        tellgone(u, text);
        vanishgroup(u);
        return;
    }
    setreturn(u, time);
}

void reborn(int u)
{
    int time = static_cast<int>(unitattr(u, ukey::reformtime, 1));
    // Cleared first so that a mark from an earlier return does not linger; only a long simulacrum
    // delay sets it again.
    clearunitfx(u, LONGDELAY);
    if ((unit[u].flags >> uf1_simulacrum) & 1) {
        time = 1;
        int threshold = 80;
        // The first roll ends the wait in 80 cases of 100. Each further month makes ending less
        // likely, with thresholds 80, 41, 21, 11, 6, 4, 3 and then 2 for the rest, so a wait that
        // goes on tends to be long. Beyond 11 it is set to 12 and marked.
        for (int i = 0; i < 50 && rndn(100) >= threshold; i++) {
            threshold = threshold / 2 + 1;
            time++;
        }
        if (time > 11) {
            time = 12;
            setunitfx(u, LONGDELAY, 1);
        }
    }
    // The reform time attribute itself may hold 999, which bars the return just as the affliction
    // does.
    if ((unit[u].affl & SLAYEDSOUL) || time == SOULSLAYED) {
        soulslayed(u);
        return;
    }
    setreturn(u, time);
}

// There is no waiting time here. The mage stands in his capital at once or is removed without a
// message if the capital is invalid, its fort is held by others, or it lies in the sea and he
// cannot live there.
void magehome(int u)
{
    const int c = comof(u);
    if (c >= 0) com[c].hostorder = 0;
    const int n = unit[u].owner;
    const int cap = n >= 0 && n < MAXNATIONS ? kingdom[n].capital : -1;
    if (n < 0 || n >= MAXNATIONS || cap <= 0 || cap >= MAXLAND) {
        vanishgroup(u);
        return;
    }
    if (land[cap].fortowner == n && (!issea(cap) || unitaquatic(u))) {
        dbg("Returned mage has been repositioned in %d\n", cap);
        standat(u, cap);
    } else {
        dbg("Returned mage died\n");
        vanishgroup(u);
    }
}

// What each nation's holy dead came back as this month.
struct holytally {
    int purest, reincarnated, boosts;
    int lastcom;          // the last remembered commander, -1 none
    bool lastpurest;
    char name[40];        // his personal name
    char shown[200];      // the name he is shown by after rebirth
};
// Filled by reincarnate and read by holymessages within one call of repositionimmortals, which
// resets it before the holy units are handled.
holytally tally[MAXNATIONS];

// The new body by outcome (1 a new body of its own kind, 2 a lesser one).
int newbody(int u, int outcome, int n)
{
    // Outcome 1 gives plain units 1116 to 1118 and outcome 2 gives them 1130 to 1133; commanders
    // have bodies of their own. Any other outcome, such as 3, keeps the present type.
    const bool iscom = comof(u) >= 0;
    if (outcome == 1) {
        if (iscom) return n == REINCNATION ? 3172 : 1119;
        return 1116 + rndn(3);
    }
    if (outcome == 2) {
        if (iscom) return n == REINCNATION ? (rndn(100) < 50 ? 15 : 13) : 1135 + rndn(2);
        return 1130 + rndn(4);
    }
    return unit[u].mnr;
}

// Experience and kills decide the outcome: 9 the purest form, 1 to 3 a body at the capital, 0
// nothing. The unit either leaves the game or stands in the capital at once, with no turn of
// return.
void reincarnate(int u, int p)
{
    const int c = comof(u);
    const int n = unit[u].owner;
    if (c >= 0) com[c].hostorder = 0;
    if (n < 0 || n >= MAXNATIONS) {
        vanishgroup(u);
        return;
    }
    holytally &t = tally[n];
    const int x = unit[u].xp;
    int outcome;
    // The bar lies between 50 and 99, so 100 experience is enough on any roll, 51 only when the
    // roll is 0, and 50 never.
    if (x > 50 + rndn(50)) {
        outcome = PURESTFORM;
        if (c >= 0) {
            const int path = rndn(8);
            const int god = nationgodcom(n, -1);
            // The nation's god gains a level only in a path where the dead commander was stronger,
            // by a margin of 0 to 2 rolled here. A god at 3 against a commander at 4 gains only on
            // a roll of 0.
            if (god >= 0 && god < MAXCOMS && com[god].path[path] + rndn(3) < com[c].path[path]) {
                com[god].path[path]++;
                dbg("reincarnation magic boost for %s %d\n", com[god].name, path);
                t.boosts++;
            }
        }
    } else if (x < 10 + rndn(30)) {
        outcome = 0;
    } else if (unit[u].kills > rndn(4) && rndn(100) < 25) {
        // Four kills or more pass the first test on any roll, which still leaves only a 25 percent
        // chance.
        outcome = 1;
    } else {
        outcome = unit[u].kills > rndn(4) ? 2 : 3;
    }
    const int cap = kingdom[n].capital;
    // The attribute works as a percentage and overrules whatever was rolled above. The capital
    // test also keeps the land lookup further down within range.
    if (unitattr(u, GURU, 1) < rndn(100) || cap <= 0 || cap >= MAXLAND) outcome = 0;
    // Copies the names while the commander's unit still exists, since the messages are written
    // after all holy units are done. Plain units leave no trace here, only in the counts.
    auto remember = [&](bool purest) {
        if (c < 0) return;
        t.lastcom = c;
        t.lastpurest = purest;
        mystrcpy(t.name, com[c].name, sizeof t.name);
        mystrcpy(t.shown, unitname(u), sizeof t.shown);
    };
    if (outcome == PURESTFORM) {
        remember(true);
        vanishgroup(u);
        plopp(n, p >= 0 ? p : cap, -9999);
        t.purest++;
        return;
    }
    if (outcome >= 1 && outcome <= 3) {
        remember(false);
        // The capital must still be held and liveable; a unit that fails here is removed and not
        // counted.
        if (land[cap].fortowner != n || (issea(cap) && !unitaquatic(u))) {
            dbg("Reincarnation failed for %s\n", unitname(u));
            vanishgroup(u);
            return;
        }
        bulkrecovery(u);
        const int body = newbody(u, outcome, n);
        if (body != unit[u].mnr && body > 0 && body < monstercap) setunitmonster(u, body, 1);
        // A new body loses the commander's levels in paths 0 to 8 and keeps path 9. With outcome 3
        // he keeps them all.
        if (c >= 0 && (outcome == 1 || outcome == 2))
            for (int path = 0; path < HOLYPATH; path++) com[c].path[path] = 0;
        dbg("Reincarnation into %s successful\n", unitname(u));
        // Follows the change of body, so the health is filled to the new form's maximum.
        standat(u, cap);
        if (c >= 0) mystrcpy(t.shown, unitname(u), sizeof t.shown);
        t.reincarnated++;
        return;
    }
    dbg("No reincarnation for %s, bad ape! (guru %d, home %d)\n", unitname(u), static_cast<int>(unitattr(u, GURU, 1)), cap);
    vanishgroup(u);
}

// A single event with a remembered commander gets a personal text; otherwise each kind of outcome
// gets one message with its count.
void holymessages()
{
    for (int n = 5; n < MAXNATIONS; n++) {
        const holytally &t = tally[n];
        if (t.purest + t.reincarnated == 0) continue;
        int tl = kingdom[n].nationnr;
        if (tl < 0 || tl >= MAXNATIONS) tl = n;
        char text[1000];
        int last = -1;
        if (t.purest + t.reincarnated == 1 && t.lastcom >= 0) {
            const int c = t.lastcom;
            const bool alive = com[c].unr >= 0 && com[c].unr < MAXUNITS && unit[com[c].unr].hp > 0;
            if (t.lastpurest)
                std::snprintf(text, sizeof text,
                              "The most holy %s has died and reincarnated to the purest form possible. He is now now "
                              "part of the dominion of %s.",
                              t.name, nationtitle(tl, 1, 0));
            else
                std::snprintf(text, sizeof text,
                              "The holy %s has died and reincarnated as %s. Thus he has been given a second chance "
                              "to serve %s.",
                              t.name, t.shown, nationtitle(n, 1, 0));
            // One who went into the dominion has no commander left to point at.
            last = alive ? newmsg(-1, n, 2, c) : newmsg(-1, n, 0, 0);
            if (last >= 0) t2msg(last, "%s", text);
        } else {
            if (t.purest > 0) {
                last = newmsg(-1, n, 0, 0);
                if (last >= 0)
                    t2msg(last,
                          "%d most holy units have died and reincarnated to their purest form. They are now now "
                          "part of the dominion of %s.",
                          t.purest, nationtitle(tl, 1, 0));
            }
            if (t.reincarnated > 0) {
                last = newmsg(-1, n, 1, kingdom[n].capital);
                if (last >= 0)
                    t2msg(last,
                          "%d holy units have died and reincarnated in new bodies. Thus they have been given a "
                          "second chance to serve %s.",
                          t.reincarnated, nationtitle(n, 1, 0));
            }
        }
        // The addition goes onto the last message written, which is the one about new bodies when
        // both were sent.
        if (t.boosts > 0 && last >= 0) {
            const int god = nationgodcom(n, -1);
            const int gu = god >= 0 && god < MAXCOMS ? com[god].unr : -1;
            std::snprintf(text, sizeof text,
                          "\n\n Something extraordinary has happened, the magic skills of %s was improved as holy "
                          "influences merged with %s dominion.",
                          nationtitle(tl, 1, 0), gu >= 0 && gu < MAXUNITS ? pron_his(gu) : "his");
            mystrcat(msg[last].text, text, MSGTEXTLEN);
        }
    }
}

}  // namespace

// Each pass checks the place again, because an earlier one may have removed or moved a unit on the
// list.
void repositionimmortals(int lnr)
{
    dbg2("host: repositionimmortals\n");
    // It runs after every battle: one look at the unit table finds those
    // waiting, and each pass then takes its own in unit order. No pass puts
    // a unit in the places of another.
    static std::vector<int> waiting;
    waiting.clear();
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const int p = unit[u].lnr;
        if (p == PLACE_IMMORTALDEAD || p == PLACE_RETURNING || p == PLACE_DEATHRETURN || p == PLACE_MAGEHOME ||
            p == PLACE_REINCARNATING)
            waiting.push_back(u);
    }
    // A unit that already has a turn is left alone, so later battles in the same month do not push
    // its return back.
    for (int u : waiting)
        if (unit[u].lnr == PLACE_IMMORTALDEAD && getunitfx(u, RETURNTURN) == 0) fallenimmortal(u, lnr);
    for (int u : waiting) {
        const int p = unit[u].lnr;
        if ((p == PLACE_RETURNING || p == PLACE_DEATHRETURN) && getunitfx(u, RETURNTURN) == 0) reborn(u);
    }
    for (int u : waiting)
        if (unit[u].lnr == PLACE_MAGEHOME) magehome(u);
    for (holytally &t : tally) {
        t = holytally{};
        // The empty tally would leave 0 here, which is a valid commander number.
        t.lastcom = -1;
    }
    bool holy = false;
    for (int u : waiting)
        if (unit[u].lnr == PLACE_REINCARNATING) {
            reincarnate(u, lnr);
            holy = true;
        }
    if (holy) holymessages();
}
