// The battle AI's worth of a spell on one unit: damage by the hit rules,
// immunities, the benefit, second-word benefit and affliction tables, the
// weights of friend and foe, mount groups, the blessing's worth and the
// caches of battlefield counts.
#include <gtest/gtest.h>

#include <functional>

#include "battle/magic/chains.h"
#include "world/tables/spell.h"
#include "battle/magic/spellaicache.h"
#include "world/tables/spellattrs.h"
#include "magic/spells/spellbook.h"
#include "battle/magic/spellscore.h"
#include "world/nations/bless.h"
#include "tests/battle/magic/hitfix.h"
#include "tests/world/fixture_common.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"

namespace {

using namespace hitfix;

// CNR is the caster, leading unit ATT. ENEMYCNR is the spare commander, mostly an enemy mage,
// though one row hangs it on a friendly victim.
constexpr int CNR = 1, ENEMYCNR = 2;
constexpr int SPL = 310;
constexpr int MON_BRAVE = 47;   // morale 20
constexpr int MON_LARVA = 326;  // the type whose afflictions count a fifth

// Adds to HitTest a caster with level 1 in path 0 and a plain spell SPL, so a test need only
// change effect, amount and flags through cast(). The table loops call SetUp() again for each row.
// Whatever a row changes in the spell, the commanders or the cached counts has to be put back
// there, or it leaks into the next row.
class UnitScore : public HitTest {
protected:
    void SetUp() override
    {
        HitTest::SetUp();
        resetbattlemagic();
        fxcommon::basecom(CNR, ATT);
        com[CNR].path[0] = 1;
        mon(MON_BRAVE, "Brave", 0, 2, 10, 20);
        mon(MON_LARVA, "Larva");
        clearspell(SPL);
        setspellname(SPL, "Fixture Score");
        spellrec &r = spell[SPL];
        r.school = 0;
        r.path[0] = 0;
        r.path[1] = -1;
        r.pathlevel[0] = 1;
        r.range = 20;
        r.aoe = 1;
        r.nbr = 1;
        r.effect = 2;
        r.damage = 10;
        // No army has routed; otherwise harm to an enemy would count three times.
        armyrouted = -1;
        for (int n : {NATION_A, NATION_B}) {
            kingdom[n].nationnr = int16_t(n);
            // Without blessings both nations stand at the base worth of 100.
            dominion[n].nbless = 0;
        }
        // Clears terrain bit 29 as well, which would halve the weight of benefits in the early
        // rounds.
        landmap[batland].terrain = 0;
    }
    void TearDown() override
    {
        // Blessings and enchantments are globals that outlive the fixture, so they are taken away
        // for the suites that run later.
        resetblesses();
        countbless();
        for (int n : {NATION_A, NATION_B}) dominion[n].nbless = 0;
        highestench = -1;
    }
    // sflags defaults to 0, so a call that omits it also wipes the flag bits of the call before.
    static void cast(int effect, int64_t damage, uint64_t sflags = 0)
    {
        spell[SPL].effect = effect;
        spell[SPL].damage = damage;
        spell[SPL].sflags = sflags;
    }
    // The mode is the round of the battle. Mode 2 is the default because benefits then carry their
    // plain weight; modes 0 and 1 multiply them.
    static int score(int mode = 2) { return spellunitscore(CNR, SPL, VIC, mode); }
    // An enemy of the type standing next to the victim.
    static void enemy(int mnr) { unit_(OTHER, mnr, NATION_B, 5, 3); }
    // An enemy commander standing next to the victim with a level in the path.
    static void enemymage(int path)
    {
        unit_(OTHER, MON_MAN, NATION_B, 5, 3);
        fxcommon::basecom(ENEMYCNR, OTHER);
        // One level is enough to make him a mage of that path. The rows use path 0 for Fire, 1 for
        // Air and 6 for Nature.
        com[ENEMYCNR].path[path] = 1;
    }
};

// A row runs in a fixed order: SetUp(), then set, then cast() with the row's numbers. A set
// function therefore cannot usefully change the spell's effect, damage or sflags, as cast()
// overwrites them. For effects 10, 11 and 23 damage is not an amount but a mask of bits.
struct scorecase {
    const char *what;
    std::function<void()> set;
    int effect;
    int64_t damage;
    uint64_t sflags;
    int expected;
};

// Effect 2 of strength 10 on a plain man (hit points 30, strength 10, no
// protection): J = 11, D = 11, so 110 on an enemy.
TEST_F(UnitScore, DamageAndImmunities)
{
    // On this man the worth is ten times one more than the strength left: strength 10 gives 110,
    // fire resistance 5 leaves 5 and gives 60, vulnerability raises it to 15 and gives 160. Damage
    // 1005 means 5 plus 1 per level, so a caster of level 1 has strength 6 and gets 70. Fatigue is
    // 30 x 11 / 10 = 33. A friend turns the sign.
    const scorecase rows[] = {
        {"damage on an enemy", [] {}, 2, 10, 0, 110},
        {"damage on a friend", [] { victim(MON_MAN, NATION_A); }, 2, 10, 0, -110},
        {"undead immune by the bit", [] { victim(MON_UNDEAD, NATION_B); }, 2, 10, bit(19), 0},
        {"fire resistance is subtracted", [] { victim(MON_SALAMANDER, NATION_B); }, 2, 10, bit(5), 60},
        {"fire resistance above the strength", [] { victim(MON_SALAMANDER, NATION_B); }, 2, 4, bit(5), 0},
        {"fire vulnerability adds", [] { victim(MON_TINDER, NATION_B); }, 2, 10, bit(5), 160},
        {"mind spell on the mindless", [] { victim(MON_MINDLESS, NATION_B); }, 2, 10, bit(17), 0},
        {"magic resistance far above penetration", [] { victim(MON_MAGE, NATION_B); }, 2, 10, bit(12), 10},
        {"holy fire on the undead triples", [] { victim(MON_UNDEAD, NATION_B); }, 25, 10, 0, 330},
        {"enemy-immune spell on an enemy", [] {}, 2, 10, bit(22), 0},
        {"friend-immune spell on a friend", [] { victim(MON_MAN, NATION_A); }, 2, 10, bit(18), 0},
        {"flying-immune spell on a flyer", [] { victim(MON_FLYER, NATION_B); }, 2, 10, bit(46), 0},
        {"fear on morale 10", [] {}, 4, 5, 0, 175},
        {"fear on morale 20 is worthless", [] { victim(MON_BRAVE, NATION_B); }, 4, 5, 0, 0},
        {"fear on a fleeing unit", [] { unit[VIC].order = 3; }, 4, 5, 0, 0},
        {"a spell of no strength", [] {}, 2, 0, 0, 0},
        {"strength grows with the caster's level", [] {}, 2, 1005, 0, 70},
        {"clouds: 20 on an enemy", [] {}, 146, 5, 0, 20},
        {"clouds: -20 on a friend", [] { victim(MON_MAN, NATION_A); }, 146, 5, 0, -20},
        {"fatigue: maximum hit points times D / 10", [] {}, 3, 10, 0, 33},
    };
    for (const scorecase &r : rows) {
        SetUp();
        r.set();
        cast(r.effect, r.damage, r.sflags);
        EXPECT_EQ(score(), r.expected) << r.what;
    }
}

// Benefits of the first flag word on a friend (M = 1, hit points 30).
TEST_F(UnitScore, BenefitBits)
{
    // With 30 hit points quickness is 4 x 30 = 120, and bit 22 adds its own 150. A fire grade is
    // worth 1 with no fire about, 30 against a single enemy source and 120 under a fire
    // enchantment. A benefit already held, or a weak grade under a stronger one, is worth 0 even
    // when the enchantment is there.
    const scorecase rows[] = {
        {"quickness: 4 O H", [] {}, 10, int64_t(bit(18)), 0, 120},
        {"quickness already held", [] { unit[VIC].flags |= bit(18); }, 10, int64_t(bit(18)), 0, 0},
        {"two bits add up", [] {}, 10, int64_t(bit(18) | bit(22)), 0, 120 + 150},
        {"fire grade with no fire on the field", [] {}, 10, int64_t(bit(10)), 0, 1},
        {"fire grade against a Fire mage", [] { enemymage(0); }, 10, int64_t(bit(10)), 0, 30},
        {"fire grade under a fire enchantment", [] { fxcommon::worldench(6); }, 10, int64_t(bit(10)), 0, 120},
        {"fire grade against an Air mage", [] { enemymage(1); }, 10, int64_t(bit(10)), 0, 1},
        {"fire grade against flaming arrows", [] { enemy(MON_MAN); unit[OTHER].flags |= bit(23); }, 10,
         int64_t(bit(10)), 0, 30},
        {"fire grade against a heat aura", [] { monster[MON_BEAST].flags |= mf_heat; enemy(MON_BEAST); }, 10,
         int64_t(bit(10)), 0, 30},
        {"fire grade against a fire shield", [] { setmonattr(MON_BEAST, ukey::fireshield, 5); enemy(MON_BEAST); },
         10, int64_t(bit(10)), 0, 30},
        {"cold grade against a cold aura", [] { enemy(MON_MAN); unit[OTHER].flags |= bit(13); }, 10,
         int64_t(bit(12)), 0, 30},
        {"poison grade against a poison cloud", [] { setmonattr(MON_BEAST, ukey::poisoncloud, 5); enemy(MON_BEAST); },
         10, int64_t(bit(24)), 0, 30},
        {"poison grade against a Nature mage", [] { enemymage(6); }, 10, int64_t(bit(24)), 0, 30},
        {"shock grade against an Air mage", [] { enemymage(1); }, 10, int64_t(bit(11)), 0, 30},
        {"weak fire grade under a stronger one", [] { unit[VIC].flags |= bit(59); fxcommon::worldench(6); }, 10,
         int64_t(bit(10) | bit(55)), 0, 0},
        {"fire grade on the fire resistant", [] { setmonattr(MON_MAN, ukey::fireres, 20); }, 10, int64_t(bit(10)),
         0, 0},
        {"missile shield with no archers", [] {}, 10, int64_t(bit(3)), 0, 1},
        {"flying for a walker", [] {}, 10, int64_t(bit(17)), 0, 10},
        {"flying for a flyer", [] { victim(MON_FLYER, NATION_A); }, 10, int64_t(bit(17)), 0, 0},
        {"ethereal body", [] {}, 10, int64_t(bit(27)), 0, 300},
        {"fatigue relief for a tired unit", [] { unit[VIC].fatigue = 80; }, 10, int64_t(bit(2)), 0, 1},
        {"arcane aid on a friendly mage", [] { fxcommon::basecom(ENEMYCNR, VIC); com[ENEMYCNR].path[2] = 1; }, 10,
         int64_t(bit(8)), 0, -100},
        {"bit 8 on an armed friend: H / 5", [] {}, 10, int64_t(bit(8)), 0, 6},
        {"a bit no row values", [] {}, 10, int64_t(bit(44)), 0, 0},
    };
    for (const scorecase &r : rows) {
        SetUp();
        // The friend is put in place before the row's own change, so a row can still replace him,
        // as the flyer row does.
        victim(MON_MAN, NATION_A);
        r.set();
        cast(r.effect, r.damage, r.sflags);
        EXPECT_EQ(score(), r.expected) << r.what;
    }
}

// Benefits of the second flag word and afflictions.
TEST_F(UnitScore, SecondWordBenefitsAndAfflictions)
{
    // The mask is read against flags2 for effect 23 and against affl for effect 11. Luck gives 20
    // - 30/4 = 13, capped at 10. Slowness gives 30 x 3 / 2 = 45. Plague gives 300, of which the
    // larva counts a fifth, 60. Rows that do not call victim() strike the enemy that the fixture
    // provides.
    const scorecase rows[] = {
        {"luck on a friend: min(10, 20 - H/4)", [] { victim(MON_MAN, NATION_A); }, 23, int64_t(bit(0)), 0, 10},
        {"bit 14: 30 for a friend", [] { victim(MON_MAN, NATION_A); }, 23, int64_t(bit(14)), 0, 30},
        {"bit 14: -30 for an enemy", [] {}, 23, int64_t(bit(14)), 0, -30},
        {"held second-word bit", [] { victim(MON_MAN, NATION_A); unit[VIC].flags2 |= bit(16); }, 23,
         int64_t(bit(16)), 0, 0},
        {"plague on an enemy: 10 H", [] {}, 11, int64_t(bit(3)), 0, 300},
        {"plague on a friend", [] { victim(MON_MAN, NATION_A); }, 11, int64_t(bit(3)), 0, -300},
        {"plague already suffered", [] { unit[VIC].affl |= bit(3); }, 11, int64_t(bit(3)), 0, 0},
        {"mute on a fighter: half H", [] {}, 11, int64_t(bit(22)), 0, 15},
        {"mute on a mage: 3 H", [] { fxcommon::basecom(ENEMYCNR, VIC); com[ENEMYCNR].path[2] = 1; }, 11,
         int64_t(bit(22)), 0, 90},
        {"feeblemind on a fighter", [] {}, 11, int64_t(bit(25)), 0, 0},
        {"slow: three halves H", [] {}, 11, int64_t(bit(10)), 0, 45},
        {"blindness on the eyeless", [] { setmonattr(MON_MAN, ukey::blind, 1); }, 11, int64_t(bit(12)), 0, 0},
        {"chill on the cold resistant", [] { monster[MON_MAN].flags |= mf_coldres; }, 11, int64_t(bit(28)), 0, 0},
        {"chill on a man: H + protection", [] {}, 11, int64_t(bit(28)), 0, 30},
        {"the fifth-counting type", [] { victim(MON_LARVA, NATION_B); }, 11, int64_t(bit(3)), 0, 60},
        {"enslaving a god", [] { unit[VIC].flags2 |= bit(10); }, 28, 1, 0, 0},
    };
    for (const scorecase &r : rows) {
        SetUp();
        r.set();
        cast(r.effect, r.damage, r.sflags);
        EXPECT_EQ(score(), r.expected) << r.what;
    }
}

// Early rounds count benefits more (Z = 4 - 2 mode), a spell on the caster
// himself twice (A = 2), and a battle on terrain bit 29 halves the early
// weight.
TEST_F(UnitScore, RoundAndSelfWeights)
{
    // Quickness is worth 120 plain. Mode 1 weighs it by 2 and mode 0 by 4, giving 240 and 480; in
    // mode 2 the formula would reach 0, yet the plain weight of 1 stays.
    cast(10, int64_t(bit(18)));
    victim(MON_MAN, NATION_A);
    EXPECT_EQ(score(2), 120);
    EXPECT_EQ(score(1), 240);
    EXPECT_EQ(score(0), 480);
    // 120 x 4 x 2 = 960. The doubling for the caster himself belongs to the early weight, as mode
    // 2 below gives him only 120.
    EXPECT_EQ(spellunitscore(CNR, SPL, ATT, 0), 960) << "the caster himself";
    EXPECT_EQ(spellunitscore(CNR, SPL, ATT, 2), 120) << "late rounds weigh nothing extra";
    // The bit stays set until the next SetUp() of this fixture clears the terrain.
    landmap[batland].terrain |= bit(29);
    EXPECT_EQ(score(0), 240);
    EXPECT_EQ(score(1), 120);
}

TEST_F(UnitScore, FinalRulesAndMountGroups)
{
    cast(2, 10);
    EXPECT_EQ(score(), 110);
    unit[VIC].order = 5;
    // 110 / 4 rounds down to 27.
    EXPECT_EQ(score(), 27) << "a fleeing target is worth a quarter";
    armyrouted = NATION_B;
    // 3 x 110, not 3 x 27: once an army has routed, the quarter for a fleeing target no longer
    // applies.
    EXPECT_EQ(score(), 330) << "once an army routed, harm to the enemy counts three times";
    // Order and rout are set back so that the group figures below start from the plain 110.
    unit[VIC].order = 0;
    armyrouted = -1;
    // A rider and its mount: the mount counts (R + 3) / 4.
    unit_(OTHER, MON_HORSE, NATION_B, 4, 3);
    fxcommon::mkgroup(VIC, {OTHER});
    // 113 / 4 rounds down to 28, so rider and mount together come to 138.
    EXPECT_EQ(spellunitscore(CNR, SPL, OTHER, 2), (110 + 3) / 4);
    EXPECT_EQ(spellunitmountscore(CNR, SPL, VIC, 2), 110 + (110 + 3) / 4);
    // The sum covers the whole group whichever member is named.
    EXPECT_EQ(spellunitmountscore(CNR, SPL, OTHER, 2), 110 + (110 + 3) / 4) << "asked through the mount";
}

// The bad victim is tried while the caster is still sound, so the message can only mean the
// victim. spellunitmountscore() reports a bad caster under its own name.
TEST_F(UnitScore, BadNumbersEndTheProgram)
{
    EXPECT_EXIT(spellunitscore(CNR, SPL, MAXUNITS, 0), ::testing::ExitedWithCode(1), "spellunitscore: bad vic");
    com[CNR].unr = MAXUNITS;
    EXPECT_EXIT(spellunitscore(CNR, SPL, VIC, 0), ::testing::ExitedWithCode(1), "spellunitscore: bad unr");
    EXPECT_EXIT(spellunitmountscore(CNR, SPL, VIC, 0), ::testing::ExitedWithCode(1), "spellunitmountscore: bad unr");
}

// A blessing of the given effects (key, value) and flag word for the nation.
void blessing(int nation, std::initializer_list<std::pair<int, int>> fx, uint64_t word1 = 0)
{
    // Row 3 is rewritten by each call and the row after it marks the end of the table, so one
    // blessing exists at a time. The nation then gets that row as its only blessing.
    const int row = 3;
    // Wiping the row first keeps effects of an earlier, longer list from lingering in the slots
    // this call does not fill.
    bless[row] = blessrec{};
    bless[row].path0 = 0;
    bless[row].cost0 = 1;
    bless[row].word1 = word1;
    int k = 0;
    for (auto [key, value] : fx) {
        bless[row].fx[k][0] = key;
        bless[row].fx[k][1] = value;
        k++;
    }
    bless[row + 1].path0 = BLESSEND;
    dominion[nation].prison = 0;
    dominion[nation].nbless = 1;
    dominion[nation].blesses[0] = row;
}

// The base is 100 and each effect adds to it, within bounds. Awe 2 adds 6 x 2 x 50 = 600, for 700
// in all. By the same sum awe 10 alone would add 3000, so that row stops at the cap of 2000. A
// harmful effect cannot push the worth below 100.
TEST_F(UnitScore, BlessingWorth)
{
    struct row {
        const char *what;
        std::initializer_list<std::pair<int, int>> fx;
        uint64_t word1;
        int expected;
    };
    const row rows[] = {
        {"no blessing", {}, 0, 100},
        {"awe 2: 6 x 2 x 50 on top of the base", {{105, 2}}, 0, 700},
        {"fear: 400 more", {{183, 5}}, 0, 500},
        {"flag bits 18 and 42", {}, bit(18) | bit(42), 600},
        {"regeneration 10", {{1065, 10}}, 0, 400},
        {"more than the cap", {{105, 10}, {1057, 10}}, 0, 2000},
        {"a curse below the floor", {{1057, -10}}, 0, 100},
    };
    for (const row &r : rows) {
        SetUp();
        blessing(NATION_A, r.fx, r.word1);
        EXPECT_EQ(blessworth(NATION_A), r.expected) << r.what;
        // blessscore() keeps its answer for the nation. The SetUp() at the start of the row
        // empties that store, without which later rows would still read the first one's answer.
        EXPECT_EQ(blessscore(NATION_A), r.expected) << r.what;
    }
    EXPECT_EQ(blessworth(-1), 100) << "no nation";
}

// Blessing a friend: N H blessscore / 100; never an already blessed unit.
TEST_F(UnitScore, BlessingBitUsesTheBlessingWorth)
{
    blessing(NATION_A, {{105, 2}});
    victim(MON_MAN, NATION_A);
    cast(10, int64_t(bit(0)));
    EXPECT_EQ(score(), 30 * 700 / 100);
    // Bit 10 of flags2 marks such a unit; the same bit makes enslaving the victim worthless in the
    // affliction rows.
    unit[VIC].flags2 |= bit(10);
    EXPECT_EQ(score(), 0) << "a god-like unit";
}

// The first calls fill the caches, then the field is changed in ways that would alter the answers.
// Getting the old numbers back shows they come from the cache. Code that changes the field and
// needs fresh numbers must call resetspellaicache() first.
TEST_F(UnitScore, CachesKeepTheirAnswerUntilReset)
{
    EXPECT_EQ(enemymages(NATION_A), 0);
    EXPECT_EQ(enemyhas(NATION_A, batland, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(armyresists(CNR, mf_fireres, 0), 0);
    blessing(NATION_A, {{105, 2}});
    EXPECT_EQ(blessscore(NATION_A), 700);
    // The field changes; the cached answers stay.
    enemymage(0);
    setmonattr(MON_MAN, ukey::fireres, 0);
    monster[MON_MAN].flags |= mf_fireres;
    dominion[NATION_A].nbless = 0;
    EXPECT_EQ(enemymages(NATION_A), 0);
    EXPECT_EQ(enemyhas(NATION_A, batland, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(armyresists(CNR, mf_fireres, 0), 0);
    EXPECT_EQ(blessscore(NATION_A), 700);
    // Another key is counted afresh.
    EXPECT_EQ(enemymages(NATION_B), 1) << "the caster is nation B's enemy mage";
    // The last argument is part of the key, so this question has no stored answer yet and already
    // sees the changed monster type.
    EXPECT_EQ(armyresists(CNR, mf_fireres, 1), 2);
    // From here the questions asked at the start are counted anew: the mage is found, and with the
    // blessing gone the score is back at its base of 100.
    resetspellaicache();
    EXPECT_EQ(enemymages(NATION_A), 1);
    EXPECT_EQ(enemyhas(NATION_A, batland, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(enemyhas(NATION_A, batland, 1, 0, 0, 0, 0), 0) << "no Air mage";
    EXPECT_EQ(armyresists(CNR, mf_fireres, 0), 2);
    EXPECT_EQ(blessscore(NATION_A), 100);
}

// resetbattlemagic() has to empty the computer's counts too, or the numbers of one battle would
// steer the choice of spells in the next. The mage added here stays unseen until that reset.
TEST_F(UnitScore, NewBattleStartsClean)
{
    EXPECT_EQ(enemymages(NATION_A), 0);
    enemymage(4);
    EXPECT_EQ(enemymages(NATION_A), 0);
    resetbattlemagic();
    EXPECT_EQ(enemymages(NATION_A), 1);
    EXPECT_EQ(enemyshare(NATION_A, 0, 0), 0);
    EXPECT_EQ(enemyshare(NATION_A, mf_holy, 0), 0);
    // No reset follows: enemyshare() sees the changed type at once, unlike enemymages().
    monster[MON_MAN].flags |= mf_holy;
    EXPECT_EQ(enemyshare(NATION_A, mf_holy, 0), 2);
}

TEST_F(UnitScore, CostPerLevelAndCounts)
{
    struct row {
        const char *what;
        int path, need, level, fatigue, expected;
    };
    // The fatigue is shared among the level needed and those above it: level 3 with a need of 1
    // gives 30 / (3 - 1 + 1) = 10. Below the need the full fatigue stands, and a spell without a
    // path or a needed level costs 0.
    const row rows[] = {
        {"level equal to the need", 0, 1, 1, 30, 30},
        {"two levels above the need", 0, 1, 3, 30, 10},
        {"below the need", 0, 2, 1, 30, 30},
        {"no requirement", 0, 0, 3, 30, 0},
        {"no path", -1, 1, 3, 30, 0},
    };
    for (const row &r : rows) {
        SetUp();
        spell[SPL].path[0] = int8_t(r.path);
        spell[SPL].pathlevel[0] = int8_t(r.need);
        spell[SPL].fatigue = int16_t(r.fatigue);
        com[CNR].path[0] = uint8_t(r.level);
        EXPECT_EQ(spellcostperlevel(CNR, SPL), r.expected) << r.what;
    }
    SetUp();
    enemymage(4);
    // The nation named is the one whose own commanders are counted: the caster has path 0, the
    // enemy mage only path 4.
    EXPECT_EQ(countpathcoms(NATION_A, batland, 0), 1);
    EXPECT_EQ(countpathcoms(NATION_A, batland, 4), 0);
    EXPECT_EQ(countpathcoms(NATION_B, batland, 4), 1);
    EXPECT_EQ(countpathcoms(NATION_B, batland + 1, 4), 0) << "another province";
    unit[OTHER].hp = 0;
    EXPECT_EQ(countpathcoms(NATION_B, batland, 4), 0) << "the dead";
    // Two friends preparing the spell: one next to the caster, one four
    // squares away; the caster himself never counts.
    unit_(OTHER, MON_MAN, NATION_A, 4, 4);
    unit_(12, MON_MAN, NATION_A, 7, 3);
    // actionstate holds the number of the spell a unit is preparing. The caster is given it too,
    // to show that he is left out of his own count.
    unit[OTHER].actionstate = unit[12].actionstate = unit[ATT].actionstate = int16_t(SPL);
    EXPECT_EQ(countsamenear(ATT, SPL, 1), 1);
    // From the caster at 3,3 the friend at 7,3 is exactly four squares off, so the reach includes
    // its bound.
    EXPECT_EQ(countsamenear(ATT, SPL, 4), 2);
    EXPECT_EQ(countsamenear(ATT, SPL + 1, 4), 0);
}

// A second path of Water at the level.
void water(int level)
{
    spell[SPL].path[1] = 2;
    spell[SPL].pathlevel[1] = int8_t(level);
}

// Whether the commander may cast the spell now, by the first failing rule.
TEST_F(UnitScore, MayCastNow)
{
    struct row {
        const char *what;
        std::function<void()> set;
        int expected;
    };
    // Each row starts from a castable spell and breaks one condition; the answer is 1 or a
    // negative code for the rule that failed. Short paths give -1 and -2, a ritual -4, the water
    // rules -5 and -6, a mindless caster -7, the bad level -8 and the attribute rules -10. Bit 23
    // lets a spell work under water, while bits 23 and 25 together demand it.
    const row rows[] = {
        {"castable", [] {}, 1},
        {"a ritual", [] { spell[SPL].effect = 10002; }, -4},
        {"under water", [] { battlefield.underwater = 1; }, -5},
        {"under water with the water bit", [] { battlefield.underwater = 1; spell[SPL].sflags = bit(23); }, 1},
        {"needs water on dry land", [] { spell[SPL].sflags = bit(23) | bit(25); }, -6},
        {"mindless caster", [] { setspellattr(SPL, ukey(779), 1); unit[ATT].mnr = MON_MINDLESS; }, -7},
        {"required attribute missing", [] { setspellattr(SPL, ukey(718), 105); }, -10},
        {"forbidden attribute held", [] { setspellattr(SPL, ukey(719), 105); setmonattr(MON_MAN, ukey::awe, 1); }, -10},
        {"both paths met, no bad level", [] { water(1); com[CNR].path[2] = 1; }, 1},
        {"second path short", [] { water(1); }, -2},
        {"second path at the bad level", [] { water(1); com[CNR].path[2] = 2; setspellattr(SPL, ukey(735), 2); }, -8},
        {"first path short", [] { spell[SPL].pathlevel[0] = 2; }, -1},
        {"no first path", [] { spell[SPL].path[0] = -1; }, -1},
    };
    for (const row &r : rows) {
        SetUp();
        // Set back by hand here and again after the loop, so a flooded field does not reach the
        // next row or the next test.
        battlefield.underwater = 0;
        r.set();
        EXPECT_EQ(bsmc(CNR, SPL), r.expected) << r.what;
    }
    battlefield.underwater = 0;
}

// esc() counts the spells of the nation's book, ended by -1, that the commander can cast. He has
// level 1 and the second spell needs 3, so only one counts. Attribute 388 then lifts the answer to
// 25, far more than the book holds.
TEST_F(UnitScore, CastableSpellsOfTheBook)
{
    clearspell(SPL + 1);
    setspellname(SPL + 1, "Fixture Too High");
    spell[SPL + 1] = spell[SPL];
    spell[SPL + 1].pathlevel[0] = 3;
    spellbook[NATION_A][0] = SPL;
    spellbook[NATION_A][1] = SPL + 1;
    spellbook[NATION_A][2] = -1;
    EXPECT_EQ(esc(CNR), 1);
    setmonattr(MON_MAN, ukey(388), 5);
    EXPECT_EQ(esc(CNR), 25) << "a caster beyond his book";
    EXPECT_EXIT(bsmc(-1, SPL), ::testing::ExitedWithCode(1), "bsmc: bad cnr");
    EXPECT_EXIT(esc(MAXCOMS), ::testing::ExitedWithCode(1), "esc: bad cnr");
    // The checks are tried from the outside in: commander number, then his unit, then the unit's
    // owner. Each is spoiled while the ones before it are sound, so the expected message belongs
    // to that check.
    com[CNR].unr = -1;
    EXPECT_EXIT(bsmc(CNR, SPL), ::testing::ExitedWithCode(1), "bsmc: bad unr");
    EXPECT_EXIT(esc(CNR), ::testing::ExitedWithCode(1), "esc: bad unr");
    com[CNR].unr = ATT;
    unit[ATT].owner = 600;
    EXPECT_EXIT(esc(CNR), ::testing::ExitedWithCode(1), "esc: bad o");
    // The owner is a plain field of a global unit, so it is put back before the test ends.
    unit[ATT].owner = NATION_A;
}

// A whole-field spell of 1000 fatigue wants 6..8 enemies (commanders count
// twice): four never suffice, nine always do.
TEST_F(UnitScore, TooFewTargets)
{
    spell[SPL].fatigue = 1000;
    for (int u = 20; u < 24; u++) unit_(u, MON_MAN, NATION_B, 10, u - 15);
    // The number wanted is rolled, hence several seeds. The answer must be the same for each, as 5
    // is below even the smallest wish of 6.
    for (int seed = 1; seed <= 10; seed++) {
        setgamernd(seed);
        EXPECT_EQ(toofewtargets(ATT, SPL), 1) << "VIC and four more: 5";
    }
    // Units 20 and 21 become commanders and count twice. With VIC and unit 24 that is 6 + 2 = 8,
    // enough for the highest wish.
    fxcommon::basecom(ENEMYCNR, 20);
    fxcommon::basecom(ENEMYCNR + 1, 21);
    unit_(24, MON_MAN, NATION_B, 10, 9);
    for (int seed = 1; seed <= 10; seed++) {
        setgamernd(seed);
        EXPECT_EQ(toofewtargets(ATT, SPL), 0) << "six units, two of them commanders: 8";
    }
    // VIC leads nobody, so the question is answered with 0 although his enemies are few.
    EXPECT_EQ(toofewtargets(VIC, SPL), 0) << "only commanders ask";
}

// A whole-field benefit that a friendly commander already prepares with the
// same value need not be cast twice.
TEST_F(UnitScore, SpellPointCheck)
{
    cast(10, int64_t(bit(18)));
    spell[SPL].aoe = 666;
    clearspell(SPL + 1);
    setspellname(SPL + 1, "Fixture Other");
    // The second spell is a twin of the first under another number, so the check has to compare
    // effect and value, not spell numbers.
    spell[SPL + 1] = spell[SPL];
    EXPECT_EQ(spellpointcheck(NATION_A, SPL + 1), 0) << "nobody prepares it";
    unit[ATT].actionstate = int16_t(SPL);
    EXPECT_EQ(spellpointcheck(NATION_A, SPL + 1), 1);
    EXPECT_EQ(spellpointcheck(NATION_B, SPL + 1), 0) << "another nation's commanders";
    EXPECT_EQ(spellpointcheck(-1, SPL + 1), 0);
    EXPECT_EQ(spellpointcheck(NATION_A, 0), 1) << "no spell";
    spell[SPL + 1].damage = int64_t(bit(17));
    EXPECT_EQ(spellpointcheck(NATION_A, SPL + 1), 0) << "another benefit";
    // Copying the twin again makes effect and value equal once more. Only the effect number then
    // differs from the case that answered 1, and effect 2 carries an amount instead of a mask.
    spell[SPL + 1] = spell[SPL];
    spell[SPL].effect = spell[SPL + 1].effect = 2;
    EXPECT_EQ(spellpointcheck(NATION_A, SPL + 1), 0) << "not a flag-word spell";
}

// Cold immunity is tried against the hidden cold spell of the aura; a mod
// that removed that spell leaves the plain worth instead of ending the
// battle, and the trial never leaves the immunity on the target.
TEST_F(UnitScore, ColdImmunityTrial)
{
    victim(MON_MAN, NATION_A);
    cast(10, int64_t(bit(13)));
    // The game's own row, when a suite before read the data, is taken away
    // as a mod would take it, and put back at the end.
    const int real = spellname2nbr("area10 cold dmg3");
    // The record is copied before it is cleared. When the lookup gave -1 there is nothing to keep,
    // and the restore at the end is skipped as well.
    const spellrec kept = real >= 0 ? spell[real] : spellrec{};
    if (real >= 0) clearspell(real);
    // If another spell of this name were left in the table, the case of the missing spell would
    // not be tested at all.
    ASSERT_LT(spellname2nbr("area10 cold dmg3"), 0);
    EXPECT_EQ(score(), 30 / 3) << "no hidden spell: max(M H / 3, 1)";
    const int hidden = SPL + 2;
    clearspell(hidden);
    setspellname(hidden, "area10 cold dmg3");
    spell[hidden].path[0] = -1;
    spell[hidden].effect = 2;
    spell[hidden].damage = 3;
    spell[hidden].aoe = 10;
    spell[hidden].sflags = bit(9);
    // The trial puts the immunity on the target for a moment, so the flags must be the same
    // afterwards.
    const uint64_t before = unit[VIC].flags;
    const int tried = score();
    EXPECT_EQ(unit[VIC].flags, before);
    // Repeats the trial by hand: set bit 13, value the hidden spell on the target, take the bit
    // off. The score must be the plain 10 plus this value.
    unit[VIC].flags |= bit(13);
    const int cold = spellunitscore(CNR, hidden, VIC, 2);
    unit[VIC].flags = before;
    EXPECT_EQ(tried, 30 / 3 + cold);
    EXPECT_LT(spellunitscore(CNR, hidden, VIC, 2), 0) << "without the immunity the cold hurts";
    // Enemies mostly immune: 1; own troops mostly immune: 4 N H.
    enemy(MON_MAN);
    monster[MON_MAN].flags |= mf_coldres;
    // The share of immune troops is a stored count, so after a change to a type's flags the old
    // answer has to be dropped, or the score would still see the former army.
    resetspellaicache();
    EXPECT_EQ(score(), 1);
    monster[MON_MAN].flags &= ~mf_coldres;
    victim(MON_ICE, NATION_A);
    monster[MON_ICE].flags |= mf_coldres;
    // The caster must be of the resistant type too, so that his side, he and the victim, counts as
    // mostly immune. The worth is then 4 x 30 = 120.
    unit[ATT].mnr = MON_ICE;
    resetspellaicache();
    EXPECT_EQ(score(), 4 * 30);
    clearspell(hidden);
    if (real >= 0) spell[real] = kept;
}

}  // namespace
