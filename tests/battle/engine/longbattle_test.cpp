// A long battle without a view: two large armies that cannot reach each
// other stand until the late rounds rout them and starvation ends it, and
// the same seed repeats the whole of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "battle/engine/batrun.h"
#include "world/battle/battlefield.h"
#include "battle/setup/batstart.h"
#include "units/commander.h"
#include "units/create.h"
#include "world/battle/batlog.h"
#include "world/game/settings.h"
#include "tests/battle/engine/runfix.h"
#include "tests/world/fixture_common.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"

namespace {

using runfix::ATT;
using runfix::DEF;
using runfix::LAND;
constexpr int mon_guard = 311;  // rooted to the spot
constexpr int mon_warden = 312;
constexpr int weap_spear = 21;

// A fresh world whose battle province belongs to the defenders, and two
// rooted armies of commanders each leading one squad.
void rootedarmies(int seed, int commanders, int troops)
{
    // Both runs pass through this reset, so the second battle starts from the seed and not from
    // what the first one left behind.
    runfix::freshworld(seed);
    monstats s;
    s.hp = 12;
    fxcommon::basemon(mon_guard, "Rooted Guard", s, mf_immobile);
    // The same stats record serves both types, so guards and wardens differ in name and hit points
    // (12 against 20) but share everything else.
    s.hp = 20;
    fxcommon::basemon(mon_warden, "Rooted Warden", s, mf_immobile);
    std::strcpy(weapon[weap_spear].name, "Spear");
    weapon[weap_spear].dmg = 5;
    weapon[weap_spear].nratt = 1;
    weapon[weap_spear].len = 1;
    addmonweapon(mon_guard, weap_spear);
    addmonweapon(mon_warden, weap_spear);
    runfix::battleprovince("Stillfield", 1357);
    for (int nation : {ATT, DEF})
        for (int i = 0; i < commanders; i++) {
            const int c = newcom(mon_warden, nation, LAND);
            // c indexes com just below, so a negative number from newcom has to stop the set-up
            // here.
            ASSERT_GE(c, 0);
            const int sq = newsquadnr(nation);
            // One squad number ties the commander's first squad slot to the troops created below;
            // with two different numbers he would lead nobody.
            com[c].squad[0] = sq;
            com[c].batorder[0] = 1;
            com[c].comorder = 1;
            newunits(mon_guard, nation, troops, LAND, sq);
        }
}

// Matches any part of a line and reads up to and including batlog_last, so an index below 0 gives
// false.
bool logged(const char *text)
{
    for (int i = 0; i <= batlog_last.load(); i++)
        if (std::strstr(batloglines[i].text, text)) return true;
    return false;
}

// What one battle left in the globals, copied out because the next run overwrites them.
struct longrun {
    int winner;
    std::vector<uint32_t> crc;
    int32_t units;
    int round;
    bool nightfall, lateday, starvation;
};

class LongBattle : public runfix::QuietBattle {};

TEST_F(LongBattle, ArmiesThatCannotMeetRepeatToTheEnd)
{
    longrun runs[2];
    for (longrun &r : runs) {
        rootedarmies(2468, 4, 15);
        settings.nothread = 1;
        // Cleared before each battle so that a non-zero entry was written by this run; leftovers
        // of the first run could otherwise hide a difference in the second.
        std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
        initbtl(LAND, DEF, ATT, 0, 0, 0, -1);
        r.winner = dobatl2(DEF, ATT, 0, 1, 0, -1);
        r.crc.assign(battlefield.crctab, battlefield.crctab + BATCHECKSUMS);
        r.units = unitchecksum();
        r.round = batround;
        r.nightfall = logged("Nightfall, all attackers rout");
        r.lateday = logged("Late Night, everyone rout");
        r.starvation = logged("killed by starvation");
    }
    int stored = 0;
    for (uint32_t c : runs[0].crc) stored += c != 0;
    EXPECT_GE(runs[0].round, 150) << "the battle lasted into the late rounds";
    EXPECT_TRUE(runs[0].nightfall);
    // Passes only if no entry is still zero, which means the battle lasted long enough to fill the
    // table.
    EXPECT_EQ(stored, BATCHECKSUMS) << "the table holds only the early ticks of so long a battle";
    EXPECT_EQ(runs[0].winner, runs[1].winner);
    EXPECT_EQ(runs[0].crc, runs[1].crc);
    EXPECT_EQ(runs[0].units, runs[1].units);
    EXPECT_EQ(runs[0].round, runs[1].round);
    // Late night and starvation need only agree between the runs, while nightfall is required
    // above; the line printed below shows whether they occurred.
    EXPECT_EQ(runs[0].lateday, runs[1].lateday);
    EXPECT_EQ(runs[0].starvation, runs[1].starvation);
    std::printf("long battle: winner %d, round %d, late night %d, starvation %d\n", runs[0].winner, runs[0].round,
                runs[0].lateday, runs[0].starvation);
}

}  // namespace
