// Fixture for the life cycle of units: a few creature types, an empty
// world below the rows a test uses, and helpers that read back groups and
// turn messages.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/battle/battlefield.h"
#include "units/batitems.h"
#include "units/commander.h"
#include "units/create.h"
#include "units/remove.h"
#include "units/conditions.h"
#include "world/units/mounts.h"
#include "world/tables/item.h"
#include "world/units/monpath.h"
#include "runtime/rng.h"
#include "world/messages/msgstore.h"
#include "tests/battle/bffix.h"
#include "tests/world/fixture_common.h"
#include "world/nations/kingdom.h"
#include "world/tables/lifekeys.h"
#include "world/tables/worldrecs.h"
#include "world/units/monage.h"
#include "world/units/unitflags.h"

namespace unitfix {

using namespace fxcommon;

// Creature types of the fixtures.
constexpr int mon_soldier = 101;
constexpr int mon_knight = 102;   // rides a horse with two squires
constexpr int mon_squire = 103;
constexpr int mon_horse = 104;
constexpr int mon_unique = 105;
constexpr int mon_elder = 106;    // starts at 40 years
constexpr int mon_mage = 107;

inline void mkmon(int mnr, const char *name, int hp = 10, int size = 2, uint64_t flags = 0)
{
    monstats s;
    s.hp = hp;
    s.size = size;
    basemon(mnr, name, s, flags);
    setmonattr(mnr, ukey::maxage, 50);
}

class UnitLife : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearworld(1);
        nocrashbox = 1;
        resetmonpaths();
        resetitems();
        creatinggame = 0;
        statpreview = 0;
        noequipnewcom = 0;
        itemstolab = 0;
        lostitemhi = -1;
        batland = -1;
        gameinfo.era = 1;
        lastmonster = 200;
        setgamernd(1234);
        mkmon(mon_soldier, "Soldier");
        mkmon(mon_knight, "Knight");
        setmonattr(mon_knight, ukey::mountmnr, mon_horse);
        setmonattr(mon_knight, ukey::nofriders, 3);
        setmonattr(mon_knight, ukey::coridermnr, mon_squire);
        mkmon(mon_squire, "Squire");
        mkmon(mon_horse, "Horse", 20, 3);
        mkmon(mon_unique, "Lonely One");
        setmonattr(mon_unique, ukey::unique, 1);
        mkmon(mon_elder, "Elder");
        setmonattr(mon_elder, ukey::maxage, 108);  // starting age 108/3 + 4 = 40
        mkmon(mon_mage, "Mage");
    }

    // An empty battle of w x h squares in province lnr: every slot of every
    // square free, the cell grid cleared.
    static void emptybattle(int lnr, int w, int h) { bffix::emptyfield(lnr, w, h, 64); }

    // A living unit of the type, owned by nation, standing at (x, y) of the
    // battle in province lnr: it takes the square's next free slot. A square
    // whose ten slots are taken refuses it, as deployment does: the unit
    // stays off the field.
    static int standat(int unr, int mnr, int hp, int lnr, int nation, int x, int y)
    {
        unitrec &u = baseunit(unr, mnr, hp, lnr, nation);
        unlinkunit(u);
        int i = 0;
        while (i < BFSQUNITS && battlefield.unit[x][y][i] >= 0) i++;
        if (i == BFSQUNITS) {
            u.batx = u.baty = -1;
            return unr;
        }
        battlefield.unit[x][y][i] = unr;
        u.batx = x;
        u.baty = y;
        return unr;
    }

    // Every slot of the square free again.
    static void emptysquare(int x, int y)
    {
        for (int &s : battlefield.unit[x][y]) s = -1;
    }

    // Units 0..h alive, so that no record below the top is free.
    static void fillalive(int h)
    {
        for (int i = 0; i <= h; i++) {
            unitrec &u = baseunit(i, mon_soldier, 10, 1, 0);
            unlinkunit(u);
        }
        highestunit = h;
    }
};

// The members listed by a fresh build of the unit's member list.
inline int members(int unr)
{
    relinkmounts(unr);
    int n = 0;
    while (n < MOUNTSLOTS && unit[unr].mount[n] >= 0)
        n++;
    return n;
}

// The text of the newest turn message for the nation, "" when none.
inline std::string lastmsg(int nation)
{
    for (int m = MAXMSG - 1; m >= 0; m--)
        if (msg[m].msgtype != MSGFREE && msg[m].player == nation)
            return msg[m].text;
    return "";
}

}  // namespace unitfix
