// A pretender's blessings: the list of a design, the bless points its magic
// gives, the requirements of each row, and what the blessings give the
// nation's blessed and sacred units, awake or not.
#include <cstring>

#include "newgame/pretender/blesslist.h"
#include "tests/newgame/pretender/pretenderfix.h"
#include "tests/world/fixture_preds.h"
#include "world/nations/bless.h"
#include "world/nations/nation.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"

namespace pfx {
namespace {

// Rows of the shipped table the tests name.
constexpr int b_wasteland = 2, b_fireres = 3, b_wrath = 6, b_fireshield = 9, b_flaming = 10;
constexpr int b_superiormorale = 1, b_flight = 22, b_larger = 40;
constexpr int mon_holy = mon_spare;

// Works on three global tables: the blessings themselves, each nation's chosen list in dominion,
// and kingdom, which says whose blessings a nation uses. Tests fill the list through design or
// addblessing and then ask what it gives.
class Blesses : public PredFixture {
protected:
    void SetUp() override
    {
        PredFixture::SetUp();
        // A test here overwrites the whole table, so it is restored first and then counted again,
        // as the count has to match the rows.
        resetblesses();
        countbless();
        for (int n : {nat_a, nat_b}) {
            // All zero means no blessings, neutral scales and, as prison is 0, an awake god.
            std::memset(&dominion[n], 0, sizeof dominion[n]);
            // A nation that points to itself leads its own team. Pointing to another makes it a
            // member of that team.
            kingdom[n].nationnr = static_cast<int16_t>(n);
            std::memset(kingdom[n].pathbyte, 0, sizeof kingdom[n].pathbyte);
            std::memset(nation[n].attrkey, 0, sizeof nation[n].attrkey);
        }
        mkmon(mon_holy, "Temple Guard", mf_holy);
    }
    void TearDown() override
    {
        resetblesses();
        countbless();
        for (int n : {nat_a, nat_b}) std::memset(&dominion[n], 0, sizeof dominion[n]);
    }
    static void design(std::initializer_list<int> rows)
    {
        // addblessing returns the new entry's position, or -1 when refused. A failed ASSERT in
        // this helper leaves only the helper, and the calling test runs on with the shorter list.
        for (int b : rows) ASSERT_GE(addblessing(nat_a, b), 0);
    }
};

TEST_F(Blesses, BlessPointsOfTheDesignsMagic)
{
    // A path gives its level less one, its own bonus included: Fire 1 with bonus 2 gives 3 - 1 =
    // 2. The general bonus joins only when all paths are asked for with -1: Fire 3 gives 2 + 2 =
    // 4. The total stops at zero, so Fire 2 with -3 is 0.
    struct row {
        const char *name;
        int fire, firebonus, generalbonus, path, want;
    } rows[] = {
        {"Fire 1 gives nothing", 1, 0, 0, -1, 0},
        {"Fire 6 gives five", 6, 0, 0, -1, 5},
        {"Fire 6 asked in Fire", 6, 0, 0, 0, 5},
        {"Fire 6 asked in Air", 6, 0, 0, 1, 0},
        {"a Fire bonus makes level 1 count", 1, 2, 0, -1, 2},
        {"general bonus -3 with Fire 2 is 0, not -2", 2, 0, -3, -1, 0},
        {"general bonus 2 only counts for all paths", 3, 0, 2, 0, 2},
        {"general bonus 2 with Fire 3", 3, 0, 2, -1, 4},
    };
    for (const row &r : rows) {
        // Clears the levels and bonuses of the row before, which would otherwise add to this one.
        SetUp();
        kingdom[nat_a].pathbyte[0] = static_cast<uint8_t>(r.fire);
        if (r.firebonus) nationattr(nat_a, 330, r.firebonus);
        if (r.generalbonus) nationattr(nat_a, 329, r.generalbonus);
        EXPECT_EQ(mblp(nat_a, -1, r.path), r.want) << r.name;
        // The god's own levels answer the same when he is asked instead.
        int u = mkunit(40, mon_man);
        // The second question passes nation -1 and the commander instead, with the levels in his
        // own record. The nation's bonuses are still expected to count.
        int c = mkcom(30, u);
        com[c].path[0] = static_cast<uint8_t>(r.fire);
        EXPECT_EQ(mblp(-1, c, r.path), r.want) << r.name << " (god)";
    }
    EXPECT_EQ(mblp(-1, -1, -1), 0);
}

TEST_F(Blesses, ListOfADesign)
{
    EXPECT_EQ(addblessing(nat_a, b_fireres), 0);
    EXPECT_EQ(addblessing(nat_a, b_wrath), 1);
    // The same blessing may stand in the list more than once, and it takes a new position each
    // time.
    EXPECT_EQ(addblessing(nat_a, b_fireres), 2);
    // The answer is the position of the first match, so 0 means found. Test against -1, not
    // against zero.
    EXPECT_EQ(hasb(nat_a, b_fireres), 0);
    EXPECT_EQ(cntb(nat_a, b_fireres), 2);
    // With -1 the costs of all paths are added. Asked by path, all eight points fall on Fire, path
    // 0, and none on path 1.
    EXPECT_EQ(blesscost(nat_a, -1), 2 + 4 + 2);
    EXPECT_EQ(blesscost(nat_a, 0), 8);
    EXPECT_EQ(blesscost(nat_a, 1), 0);
    // Takes out only the first match and closes the gap: Wrath moves from 1 to 0 and the second
    // Fire Resistance from 2 to 1.
    EXPECT_EQ(removebless(nat_a, b_fireres), 1);
    EXPECT_EQ(dominion[nat_a].nbless, 2);
    EXPECT_EQ(dominion[nat_a].blesses[0], b_wrath);
    EXPECT_EQ(dominion[nat_a].blesses[1], b_fireres);
    EXPECT_EQ(removebless(nat_a, b_flight), 0);
    // Nations 0..4 have no list.
    EXPECT_EQ(addblessing(2, b_wrath), -1);
    EXPECT_EQ(hasb(2, b_wrath), -1);
    EXPECT_EQ(cntb(2, b_wrath), 0);
    EXPECT_EQ(addblessing(nat_a, -1), -1);
}

TEST_F(Blesses, AFortyFirstBlessingIsRefused)
{
    for (int i = 0; i < MAXBLESS; i++) ASSERT_EQ(addblessing(nat_a, b_superiormorale), i);
    EXPECT_EQ(addblessing(nat_a, b_superiormorale), -1);
    // A refused blessing leaves the count and the list as they were.
    EXPECT_EQ(dominion[nat_a].nbless, MAXBLESS);
    EXPECT_EQ(cntb(nat_a, b_superiormorale), MAXBLESS);
}

TEST_F(Blesses, ScaleRequirementsAndForbiddenRows)
{
    // Winter's Gift (23) needs Cold 1; Luck (81) needs Luck 2.
    EXPECT_EQ(blessscales(nat_a, 23), 0);
    // Cold is the positive side of scale 2. Luck is the negative side of scale 4, so Luck 2 is
    // written as -2 below.
    dominion[nat_a].scale[2] = 1;
    EXPECT_EQ(blessscales(nat_a, 23), 1);
    dominion[nat_a].scale[4] = -1;
    EXPECT_EQ(blessscales(nat_a, 81), 0);
    dominion[nat_a].scale[4] = -2;
    EXPECT_EQ(blessscales(nat_a, 81), 1);
    EXPECT_EQ(blessscales(nat_a, -1), 0);
    design({23, 81});
    EXPECT_EQ(allblessscales(nat_a), 1);
    // One unmet requirement is enough to fail the whole list, even though Luck still holds.
    dominion[nat_a].scale[2] = 0;
    EXPECT_EQ(allblessscales(nat_a), 0);
    nationattr(nat_a, 671, b_flaming);
    EXPECT_EQ(blessforbidden(nat_a, b_flaming), 1);
    EXPECT_EQ(blessforbidden(nat_a, b_fireshield), 0);
    // A number that is no row counts as forbidden, so a caller that asks only this question still
    // turns it away.
    EXPECT_EQ(blessforbidden(nat_a, -1), 1);
}

TEST_F(Blesses, RepeatableBlessingTakenTwice)
{
    design({b_superiormorale, b_superiormorale});
    // With 1 as the last argument both copies count, with 0 the blessing counts once however often
    // it was taken.
    EXPECT_EQ(gpbfx(nat_a, 3, 0, 308, 1), 2);
    EXPECT_EQ(gpbfx(nat_a, 3, 0, 308, 0), 1);
    EXPECT_EQ(gpbfx(nat_a, 0, 0, 308, 1), 0);
    EXPECT_EQ(gpbfx(nat_a, 3, 0, 0, 1), 0);
}

TEST_F(Blesses, IncarnateOnlyBlessingsNeedAnAwakeGod)
{
    // Wrath works whatever state the god is in, while the other three need him awake. Having both
    // kinds in one list shows that they are judged row by row.
    design({b_wrath, b_fireshield, b_flaming, b_flight});
    int u = mkunit(41, mon_man);
    unit[u].flags |= uint64_t{1} << 0;  // blessed
    struct row {
        const char *name;
        int prison;
        bool incarnate;
    } rows[] = {
        {"awake", 0, true}, {"dormant", 1, false}, {"imprisoned", 2, false}, {"dead", -1, false},
    };
    for (const row &r : rows) {
        dominion[nat_a].prison = r.prison;
        EXPECT_EQ(blessfx(nat_a, 1030, 1, 0), 3) << r.name << ": Righteous Wrath never stops";
        EXPECT_EQ(blessfx(nat_a, 652, 1, 0), r.incarnate ? 7 : 0) << r.name << ": Fire Shield";
        EXPECT_EQ(blessfx(nat_a, 545, 1, 0), r.incarnate ? 8 : 0) << r.name << ": Flaming Weapons";
        // Asking for the blessed unit must agree with asking for its nation.
        EXPECT_EQ(blessattr(u, static_cast<ukey>(545), 1), r.incarnate ? 8 : 0) << r.name;
        EXPECT_EQ(blessattr(u, static_cast<ukey>(1030), 1), 3) << r.name;
        // Flight is a flag and not a number, so it is read as bit 0x20000 of the word for blessed
        // units.
        EXPECT_EQ((blessword(nat_a, 0) & 0x20000) != 0, r.incarnate) << r.name << ": Flight";
    }
}

TEST_F(Blesses, SacredUnitsGetWhatFollowsTheMarker)
{
    design({b_wasteland, b_fireres, b_larger, b_flight});
    int blessed = mkunit(42, mon_holy);
    unit[blessed].flags |= uint64_t{1} << 0;
    int sacred = mkunit(43, mon_holy);
    int plain = mkunit(44, mon_man);
    // The test means nothing unless the unit is sacred without being blessed, so this is made sure
    // of first.
    ASSERT_TRUE(issacred(sacred) && !isblessed(sacred));
    EXPECT_EQ(blessattr(sacred, static_cast<ukey>(423), 1), 1) << "Wasteland Survival";
    // The same list gives the sacred unit Wasteland Survival but not Fire Resistance, which takes
    // an actual blessing, as the blessed unit shows below.
    EXPECT_EQ(blessattr(sacred, static_cast<ukey>(198), 1), 0) << "Fire Resistance";
    EXPECT_EQ(blessattr(blessed, static_cast<ukey>(423), 1), 1);
    EXPECT_EQ(blessattr(blessed, static_cast<ukey>(198), 1), 5);
    EXPECT_EQ(blessattr(plain, static_cast<ukey>(198), 1), 0);
    // Larger reaches every sacred unit, Flight only the blessed.
    EXPECT_NE(blessword(nat_a, 1) & 0x80000000ull, 0u);
    // Word 1 is for all sacred units and word 0 for blessed ones. Flight must be missing from the
    // first and present in the second.
    EXPECT_EQ(blessword(nat_a, 1) & 0x20000ull, 0u);
    EXPECT_NE(blessword(nat_a, 0) & 0x20000ull, 0u);
}

TEST_F(Blesses, MarkerDecidesWhatAfterOnlyReads)
{
    // Heroism lists its repeat mark before the marker: only what follows
    // the marker counts for an unblessed sacred unit.
    EXPECT_EQ(blessrowfx(92, 1137, 1), 50);
    EXPECT_EQ(blessrowfx(92, 551, 1), 0);
    // The same effect is found once the whole row is read, so only its place before the marker hid
    // it.
    EXPECT_EQ(blessrowfx(92, 551, 0), 1);
    EXPECT_EQ(blessrowfx(b_fireres, 198, 1), 0);
    EXPECT_EQ(blessrowfx(b_fireres, 198, 0), 5);
    EXPECT_EQ(blessrowfx(-1, 198, 0), 0);
}

TEST_F(Blesses, TeamMembersFeelTheLeadersBlessings)
{
    design({b_fireres});
    // Makes nat_b a member of nat_a's team. It has no blessings of its own, so the 5 can come only
    // from the leader's list.
    kingdom[nat_b].nationnr = nat_a;
    EXPECT_EQ(blessfx(nat_b, 198, 1, 0), 5);
    EXPECT_EQ(blessfx(2, 198, 1, 0), 0);
}

TEST_F(Blesses, CountOfAFullTable)
{
    // Leaves no end mark in any row, so the count has to stop at the size of the table by itself.
    for (int i = 0; i < MAXBLESSTYPES; i++) {
        bless[i].path0 = 0;
        bless[i].cost0 = 1;
    }
    EXPECT_EQ(countbless(), MAXBLESSTYPES);
    // An end mark in the first row makes the table empty, whatever the rows behind it hold.
    bless[0].path0 = BLESSEND;
    EXPECT_EQ(countbless(), 0);
}

}  // namespace
}  // namespace pfx
