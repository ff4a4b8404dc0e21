// Deployment into squares and the placement of whole sides, the latter as
// dumps of the field compared with golden files.
#include <gtest/gtest.h>

#include <string>

#include "battle/setup/deploy.h"
#include "battle/view/encmap.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "tests/battle/golden.h"
#include "world/units/unitflags.h"

using namespace bffix;

namespace {

// Places units on the battlefield, from one unit in one square up to whole armies, and checks
// where they end up. The fixture lays an empty field and resets the block cache and map flags,
// globals that would otherwise carry over between tests. Units come from mkunit, go through deploy
// or one of the larger placers, and are judged by return code, by their own coordinates and by the
// slots of the square. Larger placements are dumped as text for a golden file, and those that draw
// random numbers set the seed first.
class Deploy : public ::testing::Test {
protected:
    void SetUp() override
    {
        field(30, 16);
        clearblockcache();
        batmapencflags = 0;
    }
};

struct roomcase {
    const char *name;
    int occupants[5];
    int corpses;
    int withcorpses;
    int mover;
    int expected;
};

// A square takes ten points of size: 6 + 3 + 1 = 10 goes in, 6 + 3 + 2 = 11 is refused with -3.
// The wary unit, of size 2, needs two more to spare, so 6 + 1 + 2 + 2 = 11 fails and 6 + 2 + 2 =
// 10 passes. Formation fighters among themselves may reach twelve, which a plain unit in the
// square prevents.
TEST_F(Deploy, RoomForOneMore)
{
    const roomcase cases[] = {
        {"six and three take a one", {MONSIZE + 6, MONSIZE + 3}, 0, 1, MONSIZE + 1, 1},
        {"six and three refuse a two", {MONSIZE + 6, MONSIZE + 3}, 0, 1, MONSIZE + 2, -3},
        {"a corpse counts when asked", {MONSIZE + 3, MONSIZE + 3}, 1, 1, MONSIZE + 2, -3},
        {"a corpse is ignored otherwise", {MONSIZE + 3, MONSIZE + 3}, 1, 0, MONSIZE + 2, 1},
        {"formation fighter 2 among 3s fills twelve", {fftype(3), fftype(3), fftype(3), fftype(3), fftype(3)}, 0, 1, fftype(2), 1},
        {"formation fighter 2 beside a plain unit", {fftype(3), fftype(3), fftype(3), fftype(3), MONSIZE + 2}, 0, 1, fftype(2), -3},
        {"a wary unit asks for two more", {MONSIZE + 6, MONSIZE + 1}, 0, 1, fftype(-2), -3},
        {"a wary unit beside a six", {MONSIZE + 6}, 0, 1, fftype(-2), 1},
        {"a wary unit beside a four", {MONSIZE + 4}, 0, 1, fftype(-2), 1},
        {"an empty square takes a six", {0}, 0, 1, MONSIZE + 6, 1},
        {"corpses alone can fill a square", {0}, 3, 1, MONSIZE + 2, -3},
    };
    for (const roomcase &c : cases) {
        SCOPED_TRACE(c.name);
        field(30, 16);
        int n = 10;
        // Unused places in a row are zero and end the list; numbering from 10 keeps the occupants
        // apart from the mover, unit 1.
        for (int i = 0; i < 5 && c.occupants[i]; i++) ASSERT_EQ(deploy(mkunit(n++, c.occupants[i], 7), 4, 4, 0), 1);
        // A single corpse turns 3 + 3 + 2 = 8 into a refusal, so it must weigh at least three
        // points.
        for (int k = 0; k < c.corpses; k++) battlefield.corpse[4][4][k] = 500;
        int m = mkunit(1, c.mover, 7);
        EXPECT_EQ(deploy(m, 4, 4, c.withcorpses), c.expected);
        if (c.expected == 1) {
            EXPECT_EQ(unit[m].batx, 4);
            EXPECT_EQ(unit[m].baty, 4);
        } else {
            EXPECT_EQ(unit[m].batx, -1);
        }
    }
}

// Here the slots run out, not the size, so the eleventh unit gets -1 instead of -3. Units 10 to 19
// enter in order, which puts 19 in slot 9.
TEST_F(Deploy, TenUnitsFillTheSlots)
{
    // Formation fighters of size 1 leave room to spare when ten fill the slots.
    sizemon(50, 1, 4);
    for (int i = 0; i < BFSQUNITS; i++) ASSERT_EQ(deploy(mkunit(10 + i, 50, 7), 2, 2, 1), 1);
    EXPECT_EQ(deploy(mkunit(30, 50, 7), 2, 2, 1), -1);
    EXPECT_EQ(battlefield.unit[2][2][9], 19);
}

// Covers the refusals that have nothing to do with size: -2 for an enemy, -4 for a blocked square,
// -1 for an unusable unit number or field. A refused unit stays off the field and can be tried
// again, as units 2 and 5 are.
TEST_F(Deploy, EnemiesObjectsWallsAndClamping)
{
    ASSERT_EQ(deploy(mkunit(1, MONSIZE + 1, 8), 3, 3, 1), 1);
    EXPECT_EQ(deploy(mkunit(2, MONSIZE + 1, 7), 3, 3, 1), -2);
    ASSERT_EQ(deploy(mkunit(3, MONSIZE + 1, OBJECTNATION), 5, 5, 1), 1);
    EXPECT_EQ(deploy(2, 5, 5, 1), 1) << "an object never blocks as an enemy";
    // Positions outside are pulled to the edge: 99 becomes 29, the last of 30 columns, and -4
    // becomes row 0.
    EXPECT_EQ(deploy(mkunit(4, MONSIZE + 1, 7), 99, -4, 1), 1);
    EXPECT_EQ(unit[4].batx, 29);
    EXPECT_EQ(unit[4].baty, 0);
    orsqflags(8, 8, SQF_BLOCKED);
    EXPECT_EQ(deploy(mkunit(5, MONSIZE + 1, 7), 8, 8, 1), -4);
    unit[5].flags |= uint64_t{1} << uf1_ethereal;
    batfortbonus = 1;
    EXPECT_EQ(deploy(5, 8, 8, 1), -4) << "real walls stop the ethereal";
    batfortbonus = 0;
    EXPECT_EQ(deploy(5, 8, 8, 1), 1);
    EXPECT_EQ(deploy(-1, 8, 8, 1), -1);
    battlefield.width = 0;
    EXPECT_EQ(deploy(mkunit(6, MONSIZE + 1, 7), 1, 1, 1), -1);
}

TEST_F(Deploy, FreedPlacesAreFilledFirst)
{
    for (int i = 0; i < 3; i++) deploy(mkunit(10 + i, MONSIZE + 1, 7), 2, 2, 1);
    // -2 marks a slot its unit has left, -1 one not yet used; the new unit must take the gap
    // without moving unit 12.
    battlefield.unit[2][2][1] = -2;
    unit[11].batx = unit[11].baty = -1;
    EXPECT_EQ(deploy(mkunit(20, MONSIZE + 1, 7), 2, 2, 1), 1);
    EXPECT_EQ(battlefield.unit[2][2][1], 20);
    EXPECT_EQ(battlefield.unit[2][2][2], 12);
    EXPECT_EQ(battlefield.unit[2][2][3], -1);
}

// Just the leader is handed to deploy. The mount's -3 tells a unit carried in a placed group from
// one off the field, which has -1.
TEST_F(Deploy, GroupMembersRideAlong)
{
    int lead = mkunit(1, MONSIZE + 2, 7);
    int mount = mkunit(2, MONSIZE + 3, 7);
    unit[lead].master = -2;
    unit[lead].mount[0] = mount;
    unit[mount].master = lead;
    unit[mount].flags2 |= uint64_t{1} << uf2_mount;
    ASSERT_EQ(deploy(lead, 6, 6, 1), 1);
    EXPECT_EQ(unit[mount].batx, -3);
    EXPECT_EQ(unit[mount].baty, -3);
}

// The dead and the absent must be turned away before any random draw, as an extra draw would shift
// the numbers that follow. Peeking before and after shows whether one was made.
TEST_F(Deploy, NearAPointWithoutDrawsForTheDeadOrAbsent)
{
    int u = mkunit(1, MONSIZE + 1, 7);
    unit[u].hp = 0;
    setgamernd(3);
    const int before = rndnpeek(1000);
    EXPECT_EQ(deploy_nf(u, 5, 5), 0);
    unit[u].hp = 5;
    unit[u].lnr = BFLAND + 1;
    EXPECT_EQ(deploy_nf(u, 5, 5), 0);
    EXPECT_EQ(rndnpeek(1000), before) << "no draw was made";
    unit[u].lnr = BFLAND;
    put(mkunit(2, MONSIZE + 6, 8), 5, 5);
    EXPECT_EQ(deploy_nf(u, 5, 5), 1);
    EXPECT_NE(unit[u].batx * 100 + unit[u].baty, 505);
    EXPECT_LE(std::abs(unit[u].batx - 5), 3);
}

// The field as text: per square the tag of its first unit ('.' none) and
// the number of units there.
std::string dump(const char *tags)
{
    // A square takes two characters, so columns line up. Tags are looked up by unit number modulo
    // 64, so the string needs 64 of them.
    std::string s;
    for (int y = 0; y < battlefield.height; y++) {
        for (int x = 0; x < battlefield.width; x++) {
            int u = battlefield.unit[x][y][0];
            int n = 0;
            while (n < BFSQUNITS && battlefield.unit[x][y][n] >= 0) n++;
            if (u < 0) {
                s += " .";
                continue;
            }
            s += tags[u % 64];
            s += n > 1 ? static_cast<char>('0' + n) : ' ';
        }
        s += '\n';
    }
    return s;
}

// Two units of size 6 would need 12 points, so they cannot share a square and the dump shows the
// order in which squares are taken.
TEST_F(Deploy, LinesFillColumnsRowByRow)
{
    std::string tags(64, '?');
    for (int i = 0; i < 12; i++) {
        int u = mkunit(i, MONSIZE + 6, 7);
        tags[u] = static_cast<char>('a' + i);
        ASSERT_EQ(linedep(u, 20, 8, 1, 0, 1), 1);
    }
    golden::check("linedep_every_row.txt", dump(tags.c_str()));
    field(30, 16);
    for (int i = 0; i < 12; i++) {
        int u = mkunit(i, MONSIZE + 6, 7);
        ASSERT_EQ(linedep(u, 10, 8, 0, 1, 2), 1);
    }
    golden::check("linedep_even_rows_pairs.txt", dump(tags.c_str()));
}

TEST_F(Deploy, BlocksStayOnTheirHalf)
{
    std::string tags(64, '?');
    for (int i = 0; i < 20; i++) {
        int u = mkunit(i, MONSIZE + 5, 8);
        unit[u].squad = 8 * 19000 + 1;
        tags[u] = static_cast<char>('a' + i);
        ASSERT_EQ(blockdeploy(u, 14, 8, 1, i < 10 ? 0 : 1), 1);
        // For a width of 30 this is column 17, so side 1 keeps clear of the middle.
        EXPECT_GE(unit[u].batx, 30 / 2 + 2);
    }
    golden::check("blockdeploy_right.txt", dump(tags.c_str()));
}

// Two armies: the attackers (nation 7) with a commander and three squads in
// block, line and double-line formation, the defenders (nation 8) with a
// commander and two squads, loose and chequered, and a loose unit.
struct army {
    std::string tags = std::string(64, '?');
    int next = 0;

    // Must run before squad for the same commander, since squad reads the nation from the
    // commander's unit.
    int com(int cnr, int nation, int cx, int cy, char tag)
    {
        int u = mkunit(next++, MONSIZE + 2, nation);
        clearcom(cnr);
        ::com[cnr].unr = u;
        ::com[cnr].comx = static_cast<int8_t>(cx);
        ::com[cnr].comy = static_cast<int8_t>(cy);
        unit[u].cnr = cnr;
        if (cnr > highestcom) highestcom = cnr;
        tags[u] = tag;
        return u;
    }

    // The key ties troops to a commander's slot: slot 1 of commander 1 in nation 8 gets 152000 + 5
    // + 1 = 152006. Slots 0 to 4 keep neighbouring commanders' keys apart.
    void squad(int cnr, int slot, int n, int mnr, int ox, int oy, int form, char tag)
    {
        const int nation = unit[::com[cnr].unr].owner;
        const int key = nation * 19000 + cnr * 5 + slot;
        ::com[cnr].squad[slot] = key;
        ::com[cnr].squadx[slot] = static_cast<int8_t>(ox);
        ::com[cnr].squady[slot] = static_cast<int8_t>(oy);
        ::com[cnr].squadflag[slot] = static_cast<uint8_t>(form);
        for (int i = 0; i < n; i++) {
            int u = mkunit(next++, mnr, nation);
            unit[u].squad = key;
            tags[u] = tag;
        }
    }
};

// Makes 41 units, 0 to 23 for nation 7 and 24 to 40 for nation 8, few enough for dump to tell
// their tags apart.
army twoarmies()
{
    army a;
    a.com(0, 7, 0, 0, 'A');
    a.squad(0, 0, 9, MONSIZE + 3, 4, 0, form_block, 'b');
    a.squad(0, 1, 6, MONSIZE + 4, -3, 5, form_line, 'l');
    a.squad(0, 2, 8, MONSIZE + 5, 2, -6, form_double, 'd');
    a.com(1, 8, 3, -2, 'D');
    a.squad(1, 0, 7, MONSIZE + 4, 5, 2, form_loose, 'o');
    a.squad(1, 1, 8, MONSIZE + 3, -2, -5, form_checker, 'c');
    int loose = mkunit(a.next++, MONSIZE + 6, 8);
    a.tags[loose] = 'x';
    return a;
}

TEST_F(Deploy, AutoPlacementOfTwoSides)
{
    for (int w : {30, 60}) {
        SCOPED_TRACE(w);
        field(w, w / 2);
        // Width 30 gives 6 and 24, width 60 gives 14 and 46.
        leftdepx = w / 4 - 1;
        rightdepx = w - (w / 4 - 1);
        clearblockcache();
        army a = twoarmies();
        // Seeded after the armies are built, so that placement starts from a known point in the
        // random numbers.
        setgamernd(21);
        autoplacement(8, BFLAND, 1);
        autoplacement(7, BFLAND, 0);
        for (int u = 0; u < a.next; u++) {
            EXPECT_GE(unit[u].batx, 0) << u;
            EXPECT_EQ(unit[u].facing, unit[u].owner == 8 ? 1 : 0);
        }
        golden::check(w == 30 ? "autoplacement_30.txt" : "autoplacement_60.txt", dump(a.tags.c_str()));
    }
}

// Field and armies are rebuilt for the second run, which must start from the same state for its
// dump to match the first.
TEST_F(Deploy, MobPlacementScattersAndRepeats)
{
    std::string first;
    for (int run = 0; run < 2; run++) {
        field(40, 20);
        army a = twoarmies();
        setgamernd(5);
        mobplacement(8, BFLAND, 1);
        mobplacement(7, BFLAND, 0);
        std::string d = dump(a.tags.c_str());
        if (run == 0)
            first = d;
        else
            EXPECT_EQ(d, first) << "the same seed places everyone the same way";
    }
    golden::check("mobplacement.txt", first);
}

TEST_F(Deploy, SceneActorsTakeTheirRoles)
{
    field(12, 8);
    army a;
    a.com(0, 7, 0, 0, 'A');
    a.squad(0, 0, 3, MONSIZE + 2, 0, 0, form_block, 'k');
    a.com(1, 8, 0, 0, 'T');
    a.squad(1, 0, 4, MONSIZE + 2, 0, 0, form_block, 'g');
    orsqflags(1, 1, 1 << SQF_ROLESHIFT);
    orsqflags(1, 6, 1 << SQF_ROLESHIFT);
    orsqflags(9, 3, 2 << SQF_ROLESHIFT);
    orsqflags(8, 3, 6 << SQF_ROLESHIFT);
    orsqflags(10, 3, 6 << SQF_ROLESHIFT);
    batmapencflags = 4;
    setgamernd(8);
    scenedeploy(7, 8);
    // Nine units were made, so this is unit 4, the commander of nation 8; 93 means column 9, row
    // 3, the one square with role 2.
    EXPECT_EQ(unit[a.next - 5].batx * 10 + unit[a.next - 5].baty, 93) << "the target stands on his square";
    golden::check("scenedeploy.txt", dump(a.tags.c_str()));
    int x, y;
    // The result counts the squares with that role. Both squares of role 6 lie in row 3, so y is
    // certain whichever is drawn; role 3 has no square, hence 0 and -1.
    EXPECT_EQ(randomrolesquare(6, &x, &y), 2);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(randomrolesquare(3, &x, &y), 0);
    EXPECT_EQ(x, -1);
}

TEST_F(Deploy, CastleWallPlaces)
{
    field(30, 16);
    // The flags are the same in each row, so the row is depw's own choice: 16 / 2 = 8 first, then
    // 7, because two units of size 6 cannot share a square.
    for (int y = 0; y < 16; y++) {
        orsqflags(22, y, 2);
        orsqflags(23, y, 1);
    }
    int u = mkunit(1, MONSIZE + 6, 8);
    depw(u);
    EXPECT_EQ(unit[u].batx, 22);
    EXPECT_EQ(unit[u].baty, 8);
    int v = mkunit(2, MONSIZE + 6, 8);
    depw(v);
    EXPECT_EQ(unit[v].batx * 100 + unit[v].baty, 2207) << "then the row above the middle";
    int f = mkunit(3, MONSIZE + 2, 8);
    depwfront(f);
    EXPECT_EQ(unit[f].batx * 100 + unit[f].baty, 1306);
}

// With nowhere to go the placers answer -1, not the -4 that deploy gives for one blocked square.
TEST_F(Deploy, ASideWithNoRoomLeavesTheUnitOff)
{
    field(3, 3);
    for (int x = 0; x < 3; x++)
        for (int y = 0; y < 3; y++) orsqflags(x, y, SQF_BLOCKED);
    int u = mkunit(1, MONSIZE + 2, 7);
    EXPECT_EQ(linedep(u, 1, 1, 0, 0, 1), -1);
    EXPECT_EQ(blockdeploy(u, 1, 1, 0, 0), -1);
    EXPECT_EQ(unit[u].batx, -1);
}

using DeployDeath = Deploy;

// EXPECT_EXIT runs its statement in a child process, so the test itself goes on. A number past
// highestunit ends the program, whereas -1 merely made deploy return -1.
TEST_F(DeployDeath, BadNumbersStop)
{
    EXPECT_EXIT(deploy(highestunit + 1, 1, 1, 1), ::testing::ExitedWithCode(1), "deploy: bad unr");
    int u = mkunit(1, MONSIZE + 1, 7);
    unit[u].hp = -1;
    EXPECT_EXIT(deploy(u, 1, 1, 1), ::testing::ExitedWithCode(1), "deploying dead guy");
    battlefield.width = 0;
    EXPECT_EXIT(autoplacement(7, BFLAND, 0), ::testing::ExitedWithCode(1), "zero area");
}

}  // namespace
