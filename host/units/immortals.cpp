/*
 * Brings units back from places off the map, which are negative numbers in the unit's province
 * field. reformimmortals first lets repositionimmortals store a turn of return on each newly
 * fallen unit; repositionimmortals_final then sweeps the unit table for immortals, for killed
 * units that return, and for beings on their home plane. The first two sweeps wait for the stored
 * turn and need a usable home, and remove with vanishgroup whoever lacks one. Plain immortals are
 * counted beforehand so that a nation gets one summary instead of many messages.
 */
#include "host/units/immortals.h"

#include <cstdio>

#include "units/remove.h"
#include "units/conditions.h"
#include "units/afflictions.h"
#include "units/unitfx.h"
#include "battle/units/monchange.h"
#include "magic/spells/undeadforms.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/pronoun.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"
#include "world/units/sidegen.h"

namespace {

constexpr ukey RETURNTURN = ukey::reformturn;  // 151
constexpr ukey SOULLOST = static_cast<ukey>(152);
constexpr ukey SIMAFFL = static_cast<ukey>(781);
constexpr ukey SIMHPLOSS = static_cast<ukey>(782);
constexpr ukey SIMAGE = static_cast<ukey>(783);
constexpr int PATH_DEATH = 5;

// A stored 0 means no turn has been set and is never due. A unit stored with turn 12 is due on
// turn 12 and stays due afterwards.
bool due(int u)
{
    const int64_t t = getunitfx(u, RETURNTURN);
    return t > 0 && t <= turn;
}

// A home the unit may return to: a province its nation holds the fort of,
// and not the sea unless it lives under water.
bool usablehome(int u, int home)
{
    if (home <= 0 || home > highestland || home >= MAXLAND)
        return false;
    if (land[home].fortowner != unit[u].owner)
        return false;
    return !issea(home) || unitaquatic(u);
}

void standathome(int u, int home)
{
    unitrec &r = unit[u];
    r.lnr = static_cast<int16_t>(home);
    unitplaced(u);
    r.hploss = 0;
    // The maximum is asked of a living unit only.
    r.hp = 1;
    r.hp = static_cast<int16_t>(getmaxhp(u));
}

void clearorder(int u)
{
    const int c = unit[u].cnr;
    // The commander record must point back at the unit; otherwise a stale number would wipe
    // another commander's order.
    if (c >= 0 && c < MAXCOMS && com[c].unr == u)
        com[c].hostorder = 0;
}

bool iscom(int u)
{
    const int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == u;
}

const char *nameof(int u) { return iscom(u) ? com[unit[u].cnr].name : monster[unit[u].mnr].name; }

void tell(int nation, int type, int ref, const char *text)
{
    if (nation < 0 || nation >= MAXNATIONS)
        return;
    const int m = newmsg(-1, nation, type, ref);
    // The text goes through "%s" because it contains names, and a percent sign in one must not be
    // read as a format.
    if (m >= 0)
        t2msg(m, "%s", text);
}

}  // namespace

void repositionimmortals_final()
{
    dbg("host: repositionimmortals_final\n");
    // The arrays keep their values between calls, hence the reset below.
    static int count[MAXNATIONS];
    static int commonhome[MAXNATIONS];
    for (int n = 0; n < MAXNATIONS; n++) {
        count[n] = 0;
        commonhome[n] = 0;
    }
    // The owner test belongs here because the owner indexes the arrays above.
    auto waiting = [](const unitrec &r) { return r.lnr == PLACE_IMMORTALDEAD && r.owner >= 0 && r.owner < MAXNATIONS; };
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (!waiting(r))
            continue;
        dbg("immortal waiting %d: %s\n", static_cast<int>(getunitfx(u, RETURNTURN)), unitname(u));
        // Commanders are left out of the count, as each gets a message of his own.
        if (!due(u) || iscom(u) || !usablehome(u, r.homelnr))
            continue;
        // Remembers the home as long as all agree. Homes 12, 12 and 30 give a count of 3 and -1,
        // so the summary then names no province.
        if (count[r.owner]++ == 0)
            commonhome[r.owner] = r.homelnr;
        else if (commonhome[r.owner] != r.homelnr)
            commonhome[r.owner] = -1;
    }
    char text[600];
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (!waiting(r))
            continue;
        // Done before the turn is checked: a commander who must wait longer loses his order too.
        clearorder(u);
        if (!due(u))
            continue;
        clearunitfx(u, RETURNTURN);
        decayconditions(u);
        const int home = r.homelnr, owner = r.owner;
        // A lost soul is tested before the home, so even a unit whose home still stands is
        // removed.
        if (getunitfx(u, SOULLOST) > 0) {
            std::snprintf(text, sizeof text, "%s has finally died after %s soul has been lost for a long time.",
                          nameof(u), pron_his(u));
            tell(owner, 1, home, text);
            vanishgroup(u);
        } else if (usablehome(u, home)) {
            dbg("Killed Immortal (%s) has been repositioned in %d\n", unitname(u), home);
            standathome(u, home);
            if (iscom(u)) {
                std::snprintf(text, sizeof text, "%s has now fully reformed %s body and lives once again.",
                              nameof(u), pron_his(u));
                tell(owner, 2, r.cnr, text);
            } else if (count[owner] <= 1) {
                // Reached when this is the nation's only plain unit to return; two or more are
                // left to the summary below.
                std::snprintf(text, sizeof text, "A %s has now fully reformed %s body and lives once again.",
                              nameof(u), pron_his(u));
                tell(owner, 3, u, text);
            }
        } else {
            std::snprintf(text, sizeof text, "%s failed to reform %s body as %s home has been conquered by the enemy.",
                          nameof(u), pron_his(u), pron_his(u));
            tell(owner, 1, home, text);
            vanishgroup(u);
        }
    }
    // Nations below 5 get no summary. A count of one was already told above.
    for (int n = 5; n < MAXNATIONS; n++) {
        if (count[n] <= 1)
            continue;
        std::snprintf(text, sizeof text, "%d units have now fully reformed their bodies and live once again.",
                      count[n]);
        if (commonhome[n] > 0)
            tell(n, 1, commonhome[n], text);
        else
            tell(n, 0, 0, text);
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.lnr != PLACE_RETURNING && r.lnr != PLACE_DEATHRETURN)
            continue;
        clearorder(u);
        if (!due(u))
            continue;
        // Read before the flag is cleared, since the message, the restored values and the cleanup
        // further down depend on it.
        const bool simulacrum = (r.flags >> uf1_simulacrum) & 1;
        r.flags &= ~ufbit(uf1_simulacrum);
        clearunitfx(u, RETURNTURN);
        decayconditions(u);
        const int home = r.homelnr;
        // Only units in the death-return place take a new form. An answer below 1 means there is
        // none, and the unit stays dead even with a usable home.
        const int newtype = r.lnr == PLACE_DEATHRETURN ? deathreturn(u) : 0;
        if (!usablehome(u, home) || (r.lnr == PLACE_DEATHRETURN && newtype < 1)) {
            if (iscom(u)) {
                std::snprintf(text, sizeof text, "%s was unable to come back to the land of the living.\n\n", nameof(u));
                tell(r.owner, 0, 0, text);
            }
            dbg("Killed non-immortal (%s) stayed dead\n", unitname(u));
            vanishgroup(u);
        } else {
            dbg("Killed non-immortal (%s unr%d) has been repositioned in %d\n", unitname(u), u, home);
            // Must come before standathome, which overwrites the place tested here and fills the
            // health to the maximum of the form the unit then has.
            if (r.lnr == PLACE_DEATHRETURN) {
                setunitmonster(u, newtype, 1);
                r.flags2 &= ~ufbit(uf2_twiceborn);
                r.age = 0;
            }
            standathome(u, home);
            if (iscom(u)) {
                const int c = r.cnr;
                if (simulacrum) {
                    std::snprintf(text, sizeof text, "The real %s has now awakened after %s simulacrum died.\n\n",
                                  nameof(u), pron_his(u));
                    // The real body gets back its own stored state: all afflictions are healed,
                    // then the saved ones are added. This has to follow standathome, which zeroes
                    // the lost hit points. The hasunitfx tests tell a stored 0 from nothing
                    // stored.
                    healafflictions_n(u, 100);
                    r.affl |= static_cast<uint64_t>(getunitfx(u, SIMAFFL));
                    if (hasunitfx(u, SIMHPLOSS))
                        r.hploss = static_cast<int16_t>(getunitfx(u, SIMHPLOSS));
                    if (hasunitfx(u, SIMAGE))
                        r.age = static_cast<int16_t>(getunitfx(u, SIMAGE));
                } else {
                    std::snprintf(text, sizeof text, "%s now lives again as a %s.\n\n", nameof(u),
                                  monster[r.mnr].name);
                    const int d = com[c].path[PATH_DEATH];
                    // A commander with death magic 1 to 3 has a 20 percent chance to gain one
                    // level, so this can lift him to 4 at most.
                    if (d >= 1 && d <= 3 && rndn(100) < 20) {
                        com[c].path[PATH_DEATH]++;
                        char more[200];
                        std::snprintf(more, sizeof more,
                                      "This unfortunate incident of dying has greatly increased %s's understanding "
                                      "of death magic.",
                                      nameof(u));
                        mystrcat(text, more, sizeof text);
                    }
                }
                tell(r.owner, 2, c, text);
            }
        }
        // Runs for both outcomes, after the saved values have been read.
        if (simulacrum)
            for (ukey k : {SIMAFFL, SIMHPLOSS, SIMAGE})
                clearunitfx(u, k);
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.lnr != PLACE_HOMEPLANE)
            continue;
        clearorder(u);
        const int home = r.homelnr;
        // Without a valid home the unit is parked for good in a place that none of these sweeps
        // looks at.
        if (home < 1 || home > highestland) {
            r.lnr = PLACE_NORETURN;
            unitplaced(u);
            continue;
        }
        decayconditions(u);
        // The unit comes back under nation 0 and not under its former owner, so who holds the fort
        // there is not asked.
        r.owner = 0;
        sidechanged();
        standathome(u, home);
        dbg("%s revived on home plane\n", unitname(u));
    }
}

// The order matters, because the second step passes over units without a turn. A delay of 1 is
// stored as the current turn, so such a unit is back within this same phase.
void reformimmortals()
{
    // First every fallen unit gets its turn of return, then those whose turn
    // has come return.
    repositionimmortals(-1);
    repositionimmortals_final();
}
