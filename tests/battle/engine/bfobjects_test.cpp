// Battlefield objects: what grows on the field of each kind of province,
// pinned as a map per terrain at a fixed seed, and the places where nothing
// may grow.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/engine/bfobjects.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "tests/battle/golden.h"
#include "world/provinces/land.h"

using namespace bffix;

namespace {

// The object types by kind, with the letter the dumps show.
struct objtype {
    // The range runs from first to last inclusive, and size is the body size that setup() gives
    // each type in it.
    int first, last, size;
    char letter;
};
constexpr objtype objtypes[] = {
    {3695, 3695, 1, 'B'}, {3696, 3696, 1, 'S'}, {3697, 3697, 1, 's'}, {3698, 3700, 3, 'O'},
    {3701, 3701, 1, 'P'}, {3702, 3706, 2, 'f'}, {3707, 3707, 1, 'w'}, {3708, 3708, 1, 'd'},
    {3709, 3709, 1, 'c'}, {3768, 3773, 1, '~'}, {3774, 3777, 2, '*'}, {3778, 3779, 3, '^'},
    {3780, 3782, 1, 'k'}, {4004, 4006, 6, 'T'},
};

// Searches the table from the top; a number outside its ranges yields '?', so an unexpected unit
// type stands out in a dump.
char letter(int mnr)
{
    for (const objtype &t : objtypes)
        if (mnr >= t.first && mnr <= t.last) return t.letter;
    return '?';
}

class BfObjects : public ::testing::Test {
protected:
    void SetUp() override { setup(0, 30, 12); }
    // The province records and the battle globals outlive the fixture, so they are put back for
    // the tests that follow.
    void TearDown() override
    {
        landmap[BFLAND].terrain = 0;
        landmap[0].terrain = 0;
        batland = -1;
        batcastle = 0;
    }

    // Starts each planting from a bare field and a neutral province. Call it before terrain(),
    // which writes to the province that batland names here.
    void setup(int lnr, int w, int h)
    {
        field(w, h);
        batland = lnr;
        batcastle = 0;
        for (const objtype &t : objtypes)
            for (int m = t.first; m <= t.last; m++) {
                sizemon(m, t.size);
                setmonname(m, "Battlefield object");
            }
        // Boulders block their square.
        setmonattr(3699, static_cast<ukey>(1119), 1);
        // The name matters: SpecialPlaces shows that some names change what is planted, so one
        // left from an earlier case must be overwritten.
        std::strcpy(land[lnr].name, "Fixture");
        // terrain() only ORs bits in, so the mask has to start from zero.
        landmap[lnr].terrain = 0;
        for (int k = 0; k < 6; k++) land[lnr].scalecache[k] = 0;
    }

    // The bits are positions, not masks: {12, 7} sets 4096 + 128 = 4224.
    void terrain(std::initializer_list<int> bits, int cold = 0, int death = 0)
    {
        for (int b : bits) landmap[batland].terrain |= uint64_t{1} << b;
        land[batland].scalecache[2] = static_cast<int8_t>(cold);
        land[batland].scalecache[3] = static_cast<int8_t>(death);
    }

    // Row by row, the letter of the first object on each square, '.' for
    // none, '#' for a blocked square; then the number of objects and where
    // the game generator stands afterwards.
    std::string plant(int seed)
    {
        // Seeding directly before planting makes the result independent of draws made during
        // set-up.
        setgamernd(seed);
        deploybfterrain();
        std::string s;
        int n = 0;
        for (int y = 0; y < battlefield.height; y++) {
            for (int x = 0; x < battlefield.width; x++) {
                const int u = battlefield.unit[x][y][0];
                char c = u >= 0 ? letter(unit[u].mnr) : '.';
                // A blocked square overrides the letter, so a boulder (3699) shows as '#' and not
                // as 'O'.
                if (getsqflags(x, y) & SQF_BLOCKED) c = '#';
                s += c;
                // The map shows only the first unit of a square; this count also takes in those
                // stacked behind it, up to the first negative slot.
                for (int i = 0; i < BFSQUNITS && battlefield.unit[x][y][i] >= 0; i++) {
                    n++;
                    EXPECT_EQ(unit[battlefield.unit[x][y][i]].owner, OBJECTNATION);
                }
            }
            s += '\n';
        }
        // The extra draw exposes a change in how many random numbers planting uses, even when the
        // map looks the same.
        s += "objects " + std::to_string(n) + ", next draw " + std::to_string(rndn(1000000)) + "\n";
        return s;
    }
};

TEST_F(BfObjects, GoldenFieldPerTerrain)
{
    struct row {
        const char *file;
        std::initializer_list<int> bits;
        int cold, death;
    } rows[] = {
        {"bfobjects_plains.txt", {}, 0, 0},
        {"bfobjects_forest.txt", {7}, 0, 0},
        {"bfobjects_forest_death2.txt", {7}, 0, 2},
        {"bfobjects_waste.txt", {6}, 0, 0},
        {"bfobjects_waste_cold.txt", {6}, 1, 0},
        {"bfobjects_swamp.txt", {5}, 0, 0},
        {"bfobjects_cave.txt", {12}, 0, 0},
        {"bfobjects_cave_forest.txt", {12, 7}, 0, 0},
        {"bfobjects_cave_highlands.txt", {12, 4}, 0, 0},
        {"bfobjects_sea.txt", {2}, 0, 0},
        {"bfobjects_deepsea.txt", {2, 11}, 0, 0},
        {"bfobjects_cold_forest.txt", {7}, -1, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.file);
        setup(BFLAND, 30, 12);
        terrain(r.bits, r.cold, r.death);
        golden::check(r.file, plant(4242));
    }
}

TEST_F(BfObjects, SamePlantingTwice)
{
    setup(BFLAND, 30, 12);
    terrain({7});
    const std::string a = plant(17);
    // The field must be emptied again, or the second planting would land on top of the first.
    setup(BFLAND, 30, 12);
    terrain({7});
    EXPECT_EQ(plant(17), a) << "a replay plants the same field and leaves the generator where it was";
}

TEST_F(BfObjects, SpecialPlaces)
{
    for (const char *name : {"The Arena", "The Void"}) {
        setup(0, 30, 12);
        std::strcpy(land[0].name, name);
        // The forest bit would normally bring growth, so an empty field here is due to the name
        // alone.
        terrain({7});
        plant(3);
        EXPECT_EQ(highestunit, -1) << name;
    }
    setup(BFLAND, 30, 12);
    std::strcpy(land[BFLAND].name, "Nexus");
    terrain({7});
    plant(3);
    EXPECT_EQ(highestunit, -1) << "Nexus anywhere";
    // 100 by 50 gives 5000 squares, so one in ten is about 500 stones; the limits leave 150 either
    // way.
    setup(0, 100, 50);
    std::strcpy(land[0].name, "Inferno");
    terrain({7});
    plant(3);
    int stones = 0;
    for (int i = 0; i <= highestunit; i++) {
        EXPECT_EQ(letter(unit[i].mnr), 'O');
        stones++;
    }
    EXPECT_GT(stones, 350) << "about one square in ten of 5000";
    EXPECT_LT(stones, 650);
}

TEST_F(BfObjects, SiegeKeepsTheCastleHalfClear)
{
    setup(BFLAND, 30, 12);
    terrain({7});
    // Set after setup(), which resets it to 0.
    batcastle = 2;
    plant(9);
    int left = 0;
    for (int i = 0; i <= highestunit; i++) {
        // Objects without hit points still occupy unit slots up to highestunit, so only the
        // standing ones are held to the left half, columns 0 to 14 of 30.
        if (unit[i].hp <= 0) continue;
        EXPECT_LT(unit[i].batx, 15);
        left++;
    }
    // Without this, a field with nothing standing would pass the loop unchecked.
    EXPECT_GT(left, 0);
}

TEST_F(BfObjects, TreesKeepToTheLongEdges)
{
    for (int seed = 1; seed <= 3; seed++) {
        setup(BFLAND, 40, 60);
        terrain({7});
        plant(seed);
        for (int i = 0; i <= highestunit; i++)
            if (letter(unit[i].mnr) == 'T') {
                const int y = unit[i].baty;
                // Rows 25 to 35, the band within five rows of the middle row 30, must hold no
                // tree.
                EXPECT_TRUE(y < 25 || y > 35) << "a tree at row " << y;
            }
    }
}

TEST_F(BfObjects, NoBattleProvinceStillDrawsOnce)
{
    batland = -1;
    setgamernd(5);
    // The state is saved, one draw is skipped and the following value noted, then the state is
    // restored. Planting starts from the same point, so the values match only if it used up one
    // draw.
    pushgamernd();
    rndn(10000);
    const int next = rndn(1000);
    popgamernd();
    deploybfterrain();
    EXPECT_EQ(rndn(1000), next);
    EXPECT_EQ(highestunit, -1);
}

}  // namespace
