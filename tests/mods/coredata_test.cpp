// The game's own weapons, armours, forts and core monster rows: every row a
// rule names by number is there with what its rule needs, every cost of the
// tables sits in a sane band, and the tables come back byte for byte when
// the mods are switched off again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "mods/core/builtindata.h"
#include "mods/core/modbackup.h"
#include "mods/core/modexec.h"
#include "mods/core/modtext.h"
#include "world/nations/bless.h"
#include "world/tables/dscr.h"
#include "runtime/exit.h"
#include "world/provinces/fort.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/monpath.h"

namespace {

// Shared start for the tests of the shipped tables. gtest runs SetUpTestSuite once, before the
// first test, and nothing is set up again between tests: they all read the same global tables. A
// test that changes a row must therefore put it back itself, as SwitchingModsOffGivesTheTablesBack
// does with restoremoddata, or a later test would read the changed row.
class CoreData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        nocrashbox = 1;
        // The restore comes before the load, so that rows changed by another suite in the same run
        // are put back first.
        restoremoddata();
        loadbuiltindata();
    }
};

// A row counts as present when it has a name and is not the end row; both halves are needed, since
// the end row is no monster a rule could use.
bool named(int mnr) { return monster[mnr].name[0] && !ismonend(mnr); }
bool hasflag(int mnr, uint64_t f) { return (monster[mnr].flags & f) != 0; }

// The weapon list of a row stops at its first 0, so a weapon standing behind a 0 does not count as
// carried. The last return is reached when every slot is filled and none matches.
bool carries(int mnr, int wnr)
{
    for (int w : monster[mnr].weapon) {
        if (w == 0) return false;
        if (w == wnr) return true;
    }
    return false;
}

// One weapon with a range is enough, wherever it stands before the first 0. The test is for a
// range other than 0, so a negative range counts as ranged too.
bool ranged(int mnr)
{
    for (int w : monster[mnr].weapon) {
        if (w == 0) return false;
        if (weapon[w].range != 0) return true;
    }
    return false;
}

// A defender stands, has a weapon and can hit with it.
bool canfight(int mnr)
{
    const monrec &m = monster[mnr];
    // Looking at the first slot is enough to know that there is a weapon, because a 0 there ends
    // the list.
    return m.hp > 0 && m.att > 0 && m.weapon[0] > 0 && !hasflag(mnr, mf_immobile);
}

// The flag says that a row cannot lead, so a row without it is a leader. It sits in flags2, which
// hasflag does not read.
bool leads(int mnr) { return (monster[mnr].flags2 & m2_noleader) == 0; }
bool atsea(int mnr) { return hasflag(mnr, mf_aquatic) || hasflag(mnr, mf_amphibian); }

TEST_F(CoreData, NamedMonsterRowsHaveTheirRoles)
{
    using pred = std::function<bool(int)>;
    // Asks nothing beyond the named check in the loop below. Five of these rows are then held to
    // their exact names, the other two to their shape-change pair.
    const pred any = [](int) { return true; };
    const pred fighter = canfight;
    const pred leader = [](int m) { return canfight(m) && leads(m); };
    const pred archer = [](int m) { return canfight(m) && ranged(m); };
    const pred seafighter = [](int m) { return canfight(m) && atsea(m); };
    const pred illusion = [](int m) { return canfight(m) && hasflag(m, mf_illusion); };
    const pred demonlord = [](int m) { return canfight(m) && leads(m) && hasflag(m, mf_demon); };
    // The opposite of canfight in one point: an object must be immobile, which canfight refuses,
    // so no row can pass both. It must also cost no gold.
    const pred object = [](int m) {
        return hasflag(m, mf_immobile) && hasflag(m, mf_inanimate) && monster[m].hp > 0 && monster[m].gcost == 0;
    };
    const pred trampler = [](int m) { return canfight(m) && hasflag(m, mf_trample); };
    // The rows are held as an initializer_list, which does not own its numbers: they live as long
    // as the groups array below. Copying a group out of this test would leave its list dangling.
    struct group {
        const char *role;
        std::initializer_list<int> rows;
        pred ok;
    };
    const group groups[] = {
        {"checked at start", {1040, 2520, 2545, 3000, 3990, 1429, 1430}, any},
        {"arena and default commanders", {5, 6, 13, 34, 291, 148, 2107}, leader},
        {"default troops and reincarnations", {15, 30, 221, 326, 3822, 3823, 1565, 3821, 135, 633, 924, 1808, 1948}, fighter},
        {"default archers", {17, 31, 218}, archer},
        {"wish fallback", {1000}, fighter},
        {"bug swarms", {3007, 3012}, fighter},
        {"demon lords with gear", {446, 810, 900, 1405, 2277, 2278}, demonlord},
        {"enchantment defenders", {532, 3232, 3065, 2223}, fighter},
        {"illusions", {2320, 297, 3233, 696, 298, 695}, illusion},
        {"sea defenders", {564, 565, 642, 816, 438, 1664, 1062, 1063, 1064, 1234}, seafighter},
        {"battlefield objects", {3695, 3696, 3697, 3698, 3699, 3700, 3701, 3702, 3703, 3704, 3705, 3706, 3707,
                                 3708, 3709, 3768, 3769, 3770, 3771, 3772, 3773, 3774, 3775, 3776, 3777, 3778,
                                 3779, 3780, 3781, 3782, 4004, 4005, 4006},
         object},
        {"trample sounds", {419, 452, 624, 463, 490, 567, 568, 569, 570, 571, 572, 661, 531, 927, 978, 979, 1078,
                            1079, 1080, 1081, 1089, 1290, 1358, 1365, 1366, 1534, 1535, 2159},
         trampler},
    };
    for (const group &g : groups)
        for (int m : g.rows) {
            // A missing row ends the whole test here, before its role is judged on an empty row. A
            // wrong role is reported by the line after and the loop goes on, so one run shows all
            // of those up to the first missing row.
            ASSERT_TRUE(named(m)) << g.role << ": row " << m << " missing";
            EXPECT_TRUE(g.ok(m)) << g.role << ": row " << m << " " << monster[m].name;
        }
    const struct { int nr; const char *name; } fixed[] = {
        {1040, "Bishop Fish"}, {2520, "Flame Barrel Nightmare"}, {2545, "Mage of Autumn"},
        {3000, "Son of Heaven"}, {3990, "Void Flame"},
    };
    for (const auto &f : fixed) EXPECT_STREQ(monster[f.nr].name, f.name);
    // The two shapes of the exempt shape-changer point at each other.
    EXPECT_EQ(monrawattr(1429, ukey::shapechange, 0), 1430);
    // Checked in both directions, since one row could point at the other while that one points
    // elsewhere.
    EXPECT_EQ(monrawattr(1430, ukey::shapechange, 0), 1429);
    // Both swarms passed the same fighter check above; these two lines tell them apart. Row 3007
    // must fly and be neither aquatic nor amphibian, row 3012 must be aquatic.
    EXPECT_TRUE(hasflag(3007, mf_flying) && !atsea(3007));
    EXPECT_TRUE(hasflag(3012, mf_aquatic));
}

// Compares as many characters as w has, so "Longdead" matches any name that begins with it. A
// shorter name fails at its terminating zero, and case matters.
bool startswith(int mnr, const char *w) { return std::strncmp(monster[mnr].name, w, std::strlen(w)) == 0; }

// The walking dead a nation raises, the shapes a slain mage or a lich rises
// in, a reborn hero and what the holy are reincarnated as: each row is there
// with what its rule needs of it.
TEST_F(CoreData, RowsOfTheDeadAndTheRebornHaveTheirRoles)
{
    using pred = std::function<bool(int)>;
    // The flag and the name are both asked for: another undead row put at this number would pass
    // on the flag alone.
    const pred longdead = [](int m) { return canfight(m) && hasflag(m, mf_undead) && startswith(m, "Longdead"); };
    const pred soulless = [](int m) { return canfight(m) && hasflag(m, mf_undead) && startswith(m, "Soulless"); };
    // Asks for a leader that can fight and is undead; magic paths are not looked at here.
    const pred deadmage = [](int m) { return canfight(m) && leads(m) && hasflag(m, mf_undead); };
    const pred leader = [](int m) { return canfight(m) && leads(m); };
    const pred holyleader = [](int m) { return canfight(m) && leads(m) && hasflag(m, mf_holy); };
    const pred fighter = canfight;
    struct group {
        const char *role;
        std::initializer_list<int> rows;
        pred ok;
    };
    const group groups[] = {
        {"longdead of the nations",
         {316, 2484, 186, 187, 1657, 1658, 2120, 2121, 2122, 2123, 2124, 3360, 3361, 2451, 615, 616, 617, 618,
          619, 2701, 2702, 2703, 2704, 2705, 2706, 2041, 2042, 2043, 2044, 1720, 1721, 1722, 1727, 1728, 1729,
          1732, 3871, 3872},
         longdead},
        {"soulless of the nations",
         {914, 915, 2119, 315, 916, 917, 317, 2242, 2243, 2981, 2982, 2983, 2707, 2708, 2709, 2710, 2711, 2364,
          2365, 2366, 2367, 318, 919, 920, 319, 921, 922, 1716, 1717, 1718, 2274, 1724, 1725, 1726, 1731, 3873,
          3075, 918, 771},
         soulless},
        {"twiceborn and lich forms",
         {299, 3178, 3179, 3189, 710, 711, 714, 3180, 3181, 3195, 3444, 3445, 3446, 3447, 3448, 3449, 3450, 178,
          3941, 3942, 3944, 3945, 3946, 3950, 3951, 3952},
         deadmage},
        {"panic apostate and reborn heroes", {709, 398, 742, 743}, leader},
        {"reincarnated commanders", {3172, 1119, 1135, 1136}, holyleader},
        {"reincarnated units", {1116, 1117, 1118, 1130, 1131, 1132, 1133}, fighter},
    };
    for (const group &g : groups)
        for (int m : g.rows) {
            ASSERT_TRUE(named(m)) << g.role << ": row " << m << " missing";
            EXPECT_TRUE(g.ok(m)) << g.role << ": row " << m << " " << monster[m].name;
        }
    // The forms are chosen by the size and kind of the one who died: each
    // form has that size and kind itself.
    const struct {
        // The size must match exactly, while flags lists bits that must be set. A 0 there asks for
        // no flag at all, and flags beyond those listed are accepted.
        int mnr, size;
        uint64_t flags;
    } forms[] = {
        {316, 6, 0},          {2484, 6, 0},         {315, 6, 0},          {916, 6, 0},
        {917, 6, 0},          {3075, 1, 0},         {918, 4, mf_flying},  {3179, 6, 0},
        {3189, 6, 0},         {711, 3, mf_female},  {714, 4, 0},          {3180, 3, mf_flying},
        {3181, 3, mf_coldblood}, {3444, 6, mf_female}, {3445, 8, 0},     {3446, 8, mf_female},
        {3447, 2, mf_flying}, {3449, 2, mf_female}, {3450, 6, 0},         {3941, 4, mf_flying},
        {3942, 6, mf_female}, {3944, 2, mf_female}, {3945, 6, 0},         {3946, 3, mf_coldblood},
        {3950, 3, mf_flying}, {3951, 8, mf_female}, {3952, 8, 0},         {742, 6, 0},
    };
    for (const auto &f : forms) {
        // Adds the name of the form to each failure message of this round of the loop.
        SCOPED_TRACE(monster[f.mnr].name);
        EXPECT_EQ(monster[f.mnr].size, f.size);
        // Masking first keeps other flags out of the comparison. For row 711 the result must be
        // mf_female itself; for row 316 both sides are 0 and the check holds whatever its flags
        // are.
        EXPECT_EQ(monster[f.mnr].flags & f.flags, f.flags);
    }
    // Stands apart from the table because either of two flags will do, while the table demands
    // every bit it lists.
    EXPECT_TRUE(atsea(3195));
}

bool mounted(int mnr) { return hasflag(mnr, mf_mounted); }
// A mage or a priest: some path of magic, holy included.
bool mage(int mnr)
{
    // Paths 0 to 9 are tried and a level above 0 in one of them is enough.
    for (int p = 0; p < 10; p++)
        if (monpath(mnr, p) > 0) return true;
    return false;
}

// The independent troops and leaders the garrisons place by number: each
// row can do what its place in a garrison asks of it.
TEST_F(CoreData, GarrisonRowsHaveTheirRoles)
{
    using pred = std::function<bool(int)>;
    const pred archer = [](int m) { return canfight(m) && ranged(m); };
    const pred rider = [](int m) { return canfight(m) && mounted(m); };
    const pred leader = [](int m) { return canfight(m) && leads(m); };
    const pred magician = [](int m) { return canfight(m) && mage(m); };
    const pred dead = [](int m) { return canfight(m) && hasflag(m, mf_undead); };
    const pred seafighter = [](int m) { return canfight(m) && atsea(m); };
    const pred fighter = canfight;
    struct group {
        const char *role;
        std::initializer_list<int> rows;
        pred ok;
    };
    // A row may stand in more than one group and must then meet each role: 44, 45 and 46 are both
    // riders and leaders, 1067 is a leader and at sea.
    const group groups[] = {
        {"archers and slingers", {17, 32, 33, 47, 48, 49, 55, 1395, 2163, 1758, 3276}, archer},
        {"cavalry", {19, 20, 21, 24, 25, 26, 44, 45, 46, 150, 3187}, rider},
        {"leaders", {34, 35, 36, 44, 45, 46, 3182, 3186, 188, 190, 207, 1067, 3278, 3839, 1394, 1750, 1639}, leader},
        {"mages and priests",
         {170, 321, 1514, 178, 179, 299, 302, 312, 332, 339, 575, 1417, 576, 1521, 3279, 252}, magician},
        {"the dead", {191, 192, 193, 194, 195, 197, 317, 625, 741}, dead},
        {"the sea folk", {174, 176, 1060, 1065, 1067, 2903, 2904, 573, 1419, 1482, 1489}, seafighter},
        {"troops", {18, 28, 29, 30, 31, 38, 39, 40, 82, 139, 140, 206, 279, 287, 289, 335, 348, 351, 354, 357,
                    437, 522, 1118, 1260, 1381, 1592, 1593, 1684, 1749, 1756, 2131, 2172, 2505, 2801, 3111,
                    3118, 3184, 3185, 3188, 3836, 3837, 3838},
         fighter},
    };
    for (const group &g : groups)
        for (int m : g.rows) {
            ASSERT_TRUE(named(m)) << g.role << ": row " << m << " missing";
            EXPECT_TRUE(g.ok(m)) << g.role << ": row " << m << " " << monster[m].name;
        }
    // The table of forms can demand a flag but not forbid one, so the row that must have neither
    // of these is checked here.
    EXPECT_FALSE(hasflag(3448, mf_flying) || hasflag(3448, mf_female));
}

TEST_F(CoreData, TypesThatLoseANaturalWeaponCarryIt)
{
    // Pairs of monster and weapon. Every weapon number here is also among the natural weapons that
    // NamedWeaponRowsHaveTheirRoles checks, so a change to one list usually concerns the other.
    const struct { int mnr, wnr; } rows[] = {
        {138, 38}, {438, 85}, {462, 144}, {521, 63}, {608, 20},
        {621, 240}, {980, 240}, {981, 240}, {652, 271}, {655, 273},
    };
    for (const auto &r : rows) EXPECT_TRUE(carries(r.mnr, r.wnr)) << r.mnr << " lacks weapon " << r.wnr;
}

TEST_F(CoreData, NamedWeaponRowsHaveTheirRoles)
{
    using pred = std::function<bool(const weaprec &)>;
    const pred melee = [](const weaprec &w) { return w.range == 0 && w.nratt >= 1; };
    const pred natural = [](const weaprec &w) { return w.range == 0 && (w.flags & wf_natural); };
    const pred aura = [](const weaprec &w) { return w.range == 0 && !(w.flags & wf_mundane) && w.dmg > 0; };
    // The area must be above 0, and wf_strengths must be clear.
    const pred burst = [](const weaprec &w) { return w.aoe > 0 && !(w.flags & wf_strengths); };
    const struct {
        const char *role;
        std::initializer_list<int> rows;
        pred ok;
    } groups[] = {
        {"default weapons", {wpn_fist, wpn_uselesskick, wpn_headbutt}, melee},
        {"hoof", {wpn_hoof}, natural},
        {"aura weapons", {61, 361}, aura},
        {"death bursts", {762, 804, 805, 806}, burst},
        {"natural weapons that can be lost", {38, 358, 85, 144, 63, 20, 240, 271, 273, 68, 71}, natural},
    };
    for (const auto &g : groups)
        for (int w : g.rows) {
            // The end row is refused along with unnamed rows, before the role reads any field of
            // it.
            ASSERT_TRUE(weapon[w].name[0] && !isweapend(w)) << g.role << ": weapon " << w << " missing";
            EXPECT_TRUE(g.ok(weapon[w])) << g.role << ": weapon " << w << " " << weapon[w].name;
        }
    EXPECT_STREQ(weapon[wpn_nothing].name, "Nothing");
    EXPECT_STREQ(weapon[wpn_fist].name, "Fist");
    EXPECT_STREQ(weapon[wpn_uselesskick].name, "Kick");
    EXPECT_STREQ(weapon[wpn_headbutt].name, "Head Butt");
    // The burst role does not look at the element, so these two rows are held to theirs
    // separately.
    EXPECT_TRUE(weapon[762].flags & wf_fire);
    EXPECT_TRUE(weapon[804].flags & wf_shock);
}

TEST_F(CoreData, EveryRowPointsAtRowsThatExist)
{
    const int mend = monendrow(), wend = weapendrow(), aend = armendrow();
    // The shipped sizes: the end rows sit right behind the last rows.
    EXPECT_EQ(mend, 4026);
    EXPECT_EQ(wend, 867);
    EXPECT_EQ(aend, 293);
    for (int m = 1; m < mend; m++) {
        // Leaves no gaps: an unnamed row anywhere below the end row stops the test.
        ASSERT_TRUE(named(m)) << "monster row " << m << " empty below the end row";
        const monrec &r = monster[m];
        for (int w : r.weapon) {
            if (w == 0) break;
            // The bounds are tested before the name, so a number outside the table fails without
            // being used as an index.
            EXPECT_TRUE(w > 0 && w < wend && weapon[w].name[0]) << r.name << " (" << m << ") weapon " << w;
            // A mount's rider has no hooves of its own.
            EXPECT_FALSE(w == wpn_hoof && hasflag(m, mf_mounted)) << r.name << " (" << m << ") mounted with hooves";
        }
        for (int a : r.armor) {
            // Unlike the weapon loop, a negative entry also ends this list instead of failing.
            if (a < 1) break;
            EXPECT_TRUE(a < aend && armor[a].name[0]) << r.name << " (" << m << ") armour " << a;
        }
    }
    for (int w = 1; w < wend; w++) {
        ASSERT_TRUE(weapon[w].name[0]) << "weapon row " << w << " empty below the end row";
        // The sign is dropped, as only the row matters here: -12 and 12 both lead to row 12. A
        // weapon without a secondary gives 0, so row 0 must have a name too.
        const int s = weapon[w].secondary < 0 ? -weapon[w].secondary : weapon[w].secondary;
        EXPECT_TRUE(s < wend && weapon[s].name[0]) << weapon[w].name << " secondary " << s;
    }
    for (int a = 1; a < aend; a++) ASSERT_TRUE(armor[a].name[0]) << "armour row " << a << " empty below the end row";
}

TEST_F(CoreData, CostsSitInSaneBands)
{
    // Counts the bad rows of all four loops together. Only the first ten are printed, so a shifted
    // column does not flood the log.
    int bad = 0;
    for (int m = 1; m < monendrow(); m++) {
        const monrec &r = monster[m];
        // Gold from 5000 on is an automatic price on the base gcost - 10000.
        const int gold = r.gcost >= 5000 ? r.gcost - 10000 : r.gcost;
        const bool ok = gold >= 0 && gold <= 1000 && r.rcost >= 0 && r.rcost <= 1000 && r.rpcost >= 0 &&
                        r.rpcost <= 50000;
        // The count rises only for a bad row, because the right side is skipped when ok holds.
        if (!ok && ++bad <= 10)
            ADD_FAILURE() << r.name << " (" << m << "): gold " << r.gcost << ", resources " << r.rcost
                          << ", recruitment points " << r.rpcost;
    }
    for (int w = 1; w < weapendrow(); w++)
        if ((weapon[w].rcost < 0 || weapon[w].rcost > 50) && ++bad <= 10)
            ADD_FAILURE() << weapon[w].name << " (" << w << "): resources " << weapon[w].rcost;
    for (int a = 1; a < armendrow(); a++)
        if ((armor[a].rcost < 0 || armor[a].rcost > 50) && ++bad <= 10)
            ADD_FAILURE() << armor[a].name << " (" << a << "): resources " << armor[a].rcost;
    // Stops at the row named "end" or at the size of the table, whichever comes first; the size is
    // tested first so that no row beyond it is read.
    for (int f = 1; f < MAXFORTS && std::strcmp(fort[f].name, "end") != 0; f++) {
        if (std::strcmp(fort[f].name, "xxx") == 0) continue;
        if ((fort[f].cost < 50 || fort[f].cost > 1500 || fort[f].buildtime < 1) && ++bad <= 10)
            ADD_FAILURE() << fort[f].name << " (" << f << "): cost " << fort[f].cost << ", months "
                          << fort[f].buildtime;
    }
    // Gives the full number of bad rows, including those past the tenth that were not printed.
    EXPECT_EQ(bad, 0);
}

TEST_F(CoreData, FortsHaveTheirRoles)
{
    for (int f = 0; f <= 31; f++) {
        ASSERT_TRUE(fort[f].name[0]) << f;
        EXPECT_STRNE(fort[f].name, "xxx") << f;
        // Rows 32 and up are spare, so an upgrade must not lead there.
        EXPECT_LT(fort[f].upgrade, 32) << fort[f].name;
        // Every fort needs a description under "fort " and its name. Row 0 is let off: its bound
        // of -1 accepts a lookup that finds nothing.
        EXPECT_GE(finddscr(nullptr, (std::string("fort ") + fort[f].name).c_str()), f == 0 ? -1 : 0) << fort[f].name;
    }
    for (int f = 32; f <= 43; f++) EXPECT_STREQ(fort[f].name, "xxx") << f;
    EXPECT_STREQ(fort[44].name, "end");
    EXPECT_STREQ(fort[0].name, "Unfortified Province");
    // Ice forts and the melted ruin follow the climate; nothing else does.
    for (int f = 0; f <= 31; f++) {
        const bool ice = (f >= 20 && f <= 23) || f == 26;
        // Compared as equal, so it fails both ways: an ice fort without the flag and any other
        // fort with it.
        EXPECT_EQ((fort[f].fortflags & fortf_climate) != 0, ice) << fort[f].name;
    }
    // The citadels, by size class.
    for (int f : {7, 13, 18, 19, 23, 25, 29, 31}) EXPECT_EQ(fort[f].fval1, 3) << fort[f].name;
    for (int f : {1, 5, 10, 20, 26, 28}) EXPECT_EQ(fort[f].fval1, 1) << fort[f].name;
    // The default forts of each era grow.
    for (int f : {1, 2, 3}) EXPECT_LT(fort[f].walldef, fort[f + 1].walldef) << f;
    // Each run is strict within itself, 1 to 4 above and 5 to 7 here. Forts 4 and 5 are not
    // compared, as a new run starts there.
    for (int f : {5, 6}) EXPECT_LT(fort[f].walldef, fort[f + 1].walldef) << f;
}

TEST_F(CoreData, EveryBlessingHasItsDescription)
{
    // The count is fixed first, so that a blessing added or dropped is noticed even when every
    // remaining one has its text.
    ASSERT_EQ(nbrbless, 93);
    for (int b = 0; b < nbrbless; b++)
        EXPECT_GE(finddscr(nullptr, (std::string("bless ") + bless[b].name).c_str()), 0) << bless[b].name;
}

// The terms a screen explains by their names have the game's own words.
TEST_F(CoreData, TheScreensTermsHaveTheirDescriptions)
{
    for (const char *term : {"Province Defence", "castleguards", "fortsupply"}) {
        const int i = getdscrf("%s", term);
        // Must stop here on failure, since the index is used to fetch the text below.
        ASSERT_GT(i, 0) << term;
        // A length above 200 rules out an empty text or a one-line stub.
        EXPECT_GT(std::strlen(dscrtext(i)), 200u) << term;
        EXPECT_EQ(std::string(dscrtext(i)).find('"'), std::string::npos) << term;
    }
}

TEST_F(CoreData, SwitchingModsOffGivesTheTablesBack)
{
    // Taken before the mod is run; the same sum must come back after the restore.
    const uint32_t shipped = modtablechecksum();
    // Edits existing rows and adds new ones, because the restore has to undo both kinds of change.
    const std::string mod =
        "#selectweapon \"Fist\"\n#dmg 9\n#end\n"
        "#newweapon\n#name \"Modded Club\"\n#end\n"
        "#selectarmor 19\n#prot 30\n#end\n"
        "#selectmonster 17\n#hp 99\n#weapon 10\n#end\n"
        "#newmonster\n#name \"Modded Beast\"\n#end\n";
    modsource src;
    modloadtext(mod.data(), static_cast<int>(mod.size()), "core.zqm", src);
    runallparsers(src);
    modrelease(src);
    // Proves that the mod took effect. Without these checks a parser that did nothing would leave
    // the checksum equal and the test would pass for no reason.
    EXPECT_EQ(weapon[wpn_fist].dmg, 9);
    EXPECT_EQ(monster[17].hp, 99);
    EXPECT_NE(modtablechecksum(), shipped);
    restoremoddata();
    EXPECT_EQ(modtablechecksum(), shipped);
    EXPECT_EQ(weapon[wpn_fist].dmg, 1);
    EXPECT_EQ(monster[17].hp, 10);
    // With the added monster gone, the end row must be back where EveryRowPointsAtRowsThatExist
    // expects it.
    EXPECT_EQ(monendrow(), 4026);
}

}  // namespace
