// The start of a battle: the reset of every unit, the battle map and the
// game generator, start-of-battle summons, squad start sizes, the overkill
// judgement, fire walls, a scene's bystanders and the set-up fingerprint.
#include <gtest/gtest.h>

#include "world/armies/aivalues.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "battle/setup/batprep.h"
#include "battle/setup/batstart.h"
#include "battle/units/batops.h"
#include "battle/field/fire.h"
#include "battle/view/encmap.h"
#include "world/battle/batdelay.h"
#include "world/battle/sqflags.h"
#include "magic/items/ench.h"
#include "units/unitfx.h"
#include "world/tables/item.h"
#include "world/tables/reset.h"
#include "world/tables/spell.h"
#include "world/nations/bless.h"
#include "world/provinces/scales.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/relief/heightfield.h"
#include "tests/battle/units/unitfix.h"
#include "tests/world/fixture_nation.h"
#include "world/armies/squad.h"
#include "world/units/batroster.h"
#include "world/units/unitattr.h"

using namespace unitfix;

namespace {

constexpr int BATLAND = 6;
constexpr int NAT = 7;
constexpr int FOE = 8;
// Tests that need further monster types take the numbers right after this one: 121 for the glamour
// and dice summon tests, 122 for the blessing test. Each test makes its own, so they can share a
// number.
constexpr int mon_imp = 120;

// Extends the unit fixture with an empty battlefield of 20 by 10 squares in BATLAND. Tests put
// units into the tables with soldier(), run one step of the battle's start on them and read the
// global tables back.
class BatStart : public UnitLife {
protected:
    void SetUp() override
    {
        UnitLife::SetUp();
        batland = BATLAND;
        batround = 0;
        battlefield.width = 20;
        battlefield.height = 10;
        // The whole BFMAX table is emptied, not just the 20 by 10 squares in use, because a test
        // may enlarge the field. A free unit slot is -1, since 0 is a real unit number, while an
        // empty corpse slot is 0.
        for (int x = 0; x < BFMAX; x++)
            for (int y = 0; y < BFMAX; y++) {
                for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][y][i] = -1;
                for (int k = 0; k < BFCORPSES; k++) battlefield.corpse[x][y][k] = 0;
            }
        bforiginx = bforiginy = 0;
        clearcellgrid(64, 64);
        // The columns agree with the rule checked in the battleground tests: 20 / 4 - 1 = 4 on the
        // left and 20 - 4 = 16 on the right.
        leftdepx = 4;
        rightdepx = 16;
        mkmon(mon_imp, "Imp", 5, 1);
        // Squad sizes keep the larger of two counts, so sizes left by an earlier test would hide
        // smaller ones here.
        clearsquadsizes();
        clearoverkill();
        batmapenc[0] = 0;
        batmapencflags = 0;
    }
    void TearDown() override
    {
        // The value -1 stands for no battle; loadbatmap stops the program when it meets it.
        batland = -1;
        batround = 0;
    }

    // A living soldier of the nation standing on (x, y). A square whose ten
    // slots are taken refuses him, as deployment does: he stays off the
    // field.
    int soldier(int unr, int nation, int x = -1, int y = -1)
    {
        // The record is made afresh on each call, so a test may call this again with the same
        // number to get a full-strength soldier back.
        unitrec &u = baseunit(unr, mon_soldier, 10, BATLAND, nation);
        unlinkunit(u);
        // Without a column the soldier belongs to the province but has no square, which is how
        // units look before deployment.
        if (x >= 0) {
            int i = 0;
            while (i < BFSQUNITS && battlefield.unit[x][y][i] >= 0) i++;
            if (i == BFSQUNITS) return unr;
            // Square and unit point at each other: the slot holds the unit's number and the unit
            // its square. Both must be written together, and a refused soldier gets neither.
            battlefield.unit[x][y][i] = unr;
            u.batx = x;
            u.baty = y;
        }
        return unr;
    }

    // Walks the unit table rather than the squares, so a summoned unit counts wherever it was
    // placed, or if it was not placed. The hp test leaves out the dead.
    int count(int mnr, int nation)
    {
        int n = 0;
        for (int i = 0; i <= highestunit; i++)
            if (unit[i].hp > 0 && unit[i].mnr == mnr && unit[i].owner == nation && unit[i].lnr == BATLAND) n++;
        return n;
    }
};

TEST_F(BatStart, EveryUnitStartsWithFreshBattleState)
{
    const int u = soldier(3, NAT, 2, 2);
    unitrec &r = unit[u];
    // Every field set here gets a value other than the one ibu must leave, so a field that the
    // reset skips fails its check below.
    r.prepparam = 4, r.order = 9, r.actionstate = 7, r.moralemod = -3;
    setbatdelay(r, 300);
    setfiredelay(r, 20);
    r.moraleproblems = 40, r.fatigue = 80, r.harassment = 200, r.preptarget = 12, r.falsedamage = 6;
    r.batkills = 3, r.facing = 1, r.ordpar = 5, r.ordpar2 = 6, r.poison = 3, r.ordstage = 1, r.anim = 2;
    r.animtime = 90, r.marchdx = 2, r.marchdy = -1, r.movedx = 1, r.movedy = 1, r.prevx = 4, r.prevy = 5;
    // The dead soldier keeps his record and his delay: ibu has to reach units with no hit points
    // as well.
    const int dead = soldier(4, NAT);
    unit[dead].hp = 0;
    setbatdelay(unit[dead], 77);
    const int c = 2;
    basecom(c, soldier(5, NAT));
    // memset writes bytes, so every byte of the gem array becomes 3 whatever the element type; the
    // check after ibu only asks for zeros.
    std::memset(com[c].battlegems, 3, sizeof com[c].battlegems);
    com[c].castcount = 4;
    ibu();
    EXPECT_EQ(r.prepparam, 0);
    EXPECT_EQ(r.order, 0);
    EXPECT_EQ(r.actionstate, 0);
    EXPECT_EQ(batdelay(r), 0);
    EXPECT_EQ(firedelay(r), 0);
    EXPECT_EQ(r.moralemod, 0);
    EXPECT_EQ(r.moraleproblems, 0);
    EXPECT_EQ(r.fatigue, 0);
    EXPECT_EQ(r.harassment, 0);
    EXPECT_EQ(r.preptarget, -1);
    EXPECT_EQ(r.falsedamage, 0);
    EXPECT_EQ(r.batkills, 0);
    EXPECT_EQ(r.facing, 0);
    EXPECT_EQ(r.ordpar, 0);
    EXPECT_EQ(r.ordpar2, 0);
    // The reset takes units off their squares. Column 0 and row 0 are real, so having no square
    // has to be -1.
    EXPECT_EQ(r.batx, -1);
    EXPECT_EQ(r.baty, -1);
    EXPECT_EQ(r.poison, 0);
    EXPECT_EQ(r.ordstage, 0);
    EXPECT_EQ(r.anim, 0);
    EXPECT_EQ(r.animtime, 0);
    // Left untouched, the four would add up to 2 - 1 + 1 + 1 = 3, so a reset that skipped them all
    // would show.
    EXPECT_EQ(r.marchdx + r.marchdy + r.movedx + r.movedy, 0);
    EXPECT_EQ(r.prevx, -1);
    EXPECT_EQ(r.prevy, -1);
    EXPECT_EQ(batdelay(unit[dead]), 0) << "the dead are reset too";
    for (int g = 0; g < NPATHS; g++) EXPECT_EQ(com[c].battlegems[g], 0);
    EXPECT_EQ(com[c].castcount, 0);
}

// Free and fallen records that read alike are given what the first of them
// was given: the whole table comes out as when every record is prepared
// anew, whatever lies between them (the living, a commander's body, a
// mount group, records that differ in one field).
TEST_F(BatStart, FreeRecordsReadingAlikeAreReadiedAsEachAnew)
{
    constexpr int ITEM = 7;
    // The item table is shared with other tests, so the changed record is copied here and put back
    // at the end.
    const itemrec keepitem = item[ITEM];
    item[ITEM].flags |= uint64_t{1} << 12;
    // A way to turn a living soldier into one kind of record. The lambdas capture nothing, so they
    // convert to plain function pointers; ITEM can be used inside them because it is a
    // compile-time constant.
    struct shape {
        const char *name;
        void (*make)(int u);
    };
    // The order matters for the rider: his master is the record just before his own, and with six
    // shapes ahead of him that number is never below 0.
    const shape shapes[] = {
        {"free", [](int u) { clearunit(u); }},
        {"fallen", [](int u) { unit[u].hp = 0; }},
        {"fallen, tired and slowed",
         [](int u) {
             unit[u].hp = 0;
             unit[u].fatigue = 60;
             setbatdelay(unit[u], 400);
         }},
        {"fallen with an effect",
         [](int u) {
             unit[u].hp = 0;
             setunitfx(u, static_cast<ukey>(186), 3);
         }},
        {"fallen, carrying an item",
         [](int u) {
             unit[u].hp = 0;
             unit[u].carrieditem = ITEM;
         }},
        {"a commander's fallen body",
         [](int u) {
             unit[u].hp = 0;
             unit[u].cnr = 3;
         }},
        {"a fallen rider", [](int u) { unit[u].hp = 0, unit[u].master = u - 1; }},
        {"living", [](int) {}},
    };
    // Runs of each shape, a shape's runs apart, shapes mixed between.
    int u = 0;
    // Run lengths are 1 + (k + round) % 3, so round 0 gives 1, 2, 3, 1, 2, 3, 1, 2. Over three
    // rounds each of the eight shapes gets 1 + 2 + 3 = 6 records, 48 in all, and the owner changes
    // from round to round.
    for (int round = 0; round < 3; round++)
        for (size_t k = 0; k < std::size(shapes); k++)
            for (int n = 0; n < 1 + int(k + round) % 3; n++, u++) {
                soldier(u, round % 2 ? NAT : FOE);
                shapes[k].make(u);
            }
    // The slots parked for a battle on a large world: a long run of free ones.
    highestunit = u + 40;
    // With 48 records made above, this frees 48 to 88, a run of 41.
    for (int f = u; f <= highestunit; f++) clearunit(f);
    // A snapshot of the table before any preparation; each mode must start from the same bytes or
    // the results could not be compared.
    const std::vector<unitrec> start(unit.begin(), unit.begin() + highestunit + 1);
    // Prepares the table once in the given mode and returns a copy. Mode -1 prepares every record
    // anew, 0 reuses what an equal record was given, and 1 is used below to count differences. The
    // mode goes back to 0, the ordinary one, before returning.
    auto readied = [&](int mode) {
        std::copy(start.begin(), start.end(), unit.begin());
        freeslotprepmode = mode;
        ibu();
        freeslotprepmode = 0;
        return std::vector<unitrec>(unit.begin(), unit.begin() + highestunit + 1);
    };
    const std::vector<unitrec> plain = readied(-1);
    // The counter runs on across calls, so only its growth during the next call says anything.
    const int64_t hits = freeslotprephits;
    const std::vector<unitrec> kept = readied(0);
    EXPECT_GT(freeslotprephits, hits + 40) << "the free records took what the one before them was given";
    ASSERT_EQ(kept.size(), plain.size());
    // Comparing whole records byte for byte also covers fields that no test lists by name.
    for (size_t i = 0; i < plain.size(); i++)
        EXPECT_EQ(std::memcmp(&kept[i], &plain[i], sizeof(unitrec)), 0) << "unit " << i;
    const int64_t misses = freeslotprepmisses;
    // The returned table is not needed here: what matters is that the count of differences stays
    // where it was.
    readied(1);
    EXPECT_EQ(freeslotprepmisses, misses);
    item[ITEM] = keepitem;
}

TEST_F(BatStart, RageAtTheStartButNotForLateComers)
{
    addmonattr(mon_imp, static_cast<ukey>(1129), 1);
    const int u = newunit(mon_imp, NAT, BATLAND, 0);
    // A high round left from a long battle. ibu must still give the rage, although ibu1 refuses it
    // from round 100 on.
    batround = 150;
    ibu();
    EXPECT_TRUE(unit[u].flags & (uint64_t{1} << 8)) << "every battle starts berserk, however long the last one";
    // The two sides of the limit: a unit joining in round 99 still goes berserk, one joining in
    // round 100 does not.
    for (int round : {99, 100}) {
        // ibu has already set the bit, so it is cleared first; otherwise round 100 would find the
        // old one.
        unit[u].flags &= ~(uint64_t{1} << 8);
        batround = round;
        ibu1(u, 0);
        EXPECT_EQ((unit[u].flags >> 8) & 1, round < 100 ? 1u : 0u) << round;
    }
}

// The second argument of ibu1 decides about the square: 0 leaves batx as it was, 1 sets it to -1.
TEST_F(BatStart, JoiningUnitKeepsItsSquareUnlessAsked)
{
    const int u = soldier(3, NAT, 2, 2);
    ibu1(u, 0);
    EXPECT_EQ(unit[u].batx, 2);
    ibu1(u, 1);
    EXPECT_EQ(unit[u].batx, -1);
    // A unit number of -1 must be accepted; there is nothing to compare, the call only has to
    // return.
    ibu1(-1, 1);
}

TEST_F(BatStart, GlamourAndTheMarkOfKey688)
{
    // Both types have the glamour flag and, apart from number and name, differ only in key 688, so
    // the different outcome after ibu comes from that key.
    monster[mon_imp].flags |= mf_glamour;
    const int g = newunit(mon_imp, NAT, BATLAND, 0);
    mkmon(121, "Marked", 5, 1);
    addmonattr(121, static_cast<ukey>(688), 1);
    monster[121].flags |= mf_glamour;
    const int m = newunit(121, NAT, BATLAND, 0);
    ibu();
    EXPECT_EQ(getunitfx(g, static_cast<ukey>(1096)), 2) << "a glamour being's power, no paths";
    EXPECT_EQ(getunitfx(m, static_cast<ukey>(1096)), 0) << "key 688 on the type keeps it";
    // The unit with the key carries bit 30 instead of the effect; the next check makes sure the
    // ordinary glamour being does not.
    EXPECT_TRUE(unit[m].flags & (uint64_t{1} << 30));
    EXPECT_FALSE(unit[g].flags & (uint64_t{1} << 30));
}

TEST_F(BatStart, LoadingTheMapAdvancesTheGeneratorByTwoDraws)
{
    std::strcpy(land[BATLAND].name, "Fixture");
    landmap[BATLAND].mapint = 4321;
    for (const char *name : {"random", "randomvoid"}) {
        SCOPED_TRACE(name);
        setgamernd(777);
        // The two draws are taken ahead and then undone, so loadbatmap starts from the same state
        // and draws the same numbers.
        pushgamernd();
        const int a = rndn(4096), b = rndn(4096);
        popgamernd();
        loadbatmap(name, 0, 0);
        // A copy is needed, because the setgamernd call that builds the expected state overwrites
        // gamernd.
        const gamerndstate after = gamernd;
        // Loading leaves the generator reseeded from its two draws. Each lies between 0 and 4095,
        // so they combine without overlap: draws of 5 and 2 would give the seed 5 + 2 * 4096 =
        // 8197.
        setgamernd(a + b * 4096);
        EXPECT_EQ(after.i, gamernd.i);
        EXPECT_EQ(after.s, gamernd.s);
        EXPECT_EQ(after.x, gamernd.x);
        EXPECT_STREQ(battlefield.mapname, name);
        EXPECT_EQ(hfdata.w, 512);
    }
}

// The ground of a battle nobody watches is level; everything the rules
// read of the map - the world's size, the battlefield's place in it, the
// flag grid and the generator afterwards - comes out as for a watched one.
// The builders that draw on after the ground (the siege's castle here)
// still get their ground.
TEST_F(BatStart, AnUnwatchedBattleStandsOnLevelGround)
{
    std::strcpy(land[BATLAND].name, "Fixture");
    land[BATLAND].fortnr = 0;
    landmap[BATLAND].mapint = 4321;
    // A field larger than the fixture's, which works because SetUp emptied the whole table.
    battlefield.width = 40;
    battlefield.height = 24;
    // What one load leaves behind, gathered so that the watched and the unwatched load can be
    // compared field by field.
    struct seen {
        float ox, oy, lo, hi;
        int w, flagged;
        gamerndstate rnd;
        std::vector<int32_t> flags;
    };
    // Both loads use the same seed and differ only in being watched, which goes into batview_open
    // and into both arguments.
    auto load = [](const char *name, int watched) {
        batview_open = watched;
        setgamernd(99);
        loadbatmap(name, watched, watched);
        // The two zeros hold the places of the lowest and highest ground, which heightrange fills
        // in on the next line.
        seen s{bforiginx, bforiginy, 0, 0, hfdata.w, 0, gamernd, {}};
        heightrange(&s.lo, &s.hi);
        // Two squares beyond each edge are read as well, so flags set just outside the field count
        // too: 44 by 28, or 1232 squares.
        for (int y = -2; y < battlefield.height + 2; y++)
            for (int x = -2; x < battlefield.width + 2; x++) {
                s.flags.push_back(getsqflags(x, y));
                s.flagged += getsqflags(x, y) != 0;
            }
        return s;
    };
    for (const char *name : {"random", "randomcastle"}) {
        SCOPED_TRACE(name);
        const seen shown = load(name, 1);
        const seen unseen = load(name, 0);
        EXPECT_EQ(unseen.w, shown.w);
        EXPECT_EQ(unseen.ox, shown.ox);
        EXPECT_EQ(unseen.oy, shown.oy);
        EXPECT_EQ(unseen.flags, shown.flags);
        EXPECT_EQ(unseen.rnd.i, shown.rnd.i);
        EXPECT_EQ(unseen.rnd.s, shown.rnd.s);
        EXPECT_EQ(unseen.rnd.x, shown.rnd.x);
        EXPECT_LT(shown.lo, shown.hi) << "a watched battle gets rolling ground";
        // Only the plain map may end up level and free of flags. The castle map still needs relief
        // and blocked squares, even with nobody watching.
        if (std::strcmp(name, "random") == 0) {
            EXPECT_EQ(unseen.lo, unseen.hi) << "level ground";
            EXPECT_EQ(unseen.flagged, 0);
        } else {
            EXPECT_LT(unseen.lo, unseen.hi) << "the siege builds its ground";
            EXPECT_GT(unseen.flagged, 0) << "the castle's walls block";
        }
    }
    batview_open = 0;
}

TEST_F(BatStart, MapNameKeepsOnlyTheFilePart)
{
    landmap[BATLAND].mapint = 1;
    // A blocked cell from before the load, which has to be gone afterwards.
    orcellflags(400, 300, SQF_BLOCKED);
    // The folders are cut off the name but the ending stays.
    loadbatmap("maps/sub/arena.zemp", 0, 0);
    EXPECT_STREQ(battlefield.mapname, "arena.zemp");
    EXPECT_EQ(getcellflags(400, 300), 0) << "the last battle's flags are gone";
}

// The rows show which source wins. A map named by the province beats a castle, terrain bit 34
// gives the inferno under any name, and the arena is found inside a longer name, while Nexus has
// to be the whole name: Nexus Falls gets the ordinary map.
TEST_F(BatStart, MapNameByPlace)
{
    struct row {
        const char *province, *batmap;
        int castle;
        uint64_t terrain;
        const char *name;
    } rows[] = {
        {"Fixture", "empty", 3, 0, "empty"},
        {"Fixture", "", 3, 0, "randomcastle"},
        {"The Arena of Kings", "", 0, 0, "randomarena"},
        {"Inferno", "", 0, 0, "randominferno"},
        {"Somewhere", "", 0, uint64_t{1} << 34, "randominferno"},
        {"Kokytos", "", 0, 0, "randomkokytos"},
        {"The Void", "", 0, 0, "randomvoid"},
        {"Nexus", "", 0, 0, "randomvoid"},
        {"Nexus Falls", "", 0, 0, "random"},
        {"Fixture", "", 0, 0, "random"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.province);
        std::strcpy(land[BATLAND].name, r.province);
        std::strcpy(landmap[BATLAND].batmap, r.batmap);
        landmap[BATLAND].terrain = r.terrain;
        batcastle = r.castle;
        batview_open = 1;
        // Both start at -1, a value the check on plant does not accept, so a call that failed to
        // write it would be noticed.
        int plant = -1, colour = -1;
        EXPECT_STREQ(batmapname(&plant, &colour), r.name);
        // Only a map named by the province turns planting off.
        EXPECT_EQ(plant, std::strcmp(r.name, "empty") == 0 ? 0 : 1);
    }
    // These globals outlive the test, and a castle or a map name left here would change which map
    // a later test gets.
    batcastle = 0;
    batview_open = 0;
    landmap[BATLAND].terrain = 0;
    landmap[BATLAND].batmap[0] = 0;
}

using BatStartDeath = BatStart;

// EXPECT_EXIT runs each block in a child process. Setting batland to -1 or spoiling unit 3
// therefore does not touch this process, and each block starts from the fixture's state.
TEST_F(BatStartDeath, BadRecordsStop)
{
    EXPECT_EXIT(
        {
            batland = -1;
            loadbatmap("random", 0, 0);
        },
        ::testing::ExitedWithCode(1), "LBM: bad bl");
    EXPECT_EXIT(
        {
            soldier(3, NAT);
            unit[3].mnr = -1;
            ibu();
        },
        ::testing::ExitedWithCode(1), "ibu: bad m");
    EXPECT_EXIT(setupbtl(1990, NAT, FOE), ::testing::ExitedWithCode(1), "setupbtl: bad lnr");
}

TEST_F(BatStart, StartSummonsCountAndGroup)
{
    const int u = soldier(3, NAT, 5, 5);
    // The value of the effect is the type to summon; the key fixes how many come, here three.
    setunitfx(u, static_cast<ukey>(438), mon_imp);  // batstartsum3
    batstartsum(NAT);
    EXPECT_EQ(count(mon_imp, NAT), 3);
    // New units get the highest numbers, so the last record in the table is one of the summoned
    // imps.
    EXPECT_EQ(unit[highestunit].batstate, 1) << "summoned for this battle";
    EXPECT_GE(unit[highestunit].batx, 0);
}

TEST_F(BatStart, TwoValuesOfADiceSummonAreTwoGroups)
{
    soldier(3, NAT, 5, 5);
    mkmon(mon_imp + 1, "Lesser Imp", 5, 1);
    addmonattr(mon_soldier, static_cast<ukey>(442), mon_imp);  // batstartsum2d6, twice
    addmonattr(mon_soldier, static_cast<ukey>(442), mon_imp + 1);
    // The first 2d6 is rolled ahead and undone by popgamernd, so batstartsum must roll the same
    // number for its first group.
    setgamernd(55);
    pushgamernd();
    const int first = dnsum(6, 2);
    popgamernd();
    batstartsum(NAT);
    // The first roll comes before anything is placed; the second group
    // rolls its own 2d6.
    EXPECT_EQ(count(mon_imp, NAT), first);
    // The second roll comes after the first group has been placed, and its state is not known
    // here; only the range of two dice can be checked.
    EXPECT_GE(count(mon_imp + 1, NAT), 2);
    EXPECT_LE(count(mon_imp + 1, NAT), 12);
}

TEST_F(BatStart, NoDeathguardForOneWhoNeverDied)
{
    const int u = soldier(3, NAT, 5, 5);
    // Guards are counted by the deaths of the commander, so the soldier needs a commander record;
    // c is its index.
    const int c = basecom(1, u).unr >= 0 ? 1 : -1;
    setunitfx(u, static_cast<ukey>(1140), mon_imp);
    batstartsum(NAT);
    EXPECT_EQ(count(mon_imp, NAT), 0);
    // The first call summoned nobody, so both guards counted below come from this second one.
    com[c].deaths = 2;
    batstartsum(NAT);
    EXPECT_EQ(count(mon_imp, NAT), 2) << "one guard per death";
}

TEST_F(BatStart, OffTheFieldOrOtherSidesSummonNothing)
{
    // Each summoner fails one condition only: this one is on the right side but off the field, the
    // next stands on the field for the other side.
    const int u = soldier(3, NAT);  // not on the field
    setunitfx(u, static_cast<ukey>(436), mon_imp);
    const int v = soldier(4, FOE, 2, 2);
    setunitfx(v, static_cast<ukey>(436), mon_imp);
    batstartsum(NAT);
    EXPECT_EQ(count(mon_imp, NAT) + count(mon_imp, FOE), 0);
}

TEST_F(BatStart, SquadStartSizes)
{
    // A unit without a squad counts as a group of one, while a squad nobody has recorded has size
    // 0.
    EXPECT_EQ(squadstartsize(-1), 1);
    EXPECT_EQ(squadstartsize(500), 0);
    // Units 3, 4 and 5 form squad 500, and unit 6 alone forms squad 501.
    for (int i = 3; i < 6; i++) unit[soldier(i, NAT, 2, 2)].squad = 500;
    unit[soldier(6, NAT, 3, 3)].squad = 501;
    createsquadsizes();
    EXPECT_EQ(squadstartsize(500), 3);
    EXPECT_EQ(squadstartsize(501), 1);
    unit[3].hp = 0;
    // The death changed the squad without the cache knowing, so the cache is dropped before
    // counting again. The new count is 2, but the recorded 3 stays.
    clearsquadcache();
    createsquadsizes();
    EXPECT_EQ(squadstartsize(500), 3) << "the larger size is kept";
    unit[6].hp = 0;
    clearsquadcache();
    createsquadsizes();
    EXPECT_EQ(squadstartsize(501), 0) << "an emptied squad's entry is freed";
    // Squad 501 was recorded second, in entry 1; the -1 marks that entry free for another squad.
    EXPECT_EQ(squadsizes[1].squad, -1);
    ibu();
    EXPECT_EQ(squadstartsize(500), 0) << "a new battle forgets the last one's sizes";
}

TEST_F(BatStart, OverkillBoundary)
{
    // Every soldier is worth v: against one enemy the side needs strictly
    // more than 5 x (v + 2), so the smallest winning count wins and one
    // fewer does not.
    soldier(3, FOE, 1, 1);
    const int v = unitstr(3);
    // With v at 5 or more, the count searched for next is at most 8, so all the soldiers fit into
    // the ten slots of one square.
    ASSERT_GE(v, 5);
    // Worked example: were v 10, the limit would be 5 * 12 = 60. Six soldiers reach exactly 60 and
    // do not win; seven make 70 and do.
    int least = 1;
    while (least * v <= 5 * (v + 2)) least++;
    for (int n : {least - 1, least}) {
        // The square is emptied between the two counts. With old entries left in it, 6 and then 7
        // soldiers would need 13 slots, and some would be refused.
        for (int &slot : battlefield.unit[2][2]) slot = -1;  // the same soldiers again
        for (int i = 10; i < 10 + n; i++) soldier(i, NAT, 2, 2);
        setgamernd(3);
        EXPECT_EQ(calcoverkill(NAT), n == least ? 1 : 0) << n * v;
        // The judgement is also stored per nation, and it must agree with the value returned.
        EXPECT_EQ(overkill[NAT], n == least ? 1 : 0);
    }
    clearoverkill();
    EXPECT_EQ(overkill[NAT], 0);
}

TEST_F(BatStart, FireWallRunsDownTheMiddle)
{
    nfx::putench(0, 73, BATLAND, 1, NAT);
    hfdata.w = hfdata.h = 64;
    // With this origin the 20 by 10 field covers cells 10 to 29 across and 30 to 39 down, inside
    // the 64 by 64 world set above.
    bforiginx = 10;
    bforiginy = 30;
    // The enchantment belongs to NAT, so asking for the walls of FOE must leave the squares clear.
    createfirewalls(FOE);
    EXPECT_EQ(getsqflags(7, 3), 0) << "another nation's wall";
    createfirewalls(NAT);
    for (int y = 0; y < battlefield.height; y++) {
        // Comparing with the whole mask demands all of its bits and ignores other flags on the
        // square; the column beside the wall must stay empty.
        EXPECT_EQ(getsqflags(7, y) & SQF_FIREWALL, SQF_FIREWALL) << y;
        EXPECT_EQ(getsqflags(8, y), 0);
    }
}

TEST_F(BatStart, ChecksumRepeatsAndFollowsTheGenerator)
{
    soldier(3, NAT, 2, 2);
    basecom(0, soldier(8, FOE, 4, 4));
    setgamernd(21);
    const int32_t a = unitchecksum();
    // The fingerprint follows the generator, so two equal results in a row also show that taking
    // one draws no number.
    EXPECT_EQ(unitchecksum(), a) << "no change, same fingerprint";
    // A rehearsal that is undone: it proves that one draw changes the next value for this seed.
    // Without it the later difference could not be expected.
    pushgamernd();
    const int p1 = rndnpeek(10000);
    rndn(7);
    const int p2 = rndnpeek(10000);
    popgamernd();
    rndn(7);
    ASSERT_NE(p1, p2) << "the fixture seed must move the next value";
    EXPECT_NE(unitchecksum(), a) << "one draw in between";
    const int32_t b = unitchecksum();
    unit[3].batx = 5;
    EXPECT_NE(unitchecksum(), b);
    const int32_t d = unitchecksum();
    firehi = 0;
    // The expected share is 100 * (3 + 120 + 120) = 24300. The entry counts only because firehi
    // was raised to 0; it is -1 when the list is empty.
    firelist[0] = {3, 12, 40};
    EXPECT_EQ(unitchecksum() - d, 100 * (3 + 10 * 12 + 3 * 40)) << "a burning cell";
    firelist[0].level = 0;
    EXPECT_EQ(unitchecksum(), d) << "a free entry counts nothing";
    firehi = -1;
}

// The units off a battle's roster are summed once and kept: each
// fingerprint then reads as the whole table's sum while the battle changes
// its own units, brings units onto the roster, makes units above the kept
// top, or changes what every unit's values may read (light, weather,
// hour, enchantments in play).
TEST_F(BatStart, KeptShareOfTheUnitsOffTheRosterSumsAsTheWholeTable)
{
    soldier(3, NAT, 2, 2);
    basecom(0, soldier(8, FOE, 4, 4));
    // Eighty units in the five provinces after BATLAND, none in the battle. Every third is an imp,
    // and multiples of 11 are dead, so the kept share covers different types, nations and dead
    // records.
    for (int i = 10; i < 90; i++) {
        unitrec &u = baseunit(i, i % 3 ? mon_soldier : mon_imp, 5 + i % 7, BATLAND + 1 + i % 5, 20 + i % 4);
        unlinkunit(u);
        u.xp = static_cast<int16_t>(i);
        if (i % 11 == 0) u.hp = 0;
    }
    highestunit = 89;
    setgamernd(21);
    // The roster takes in the units standing in BATLAND at this moment: units 3 and 8 are on it,
    // the eighty others are not.
    rosterstart(BATLAND);
    ASSERT_TRUE(rosterhas(3));
    ASSERT_FALSE(rosterhas(40));
    // Takes the fingerprint in one mode and goes back to 0. Mode 0 uses the kept share, -1 sums
    // the whole table, and 1 does both and counts a difference.
    auto on = [](int mode) {
        checksummode = mode;
        const int32_t c = unitchecksum();
        checksummode = 0;
        return c;
    };
    const int64_t hits = checksumhits;
    EXPECT_EQ(on(0), on(-1)) << "first kept";
    EXPECT_GT(checksumhits, hits);
    unit[3].hp = 4;
    unit[8].batx = 6;
    EXPECT_EQ(on(0), on(-1)) << "the roster's units changed";
    // Units off the roster may read these values too, so a share kept from before the change must
    // not be used as it was.
    battlefield.battlelight = 1;
    battlefield.battletime = 160;
    battlefield.rain = 1;
    EXPECT_EQ(on(0), on(-1)) << "light, hour and weather";
    highestench = 0;
    ench[0] = enchrec{};
    ench[0].enchnr = 5;
    ench[0].target = -1;
    ench[0].known = 1;
    EXPECT_EQ(on(0), on(-1)) << "an enchantment in play";
    // A unit off the roster comes onto it and then changes.
    unit[40].lnr = BATLAND;
    // rosternote has to be called when a unit comes onto the battle. From then on its changes
    // count at once, as the new hit points and experience show.
    rosternote(40);
    unit[40].hp = 2;
    unit[40].xp = 999;
    EXPECT_EQ(on(0), on(-1)) << "a unit that came onto the roster";
    unit[41].hp = 0;
    // Unit 41 stands in another province and is dead, yet once noted it is counted with the
    // battle's units.
    rosternote(41);
    EXPECT_EQ(on(0), on(-1)) << "one that fell on it";
    // Records above the kept top: one made for the battle, one not.
    unitrec &m = baseunit(95, mon_imp, 6, BATLAND, NAT);
    unlinkunit(m);
    rosternote(95);
    unitrec &o = baseunit(97, mon_soldier, 8, BATLAND + 2, 21);
    unlinkunit(o);
    // The share was kept with unit 89 as the top. Of the records above it, 95 was noted on the
    // roster and 97 was not; both must be counted.
    highestunit = 97;
    EXPECT_EQ(on(0), on(-1)) << "units above the kept top";
    // Off the roster a unit is the battle's to leave alone: a change to it
    // unannounced is not seen by the kept share, which shows it is taken.
    const int32_t before = on(0);
    // This breaks the rule on purpose: a unit off the roster changes without rosternote, and the
    // fingerprint stays at its old value.
    unit[50].xp = static_cast<int16_t>(unit[50].xp + 1);
    EXPECT_EQ(on(0), before);
    // Both roads at once: the plain answer, the difference counted.
    const int64_t misses = checksummisses;
    // Mode 1 notices that the two sums differ, adds one to the count and returns the whole table's
    // sum, not the kept one.
    const int32_t both = on(1);
    EXPECT_EQ(checksummisses, misses + 1);
    EXPECT_NE(both, before);
    EXPECT_EQ(both, on(-1));
    // With the roster stopped, even mode 0 sums the whole table.
    rosterstop();
    unit[50].xp = static_cast<int16_t>(unit[50].xp - 1);
    EXPECT_EQ(on(0), on(-1)) << "no roster: the whole table";
    // Enchantments, light, hour and rain are globals that later fingerprints would read, so they
    // go back to empty.
    highestench = -1;
    ench[0] = enchrec{};
    battlefield.battlelight = 0;
    battlefield.battletime = 0;
    battlefield.rain = 0;
}

TEST_F(BatStart, SceneBystanders)
{
    for (int m : {3822, 3823, 1565, 3821}) mkmon(m, "Commoner", 3, 2);
    nfx::playnation(NAT);
    // This attribute makes the ordinary soldier the nation's guard, so guards and commoners can be
    // told apart by type.
    nfx::nationattr(NAT, static_cast<nkey>(348), mon_soldier);
    for (int x = 0; x < 10; x++) {
        // Row 2 gets role 7 and row 6 role 5, stored in the upper bits of the square's flags. The
        // guards turn up in row 6.
        setsqflags(x, 2, 7 << SQF_ROLESHIFT);
        setsqflags(x, 6, 5 << SQF_ROLESHIFT);
    }
    // Counts living units of NAT that are not soldiers, which here can only be commoners.
    auto bystanders = [&]() {
        int n = 0;
        for (int i = 0; i <= highestunit; i++)
            if (unit[i].hp > 0 && unit[i].mnr != mon_soldier && unit[i].owner == NAT) n++;
        return n;
    };
    batmapencflags = 16;
    setgamernd(12);
    cetu(NAT, FOE);
    EXPECT_EQ(bystanders(), 0) << "no commoners with the scene's flag";
    EXPECT_GT(count(mon_soldier, NAT), 0) << "guards still stand at their posts";
    for (int i = 0; i <= highestunit; i++)
        if (unit[i].hp > 0) {
            EXPECT_EQ(unit[i].baty, 6);
            EXPECT_EQ(unit[i].batstate, 3);
        }
    batmapencflags = 0;
    // The guards of the first call are still there; bystanders() leaves soldiers out, so they do
    // not disturb this check.
    cetu(NAT, FOE);
    EXPECT_GT(bystanders(), 0);
    const int before = highestunit;
    cetu(-1, FOE);
    EXPECT_EQ(highestunit, before) << "no defender, no bystanders";
}

TEST_F(BatStart, SetUpGathersAndPlacesBothSides)
{
    // The soldiers get no squares and no squads, so both must come from setupbtl. Units 3 to 7
    // defend and 10 to 13 attack; 8 and 9 are not used.
    for (int i = 3; i < 8; i++) soldier(i, NAT);
    for (int i = 10; i < 14; i++) soldier(i, FOE);
    setgamernd(4);
    setupbtl(BATLAND, NAT, FOE);
    for (int i = 3; i < 14; i++) {
        if (i >= 8 && i < 10) continue;
        SCOPED_TRACE(i);
        EXPECT_NE(unit[i].squad, -1) << "loose units form a squad";
        // Each unit is compared with the first one of its own side, 3 or 10, so a side has to form
        // a single squad.
        EXPECT_EQ(unit[i].squad, unit[i < 8 ? 3 : 10].squad);
        ASSERT_GE(unit[i].batx, 0) << "placed";
        if (i < 8)
            EXPECT_GE(unit[i].batx, battlefield.width / 2) << "the defenders stand on the right";
        else
            EXPECT_LT(unit[i].batx, battlefield.width / 2);
    }
    EXPECT_NE(unit[3].squad, unit[10].squad);
}

TEST_F(BatStart, BlessingTheSacred)
{
    mkmon(122, "Temple Guard", 10, 2, mf_holy);
    const int a = newunit(122, NAT, BATLAND, 0);
    const int b = newunit(122, FOE, BATLAND, 0);
    const int plain = soldier(20, NAT);
    nfx::playnation(NAT);
    // The mark is cleared so that the 3 checked below can only come from this call.
    blessmark[NAT] = 0;
    blessside(NAT, BATLAND);
    EXPECT_TRUE(unit[a].flags & 1);
    EXPECT_FALSE(unit[b].flags & 1) << "another nation";
    EXPECT_FALSE(unit[plain].flags & 1) << "not sacred";
    EXPECT_EQ(blessmark[NAT], 3) << "a team whose pretender grants no first blessing";
    // Moved out of the province, unit b is reached only if -1 lifts both limits, the nation and
    // the place.
    unit[b].lnr = BATLAND + 1;
    blessside(-1, -1);
    EXPECT_TRUE(unit[b].flags & 1) << "any nation, anywhere";
}

TEST_F(BatStart, StormCallerWithoutTheStormSpellGoesOn)
{
    // A mod may remove the spell the storm caller summons by name: the cast
    // is skipped, the battle goes on.
    mkmon(446, "Storm Caller", 10, 2);
    const int u = newunit(446, NAT, BATLAND, 0);
    const int c = basecom(1, u).unr >= 0 ? 1 : -1;
    ASSERT_GE(c, 0);
    // newunit gives no square, so the unit is put on the field by hand, in its own record and in
    // the slot; a summoner off the field would be passed over.
    unit[u].batx = 3;
    unit[u].baty = 3;
    battlefield.unit[3][3][0] = u;
    batstartsum(NAT);
    EXPECT_GT(unit[u].hp, 0);
}

TEST_F(BatStart, TemporaryGemsOnlyInTheBattleProvince)
{
    addmonattr(mon_mage, static_cast<ukey>(345), 2);  // tmpairgems
    addmonattr(mon_mage, static_cast<ukey>(352), 3);  // tmpbloodslaves
    // Two equal commanders, one in the battle's province and one next door, so the province alone
    // decides who gets gems.
    const int here = newcom(mon_mage, NAT, BATLAND);
    const int away = newcom(mon_mage, NAT, BATLAND + 1);
    ASSERT_GE(here, 0);
    ASSERT_GE(away, 0);
    tmpgems(BATLAND);
    // Key 345 fills gem slot 1 and key 352 slot 8. Slot 0 has no attribute behind it and stays
    // empty.
    EXPECT_EQ(com[here].battlegems[1], 2);
    EXPECT_EQ(com[here].battlegems[8], 3);
    EXPECT_EQ(com[here].battlegems[0], 0);
    EXPECT_EQ(com[away].battlegems[1], 0);
}

TEST_F(BatStart, TwistFateFromThePretendersBlessing)
{
    nfx::playnation(NAT);
    // The blessing is looked up by name, so the test does not depend on its place in the table.
    const int b = findbless("Twist Fate");
    ASSERT_GE(b, 0);
    dominion[NAT].nbless = 1;
    dominion[NAT].blesses[0] = b;
    const int u = soldier(3, NAT);
    unit[u].flags |= uint64_t{1} << 25;  // a prophet stays blessed when the battle's blessings end
    const int v = soldier(4, NAT);
    ibu();
    // ibu sets this bit from the nation's blessing; the second soldier, who is not blessed, shows
    // that belonging to the nation is not enough.
    EXPECT_TRUE(unit[u].flags2 & 1);
    EXPECT_FALSE(unit[v].flags2 & 1) << "only the blessed";
    dominion[NAT].nbless = 0;
}

TEST_F(BatStart, PreBattleSpellsMindTheWater)
{
    setspellend(10);
    clearspell(5);
    setspellname(5, "Call the Tide");
    spell[5].sflags = uint64_t{1} << 25;  // needs water
    clearspell(6);
    setspellname(6, "Dry Wind");
    const int u = newunit(mon_mage, NAT, BATLAND, 0);
    basecom(1, u);
    unit[u].batx = unit[u].baty = 3;
    battlefield.unit[3][3][0] = u;
    // The log is read, so it is written at whatever level an earlier test
    // left.
    auto log = [&]() {
        const int level = debuglevel;
        debuglevel = 1;
        ::testing::internal::CaptureStdout();
        batstartsum(NAT);
        debuglevel = level;
        return ::testing::internal::GetCapturedStdout();
    };
    setunitfx(u, static_cast<ukey>(209), 5);
    EXPECT_NE(log().find("  no water for autospell"), std::string::npos);
    landmap[BATLAND].terrain = uint64_t{1} << 2;
    // The terrain was changed directly, so what was cached for the province is dropped before the
    // spell is tried again.
    clearscalecache(BATLAND);
    EXPECT_EQ(log().find("no water"), std::string::npos) << "at sea it may be cast";
    // Same place, other spell: spell 6 has no water flag, so now the sea is the obstacle.
    setunitfx(u, static_cast<ukey>(209), 6);
    EXPECT_NE(log().find("  too much water for autospell"), std::string::npos);
    landmap[BATLAND].terrain = 0;
    resetspells();
}

// Both sides judged together give each the mark and leave the random
// numbers as judging the defender and then the attacker one after the
// other: over seeds, with mages of both sides whose levels and gems make
// the draws and the judgements differ.
TEST_F(BatStart, OverkillOfBothSidesAsOneByOne)
{
    // Thirty soldiers fill three squares, ten in each, so none is refused and left off the field.
    for (int i = 10; i < 40; i++) soldier(i, NAT, 2 + (i - 10) / BFSQUNITS, 2);
    for (int i = 40; i < 44; i++) soldier(i, FOE, 12, 2);
    const int ours = newcom(mon_mage, NAT, BATLAND), foe = newcom(mon_mage, FOE, BATLAND);
    ASSERT_GE(ours, 0);
    ASSERT_GE(foe, 0);
    int marked[2] = {0, 0};
    for (int seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // The levels and gems follow the seed. Seed 11 gives the enemy mage level 5 and 4 gems,
        // ours level 1 and 3 gems.
        com[foe].path[0] = static_cast<uint8_t>(seed % 6);
        com[foe].gems[0] = static_cast<uint8_t>(seed % 3 * 2);
        com[ours].path[1] = static_cast<uint8_t>(seed / 7 % 6);
        com[ours].gems[1] = static_cast<uint8_t>(seed % 4);
        clearoverkill();
        setgamernd(seed);
        // The defender must be judged before the attacker, as both draw from the same generator;
        // declarations in one statement run from left to right.
        const int d = calcoverkill(NAT), a = calcoverkill(FOE);
        const int next = rndnpeek(1000000);
        // Marks and seed go back to the start, so the joint call below works from the same state
        // as the two single calls.
        clearoverkill();
        setgamernd(seed);
        calcoverkills(NAT, FOE);
        EXPECT_EQ(overkill[NAT], d);
        EXPECT_EQ(overkill[FOE], a);
        EXPECT_EQ(rndnpeek(1000000), next);
        // Counts both outcomes; forty seeds that gave the same mark each time would show little
        // about the judgement.
        marked[d]++;
    }
    EXPECT_GT(marked[0], 0);
    EXPECT_GT(marked[1], 0);
}

TEST_F(BatStart, MightyEnemyMageSpoilsTheOverkill)
{
    for (int i = 10; i < 40; i++) soldier(i, NAT, 2 + (i - 10) / BFSQUNITS, 2);  // ten a square
    const int foe = newcom(mon_mage, FOE, BATLAND);
    ASSERT_GE(foe, 0);
    setgamernd(3);
    // The control case: with the mage as he was made, the same army does win. Only his level and
    // gems change after this.
    EXPECT_EQ(calcoverkill(NAT), 1) << "150 against a lone commander";
    com[foe].path[0] = 5;
    com[foe].gems[0] = 5;
    for (int seed = 1; seed < 20; seed++) {
        setgamernd(seed);
        EXPECT_EQ(calcoverkill(NAT), 0) << "a fifth-level mage with gems, seed " << seed;
    }
}

}  // namespace
