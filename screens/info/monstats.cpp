// The statistics box of a monster type with no unit in play: a unit made
// only to be looked at, and taken away again when the box closes.
#include <cstdint>

#include "runtime/log.h"
#include "screens/info/ustatbox.h"
#include "units/commander.h"
#include "units/create.h"
#include "units/remove.h"
#include "world/armies/comlinks.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// Restores what making and removing the unit for the look changes besides
// its own slots.
struct lookscope {
    int turn0 = turn;
    int hu = highestunit;
    int hc = highestcom;
    int16_t preview = statpreview;
    ~lookscope()
    {
        turn = turn0;
        highestunit = hu;
        highestcom = hc;
        statpreview = preview;
    }
};

void lookat(int mnr, int kind, int nation, int lnr)
{
    if (mnr < 0 || mnr >= monstercap) return;
    lookscope keep;
    int unr = -1;
    int statmode = stat_recruit;
    if (kind < 1) {
        statpreview = 1;
        unr = newunit2(mnr, nation, lnr, cm_preview);
    } else {
        // The commander's random magic is summed while he is made: the box
        // shows it with his costs.
        statpreview = 1;
        const int cnr = lnr > 0 ? newcom(mnr, nation, lnr) : newcom_nowhere(mnr, nation);
        unr = cnr >= 0 ? com[cnr].unr : -1;
        statmode = kind == 1 ? stat_chassis : kind == 2 ? stat_recruit : stat_inplay;
    }
    if (unr < 0 || unr >= MAXUNITS) {
        dbg("showmonstats: no unit of %d could be made\n", mnr);
        return;
    }
    const int magic = randmagicpct;
    // Whatever the box reads of the date, the look is of no month.
    turn = -1;
    const int savedmagic = ustat.magic;
    ustat.magic = kind >= 1 ? magic : 0;
    ustatbox(unr, nullptr, 0, statmode);
    ustat.magic = savedmagic;
    removegroup(unr);
}

}  // namespace

void showmonstats(int mnr, int kind, int nation) { lookat(mnr, kind, nation, -1); }

void showmonstatsin(int mnr, int kind, int nation, int lnr) { lookat(mnr, kind, nation, lnr); }
