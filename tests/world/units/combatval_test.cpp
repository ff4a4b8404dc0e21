// Defence, attack, strength, precision, magic resistance, hit points,
// morale, encumbrance and size of fixture units, step by step.
#include <gtest/gtest.h>

#include <functional>

#include "world/battle/batvalues.h"
#include "runtime/rng.h"
#include "tests/world/fixture_combat.h"
#include "world/units/combatval.h"
#include "world/units/roommemo.h"
#include "world/units/unitarmor.h"
#include "world/units/unitstrat.h"

using namespace cfx;

namespace {

// Works out a soldier's fighting values from his type, his own record, his commander record and
// his province, and compares them with numbers reckoned by hand. A row changes those shared tables
// in place and then asks a getter, so tests that alter a type row by row call SetUp again before
// the next row. Some tests set a quick way of asking against the plain one instead of a fixed
// number. The last two cover units that are none, dead or out of range. Masks start from a 64-bit
// one because flags above bit 31 are used.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

// One row of a step table: a change to make and the value the getter must then give. The change
// may touch the unit or its whole type, since both are read when the getter is called.
struct valuecase {
    const char *name;
    std::function<void(int)> setup;  // given the soldier's unit number
    int expected;
};

class CombatValues : public CombatFixture {
protected:
    // The soldier is unit 1 in every test that calls this, so other units of the same test take
    // numbers from 2 up. Rows that depend on terrain set lnr themselves.
    int soldier() { return mkunit(1, mon_soldier); }

    // Runs each row on a fresh fixture and goes on after a failure, so one run shows every row
    // that is off. The state of the last row is left standing when it returns.
    void runcases(const std::vector<valuecase> &cases, const std::function<int(int)> &get)
    {
        for (const valuecase &c : cases) {
            // gtest calls SetUp once per test, not per row. Without this call a row that sets
            // mf_mounted on the type would hand its bonus to the rows after it.
            SetUp();
            int u = soldier();
            // Runs after the soldier is made, as the setup needs his number to reach his record.
            c.setup(u);
            EXPECT_EQ(get(u), c.expected) << c.name;
        }
    }
};

TEST_F(CombatValues, ExperienceLevels)
{
    // The steps to levels 1 to 5 lie at 15, 50, 100, 200 and 400 experience. Pairs such as 14 and
    // 15, or 49 and 50, stand on both sides of a step, and 9999 shows that level 5 is the last.
    struct { int xp, level; } rows[] = {{0, 0}, {14, 0}, {15, 1}, {49, 1}, {50, 2}, {100, 3}, {199, 3}, {200, 4}, {400, 5}, {9999, 5}};
    int u = soldier();
    for (auto r : rows) {
        unit[u].xp = static_cast<int16_t>(r.xp);
        EXPECT_EQ(xplevel(u), r.level) << r.xp;
    }
    // No unit at all has level 0 and does not stop the program.
    EXPECT_EQ(xplevel(-1), 0);
}

TEST_F(CombatValues, WoundsCostAttackAndDefenceUpToHalf)
{
    // Twenty hit points make the division uneven: 250 / 20 is 12.5, which must be cut to 12 and
    // not rounded up.
    monster[mon_soldier].hp = 20;
    int u = soldier();
    unit[u].batwound = 10;  // 10 x 25 / 20 = 12 percent
    EXPECT_EQ(woundpct(u), 12);
    EXPECT_EQ(getdef(u, 0), 9);   // 10 - 10 x 12 / 100
    EXPECT_EQ(getatt(u), 9);
    // 100 x 25 / 20 would be 125 percent, but the loss is held at 50, so defence falls from 10 to
    // 5 and no further.
    unit[u].batwound = 100;
    EXPECT_EQ(woundpct(u), 50);
    EXPECT_EQ(getdef(u, 0), 5);
    // A negative wound counts as none and must not turn into a bonus.
    unit[u].batwound = -3;
    EXPECT_EQ(woundpct(u), 0);
}

TEST_F(CombatValues, DefenceCountsShieldsByMode)
{
    // The pieces are hung on the type, so the soldier wears them without any item of his own.
    addmonarmor(mon_soldier, arm_mail);
    addmonarmor(mon_soldier, arm_shield);   // def 4, enc 2
    addmonweapon(mon_soldier, wpn_spear);   // def 2
    // Gives the mail a defence of its own, so that mode 3, which leaves out armour, can be told
    // from the modes that count it.
    armor[arm_mail].def = 1;
    int u = soldier();
    // The sums are left written out as base, mail, shield and weapon. Mode 0 takes the shield's
    // encumbrance of 2 off, mode 1 adds its defence of 4, and mode 2 adds the spear's 2 on top.
    struct { int mode, def; } rows[] = {
        {0, 10 + 1 - 2},   // a shield only encumbers
        {1, 10 + 1 + 4},
        {2, 10 + 1 + 4 + 2},
        {3, 10},           // no armour at all
    };
    for (auto r : rows)
        EXPECT_EQ(getdef(u, r.mode), r.def) << "mode " << r.mode;
    // The attribute halves what shield and spear give, 4 to 2 and 2 to 1, while the mail's single
    // point stays whole: 10 + 1 + 2 + 1 = 14.
    setmonattr(mon_soldier, ukey::halfweaponbonus, 1);
    EXPECT_EQ(getdef(u, 2), 10 + 1 + 2 + 1);
    // A soldier who lost an arm can hold no shield of his own any more.
    setmonattr(mon_soldier, ukey::halfweaponbonus, 0);
    // Zero is the control: the effect is present but takes no arm, so the shield must still count.
    // One lost arm is enough to drop it, and a second changes nothing more.
    for (int lost : {0, 1, 2}) {
        // Effects lie in two parallel arrays, the key in effkey and its strength in effval under
        // the same index, so both must be written.
        unit[u].effkey[0] = static_cast<int16_t>(keynr(ukey::armslost));
        unit[u].effval[0] = lost;
        EXPECT_EQ(getdef(u, 1), lost > 0 ? 10 + 1 : 10 + 1 + 4) << lost << " arms lost";
        // The shield's weight must go together with its defence, which leaves the encumbrance of
        // the mail alone.
        EXPECT_EQ(armorencsum(u, 1), armor[arm_mail].enc + (lost > 0 ? 0 : 2)) << lost << " arms lost";
    }
}

// Each row bends one step of the defence sum away from a plain 10. Experience of 100 is level 3
// and gives 3 points. A general bonus of 5 counts half, cut to 2, for 12. Webbing alone leaves 2,
// and a net on top brings it to 0 and not below. The Void halves 10 to 5 unless the type has
// voidsanity.
TEST_F(CombatValues, DefenceSteps)
{
    // Mode 0 is asked throughout, and no row adds armour or weapons, so the numbers show the steps
    // apart from equipment.
    runcases({
        {"plain", [](int) {}, 10},
        {"mounted type", [](int) { monster[mon_soldier].flags |= mf_mounted; }, 13},
        {"veteran", [](int u) { unit[u].xp = 100; }, 13},
        {"crippled", [](int u) { unit[u].affl = bit(24) | bit(18); }, 6},
        {"limping", [](int u) { unit[u].affl = bit(18); }, 9},
        {"slimed, which also halves speed", [](int u) { unit[u].affl = bit(27); }, 6},
        {"frozen", [](int u) { unit[u].affl = bit(28); }, 7},
        {"slowed to half speed", [](int u) { unit[u].affl = bit(36); }, 8},
        {"asleep", [](int u) { unit[u].affl = bit(10); }, 0},
        {"webbed", [](int u) { unit[u].affl = bit(29); }, 2},
        {"webbed and netted", [](int u) { unit[u].affl = bit(29) | bit(50); }, 0},
        {"quickened", [](int u) { unit[u].flags = bit(18); }, 12},
        {"routing", [](int u) { unit[u].order = 3; }, 6},
        {"routing immobile", [](int u) { unit[u].order = 5; monster[mon_soldier].flags |= mf_immobile; }, 10},
        {"berserk", [](int u) { unit[u].flags = bit(8); setmonattr(mon_soldier, ukey::berserk, 3); }, 7},
        {"berserk calmed", [](int u) { unit[u].flags = bit(8); unit[u].affl = bit(55); setmonattr(mon_soldier, ukey::berserk, 3); }, 8},
        {"general bonus halves", [](int) { setmonattr(mon_soldier, ukey::generalbonus, 5); }, 12},
        {"defence bonus", [](int) { setmonattr(mon_soldier, ukey::def, 3); }, 13},
        {"in the sea", [](int u) { unit[u].lnr = prov_sea; }, 8},
        {"in a swamp", [](int u) { unit[u].lnr = prov_land; landmap[prov_land].terrain = tmask(tb_swamp); }, 9},
        {"floating in a swamp", [](int u) { unit[u].lnr = prov_land; landmap[prov_land].terrain = tmask(tb_swamp); monster[mon_soldier].flags |= mf_float; }, 10},
        {"in the Void", [](int u) { unit[u].lnr = -11; }, 5},
        {"in the Void, sane", [](int u) { unit[u].lnr = -11; setmonattr(mon_soldier, ukey::voidsanity, 1); }, 10},
        {"bigger", [](int u) { unit[u].flags = bit(31); }, 9},
    }, [](int u) { return getdef(u, 0); });
}

TEST_F(CombatValues, HeroicDefenceAndSkilledRiders)
{
    int u = soldier();
    // Heroic abilities are kept in the commander record, so the soldier needs one before the rows
    // can give him any.
    mkcom(0, u);
    // The bonus depends on both kind and strength: kind 3 gives two points at 100 and none at 49.
    // Kind 112 goes the other way and costs two, 10 down to 8.
    struct { int kind, str, def; } rows[] = {{3, 100, 12}, {3, 49, 10}, {111, 150, 12}, {12, 250, 12}, {113, 99, 10}, {112, 300, 8}};
    for (auto r : rows) {
        com[0].heroability = static_cast<int16_t>(r.kind);
        com[0].heroabilityval = static_cast<int16_t>(r.str);
        EXPECT_EQ(getdef(u, 0), r.def) << r.kind << " " << r.str;
    }

    int horse = mkunit(2, mon_horse);
    // Makes the soldier master of the horse. The mount's defence can then draw on the rider's
    // skill.
    mkgroup(u, {horse});
    com[0].heroability = 0;
    // The control: being ridden gives the horse nothing until the rider's type has the skill.
    EXPECT_EQ(getdef(horse, 0), 10);
    setmonattr(mon_soldier, ukey::skilledrider, 3);
    EXPECT_EQ(getdef(horse, 0), 13);
    mkarmor(arm_mail, 9, 0, 2, {});  // a barding eats two of it
    addmonarmor(mon_horse, arm_mail);
    // The skill's three points less the two lost to the barding leave one: 10 + 3 - 2 = 11.
    EXPECT_EQ(getdef(horse, 0), 11);
}

TEST_F(CombatValues, HarassmentLowersDefenceInItsBattleOnly)
{
    int u = mkunit(1, mon_soldier, prov_land);
    // Harassment is stored in hundredths and rounded to the nearest point, so 250 becomes (250 +
    // 50) / 100 = 3.
    unit[u].harassment = 250;
    EXPECT_EQ(harassment(u), 0);  // no battle yet
    // Harassment counts when the unit stands in the province of the battle. Until batland names
    // that province, the stored 250 has no effect.
    batland = prov_land;
    EXPECT_EQ(harassment(u), 3);
    EXPECT_EQ(getdef(u, 0), 7);
    setmonattr(mon_soldier, static_cast<ukey>(573), 2);
    EXPECT_EQ(harassment(u), 1);  // (250 - 200 + 50) / 100
    // Each point of this attribute takes off 100, so five take 500 from 250. The result must stop
    // at 0, or harassment would raise defence.
    setmonattr(mon_soldier, static_cast<ukey>(573), 5);
    EXPECT_EQ(harassment(u), 0);
    unit[u].lnr = prov_sea;
    EXPECT_EQ(harassment(u), 0);
}

// Attack shares several steps with defence but not their sizes: the sea costs 1 here and 2 there.
// Experience of 50 is level 2 and gives 2 points. The zeroing attribute wipes out the whole value
// rather than taking something off it.
TEST_F(CombatValues, AttackSteps)
{
    runcases({
        {"plain", [](int) {}, 10},
        {"veteran", [](int u) { unit[u].xp = 50; }, 12},
        {"battle fury", [](int u) { unit[u].flags = bit(48); }, 12},
        {"calmed", [](int u) { unit[u].affl = bit(55); }, 9},
        {"frozen", [](int u) { unit[u].affl = bit(28); }, 7},
        {"crippled", [](int u) { unit[u].affl = bit(24); }, 6},
        {"zeroed", [](int) { setmonattr(mon_soldier, ukey::zeroattdef, 1); }, 0},
        {"item attack", [](int) { setmonattr(mon_soldier, ukey::att, 2); }, 12},
        {"in the sea", [](int u) { unit[u].lnr = prov_sea; }, 9},
        {"in the Void", [](int u) { unit[u].lnr = -11; }, 5},
    }, getatt);
}

// Experience counts for less here than in attack or defence: level 5 gives 2 points. A general
// bonus counts double, 10 + 2 x 2 = 14. A type with strength 0 stays at 0 even with level 5 and a
// bonus of 5, while a weakened soldier of strength 2 is stopped at 0.
TEST_F(CombatValues, StrengthSteps)
{
    runcases({
        {"plain", [](int) {}, 10},
        {"weakened", [](int u) { unit[u].affl = bit(20); }, 6},
        {"chest wound", [](int u) { unit[u].affl = bit(23); }, 9},
        {"old hand", [](int u) { unit[u].xp = 400; }, 12},
        {"bigger", [](int u) { unit[u].flags = bit(31); }, 13},
        {"liquid body", [](int u) { unit[u].flags = bit(41); }, 6},
        {"general bonus doubles", [](int) { setmonattr(mon_soldier, ukey::generalbonus, 2); }, 14},
        {"no strength stays none", [](int u) { monster[mon_soldier].str = 0; unit[u].xp = 400; setmonattr(mon_soldier, ukey::str, 5); }, 0},
        {"never below 0", [](int u) { monster[mon_soldier].str = 2; unit[u].affl = bit(20); }, 0},
    }, getstr);
}

// The Void halves precision but rounds up, so 11 gives 6. An odd base is used because 10 would
// give 5 under either rounding.
TEST_F(CombatValues, PrecisionSteps)
{
    runcases({
        {"plain", [](int) {}, 10},
        {"rider", [](int u) { unit[u].flags2 = bit(47); }, 8},
        {"eagle eyes", [](int u) { unit[u].flags = bit(2); }, 14},
        {"prophet", [](int u) { unit[u].flags = bit(25); }, 12},
        {"feeble minded", [](int u) { unit[u].affl = bit(25); }, 9},
        {"veteran", [](int u) { unit[u].xp = 15; }, 11},
        {"void halves, rounding up", [](int u) { unit[u].lnr = -11; monster[mon_soldier].prec = 11; }, 6},
    }, getprec);
}

// Feeble mind costs 5 and dementia 2, yet both together still give 5 and not 3, so the losses do
// not add up. A type with morale 50 loses nothing to feeble mind. The Void halves and cuts here,
// 13 to 6, unlike precision, which rounds up.
TEST_F(CombatValues, MagicResistanceSteps)
{
    runcases({
        {"plain", [](int) {}, 10},
        {"resistant", [](int u) { unit[u].flags = bit(26); }, 14},
        {"feeble minded", [](int u) { unit[u].affl = bit(25); }, 5},
        {"demented", [](int u) { unit[u].affl = bit(37); }, 8},
        {"feeble minded and demented", [](int u) { unit[u].affl = bit(25) | bit(37); }, 5},
        {"fixed morale is not fooled", [](int u) { monster[mon_soldier].mor = 50; unit[u].affl = bit(25); }, 10},
        {"mr attribute", [](int) { setmonattr(mon_soldier, ukey::mr, 3); }, 13},
        {"void halves", [](int u) { unit[u].lnr = -11; monster[mon_soldier].mr = 13; }, 6},
    }, getmr);
}

// The wound that does not heal takes a fifth, 10 to 8 and 50 to 40. A general bonus of 1 is worth
// 5 hit points. Dead hit points are multiplied, 2 x 3 = 6 for 16 in all, unless maxdeadhp holds
// them at 4 for 14. The result is kept between 1 and 25000.
TEST_F(CombatValues, MaximumHitPoints)
{
    runcases({
        {"plain", [](int) {}, 10},
        {"bigger", [](int u) { unit[u].flags = bit(31); }, 13},
        {"permanent loss", [](int u) { unit[u].hploss = 3; }, 7},
        {"never healing wound", [](int u) { unit[u].affl = bit(26); }, 8},
        {"never healing wound of a big one", [](int u) { monster[mon_soldier].hp = 50; unit[u].affl = bit(26); }, 40},
        {"veteran", [](int u) { unit[u].xp = 200; }, 12},
        {"general bonus", [](int) { setmonattr(mon_soldier, ukey::generalbonus, 1); }, 15},
        {"hit point item", [](int) { setmonattr(mon_soldier, ukey::hp, 4); }, 14},
        {"at least 1", [](int u) { unit[u].hploss = 20; }, 1},
        {"at most 25000", [](int) { monster[mon_soldier].hp = 30000; }, 25000},
        {"dead hit points", [](int) { setmonattr(mon_soldier, ukey::deadhp, 2); setmonattr(mon_soldier, ukey::deadhpmult, 3); }, 16},
        {"dead hit points capped", [](int) { setmonattr(mon_soldier, ukey::deadhp, 2); setmonattr(mon_soldier, ukey::deadhpmult, 3); setmonattr(mon_soldier, ukey::maxdeadhp, 4); }, 14},
    }, getmaxhp);
}

TEST_F(CombatValues, SeasonalPowers)
{
    int u = soldier();
    setmonattr(mon_soldier, ukey::springpower, 20);
    // A power of 20 adds a fifth in its own season, 10 to 12, and takes half as much in the
    // opposite one, 10 to 9. Turn 13 answers as turn 1 does, a year of twelve turns later. A
    // negative turn counts as spring: -5 gives 12, not the 9 of turn 7.
    struct { int turn, hp; } rows[] = {{1, 12}, {0, 12}, {4, 10}, {7, 9}, {10, 10}, {13, 12}, {-5, 12}};
    for (auto r : rows) {
        // The season comes from the global turn, so one soldier serves for all rows and no new
        // SetUp is needed.
        turn = r.turn;
        EXPECT_EQ(getmaxhp(u), r.hp) << "turn " << r.turn;
    }
}

// The order of steps matters here. Morale 10 + 40 is first held at 30, and the battle modifier of
// -3 comes after it for 27; taken off before the cap it would vanish. Types with morale 50 or 35
// keep that number even when berserk, which gives other soldiers 99.
TEST_F(CombatValues, Morale)
{
    runcases({
        {"plain", [](int) {}, 10},
        {"berserk", [](int u) { unit[u].flags = bit(8); }, 99},
        {"pretender god", [](int u) { unit[u].flags2 = bit(10); }, 30},
        {"fixed morale", [](int) { monster[mon_soldier].mor = 50; }, 50},
        {"fixed morale berserk", [](int u) { monster[mon_soldier].mor = 50; unit[u].flags = bit(8); }, 50},
        {"35 whatever else", [](int u) { monster[mon_soldier].mor = 35; unit[u].flags = bit(8) | bit(48); unit[u].xp = 400; }, 35},
        {"capped at 30", [](int) { setmonattr(mon_soldier, ukey::morale, 40); }, 30},
        {"battle modifier after the cap", [](int u) { setmonattr(mon_soldier, ukey::morale, 40); unit[u].moralemod = -3; }, 27},
        {"battle fright", [](int u) { unit[u].affl = bit(21); }, 5},
        {"starving", [](int u) { unit[u].affl = bit(2); }, 6},
        {"home province", [](int u) { unit[u].lnr = prov_land; unit[u].homelnr = prov_land; }, 11},
        {"flag bits", [](int u) { unit[u].flags = bit(48) | bit(29) | bit(15); }, 15},
    }, [](int u) { return getmaxmorale(u, 0); });
}

TEST_F(CombatValues, MoraleSameWithSquadCacheOnOrOff)
{
    // A fixed seed makes the same forty units on each run, so a difference can be traced again.
    setgamernd(77);
    for (int i = 0; i < 40; i++) {
        mkunit(i, mon_soldier, rndn(2) ? prov_land : -1);
        // Units in a squad draw on just four squad numbers, 95000 to 95003, so that many share one
        // and the cache has something to reuse. The rest have no squad.
        unit[i].squad = rndn(3) ? 5 * 19000 + rndn(4) : -1;
        unit[i].flags = rndn(2) ? bit(48) : 0;
        unit[i].xp = static_cast<int16_t>(rndn(500));
    }
    int off[40];
    // The answers without the cache are taken first and serve as the reference. Nothing about the
    // units changes between the two passes.
    setsquadcache(0);
    for (int i = 0; i < 40; i++)
        off[i] = getmaxmorale(i, 0);
    setsquadcache(1);
    for (int i = 0; i < 40; i++)
        EXPECT_EQ(getmaxmorale(i, 0), off[i]) << i;
    // The switch is global, so it is put back to off for the tests that follow.
    setsquadcache(0);
}

// Mail adds 3 to the soldier's own 1, and one point less on a mounted type. A type whose own
// encumbrance is 0 stays at 0 even in mail, and an old hand in no armour comes down to 0.
TEST_F(CombatValues, Encumbrance)
{
    runcases({
        {"bare hands", [](int) {}, 1},
        {"mail", [](int) { addmonarmor(mon_soldier, arm_mail); }, 4},
        {"mail, mounted type", [](int) { addmonarmor(mon_soldier, arm_mail); monster[mon_soldier].flags |= mf_mounted; }, 3},
        {"two weapons", [](int) { addmonweapon(mon_soldier, wpn_spear); addmonweapon(mon_soldier, wpn_claw); }, 2},
        {"no fatigue type", [](int) { monster[mon_soldier].enc = 0; addmonarmor(mon_soldier, arm_mail); }, 0},
        {"chest wound", [](int u) { unit[u].affl = bit(23); }, 6},
        {"old hand", [](int u) { unit[u].xp = 200; }, 0},
        {"in the sea", [](int u) { unit[u].lnr = prov_sea; }, 2},
    }, [](int u) { return getenc(u, 0); });
    // runcases leaves its last soldier standing in the sea with his extra point, so the fixture is
    // built anew before the other mode is asked.
    SetUp();
    addmonarmor(mon_soldier, arm_mail);
    int u = soldier();
    // Mode 1 counts armour in tenths and rounds up: twenty tenths of the mail's 3 make 69 / 10 =
    // 6, and with the base 1 that is 7.
    EXPECT_EQ(getenc(u, 1), 1 + (20 * 3 + 9) / 10);
    setmonattr(mon_soldier, ukey::combatcaster, 1);
    // The attribute cuts the twenty tenths to ten: 39 / 10 = 3, plus 1 is 4.
    EXPECT_EQ(getenc(u, 1), 1 + (10 * 3 + 9) / 10);
}

TEST_F(CombatValues, SizeStaysWithinOneToTen)
{
    // sz is the size reached and diff what getsizediff reports, and the two can part. With size 5
    // and both growths, the first brings him to 6, where the second no longer works, so sz is 6.
    // The change asks the type's own 5 both times and reports 2.
    struct { int size; uint64_t flags, affl; int heroic, sz, diff; } rows[] = {
        {2, 0, 0, 0, 2, 0},
        {9, bit(31), 0, 0, 10, 1},
        {9, bit(31), 0, 112, 10, 1},      // two enlarging effects stay at 10
        {10, bit(31), 0, 0, 10, 0},
        {1, 0, bit(32), 0, 1, 0},         // a size 1 creature shrunk stays 1
        {2, bit(40), 0, 0, 3, 1},
        {6, bit(40), 0, 0, 6, 0},         // growth only below 6
        {5, bit(31) | bit(40), 0, 0, 6, 2},  // the size change looks at the type's own size
        {3, 0, bit(32), 1, 2, -1},        // a commander shrinks as a troop does
        {2, 0, bit(32), 112, 2, -1},      // shrunk and enlarged by his ability
    };
    for (auto r : rows) {
        SetUp();
        monster[mon_soldier].size = static_cast<int16_t>(r.size);
        int u = soldier();
        unit[u].flags = r.flags;
        unit[u].affl = r.affl;
        // A heroic number other than 0 also makes the soldier a commander. Number 1 leaves size
        // alone, so its row tests that being a commander makes no difference to shrinking.
        if (r.heroic) {
            mkcom(0, u);
            com[0].heroability = static_cast<int16_t>(r.heroic);
        }
        EXPECT_EQ(getsize(u), r.sz) << r.size << " " << r.heroic;
        EXPECT_EQ(getsizediff(u), r.diff) << r.size << " " << r.heroic;
    }
}

// What sizing up a square reads of each unit standing there comes out as
// its mounted size and formation value asked one by one, for every kind of
// unit a square may hold.
TEST_F(CombatValues, RoomValuesAgreeWithSizeAndFormation)
{
    // No expected numbers are given: the separate getters supply them. The kinds vary where a
    // value can come from: type, flags, effects, carried or worn items, and the mount group.
    const std::vector<std::pair<const char *, std::function<void(int)>>> kinds = {
        {"plain troop", [](int) {}},
        {"grown", [](int u) { unit[u].flags = bit(31) | bit(40); }},
        {"shrunk", [](int u) { unit[u].affl = bit(32); }},
        {"a giant grown", [](int u) {
             monster[mon_soldier].size = 9;
             unit[u].flags = bit(31);
         }},
        {"formation fighter", [](int) { setmonattr(mon_soldier, ukey::formationfighter, 3); }},
        {"formation fighter listed after other keys", [](int) {
             // Two other keys go on the list first, so a search that stopped at the first pair
             // would miss the one wanted.
             setmonattr(mon_soldier, ukey::standard, 1);
             setmonattr(mon_soldier, ukey::morale, 2);
             setmonattr(mon_soldier, ukey::formationfighter, 4);
         }},
        {"formation broken", [](int u) {
             setmonattr(mon_soldier, ukey::formationfighter, 3);
             unit[u].flags = bit(8);
         }},
        {"wary", [](int u) {
             // A negative value under the same flag that breaks a formation: the flag takes away a
             // positive value but leaves this one as it is.
             setmonattr(mon_soldier, ukey::formationfighter, -2);
             unit[u].flags = bit(8);
         }},
        {"an effect on it", [](int u) {
             unit[u].effkey[0] = static_cast<int16_t>(keynr(ukey::formationfighter));
             unit[u].effval[0] = 2;
         }},
        {"carrying an item", [](int u) { unit[u].carrieditem = item_hat; }},
        {"commander", [](int u) {
             setmonattr(mon_soldier, ukey::formationfighter, 2);
             mkcom(0, u);
             com[0].heroability = 112;
         }},
        {"commander with nothing but its type", [](int u) {
             setmonattr(mon_soldier, ukey::formationfighter, 3);
             mkcom(0, u);
         }},
        {"lucky commander, grown", [](int u) {
             mkcom(0, u);
             com[0].heroability = 111;
             unit[u].flags = bit(31);
         }},
        {"commander, formation broken", [](int u) {
             setmonattr(mon_soldier, ukey::formationfighter, 2);
             mkcom(0, u);
             unit[u].flags = bit(8);
         }},
        {"commander wearing formation and growth", [](int u) {
             setmonattr(mon_soldier, ukey::formationfighter, 1);
             mkcom(0, u);
             // The hat gets its formation value through an attribute and its growth through its
             // flag word, so both outputs of roomvalues depend on what the commander wears.
             itemrow(item_hat).attr[0].key = keynr(ukey::formationfighter);
             itemrow(item_hat).attr[0].value = 2;
             itemrow(item_hat).attr[1].key = 0;
             itemrow(item_hat).flags = bit(31);
             com[0].itemslot[0] = item_hat;
         }},
        {"commander shrunk by what it wears", [](int u) {
             mkcom(0, u);
             itemrow(item_hat).affl = bit(32);
             com[0].itemslot[0] = item_hat;
         }},
        {"commander under an effect", [](int u) {
             setmonattr(mon_soldier, ukey::formationfighter, 2);
             mkcom(0, u);
             unit[u].effkey[0] = static_cast<int16_t>(keynr(ukey::formationfighter));
             unit[u].effval[0] = 2;
         }},
        {"commander carrying an item", [](int u) {
             mkcom(0, u);
             unit[u].carrieditem = item_hat;
         }},
        {"commander leading a mount group", [](int u) {
             mkcom(0, u);
             mkgroup(u, {mkunit(2, mon_horse)});
         }},
        {"leading a mount group", [](int u) { mkgroup(u, {mkunit(2, mon_horse)}); }},
        {"a mount of a group", [](int u) { mkgroup(mkunit(2, mon_soldier), {u}); }},
        {"fallen", [](int u) { unit[u].hp = 0; }},
    };
    for (const auto &[name, setup] : kinds) {
        SCOPED_TRACE(name);
        SetUp();
        const int u = soldier();
        setup(u);
        // Starts from a number neither value takes in these kinds, so an output that roomvalues
        // left unwritten would show up.
        int size = -9, ff = -9;
        roomvalues(u, &size, &ff);
        EXPECT_EQ(size, getmountedsize(u));
        EXPECT_EQ(ff, getformationfighter(u));
    }
    int size = -9, ff = -9;
    // For no unit both outputs must still be written, with 0.
    roomvalues(-1, &size, &ff);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(ff, 0);
}

// What sizing up reads of a type is kept from a battle's start to its end
// only: a type changed between battles is read afresh by the next, one
// changed outside a battle at once; the road that compares counts a type
// changed under a running battle, and the plain road reads it.
TEST_F(CombatValues, RoomOfATypeKeptForOneBattle)
{
    const int u = soldier();
    // Asks both values at once, so that each step below compares size and formation together.
    auto room = [u] {
        int size = -9, ff = -9;
        roomvalues(u, &size, &ff);
        return std::pair{size, ff};
    };
    // Changes the type in the table directly and tells no one, which is the very change a kept
    // value would miss.
    auto retype = [](int size, int ff) {
        monster[mon_soldier].size = static_cast<int16_t>(size);
        setmonattr(mon_soldier, ukey::formationfighter, ff);
    };
    retype(2, 1);
    EXPECT_EQ(room(), std::pair(2, 1));
    retype(3, 2);
    EXPECT_EQ(room(), std::pair(3, 2)) << "no battle keeps it";
    roomtypestart();
    // Read once before the type is changed again, so 3 and 2 are the values this battle holds.
    EXPECT_EQ(room(), std::pair(3, 2));
    // Mode 0 answers from what was kept. Mode 1 gives the same answer but counts the mismatch,
    // hence one miss. Mode -1 passes the kept values by and reads the changed type, 4 and 3, with
    // nothing to count.
    struct road {
        int mode, size, ff, misses;
    } roads[] = {{0, 3, 2, 0}, {1, 3, 2, 1}, {-1, 4, 3, 0}};
    for (const road &r : roads) {
        SCOPED_TRACE(r.mode);
        retype(4, 3);
        roomtypemode = r.mode;
        roomtypemisses = 0;
        EXPECT_EQ(room(), std::pair(r.size, r.ff));
        EXPECT_EQ(roomtypemisses, r.misses);
        roomtypemode = 0;
        // Puts the type back to what the battle holds, so the next row starts with no mismatch
        // left over.
        retype(3, 2);
    }
    roomtypestop();
    retype(4, 3);
    roomtypestart();
    EXPECT_EQ(room(), std::pair(4, 3)) << "the next battle reads the type again";
    // Ends the second battle too, so that kept values do not reach into another test.
    roomtypestop();
}

TEST_F(CombatValues, MountedSizeAndMagicResistanceSize)
{
    int rider = soldier();
    int h1 = mkunit(2, mon_horse);
    int h2 = mkunit(3, mon_horse);
    EXPECT_EQ(getmountedsize(rider), 2);
    mkgroup(rider, {h1, h2});
    // The sizes of rider and mounts are added up, and a mount of the group must give the same
    // answer as its rider.
    EXPECT_EQ(getmountedsize(rider), 6);
    EXPECT_EQ(getmountedsize(h2), 6);
    monster[mon_horse].size = 6;
    // Two horses of size 6 would carry the sum past the limit, so it is held at 10.
    EXPECT_EQ(getmountedsize(rider), 10);
    EXPECT_EQ(unitmrs(rider), 2);
    setmonattr(mon_soldier, ukey::ressize, 5);
    // For magic resistance the rider counts by his own size, 2, without his mounts; ressize takes
    // the place of that size.
    EXPECT_EQ(unitmrs(rider), 5);
}

TEST_F(CombatValues, NoneAndDeadUnitsAnswerNeutralValues)
{
    int u = soldier();
    unit[u].hp = 0;
    // The number -1 means no unit and is answered with 0, as the dead are. This holds even for
    // values a living soldier has at 1 or more, such as maximum hit points and encumbrance.
    for (int v : {getdef(-1, 0), getatt(-1), getstr(-1), getmr(-1), getmaxhp(-1), getsize(-1), getdef(u, 0),
                  getatt(u), getmaxhp(u), getenc(u, 0)})
        EXPECT_EQ(v, 0);
}

using CombatValuesDeath = CombatValues;

TEST_F(CombatValuesDeath, BadNumbersStop)
{
    // The message is matched against what the stopped program printed, so it must name the
    // function that noticed the fault. MAXUNITS is the first number past the table; unlike -1 it
    // is an error and not a way to say none.
    struct { const char *msg; std::function<void()> call; } rows[] = {
        {"getdef: bad unr", [] { getdef(MAXUNITS, 0); }},
        {"getstr: bad unr", [] { getstr(MAXUNITS); }},
        {"getmr: bad unr", [] { getmr(MAXUNITS); }},
        {"getmaxhp: bad unr", [] { getmaxhp(MAXUNITS); }},
        {"getmaxmorale: bad unr", [] { getmaxmorale(MAXUNITS, 0); }},
        {"getenc: bad unr", [] { getenc(MAXUNITS, 0); }},
        {"getmountedsize: bad unr", [] { getmountedsize(MAXUNITS); }},
        {"getsizediff: bad unr", [] { getsizediff(MAXUNITS); }},
        {"gd: bad m", [] { mkunit(1, mon_soldier); unit[1].mnr = -1; getdef(1, 0); }},
        {"getatt: bad m", [] { mkunit(1, mon_soldier); unit[1].mnr = 20000; getatt(1); }},
        {"getprec: bad m", [] { mkunit(1, mon_soldier); unit[1].mnr = -1; getprec(1); }},
        {"getmr: bad m", [] { mkunit(1, mon_soldier); unit[1].mnr = -1; getmr(1); }},
        {"getenc: bad m", [] { mkunit(1, mon_soldier); unit[1].mnr = -1; getenc(1, 0); }},
        {"getsize: bad m", [] { mkunit(1, mon_soldier); unit[1].mnr = -1; getsize(1); }},
        {"mrs: bad m", [] { mkunit(1, mon_soldier); unit[1].mnr = -1; unitmrs(1); }},
        {"no master", [] { mkunit(1, mon_soldier); unit[1].master = 700000; getmountedsize(1); }},
    };
    // Each call runs in a child process that is expected to exit with code 1, so the broken type
    // numbers set there do not reach the next row.
    for (auto &r : rows)
        EXPECT_EXIT(r.call(), testing::ExitedWithCode(1), r.msg) << r.msg;
}

}  // namespace
