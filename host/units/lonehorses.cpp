// The phase "Lone Horse Wander": riders who lost their mounts and mounts who
// lost their riders walk home, one province a month, or desert or die on
// the way.
#include <cstdio>

#include "units/remove.h"
#include "host/mounts/repair.h"
#include "host/phases/phases.h"
#include "units/unitfx.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "world/armies/moveflags.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/tables/attrkeys.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitindex.h"

namespace {

constexpr uint64_t MOUNTLESS = ufbit(uf2_squadskip49);  // a rider who lost his mount
constexpr uint64_t RIDERLESS = ufbit(uf2_squadskip50);  // a mount who lost its rider
constexpr ukey SMARTMOUNT = static_cast<ukey>(1020);
constexpr ukey WANDERLNR = static_cast<ukey>(1022);

// One nation's result for the month. Those still on the road appear in none of the counts.
struct walkers {
    int lost, riders, mounts;
    bool anymount;
};

// True when the unit lives on (walking or home), false when it is to die.
bool wander(int u, walkers &w)
{
    unitrec &r = unit[u];
    const bool riderless = (r.flags2 & RIDERLESS) != 0;
    const int smart = static_cast<int>(unitattr(u, SMARTMOUNT, 1));
    // A mount alone needs a positive value here to live at all. For a rider the value only adds to
    // his morale below.
    if (riderless && smart <= 0) {
        dbg("lonehorse: %s instakilled\n", unitname(u));
        return false;
    }
    if (r.hp <= 0) {
        dbg("lonehorse: %s hp 0\n", unitname(u));
        return false;
    }
    const int home = r.homelnr;
    if (home <= 0 || home >= MAXLAND) {
        dbg("lonehorse: %s no home\n", unitname(u));
        return false;
    }
    // The value is a percentage rolled anew each month: a mount with 30 gets through a month in 30
    // cases of 100, before morale is even tested.
    if (riderless && rndn(100) >= smart) {
        dbg("lonehorse: %s unsmart\n", unitname(u));
        return false;
    }
    // Two equal rolls cancel out, which leaves morale against 10. With morale 10 and 7 rolled on
    // both sides it is 17 against 17, and the unit stays, since only a lower sum deserts. A
    // positive smart value adds 5.
    const int morale = getmorale(u) + drnsum(6, 2) + (smart > 0 ? 5 : 0);
    if (morale < drnsum(6, 2) + 10) {
        dbg("lonehorse: %s deserted\n", unitname(u));
        return false;
    }
    // While walking, the unit's province field holds the walk-home place, so the real position is
    // kept in this effect. Without it there is no start for the path and the unit is lost.
    const int from = static_cast<int>(getunitfx(u, WANDERLNR));
    if (from <= 0 || from >= MAXLAND) {
        dbg("lonehorse: %s no wanderlnr\n", unitname(u));
        return false;
    }
    int ok = 0;
    // A unit already in its home province needs no path. Otherwise the answer is the next province
    // on the way, and one outside the land table counts as no way home.
    const int step = from == home ? home : findpath(r.owner, from, home, unitms(-1, u, mv_unitmask), &ok, nullptr);
    dbg("lonehorse: %s walk %d -> %d\n", unitname(u), from, step);
    if (step <= 0 || step >= MAXLAND) {
        dbg("lonehorse: walk failed\n");
        return false;
    }
    // Arrival moves the unit to the at-home place, so next month's walk no longer finds it.
    if (step == home) {
        dbg("lonehorse: back home\n");
        r.lnr = PLACE_ATHOME;
        unitplaced(u);
        if (riderless)
            w.mounts++;
        else
            w.riders++;
        return true;
    }
    // Only the stored position advances. The unit stays in the walk-home place and is picked up
    // again next month.
    setunitfx(u, WANDERLNR, step);
    return true;
}

}  // namespace

// Goes through the walkers once for each nation, so that every nation in play gets one combined
// message. Walkers of a nation with controller 0 neither move nor die.
void lonehorse()
{
    dbg2("host: lonehorsewander\n");
    for (int n = 0; n < MAXNATIONS; n++) {
        if (kingdom[n].controller == 0) continue;
        walkers w{};
        // The walkers leave the place as they arrive or die; none joins it.
        for (const int u : provunits(PLACE_WALKHOME)) {
            unitrec &r = unit[u];
            if (r.lnr != PLACE_WALKHOME || r.owner != n) continue;
            // Set before the walk is decided, so a mount that lives also switches the loss text to
            // "units or mounts".
            if (r.flags2 & RIDERLESS) w.anymount = true;
            if (wander(u, w)) continue;
            dbg("lonehorse: killing %s\n", unitname(u));
            // The unit is taken out of the walk-home place before it is killed, so killunit
            // already finds it at -1.
            r.lnr = -1;
            unitplaced(u);
            killunit(u);
            w.lost++;
        }
        // No message when everyone is still on the way.
        if (w.lost == 0 && w.riders + w.mounts == 0) continue;
        // Starts empty because both parts are appended, the losses first and then the arrivals.
        char text[600] = "";
        char part[200];
        if (w.lost > 0) {
            if (w.anymount)
                std::snprintf(part, sizeof part, "%d units or mounts on their way back have deserted or died.\n",
                              w.lost);
            else
                std::snprintf(part, sizeof part,
                              "%d units who have lost their mounts have deserted or died on their way back.\n", w.lost);
            mystrcat(text, part, sizeof text);
        }
        const int back = w.riders + w.mounts;
        if (back > 0) {
            // The wording follows who arrived: 2 riders and 1 mount are reported as "3 units or
            // mounts".
            if (w.mounts == 0)
                std::snprintf(part, sizeof part,
                              "%d riders without mounts have made their way back home and are ready to be recruited "
                              "again.\n",
                              back);
            else if (w.riders == 0)
                std::snprintf(part, sizeof part,
                              "%d mounts without riders have made their way back home and are ready to be recruited "
                              "again.\n",
                              back);
            else
                std::snprintf(part, sizeof part,
                              "%d units or mounts have made their way back home and are ready to be recruited again.\n",
                              back);
            mystrcat(text, part, sizeof text);
        }
        const int m = newmsg(-1, n, 0, 0);
        if (m >= 0) t2msg(m, "%s", text);
    }
}
