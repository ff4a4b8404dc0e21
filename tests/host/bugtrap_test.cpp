// The whole-world consistency check on a small world that passes it: the
// guard words and their arming, how far each depth goes, the repairs made at
// debug level 0 and the stops (child processes: exit code 1 and the check's
// message with the caller's tag).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "host/check/bugtrap.h"
#include "host/reports/hostack.h"
#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"
#include "mods/core/builtindata.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "tests/world/fixture_common.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/tables/armor.h"
#include "world/tables/guards.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/weapon.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

namespace {

constexpr int NAT = 5;
constexpr int GODUNIT = 0;
constexpr int GODCOM = 0;
constexpr int SOLDIER = 1;   // a plain unit in province 2
constexpr int CAPTAIN = 2;   // a commander's unit, commander 1
constexpr int CAPCOM = 1;
constexpr int MON = 1;
constexpr int SWORD = 1;
constexpr int SHIELD = 1;
constexpr uint64_t FB_PRETENDER = uint64_t{1} << 10;

class Check : public ::testing::Test {
protected:
    int savedlevel = 0;
    void SetUp() override
    {
        nocrashbox = 1;
        // The game's data comes before the first world reset of the process,
        // as at the program's start; the other host tests rely on it.
        static const bool loaded = (loadbuiltindata(), true);
        (void)loaded;
        savedlevel = debuglevel;
        debuglevel = 0;
        settings.nobugcheck = 0;
        settings.textonly = 0;
        clearworld(1);
        resetmonsters();
        resetweapons();
        resetarmors();
        resetsites();

        clearweapon(SWORD);
        setweapname(SWORD, "Sword");
        setweapend(SWORD + 1);
        cleararmor(SHIELD);
        setarmname(SHIELD, "Shield");
        setarmend(SHIELD + 1);
        fxcommon::basemon(MON, "Footman", monstats{}, 0);
        monster[MON].weapon[0] = SWORD;
        monster[MON].armor[0] = SHIELD;
        setmonend(MON + 1);

        // Six provinces in a row on one plane.
        highestplane = 0;
        plane[0].first = 1;
        plane[0].last = 6;
        highestland = 6;
        for (int l = 1; l < 6; l++)
            fxcommon::linkprovs(l, l + 1);

        kingdom[NAT].controller = 1;
        kingdom[NAT].capital = 1;
        unitat(GODUNIT, 1);
        unit[GODUNIT].flags2 |= FB_PRETENDER;
        fxcommon::basecom(GODCOM, GODUNIT);
        kingdom[NAT].god = GODCOM;
        unitat(SOLDIER, 2);
        unitat(CAPTAIN, 3);
        fxcommon::basecom(CAPCOM, CAPTAIN);

        setguardwords();
        bugtraparmed = 1;
    }
    // The data tables emptied here are read again for the tests that run
    // after these in the same process.
    void TearDown() override
    {
        debuglevel = savedlevel;
        checkallplain = 0;
        settings.nobugcheck = 0;
        setguardwords();
        loadbuiltindata();
    }
    static void unitat(int unr, int lnr)
    {
        fxcommon::baseunit(unr, MON, 10, lnr, NAT);
        fxcommon::unlinkunit(unit[unr]);
    }
};

TEST_F(Check, TheFixtureWorldPasses)
{
    bugtrap(100, "t");
    bugtrap(100, "t");
    bugtrap0(3);
    EXPECT_EQ(unit[SOLDIER].hp, 10);
    EXPECT_EQ(com[CAPCOM].unr, CAPTAIN);
}

TEST_F(Check, TheFirstCallOnlyArms)
{
    bugtraparmed = 0;
    guardword(3) = 99;
    bugtrap(0, "first");
    EXPECT_EQ(bugtraparmed, 1);
    EXPECT_EXIT(bugtrap(0, "second"), testing::ExitedWithCode(1), "bugtrap 3 \\[second\\]");
    // A first guard word already broken leaves the check unarmed.
    bugtraparmed = 0;
    guardword(1) = 7;
    bugtrap(0, "first");
    EXPECT_EQ(bugtraparmed, 0);
}

TEST_F(Check, EveryGuardWordHasItsMessage)
{
    for (int n = 1; n <= NGUARDS; n++) {
        setguardwords();
        guardword(n) = GUARDVALUE + 1;
        EXPECT_EXIT(bugtrap(0, "g"), testing::ExitedWithCode(1), "bugtrap " + std::to_string(n) + " \\[g\\]");
    }
}

TEST_F(Check, DepthZeroTestsOnlyTheGuards)
{
    land[4].owner = -3;
    spellstuff[9].check = 1;
    bugtrap(0, "t");
    EXPECT_EQ(land[4].owner, -3);
}

TEST_F(Check, DepthNineStopsAfterTheNeighbours)
{
    land[4].owner = -3;
    bugtrap(9, "t");
    EXPECT_EQ(land[4].owner, -3);
    bugtrap(3, "t");
    EXPECT_EQ(land[4].owner, 0);
    // A neighbour with no way out is found even at depth 9.
    for (int i = 0; i < MAXNBR; i++)
        landmap[6].nbr[i] = 0;
    EXPECT_EXIT(bugtrap(9, "deep"), testing::ExitedWithCode(1), "blackhole prov \\[deep\\]");
}

// At debug level 0 these faults are mended and the check goes on; from -d
// on each stops the program with the unit error's message.
struct repaircase {
    const char *name;
    std::function<void()> breakit;
    std::function<bool()> mended;
    const char *stop;  // the message from -d on, nullptr: repaired always
};

TEST_F(Check, RepairsAtLevelZeroAndStopsFromDebugOn)
{
    const repaircase cases[] = {
        {"negative owner", [] { land[4].owner = -2; }, [] { return land[4].owner == 0; }, nullptr},
        {"negative fort owner", [] { land[4].fortowner = -2; }, [] { return land[4].fortowner == 0; }, nullptr},
        {"lab item", [] { kingdom[NAT].labitem[7] = 2500; }, [] { return kingdom[NAT].labitem[7] == 0; },
         "bad kingdom equip 2500"},
        {"negative xp", [] { unit[SOLDIER].xp = -4; }, [] { return unit[SOLDIER].xp == 0; }, "bad xp"},
        {"carried item", [] { unit[SOLDIER].carrieditem = 2000; }, [] { return unit[SOLDIER].carrieditem == 0; },
         "bad uequip"},
        {"gems", [] { com[CAPCOM].gems[3] = 101; }, [] { return com[CAPCOM].gems[3] == 0; }, "bad gems"},
        {"path level", [] { com[CAPCOM].path[2] = 200; }, [] { return com[CAPCOM].path[2] == 0; }, "bad magic"},
        {"single spell", [] { com[CAPCOM].squadval[0] = 5; com[CAPCOM].squadval[1] = 8000; }, [] { return com[CAPCOM].squadval[1] == -1; },
         "bad spellist"},
        {"item slot", [] { com[CAPCOM].itemslot[22] = -2000; }, [] { return com[CAPCOM].itemslot[22] == 0; },
         "bad equip"},
        {"bad owner", [] { unit[SOLDIER].owner = -5; }, [] { return unit[SOLDIER].hp <= 0; }, "bc: Bad owner"},
        {"wrong master",
         [] {
             // 5 follows another leader than the one that lists it.
             unitat(4, 2);
             unitat(5, 2);
             unitat(6, 2);
             fxcommon::mkgroup(4, {5});
             fxcommon::mkgroup(6, {});
             unit[5].master = 6;
         },
         [] { return unit[4].mount[0] == -1; }, nullptr},
        {"unit moved unsaid",
         [] {
             // A phase trusts the units by place; a writer forgets to say
             // the soldier went from 2 to 4.
             new unitindexhold;
             (void)provunits(2);
             unit[SOLDIER].lnr = 4;
         },
         [] {
             const unitlist at4 = provunits(4);
             return unitindexfaults() == 0 && at4.size() == 1 && *at4.begin() == SOLDIER &&
                    provunits(2).size() == 0;
         },
         "unit index: 1 out of place \\[r\\]"},
    };
    // Each case runs in a child process, so the parent's world stays whole;
    // the unit checks pass over quiet records or ask every record alike.
    for (const int plain : {0, 1})
    for (const repaircase &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (plain ? ", every record asked" : ""));
        checkallplain = plain;
        EXPECT_EXIT(
            {
                c.breakit();
                bugtrap(3, "r");
                bugtrap(100, "again");
                _exit(c.mended() ? 0 : 3);
            },
            testing::ExitedWithCode(0), "");
        if (!c.stop)
            continue;
        EXPECT_EXIT(
            {
                c.breakit();
                debuglevel = 1;
                bugtrap(3, "r");
            },
            testing::ExitedWithCode(1), c.stop);
    }
}

struct stopcase {
    const char *name;
    std::function<void()> breakit;
    const char *msg;
};

TEST_F(Check, StopsNameTheFaultAndTheTag)
{
    const stopcase cases[] = {
        {"research", [] { spellstuff[77].check = 5; }, "bad research magic 77 5"},
        {"research level", [] { spellstuff[8].reslevel[2] = -1; }, "bad research level 8 -1"},
        {"neighbour", [] { landmap[3].nbr[2] = 1990; }, "bad neighbor \\[s\\]"},
        // Both sides stand in the tables, but the far one lies above the
        // highest province, where no saved game keeps it.
        {"neighbour above the world",
         [] {
             landmap[3].nbr[2] = static_cast<int16_t>(highestland + 1);
             landmap[highestland + 1].nbr[0] = 3;
         },
         "bad neighbor \\[s\\]"},
        {"scale", [] { land[6].scale[4] = 11; }, "bc: bad scale \\[s\\]"},
        {"fort", [] { land[5].fortnr = 50; }, "bc: bad fort \\[s\\]"},
        {"fic", [] { land[3].fortbuild = 60; }, "bc: bad fic \\[s\\]"},
        {"population", [] { land[2].population = -1; }, "Land 2 has pop -1 \\[s\\]"},
        {"owner", [] { land[2].owner = 500; }, "Land 2 has owner 500 \\[s\\]"},
        {"fort owner", [] { land[2].fortowner = 512; }, "Land 2 has fortowner 512 \\[s\\]"},
        {"dominion", [] { land[2].domstr = 2; land[2].domnation = -1; }, "bc: land 2 has domowner -1 str 2 \\[s\\]"},
        {"king cnr", [] { kingdom[NAT].god = 40; }, "bc: king has bad cnr \\(p5 c40 hc1\\) \\[s\\]"},
        {"king type", [] { unit[GODUNIT].mnr = 2; }, "bc: king has bad mnr \\(p5 c0 u0 m2\\) \\[s\\]"},
        {"no god", [] { unit[GODUNIT].flags2 = 0; }, "bc: king is no god"},
        {"team", [] { kingdom[NAT].nationnr = 500; }, "bc: bad tl 5 500 \\[s\\]"},
        {"home", [] { kingdom[NAT].capital = 7; }, "bc: bad home 7 for p5 \\[s\\]"},
        {"shared home",
         [] {
             kingdom[6] = kingdom[NAT];
             kingdom[6].controller = 2;
             kingdom[6].nationnr = 6;
         },
         "bc:  p6 shares capital with p5 \\(c1\\) \\[s\\]"},
        {"unit type", [] { unit[SOLDIER].mnr = -3; }, "bc: Bad type"},
        // A free record is asked about its type and owner as a living one.
        {"free record's type", [] { unit[SOLDIER].hp = 0; unit[SOLDIER].mnr = 20000; }, "bc: Bad type"},
        {"free record's owner", [] { unit[SOLDIER].hp = 0; unit[SOLDIER].owner = MAXNATIONS; }, "bc: unit has owner"},
        {"free rider", [] { unit[SOLDIER].hp = 0; unit[SOLDIER].flags2 |= uint64_t{1} << 47; }, "bc: rider with master -1"},
        {"rider", [] { unit[SOLDIER].flags2 |= uint64_t{1} << 47; }, "bc: rider with master -1"},
        {"mount", [] { unit[SOLDIER].flags2 |= uint64_t{1} << 48; }, "bc: mount with master -1"},
        {"dead mount",
         [] {
             unitat(4, 2);
             unitat(5, 2);
             fxcommon::mkgroup(4, {5});
             unit[5].hp = 0;
         },
         "has a dead mount"},
        {"master not -2", [] { unit[SOLDIER].master = CAPTAIN; }, "'s master .* is not -2 \\[s\\]"},
        {"com unit",
         [] {
             com[7].unr = 40;
             highestcom = 7;
         },
         "com 7 has bad unr 40 \\[s\\]"},
        {"monster size", [] { monster[MON].size = 11; }, "bc: bad size mnr 1 \\[s\\]"},
        {"monster mr", [] { monster[MON].mr = 0; }, "bc: bad mr mnr 1 \\[s\\]"},
        {"monster key", [] { monster[MON].attr[0] = {1201, 1}; }, "bc: mnr 1 bad fx \\[s\\]"},
        {"name type", [] { monster[MON].attr[0] = {251, 99}; }, "bc: bad nametype mnr 1 \\[s\\]"},
        {"weapon row", [] { monster[MON].weapon[0] = 4000; }, "Bad weapon \\[s\\]"},
        {"weapon length", [] { weapon[SWORD].len = 10; }, "w1 has bad length \\[s\\]"},
        {"secondary", [] { weapon[SWORD].secondary = -4000; }, "bad nw for w1 \\[s\\]"},
        {"skip", [] { setweapattr(SWORD, static_cast<ukey>(900), 6); }, "w1 has bad skip \\[s\\]"},
        {"melee chance", [] { setweapattr(SWORD, static_cast<ukey>(931), 1); }, "w1 has bad meleech \\[s\\]"},
        {"armour row", [] { monster[MON].armor[0] = 2000; }, "Bad armor \\[s\\]"},
        {"armour def", [] { armor[SHIELD].def = 21; }, "bad armor def \\(1, Shield\\) \\[s\\]"},
        {"armour key", [] { setarmattr(SHIELD, static_cast<ukey>(601), 1); }, "Bad armor fx \\[s\\]"},
        {"armour zero", [] { setarmattr(SHIELD, static_cast<ukey>(100), 0); }, "Pointless armor fx \\[s\\]"},
        {"merc", [] { merc[3].boss = 0; }, "bad merc \\[s\\]"},
        {"site rarity",
         [] {
             clearsite(5);
             setsitename(5, "Pond");
             site[5].rarity = 14;
             site[5].loc = 1;
         },
         "site Pond has rarity 14 \\[s\\]"},
        {"site place",
         [] {
             clearsite(5);
             setsitename(5, "Pond");
             site[5].rarity = 2;
             site[5].loc = 0x400;
         },
         "site Pond has loc 0 and rarity 2 \\[s\\]"},
        {"province site", [] { land[6].sites[11] = 4000; }, "bad site 4000, l6 \\[s\\]"},
        {"templepic", [] { nation[9].attrkey[0] = 138; nation[9].attrval[0] = 100; nation[9].attrkey[1] = 0; },
         "bad templepic 100, p9 \\[s\\]"},
        {"defdeath", [] { nation[9].attrkey[0] = 493; nation[9].attrval[0] = 4; nation[9].attrkey[1] = 0; },
         "bad defdeath 4, p9"},
        {"cheap god", [] { nation[9].attrkey[0] = 314; nation[9].attrval[0] = -1; nation[9].attrkey[1] = 0; },
         "bad cheapgod20, p9 \\[s\\]"},
    };
    for (const int plain : {0, 1})
    for (const stopcase &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (plain ? ", every record asked" : ""));
        checkallplain = plain;
        EXPECT_EXIT(
            {
                c.breakit();
                bugtrap(3, "s");
            },
            testing::ExitedWithCode(1), c.msg);
    }
}

TEST_F(Check, AnOwnerBeyondTheNationsIsKilledYetStillStops)
{
    unit[SOLDIER].owner = 600;
    // The kill happens first: the exit routine finds the unit dead.
    fatalexithook = nullptr;
    EXPECT_EXIT(
        {
            fatalexithook = [](int code) {
                fprintf(stderr, "soldier hp %d\n", unit[SOLDIER].hp > 0 ? 1 : 0);
                _exit(code);
            };
            bugtrap(3, "own");
        },
        testing::ExitedWithCode(1), "bc: unit has owner 600 \\[own\\](.|\n)*soldier hp 0");
}

TEST_F(Check, TwinCommandersAreFreedAndTheWorldPassesAfter)
{
    com[5] = com[CAPCOM];
    com[5].unr = CAPTAIN;
    highestcom = 5;
    bugtrap(3, "t");
    EXPECT_LE(unit[CAPTAIN].hp, 0);
    EXPECT_EQ(com[CAPCOM].unr, -1);
    EXPECT_EQ(com[5].unr, -1);
    EXPECT_EQ(unit[CAPTAIN].cnr, -1);
    bugtrap(100, "again");
    debuglevel = 1;
    SetUp();
    com[5] = com[CAPCOM];
    com[5].unr = CAPTAIN;
    highestcom = 5;
    debuglevel = 1;
    EXPECT_EXIT(bugtrap(3, "t"), testing::ExitedWithCode(1), "bc: twin commanders");
}

TEST_F(Check, OnlyMapProvincesAreTestedAgainstThePlanes)
{
    plane[0].last = 4;
    highestland = 4;
    landmap[4].nbr[1] = 0;  // 4 no longer leads to 5
    unit[SOLDIER].lnr = 1989;
    unit[CAPTAIN].lnr = -12;
    bugtrap(3, "p");
    unit[SOLDIER].lnr = 5;
    EXPECT_EXIT(bugtrap(3, "p"), testing::ExitedWithCode(1), "bc: bad lnr");
    unit[SOLDIER].lnr = 1988;
    EXPECT_EXIT(bugtrap(3, "p"), testing::ExitedWithCode(1), "bc: bad lnr");
}

// The province checks walk the world, 1 to the highest province. A slot
// above it belongs to no map, so no file stores it: a fault there is left
// alone, unrepaired, until a map grows over the slot, and the first check
// after that names it.
TEST_F(Check, ASlotAboveTheWorldIsCheckedOnceAMapReachesIt)
{
    const stopcase cases[] = {
        {"scale", [] { land[7].scale[0] = -11; }, "bc: bad scale \\[grown\\]"},
        {"fort", [] { land[7].fortnr = 200; }, "bc: bad fort \\[grown\\]"},
        {"fic", [] { land[7].fortbuild = 50; }, "bc: bad fic \\[grown\\]"},
        {"population", [] { land[7].population = -5; }, "Land 7 has pop -5 \\[grown\\]"},
        {"defence", [] { land[7].pd = 101; }, "Land 7 has defence 101 \\[grown\\]"},
        {"owner", [] { land[7].owner = 700; }, "Land 7 has owner 700 \\[grown\\]"},
        {"fort owner", [] { land[7].fortowner = 501; }, "Land 7 has fortowner 501 \\[grown\\]"},
        {"dominion", [] { land[7].domnation = 500; }, "bc: land 7 has domowner 500 str 0 \\[grown\\]"},
        {"site", [] { land[7].sites[0] = -2; }, "bad site -2, l7 \\[grown\\]"},
    };
    for (const stopcase &c : cases) {
        SCOPED_TRACE(c.name);
        c.breakit();
        land[MAXLAND - 1] = land[7];
        bugtrap(100, "above");
        EXPECT_EXIT(
            {
                // The map's plane takes one more province, linked to 6.
                plane[0].last = 7;
                highestland = 7;
                fxcommon::linkprovs(6, 7);
                bugtrap(3, "grown");
            },
            testing::ExitedWithCode(1), c.msg);
        SetUp();
    }
    // A negative owner, repaired in the world, stays as it is above it.
    land[7].owner = -4;
    land[MAXLAND - 1].fortowner = -4;
    bugtrap(3, "above");
    EXPECT_EQ(land[7].owner, -4);
    EXPECT_EQ(land[MAXLAND - 1].fortowner, -4);
    plane[0].last = 7;
    highestland = 7;
    fxcommon::linkprovs(6, 7);
    bugtrap(3, "grown");
    EXPECT_EQ(land[7].owner, 0);
    EXPECT_EQ(land[MAXLAND - 1].fortowner, -4);
}

TEST_F(Check, AmmunitionBeyondThirty)
{
    for (int ammo : {0, 30, 1000, 5000})
    {
        weapon[SWORD].ammo = static_cast<int16_t>(ammo);
        bugtrap(3, "a");
    }
    for (int ammo : {31, 999}) {
        weapon[SWORD].ammo = static_cast<int16_t>(ammo);
        EXPECT_EXIT(bugtrap(3, "a"), testing::ExitedWithCode(1), "w1 has too much ammo \\[a\\]");
    }
    weapon[SWORD].ammo = -1;
    EXPECT_EXIT(bugtrap(3, "a"), testing::ExitedWithCode(1), "w1 has bad ammo \\[a\\]");
}

TEST_F(Check, NoBugCheckSkipsOnlyTheNationDefinitions)
{
    const nationrec keep = nation[9];
    nation[9].attrkey[0] = 138;
    nation[9].attrval[0] = 100;
    nation[9].attrkey[1] = 0;
    settings.nobugcheck = 1;
    bugtrap(3, "n");
    land[2].population = -1;
    EXPECT_EXIT(bugtrap(3, "n"), testing::ExitedWithCode(1), "Land 2 has pop -1 \\[n\\]");
    settings.nobugcheck = 0;
    nation[9] = keep;
}

// A stop while a host step runs with --hostack leaves "hosted" in the
// game's marker file first, so whoever waits on the step learns of it.
TEST_F(Check, AStopWhileHostingWritesTheMarkerFirst)
{
    scratchdir tmp;
    snprintf(savepath, sizeof savepath, "%s", tmp.path.c_str());
    const std::string game = tmp.path + "/ackgame";
    mkdir(game.c_str(), 0700);
    snprintf(settings.gamename, sizeof settings.gamename, "ackgame");
    EXPECT_EXIT(
        {
            settings.hostackfile = 1;
            hosting = 1;
            land[2].owner = 500;
            bugtrap(3, "ack");
        },
        testing::ExitedWithCode(1), "Land 2 has owner 500 \\[ack\\]");
    FILE *f = fopen((game + "/hostack").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[64] = {0};
    const size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    EXPECT_EQ(std::string(buf, n).rfind("hosted", 0), 0u) << buf;
    settings.gamename[0] = 0;
}

}  // namespace
