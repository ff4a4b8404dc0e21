/*
 * Checks the monster, weapon and armour tables: their sizes, the mark that ends the shipped rows,
 * lookups by number, and the commands that change a row. The tables are globals, so the fixture
 * resets all three and clears one working row before each test. Most tests then apply a command
 * word to that row, with monflagcmd or weapflagcmd, and compare the flag words, fields and
 * attribute list it leaves. Attributes sit in short lists of key and value pairs with a fixed
 * capacity, and many of the edge cases concern full lists, repeated keys and clamped values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "runtime/exit.h"
#include "world/tables/armor.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"

namespace {

// The number fits all three tables and lies past the end mark that a reset puts in row 1, so
// filling it leaves that mark alone.
constexpr int fx = 100;  // fixture row for monster, weapon and armour tests

// The tables are reset before the working rows are cleared, since a later reset would undo the
// clearing. No TearDown is needed, as each test of this fixture starts from a reset.
class DataTables : public testing::Test {
protected:
    void SetUp() override
    {
        resetmonsters();
        resetweapons();
        resetarmors();
        clearmon(fx);
        clearweapon(fx);
        // A cleared weapon starts with the mundane and full strength bits set. They are taken off
        // so that a flag test sees nothing but the bits its command sets.
        weapon[fx].flags = 0;
        cleararmor(fx);
    }
};

// The bit is a position and not a mask: 0 stands for the value 1, and 5 for 32. That is also what
// the lookups by word return, with -1 for an unknown word.
struct wordbit {
    const char *word;
    int bit;
};

// Counts the pairs up to the first key of 0, which ends the list. A full list has no such entry,
// so the capacity is tested first and the array is not read past its end.
int attrcount(int mnr)
{
    int n = 0;
    while (n < monattrcap && monster[mnr].attr[n].key != 0) n++;
    return n;
}

}  // namespace

// ---- Table shapes ---------------------------------------------------------

TEST_F(DataTables, CapacitiesAndRecordSize)
{
    EXPECT_EQ(monstercap, 20000);
    EXPECT_EQ(weaponcap, 4000);
    EXPECT_EQ(armorcap, 2000);
    EXPECT_EQ(firstnewmonster, 5000);
    // The record size is pinned as well, so a field that is added or widened shows up here at
    // once, unless it fits into padding.
    EXPECT_EQ(sizeof(monrec), 888u);
    // The arrays are measured and not just the constants, so a table declared with some other size
    // is caught.
    EXPECT_EQ(sizeof monster / sizeof monster[0], 20000u);
    EXPECT_EQ(sizeof weapon / sizeof weapon[0], 4000u);
    EXPECT_EQ(sizeof armor / sizeof armor[0], 2000u);
    EXPECT_EQ(monattrcap, 48);
    EXPECT_EQ(monweaponcap, 10);
    EXPECT_EQ(monarmorcap, 5);
    EXPECT_EQ(weapattrcap, 7);
    EXPECT_EQ(armprotcap, 6);
    EXPECT_EQ(armattrcap, 4);
}

// Before any game data is applied each table holds row 0 and the end mark.
TEST_F(DataTables, EmptyTablesHoldRowZeroAndTheEndMark)
{
    EXPECT_STREQ(monster[0].name, "no one");
    EXPECT_STREQ(weapon[0].name, "Nothing");
    EXPECT_STREQ(armor[0].name, "Nothing");
    EXPECT_FALSE(ismonend(0));
    EXPECT_FALSE(isweapend(0));
    EXPECT_FALSE(isarmend(0));
    EXPECT_EQ(monendrow(), 1);
    EXPECT_EQ(weapendrow(), 1);
    EXPECT_EQ(armendrow(), 1);
    // Each table keeps its marker in a different field: the sprite of a monster, the damage of a
    // weapon and the defence of an armour.
    EXPECT_EQ(monster[1].spr, -1);
    EXPECT_EQ(weapon[1].dmg, -999);
    EXPECT_EQ(armor[1].def, -999);
}

// A lookup with 0 is legal and yields "no one" with its values; lookups by
// number never look at the end mark.
TEST_F(DataTables, RowZeroAndTheEndRowAreOrdinaryLookups)
{
    // Addresses are compared to show that the lookup gives the table's own row and not a copy, so
    // writes through either one are seen by both.
    EXPECT_EQ(&monrow(0), &monster[0]);
    EXPECT_EQ(monrow(0).hp, 0);
    // Row 0 has no such attribute, so the caller's default comes back. An odd default like -7
    // cannot be mistaken for a stored value.
    EXPECT_EQ(monrawattr(0, ukey::awe, -7), -7);
    // After a reset row 1 is the end mark, and still the lookup returns it like any other row.
    EXPECT_EQ(&monrow(1), &monster[1]);
    EXPECT_EQ(&weaprow(3999), &weapon[3999]);
    EXPECT_EQ(&armrow(1999), &armor[1999]);
}

// The data loader writes rows 1..n and the end mark after them; loops over
// the shipped rows stop there while rows beyond stay reachable by number.
TEST_F(DataTables, ShippedRowsEndAtTheMark)
{
    const char *names[] = {"Spearman", "Slinger", "Bog Troll"};
    for (int i = 0; i < 3; i++) {
        // Filling row 1 also takes away the mark the reset left there; otherwise a loop from row 1
        // would stop before its first monster.
        clearmon(i + 1);
        setmonname(i + 1, names[i]);
        clearweapon(i + 1);
        setweapname(i + 1, names[i]);
        cleararmor(i + 1);
        setarmname(i + 1, names[i]);
    }
    // The mark goes into the row after the last shipped one, so three rows of data put it in row
    // 4.
    setmonend(4);
    setweapend(4);
    setarmend(4);
    setmonname(firstnewmonster, "Modded Wyrm");
    EXPECT_EQ(monendrow(), 4);
    EXPECT_EQ(weapendrow(), 4);
    EXPECT_EQ(armendrow(), 4);
    int shipped = 0;
    // The walk starts at 1 because row 0 is "no one" and not shipped data. It depends on a mark
    // being present: ismonend has no other way to end it.
    for (int m = 1; !ismonend(m); m++) shipped++;
    EXPECT_EQ(shipped, 3);
    EXPECT_STREQ(monrow(firstnewmonster).name, "Modded Wyrm");
    EXPECT_EQ(weapon[4].flags, 0u);  // the mark carries nothing else
    EXPECT_EQ(armor[4].prot[0].loc, 0);
}

// The end mark needs both its name and its marker value, so that neither a
// creature a mod names "end" nor a stray marker value cuts the table.
TEST_F(DataTables, EndMarkNeedsNameAndMarker)
{
    // The marker is given as the monster table's value; the loop below turns it into the matching
    // value for weapons and armours.
    struct row {
        const char *name;
        int marker;
        bool end;
    };
    const row rows[] = {
        {"end", -1, true},
        {"end", 0, false},
        {"End", -1, false},
        {"endless", -1, false},
        {"Wolf", -1, false},
    };
    for (const row &r : rows) {
        resetmonsters();
        resetweapons();
        resetarmors();
        // A new name is enough to undo the mark in row 1, because name and marker must both match.
        setmonname(1, "Wolf");   // move the shipped end mark out of the way
        setweapname(1, "Club");
        setarmname(1, "Mail");
        setmonname(7, r.name);
        monster[7].spr = r.marker;
        setweapname(7, r.name);
        // A row's -1 becomes -999 here, the marker of weapons and armours; the other row gets an
        // ordinary damage of 5 and a defence of 2.
        weapon[7].dmg = r.marker == -1 ? -999 : 5;
        setarmname(7, r.name);
        armor[7].def = r.marker == -1 ? -999 : 2;
        EXPECT_EQ(ismonend(7), r.end) << r.name << " " << r.marker;
        EXPECT_EQ(isweapend(7), r.end) << r.name;
        EXPECT_EQ(isarmend(7), r.end) << r.name;
        // With no mark in the table the end row is the capacity, 20000 for monsters, so a loop
        // that stops at the end row still stays inside the array.
        EXPECT_EQ(monendrow(), r.end ? 7 : monstercap);
        EXPECT_EQ(weapendrow(), r.end ? 7 : weaponcap);
        EXPECT_EQ(armendrow(), r.end ? 7 : armorcap);
    }
    // Numbers outside the table are answered with false, whereas monrow stops the program on them.
    EXPECT_FALSE(ismonend(-1));
    EXPECT_FALSE(ismonend(monstercap));
}

TEST(DataTablesDeath, RowsBeyondTheCapacityStopTheProgram)
{
    // Fatal errors must end in a plain exit for these checks: EXPECT_EXIT runs the lookup in a
    // child process and wants exit code 1 and the message on its error output.
    nocrashbox = 1;
    struct row {
        int which, nr;
        const char *msg;
    };
    // Both edges are tried for each table. The capacity itself is the first bad number, so 20000
    // fails while 19999 would be the last row.
    const row rows[] = {
        {0, -1, "monrow: bad mnr"},     {0, 20000, "monrow: bad mnr"},
        {1, -1, "weaprow: bad wnr"},    {1, 4000, "weaprow: bad wnr"},
        {2, -1, "armrow: bad anr"},     {2, 2000, "armrow: bad anr"},
    };
    for (const row &r : rows) {
        // The lambda picks the table, so that a single EXPECT_EXIT can serve all the rows.
        auto look = [&] {
            if (r.which == 0) monrow(r.nr);
            if (r.which == 1) weaprow(r.nr);
            if (r.which == 2) armrow(r.nr);
        };
        EXPECT_EXIT(look(), testing::ExitedWithCode(1), r.msg) << r.nr;
    }
}

// ---- The monflag word -----------------------------------------------------

// Every command of the monster flag table with the bit it sets.
const wordbit monflagtable[] = {
    {"heal", 0},          {"mounted", 1},        {"animal", 2},
    {"amphibian", 3},     {"wastesurvival", 4},  {"undead", 5},
    {"coldres", 6},       {"neednoteat", 8},     {"fireres", 9},
    {"poisonres", 10},    {"aquatic", 11},       {"flying", 12},
    {"trample", 13},      {"immobile", 14},      {"immortal", 15},
    {"forestsurvival", 17}, {"shockres", 18},    {"swampsurvival", 19},
    {"demon", 20},        {"holy", 21},          {"mountainsurvival", 22},
    {"glamour", 23},      {"noheal", 24},        {"ethereal", 25},
    {"pooramphibian", 26}, {"stealthy", 27},     {"noitem", 28},
    {"coldblood", 29},    {"inanimate", 30},     {"female", 31},
    {"bluntres", 32},     {"slashres", 33},      {"pierceres", 34},
    {"slowrec", 35},      {"float", 36},         {"blink", 38},
    {"teleport", 38},     {"snow", 39},          {"swimming", 40},
    {"domimmortal", 41},  {"illusion", 43},      {"spiritform", 44},
};

TEST_F(DataTables, MonsterFlagCommandsSetTheirBit)
{
    for (const wordbit &r : monflagtable) {
        EXPECT_EQ(monflagbyword(r.word), r.bit) << r.word;
        monster[fx].flags = 0;
        // The value is 100 because the resistance words set their bit at that value and store an
        // attribute at others. A word that is not taken ends the test here, as the flags would
        // then say nothing.
        ASSERT_EQ(monflagcmd(fx, r.word, 100), 1) << r.word;
        EXPECT_EQ(monster[fx].flags, uint64_t{1} << r.bit) << r.word;
    }
    EXPECT_EQ(monflagbyword("heat"), -1);   // clears its compiled-in bit instead
    EXPECT_EQ(monflagbyword("walks"), -1);
    EXPECT_EQ(monflagcmd(fx, "walks", 1), 0);
}

// The rules may test the bits by their names; each name sits at its bit.
TEST(MonsterFlagBits, NamedBitsSitWhereTheCommandsPutThem)
{
    struct row {
        uint64_t mask;
        int bit;
    };
    // Bits 7 and 16, heat and cold, are pinned here by name, since the command table above has no
    // row for them.
    const row rows[] = {
        {mf_heal, 0},        {mf_undead, 5},     {mf_coldres, 6},  {mf_heat, 7},
        {mf_fireres, 9},     {mf_poisonres, 10}, {mf_aquatic, 11}, {mf_cold, 16},
        {mf_demon, 20},      {mf_holy, 21},      {mf_glamour, 23}, {mf_stealthy, 27},
        {mf_noitem, 28},     {mf_inanimate, 30}, {mf_female, 31},  {mf_slowrec, 35},
        {mf_float, 36},      {mf_blink, 38},     {mf_snow, 39},    {mf_swimming, 40},
        {mf_spiritform, 44},
    };
    // The 1 has to be 64 bits wide, because positions such as 44 would be out of range for a plain
    // int.
    for (const row &r : rows) EXPECT_EQ(r.mask, uint64_t{1} << r.bit) << r.bit;
}

TEST_F(DataTables, LivingUnderWaterIsOneOfThree)
{
    const struct {
        const char *word;
        uint64_t left;
    } rows[] = {
        {"amphibian", mf_amphibian},
        {"aquatic", mf_aquatic},
        {"pooramphibian", mf_pooramphibian},
    };
    for (const auto &r : rows) {
        // All three water flags are set at once, a state the commands themselves do not leave. The
        // unrelated heal bit shows that nothing outside the group is cleared.
        monster[fx].flags = mf_amphibian | mf_aquatic | mf_pooramphibian | mf_heal;
        monflagcmd(fx, r.word, 0);
        EXPECT_EQ(monster[fx].flags, r.left | mf_heal) << r.word;
    }
}

// The value 100 is the intrinsic resistance; any other value an attribute
// that takes the flag away.
TEST_F(DataTables, ResistanceCommands)
{
    // A flag of 0 marks a row that expects an attribute in place of the bit; a flag that is not 0
    // expects the bit and no attribute.
    struct row {
        const char *word;
        int value;
        uint64_t flag;
        ukey key;
        int attr;  // -1: no attribute (flag rows)
    };
    const row rows[] = {
        {"fireres", 100, mf_fireres, ukey::fireres, -1},
        {"fireres", 50, 0, ukey::fireres, 50},
        {"coldres", 100, mf_coldres, ukey::coldres, -1},
        {"coldres", 5, 0, ukey::coldres, 5},
        {"poisonres", 100, mf_poisonres, ukey::poisonres, -1},
        {"poisonres", 25, 0, ukey::poisonres, 25},
        {"shockres", 100, mf_shockres, ukey::shockres, -1},
        {"shockres", -5, 0, ukey::shockres, -5},
    };
    for (const row &r : rows) {
        clearmon(fx);
        monster[fx].flags = mf_fireres | mf_coldres | mf_poisonres | mf_shockres;
        // For a flag row this is the other three resistances; for an attribute row the flag is 0
        // and all four remain, so the word's own bit is taken off further down.
        uint64_t others = monster[fx].flags & ~(r.flag ? r.flag : 0);
        monflagcmd(fx, r.word, r.value);
        if (r.flag) {
            EXPECT_EQ(monster[fx].flags, others | r.flag) << r.word;
        } else {
            // The word's own flag is cleared, the others stay.
            uint64_t own = uint64_t{1} << monflagbyword(r.word);
            // For "fireres" 50 the own bit is 9, so cold, poison and shock resistance are what
            // must be left.
            EXPECT_EQ(monster[fx].flags, others & ~own) << r.word;
        }
        // The default of -1 doubles as the sign for no attribute, which works because no row
        // stores -1. Negative values such as -5 are kept as given.
        EXPECT_EQ(monrawattr(fx, r.key, -1), r.attr) << r.word << " " << r.value;
    }
    // "fireres" 50 after 100: the flag goes, the attribute holds 50.
    clearmon(fx);
    monflagcmd(fx, "fireres", 100);
    monflagcmd(fx, "fireres", 50);
    EXPECT_EQ(monster[fx].flags & mf_fireres, 0u);
    EXPECT_EQ(monrawattr(fx, ukey::fireres, 0), 50);
    EXPECT_EQ(keynr(ukey::fireres), 198);
}

TEST_F(DataTables, CommandsWithSideEffects)
{
    monflagcmd(fx, "undead", 0);
    EXPECT_EQ(monster[fx].flags, mf_undead);
    // Besides its own bit the word sets bit 2 of the second word, the same one "almostundead"
    // sets.
    EXPECT_EQ(monster[fx].flags2, 1u << 2);

    // Without this the bit left by "undead" would make the check for "demon" pass by itself.
    clearmon(fx);
    monflagcmd(fx, "demon", 0);
    EXPECT_EQ(monster[fx].flags2, 1u << 2);

    // The compiled-in aura of 3 gives way to the mod's own strength.
    clearmon(fx);
    monster[fx].flags = mf_heat | mf_cold;
    monflagcmd(fx, "heat", 5);
    // Each aura word takes off its own bit only, so cold is still there after "heat" and goes when
    // "cold" is given a strength.
    EXPECT_EQ(monster[fx].flags, mf_cold);
    EXPECT_EQ(monrawattr(fx, ukey::heat, 0), 5);
    monflagcmd(fx, "cold", 2);
    EXPECT_EQ(monster[fx].flags, 0u);
    EXPECT_EQ(monrawattr(fx, ukey::cold, 0), 2);

    struct {
        int given, stored;
    } stealth[] = {{40, 40}, {0, 0}, {1000, 1000}, {1500, 1000}, {-3, 0}};
    // The stored value is held between 0 and 1000: 1500 becomes 1000 and -3 becomes 0. The flag is
    // set in every case, even when the stored value is 0.
    for (const auto &s : stealth) {
        clearmon(fx);
        monflagcmd(fx, "stealthy", s.given);
        EXPECT_EQ(monster[fx].flags, mf_stealthy);
        EXPECT_EQ(monrawattr(fx, ukey::stealthy, -1), s.stored) << s.given;
    }

    clearmon(fx);
    monflagcmd(fx, "noitem", 0);
    EXPECT_EQ(monster[fx].flags, mf_noitem);
    // A type without items also gets a slot mask, the same one the quadruped shape sets, so the
    // flag is not the only trace of the command.
    EXPECT_EQ(monrawattr(fx, ukey::itemslots, 0), 0xc0000);

    clearmon(fx);
    monster[fx].mapmove = 14;
    // "teleport" raises the map move from 14 to 100 and sets the blink bit, while "mapteleport"
    // below raises the move alone.
    monflagcmd(fx, "teleport", 0);
    EXPECT_EQ(monster[fx].mapmove, 100);
    EXPECT_EQ(monster[fx].flags, mf_blink);
    clearmon(fx);
    monflagcmd(fx, "mapteleport", 0);
    EXPECT_EQ(monster[fx].mapmove, 100);
    EXPECT_EQ(monster[fx].flags, 0u);

    // The "no" words take off just their own bit, and heal is there to show that other bits
    // survive.
    monster[fx].flags = mf_slowrec | mf_spiritform | mf_heal;
    monflagcmd(fx, "noslowrec", 0);
    monflagcmd(fx, "nospiritform", 0);
    EXPECT_EQ(monster[fx].flags, mf_heal);
}

// ---- The second monster flag word -----------------------------------------

TEST_F(DataTables, SecondFlagWordCommandsSetTheirBit)
{
    const wordbit rows[] = {
        {"magicbeing", 0},          {"almostundead", 2},
        {"poormagicleader", 3},     {"okmagicleader", 4},
        {"goodmagicleader", 5},     {"expertmagicleader", 6},
        {"superiormagicleader", 7}, {"poorundeadleader", 8},
        {"okundeadleader", 9},      {"goodundeadleader", 10},
        {"expertundeadleader", 11}, {"superiorundeadleader", 12},
        {"noleader", 24},           {"poorleader", 25},
        {"goodleader", 26},         {"expertleader", 27},
        {"superiorleader", 28},
    };
    for (const wordbit &r : rows) {
        // The second word has a lookup of its own, yet monflagcmd takes the words of both, so a
        // caller need not know which flag word a command belongs to.
        EXPECT_EQ(monflag2byword(r.word), r.bit) << r.word;
        monster[fx].flags2 = 0;
        ASSERT_EQ(monflagcmd(fx, r.word, 0), 1) << r.word;
        EXPECT_EQ(monster[fx].flags2, 1u << r.bit) << r.word;
    }
    // "okleader" is a valid command without a bit: the middle level is the state in which none of
    // the leader bits 24 to 28 is set.
    EXPECT_EQ(monflag2byword("okleader"), -1);
    EXPECT_EQ(m2_norout, 1u << 21);
}

// A level command replaces the level of its group and leaves the others;
// the "ok"/"no" words that only clear leave none of their group.
TEST_F(DataTables, LeadershipLevelsReplaceEachOther)
{
    struct row {
        const char *first, *then;
        uint32_t left;
    };
    const uint32_t other = (1u << 0) | (1u << 9) | (1u << 27);  // magic being, ok undead, expert
    const row rows[] = {
        {"poormagicleader", "goodmagicleader", 1u << 5},
        {"superiormagicleader", "nomagicleader", 0},
        {"goodundeadleader", "superiorundeadleader", 1u << 12},
        {"poorundeadleader", "noundeadleader", 0},
        {"poorleader", "superiorleader", 1u << 28},
        {"noleader", "goodleader", 1u << 26},
        {"expertleader", "okleader", 0},
        {"almostundead", "almostliving", 0},
    };
    for (const row &r : rows) {
        monster[fx].flags2 = 0;
        // The first command sets a level and the second must replace it: "poorleader" sets bit 25,
        // then "superiorleader" leaves bit 28 alone.
        monflagcmd(fx, r.first, 0);
        monflagcmd(fx, r.then, 0);
        EXPECT_EQ(monster[fx].flags2, r.left) << r.first << ", " << r.then;
    }
    // Other groups stay untouched.
    monster[fx].flags2 = other;
    monflagcmd(fx, "goodmagicleader", 0);
    EXPECT_EQ(monster[fx].flags2, other | (1u << 5));
    monflagcmd(fx, "superiorleader", 0);
    // Bit 27 gives way to 28 within the leader group, while bit 5, set two steps earlier, stays
    // along with the magic being and undead bits.
    EXPECT_EQ(monster[fx].flags2, (other & ~(1u << 27)) | (1u << 5) | (1u << 28));
}

// ---- Body shapes ----------------------------------------------------------

TEST_F(DataTables, ShapeCommands)
{
    // Markers of this test, not slot masks: keep means the earlier mask must survive, dflt that
    // the attribute must be gone so that a reader gets its own default.
    constexpr int64_t keep = -2, dflt = -1;
    struct row {
        const char *word;
        int32_t shape;
        int64_t slots;
    };
    const row rows[] = {
        {"humanoid", 0x701, dflt},
        {"mountedhumanoid", 0x701, 0xd2206},
        {"quadruped", 0x4d03, 0xc0000},
        {"lizard", 0x5505, 0x10c2000},
        {"naga", 19975, keep},
        {"snake", 0x5408, keep},
        {"bird", 0x2d0a, keep},
        {"djinn", 0x60c, keep},
        {"troglodyte", 0x30d, 0xf0206},
        {"miscshape", 0xe, keep},
    };
    for (const row &r : rows) {
        clearmon(fx);
        // A mask that no shape uses is planted first, so it can be told whether a command replaced
        // it, removed it or left it alone.
        setmonattr(fx, ukey::itemslots, 0x1234);
        ASSERT_EQ(monflagcmd(fx, r.word, 0), 1) << r.word;
        EXPECT_EQ(monster[fx].shape, r.shape) << r.word;
        int64_t want = r.slots == keep ? 0x1234 : r.slots == dflt ? -1 : r.slots;
        EXPECT_EQ(monrawattr(fx, ukey::itemslots, -1), want) << r.word;
    }
    // The body-part bits the rules read: two arms and a head.
    EXPECT_EQ(shape_humanoid & 0x200, 0x200);
    // In 0x701 both the 0x200 and the 0x400 bit are set, while 0x30d of the troglodyte has 0x200
    // but lacks 0x400.
    EXPECT_EQ(shape_humanoid & 0x400, 0x400);
    EXPECT_EQ(shape_troglodyte & 0x400, 0);
    EXPECT_EQ(shape_twoarms, 0x200);
    EXPECT_EQ(shape_head, 0x400);
    EXPECT_EQ(shape_naga, 19975);
}

// ---- Attribute lists, weapons and armours of a type -----------------------

TEST_F(DataTables, MonsterAttributeList)
{
    EXPECT_EQ(setmonattr(fx, ukey::awe, 1), 1);
    EXPECT_EQ(setmonattr(fx, ukey::fear, 5), 1);
    EXPECT_EQ(setmonattr(fx, ukey::awe, 3), 1);  // replaces
    EXPECT_EQ(attrcount(fx), 2);
    EXPECT_EQ(monrawattr(fx, ukey::awe, 0), 3);
    // setmonattr overwrites the pair a key already has, while addmonattr appends another one.
    // Lookups take the first pair, so the awe value stays 3 and the 9 is hidden behind it.
    EXPECT_EQ(addmonattr(fx, ukey::awe, 9), 1);  // a second pair of the key
    EXPECT_EQ(attrcount(fx), 3);
    EXPECT_EQ(monrawattr(fx, ukey::awe, 0), 3);
    delmonattr(fx, ukey::awe);
    EXPECT_EQ(attrcount(fx), 1);
    // Deleting removes both awe pairs and closes the gaps, so fear, key 183, moves to the front.
    // The list must stay packed, because the first key of 0 ends it.
    EXPECT_EQ(monster[fx].attr[0].key, 183);
    EXPECT_EQ(monrawattr(fx, ukey::awe, -1), -1);
    EXPECT_EQ(setmonattr(fx, ukey::none, 1), 0);

    // Readers use the low 32 bits of a value.
    monster[fx].attr[0].value = (int64_t{7} << 32) | 12;
    EXPECT_EQ(monrawattr(fx, ukey::fear, 0), 12);

    // A full list refuses more without touching the next row.
    clearmon(fx);
    // The row after the full one carries a name as a guard, which a write past the list would be
    // likely to damage.
    setmonname(fx + 1, "Neighbour");
    for (int i = 0; i < monattrcap; i++)
        EXPECT_EQ(addmonattr(fx, ukey::awe, i), 1) << i;
    EXPECT_EQ(addmonattr(fx, ukey::fear, 1), 0);
    // A new key needs a free pair, so both ways of adding it return 0 on a full list, whereas a
    // key already present can still be overwritten.
    EXPECT_EQ(setmonattr(fx, ukey::fear, 1), 0);
    EXPECT_EQ(setmonattr(fx, ukey::awe, 5), 1);  // replacing still works
    EXPECT_EQ(attrcount(fx), monattrcap);
    // The replaced pair was the first one. The last still holds 47, the value it was filled with.
    EXPECT_EQ(monster[fx].attr[monattrcap - 1].value, monattrcap - 1);
    EXPECT_STREQ(monster[fx + 1].name, "Neighbour");
    // All 48 pairs carry this key, so one call empties the list.
    delmonattr(fx, ukey::awe);
    EXPECT_EQ(attrcount(fx), 0);
}

// "magicboost": paths 0..9 and the groups 51..53 have keys, values clamp
// to -10..10.
TEST_F(DataTables, MagicBoost)
{
    struct row {
        int path, value, key, stored;
    };
    // Path 0 has key 10 and path 9 key 19; groups 51 to 53 go on with 20 to 22. A value of 12 is
    // stored as 10 and -15 as -10, and any path without a key gives -1 and stores nothing.
    const row rows[] = {
        {0, 1, 10, 1},   {9, -2, 19, -2}, {51, 2, 20, 2}, {52, 12, 21, 10},
        {53, -15, 22, -10}, {55, 1, -1, 0}, {56, 1, -1, 0}, {10, 1, -1, 0},
        {-1, 1, -1, 0},
    };
    for (const row &r : rows) {
        clearmon(fx);
        EXPECT_EQ(magicboostkey(r.path), r.key) << r.path;
        EXPECT_EQ(setmagicboost(fx, r.path, r.value), r.key < 0 ? 0 : 1) << r.path;
        if (r.key > 0) EXPECT_EQ(monrawattr(fx, static_cast<ukey>(r.key), 99), r.stored);
        else EXPECT_EQ(attrcount(fx), 0);
    }
}

// "sailing": the total space goes to 112, the largest size to 410.
TEST_F(DataTables, Sailing)
{
    struct row {
        int space, size, wantspace, wantsize;
    };
    // A space of 0 or less stands for 999. A size of 0 becomes 6 and so does one above 6, so 7 is
    // stored as 6 while 1 and 3 are kept.
    const row rows[] = {{20, 3, 20, 3}, {0, 1, 999, 1}, {-4, 7, 999, 6}, {5, 0, 5, 6}};
    for (const row &r : rows) {
        clearmon(fx);
        setsailing(fx, r.space, r.size);
        EXPECT_EQ(monrawattr(fx, static_cast<ukey>(112), 0), r.wantspace);
        EXPECT_EQ(monrawattr(fx, static_cast<ukey>(410), 0), r.wantsize);
    }
}

TEST_F(DataTables, WeaponAndArmourListsOfAType)
{
    // Ten weapons fill the list, so number 11 is refused for lack of room and the row keeps what
    // it has.
    for (int w = 1; w <= monweaponcap; w++) EXPECT_EQ(addmonweapon(fx, w), 1);
    EXPECT_EQ(addmonweapon(fx, 11), 0);
    EXPECT_EQ(addmonweapon(fx, 0), 0);
    EXPECT_EQ(addmonweapon(fx, 4000), 0);
    clearmonweapons(fx);
    EXPECT_EQ(monster[fx].weapon[0], 0);

    // Three armours from a mod leave the fourth entry 0 ...
    EXPECT_EQ(addmonarmor(fx, 5), 1);
    EXPECT_EQ(addmonarmor(fx, 6), 1);
    EXPECT_EQ(addmonarmor(fx, 7), 1);
    // The array has five entries, but this function stops at three, so the limit is its own and
    // not that of the storage.
    EXPECT_EQ(addmonarmor(fx, 8), 0);
    EXPECT_EQ(monster[fx].armor[3], 0);
    EXPECT_EQ(addmonarmor(fx, 2000), 0);
    // ... while compiled-in data may list four.
    monster[fx].armor[3] = 8;
    EXPECT_EQ(monster[fx].armor[3], 8);
    clearmonarmor(fx);
    EXPECT_EQ(monster[fx].armor[0], 0);
}

TEST_F(DataTables, FillingARow)
{
    setmonname(fx, "Marsh Strider");
    // Fields that are not named keep the defaults of monstats, which is where the magic resistance
    // of 10 and the humanoid shape come from.
    setmonstats(fx, {.hp = 22, .prot = 6, .str = 14, .size = 3});
    EXPECT_STREQ(monster[fx].name, "Marsh Strider");
    EXPECT_EQ(monster[fx].hp, 22);
    EXPECT_EQ(monster[fx].prot, 6);
    EXPECT_EQ(monster[fx].str, 14);
    EXPECT_EQ(monster[fx].size, 3);
    EXPECT_EQ(monster[fx].mr, 10);   // the defaults fill what is not given
    EXPECT_EQ(monster[fx].shape, shape_humanoid);

    // A name longer than the field is cut and still terminated.
    setmonname(fx, "A name that is far too long for the thirty-six byte field");
    // 35 characters and the closing zero fill the field of 36 bytes exactly.
    EXPECT_EQ(std::strlen(monster[fx].name), 35u);
    setweapname(fx, "A name that is far too long for the thirty-six byte field");
    EXPECT_EQ(std::strlen(weapon[fx].name), 35u);
    setarmname(fx, "A name that is far too long for the thirty-six byte field");
    EXPECT_EQ(std::strlen(armor[fx].name), 35u);
}

// ---- The weapon flag word -------------------------------------------------

TEST_F(DataTables, WeaponFlagCommandsSetTheirBit)
{
    // "bowstr" and "thirdstr" both set bit 62, so the flag word alone cannot tell which of them
    // was given.
    const wordbit rows[] = {
        {"fullstr", 0},        {"twohanded", 1},        {"demonundead", 3},
        {"fire", 5},           {"armorpiercing", 6},    {"armornegating", 7},
        {"soulslaying", 8},    {"cold", 9},             {"shock", 11},
        {"mrnegates", 12},     {"poison", 13},          {"sacredonly", 15},
        {"mind", 17},          {"friendlyimmune", 18},  {"undeadimmune", 19},
        {"enemyimmune", 22},   {"uwok", 23},            {"mrnegateseasily", 24},
        {"ironweapon", 26},    {"bonus", 27},           {"inanimateimmune", 29},
        {"charge", 31},        {"norepel", 37},         {"pierce", 38},
        {"blunt", 39},         {"slash", 40},           {"acid", 41},
        {"sizeresist", 42},    {"hardmrneg", 44},       {"unrepel", 45},
        {"flyingimmune", 46},  {"natural", 53},         {"internal", 55},
        {"halfstr", 58},       {"bowstr", 62},          {"thirdstr", 62},
    };
    for (const wordbit &r : rows) {
        EXPECT_EQ(weapflagbyword(r.word), r.bit) << r.word;
        weapon[fx].flags = 0;
        ASSERT_EQ(weapflagcmd(fx, r.word, 1), 1) << r.word;
        EXPECT_EQ(weapon[fx].flags, uint64_t{1} << r.bit) << r.word;
    }
    EXPECT_EQ(wf_mundane, uint64_t{1} << 21);
    EXPECT_EQ(weapflagcmd(fx, "sharp", 1), 0);
}

TEST_F(DataTables, WeaponCommandsThatClearOrSetSeveral)
{
    // The flags start at before, the two commands run in order, and after is the whole word
    // expected. A row with the same word twice shows that repeating it changes nothing.
    struct row {
        const char *first, *then;
        uint64_t before, after;
    };
    const uint64_t b0 = 1, b3 = 1ull << 3, b19 = 1ull << 19, b21 = 1ull << 21,
                   b28 = 1ull << 28, b58 = 1ull << 58, b62 = 1ull << 62;
    const row rows[] = {
        {"halfstr", "fullstr", 0, b0},
        {"fullstr", "halfstr", 0, b58},
        {"halfstr", "bowstr", b0, b62},
        {"bowstr", "thirdstr", b0 | b58, b62},
        {"halfstr", "nostr", b0 | b62, 0},
        {"uwok", "nouw", b21, b21},
        {"fire", "magic", b21 | b0, b0 | (1ull << 5)},
        {"undeadonly", "undeadonly", 0, b3 | b28},
        {"demononly", "demononly", 0, b3 | b19},
    };
    // Starting from bits 21 and 0, "fire" adds bit 5 and "magic" takes off 21, which leaves 0 and
    // 5. The strength words replace each other's bits 0, 58 and 62, and "nostr" clears all three.
    for (const row &r : rows) {
        weapon[fx].flags = r.before;
        weapflagcmd(fx, r.first, 1);
        weapflagcmd(fx, r.then, 1);
        EXPECT_EQ(weapon[fx].flags, r.after) << r.first << ", " << r.then;
    }
}

TEST_F(DataTables, WeaponAttributesAndEffects)
{
    struct attr {
        const char *word;
        int key;
    };
    const attr attrs[] = {
        {"ironweapon", 266}, {"woodenweapon", 268}, {"iceweapon", 482}, {"skip", 900},
        {"skip2", 900},      {"flail", 935},        {"beam", 938},      {"notdismounted", 942},
    };
    for (const attr &a : attrs) {
        // Clearing for each row matters because "skip" and "skip2" share key 900, and the first
        // would otherwise leave the value the second is checked for.
        clearweapon(fx);
        ASSERT_EQ(weapflagcmd(fx, a.word, 2), 1) << a.word;
        EXPECT_EQ(weaprawattr(fx, static_cast<ukey>(a.key), 0), 2) << a.word;
    }
    clearweapon(fx);
    weapflagcmd(fx, "ironweapon", 1);
    // "ironweapon" acts twice: it stores attribute 266 and also sets bit 26. The two other bits
    // come from clearing the weapon and are left as they were.
    EXPECT_EQ(weapon[fx].flags, wf_mundane | wf_fullstr | (1ull << 26));

    // Seven pairs at most.
    clearweapon(fx);
    // Keys 901 to 907 take all seven pairs, so flail is refused as an eighth, while 901 is already
    // there and can change its value.
    for (int k = 1; k <= weapattrcap; k++) EXPECT_EQ(setweapattr(fx, static_cast<ukey>(900 + k), k), 1);
    EXPECT_EQ(setweapattr(fx, ukey::flail, 1), 0);
    EXPECT_EQ(setweapattr(fx, static_cast<ukey>(901), 9), 1);  // replacing still works
    EXPECT_EQ(weaprawattr(fx, static_cast<ukey>(901), 0), 9);

    const struct {
        const char *word;
        int effect;
    } effects[] = {
        {"dt_normal", 2},   {"dt_stun", 3},         {"dt_poison", 7},       {"dt_aff", 11},
        {"dt_holy", 24},    {"dt_large", 32},       {"dt_small", 33},       {"dt_sizestun", 46},
        {"dt_paralyze", 66}, {"dt_weakness", 67},   {"dt_magic", 73},       {"dt_raise", 74},
        {"dt_constructonly", 96}, {"dt_drain", 103}, {"dt_weapondrain", 104}, {"dt_demon", 107},
        {"dt_cap", 109},    {"dt_realstun", 128},   {"dt_interrupt", 129},  {"dt_bouncekill", 134},
    };
    for (const auto &e : effects) {
        EXPECT_EQ(weapeffectbyword(e.word), e.effect) << e.word;
        weapflagcmd(fx, e.word, 0);
        // The effect is a single field, so each word overwrites the one before and the row need
        // not be cleared between them.
        EXPECT_EQ(weapon[fx].effect, e.effect) << e.word;
    }
    EXPECT_EQ(weapeffectbyword("dt_unknown"), -1);
}

TEST_F(DataTables, ClearedWeaponIsMundaneFullStrength)
{
    clearweapon(fx);
    EXPECT_EQ(weapon[fx].flags, (1ull << 21) | 1ull);
    EXPECT_EQ(weapon[fx].attr[0].key, 0);
}

// ---- Armour ---------------------------------------------------------------

// "prot" fills the protection list from the armour's type.
TEST_F(DataTables, ArmourProtectionByType)
{
    // The expected body locations for one armour type. Types 5 and 8 cover the same three, while 4
    // and 6 cover one each.
    struct row {
        int type;
        int locs[4];  // 0 ends
    };
    const row rows[] = {
        {4, {5, 0}},
        {6, {1, 0}},
        {5, {2, 3, 4, 0}},
        {8, {2, 3, 4, 0}},
    };
    for (const row &r : rows) {
        cleararmor(fx);
        armor[fx].type = static_cast<int16_t>(r.type);
        armor[fx].prot[4] = {6, 3};  // stale entries are wiped
        setarmprot(fx, 7);
        // The index runs on from the first loop into the second: the listed locations must carry
        // the protection of 7, and every entry after them up to the capacity must be empty.
        int i = 0;
        for (; r.locs[i] != 0; i++) {
            EXPECT_EQ(armor[fx].prot[i].loc, r.locs[i]) << r.type;
            EXPECT_EQ(armor[fx].prot[i].value, 7) << r.type;
        }
        for (; i < armprotcap; i++) EXPECT_EQ(armor[fx].prot[i].loc, 0) << r.type;
    }
}

TEST_F(DataTables, ArmourAttributes)
{
    EXPECT_EQ(armor[fx].type, 5);  // a cleared armour is body armour
    const int keys[] = {267, 269, 557, 582};
    // The values are whole tenths of the keys, 26, 26, 55 and 58. They fill the four pairs, so
    // heat is refused next.
    for (int k : keys) EXPECT_EQ(setarmattr(fx, static_cast<ukey>(k), k / 10), 1);
    EXPECT_EQ(setarmattr(fx, ukey::heat, 1), 0);  // four at most
    for (int k : keys) EXPECT_EQ(armrawattr(fx, static_cast<ukey>(k), -1), k / 10);
    // armormapmove is key 582, which is already in the full list, so its 58 is replaced by -99 and
    // no new pair is needed.
    EXPECT_EQ(setarmattr(fx, ukey::armormapmove, -99), 1);
    EXPECT_EQ(armrawattr(fx, static_cast<ukey>(582), 0), -99);
    EXPECT_EQ(armrawattr(fx, ukey::heat, -1), -1);
}
