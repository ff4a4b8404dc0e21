/*
 * Checks rules around battle magic: finding spells by name, the words for damage kinds,
 * teleporting armies, the spell event queue, death curses, domes, undead forms and changes of
 * shape. The first two tests stand alone; the others share a fixture that lays an empty field,
 * clears the enchantments and defines one walking and one immobile type. The rules work on global
 * tables of units, commanders, provinces and enchantments, so a test fills in the few records it
 * needs, calls the rule and reads the tables or the answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/game/evtstate.h"
#include "battle/magic/hitunit.h"
#include "battle/magic/magicrules.h"
#include "host/rituals/passdome.h"
#include "battle/units/monchange.h"
#include "magic/spells/undeadforms.h"
#include "world/tables/spellattrs.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "tests/magic/spells/spellfixture.h"
#include "tests/world/fixture_common.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr uint64_t bit(int b) { return uint64_t{1} << b; }

TEST(MagicRules, SpellNamesByPrefixTakeTheLastMatch)
{
    // The table is emptied first, since a spell left by another suite with a matching name and a
    // higher number would win.
    spellfx::emptytable();
    spellfx::mkspell(1, {"Fire Bolt", 2, 1, 0, 1, 2});
    spellfx::mkspell(2, {"Fireball", 2, 1, 0, 1, 2});
    spellfx::mkspell(3, {"Frost Bolt", 2, 1, 2, 1, 2});
    spellfx::mkspell(4, {"fire bolt", 2, 1, 0, 1, 2});
    EXPECT_EQ(spellname2nbr("FIRE BOLT"), 4) << "two spells of one name: the higher number";
    EXPECT_EQ(spellname2nbr("frost BOLT"), 3) << "the first letter's case counts for nothing";
    // spellname2nbr() wants the whole name, so the start of "Frost Bolt" is not enough. Prefixes
    // are for spellname2nbr2(), which takes a length: "fire" fits spells 1, 2 and 4 there, and the
    // last one answers.
    EXPECT_EQ(spellname2nbr("Frost"), -1);
    // Several names in one walk answer as each alone.
    const char *names[] = {"FIRE BOLT", "frost BOLT", "Frost", nullptr, "fireball", "Fire Bolt"};
    int snrs[6];
    // Answers keep the order of the names: a null name yields -1 in its own place, and a name
    // asked twice gets its number twice.
    spellnames2nbrs(names, 6, snrs);
    EXPECT_EQ(std::vector<int>(snrs, snrs + 6), (std::vector<int>{4, 3, -1, -1, 2, 4}));
    EXPECT_EQ(spellname2nbr2("fire", 4), 4);
    EXPECT_EQ(spellname2nbr2("Fireb", 5), 2);
    EXPECT_EQ(spellname2nbr2("Ice", 3), -1);
}

// The effect picks the family and the flags pick the element, so mask 0x20 reads "heat" for
// fatigue and "fire" for damage. Effects 103 and 104 say life drain, even when a flag is set.
TEST(MagicRules, DamageKindWords)
{
    const struct {
        int effect;
        uint64_t flags;
        const char *word;
    } rows[] = {
        {2, 0x2000, "poison "}, {3, 0x200, "cold fatigue "}, {3, 0x800, "shock fatigue "},
        {3, 0x20, "heat fatigue "}, {3, 0, "fatigue "}, {103, 0, "life drain "}, {104, 0x20, "life drain "},
        {2, 0x20, "fire "}, {2, 0x200, "cold "}, {2, 0x800, "shock "}, {2, 0, ""},
    };
    for (const auto &r : rows) EXPECT_EQ(std::string(damagekindword(r.effect, r.flags)), r.word) << r.effect;
}

// Types 70 and 71 differ only in mf_immobile. With highestench at -1 no enchantment is in force
// until a test adds one. SetUp() is also called by hand between the rows of a table, so it has to
// give a clean start each time.
class Rules : public ::testing::Test {
protected:
    void SetUp() override
    {
        bffix::field(20, 20);
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        fxcommon::basemon(70, "Walker", monstats{}, 0);
        fxcommon::basemon(71, "Tower", monstats{}, mf_immobile);
        setgamernd(13);
    }
};

// telearmy() returns the number of units moved. Unit 1 commands, 2 to 4 follow him with 4
// immobile, and 5 is in the squad but in another province. A walking commander therefore gives 3
// (units 1, 2, 3), an immobile one 2, and force 4.
TEST_F(Rules, TeleportingAnArmyLeavesTheImmobileUnlessForced)
{
    const struct {
        const char *name;
        int commandertype, force;
        int moved, commanderlnr;
    } rows[] = {
        {"a walking commander and his squads", 70, 0, 3, 9},
        {"an immobile commander stays, his squads go", 71, 0, 2, 3},
        {"forced", 71, 1, 4, 9},
    };
    for (const auto &r : rows) {
        SetUp();
        for (int u = 1; u <= 5; u++) {
            fxcommon::baseunit(u, u == 4 ? 71 : 70, 10, 3, 2);
            fxcommon::unlinkunit(unit[u]);
        }
        unit[1].mnr = int16_t(r.commandertype);
        fxcommon::basecom(0, 1);
        for (int32_t &k : com[0].squad) k = -1;
        com[0].squad[0] = 38000;
        com[0].hostorder = 7;
        unit[2].squad = unit[3].squad = unit[4].squad = 38000;
        unit[5].squad = 38000;
        unit[5].lnr = 4;  // elsewhere
        EXPECT_EQ(telearmy(0, 9, r.force), r.moved) << r.name;
        EXPECT_EQ(unit[1].lnr, r.commanderlnr) << r.name;
        // The order is cleared even when the commander himself stays behind.
        EXPECT_EQ(com[0].hostorder, 0) << r.name;
        EXPECT_EQ(unit[2].lnr, 9) << r.name;
        EXPECT_EQ(unit[4].lnr, r.force ? 9 : 3) << r.name;
        EXPECT_EQ(unit[5].lnr, 4) << r.name;
    }
    EXPECT_EXIT(telearmy(-1, 9, 0), ::testing::ExitedWithCode(1), "telearmy: bad cnr");
}

TEST_F(Rules, TheSpellEventQueueDropsEventsWhenFull)
{
    highestland = 20;
    highestspellevent = -1;
    // The caster, far from the province and its (absent) domes.
    fxcommon::baseunit(1, 70, 10, 9, 2);
    fxcommon::basecom(0, 1);
    // Three refusals: province 0, event kind 0, and province 21 above highestland.
    queuespellevent(0, 5, 0);
    queuespellevent(0, 0, 3);
    queuespellevent(0, 5, 21);
    EXPECT_EQ(highestspellevent, -1);
    for (int i = 0; i < 120; i++) queuespellevent(0, 7, 3);
    // highestspellevent is the index of the last event, so 98 means 99 are kept. The rest of the
    // 120 are dropped without overwriting earlier ones.
    EXPECT_EQ(highestspellevent, 98);
    EXPECT_EQ(spelleventkind[98], 7);
    EXPECT_EQ(spelleventland[98], 3);
    // The queue is global and this fixture's SetUp() does not touch it, so it is emptied by hand.
    highestspellevent = -1;
}

TEST_F(Rules, DeathCursesStrikeOnlyWhenTheVictimIsGone)
{
    bffix::mkunit(1, 70, 2);
    bffix::mkunit(2, 70, 3);
    deathcurseeffect(1, 2, 1);
    EXPECT_EQ(unit[1].affl & bit(1), 0u) << "the victim still lives";
    unit[2].hp = 0;
    deathcurseeffect(1, 2, 1);
    EXPECT_NE(unit[1].affl & bit(1), 0u);
    // A banishing curse sends the killer to the place it names.
    bffix::mkunit(3, 70, 2);
    unit[2].hp = 10;
    // With hit points back at 10, only the place -17 makes the victim count as gone.
    unit[2].lnr = -17;
    deathcurseeffect(3, 2, -12);
    EXPECT_EQ(unit[3].lnr, -12);
}

// The last argument of hostdomes() is a unit: unit 1 belongs to nation 2, which holds the fort,
// and unit 2 to nation 3.
TEST_F(Rules, DomesStopHostEffectsOnlyForTheFortHolder)
{
    land[6].fortowner = 2;
    bffix::mkunit(1, 70, 2);
    bffix::mkunit(2, 70, 3);
    EXPECT_EQ(hostdomes(0, -1, -1), 1);
    EXPECT_EQ(hostdomes(0, 6, 1), 1) << "no dome";
    ench[0] = enchrec{};
    ench[0].enchnr = 61;  // solid air lets one effect in five through
    ench[0].target = 6;
    ench[0].power = 1;
    highestench = 0;
    int passed = 0, passedother = 0;
    for (int i = 0; i < 200; i++) {
        passed += hostdomes(0, 6, 1);
        passedother += hostdomes(0, 6, 2);
    }
    // One in five of 200 is about 40, so the bounds of 10 and 80 leave wide room for luck.
    EXPECT_GT(passed, 10);
    EXPECT_LT(passed, 80);
    EXPECT_EQ(passedother, 200) << "the dome guards only its fort's nation";
}

TEST_F(Rules, UndeadFormsBySizeAndBody)
{
    struct row {
        const char *name;
        int size;
        uint64_t flags;
        int lich, wight;
    } rows[] = {
        {"a man", 2, 0, 3944, 3448},
        {"a woman", 2, mf_female, 3944, 3449},
        {"a flyer of size 2", 2, mf_flying, 3944, 3447},
        {"size 3", 3, 0, 178, 299},
        {"a flyer of size 3", 3, mf_flying, 3950, 3180},
        {"a flyer of size 4", 4, mf_flying, 3941, 299},
        {"a cold-blooded swamp dweller of size 3", 3, mf_coldblood | mf_swampsurvival, 3946, 3181},
        {"size 6", 6, 0, 3945, 3450},
        {"a woman of size 6", 6, mf_female, 3942, 3444},
        {"an amphibian of size 7", 7, mf_amphibian, 3945, 3195},
        {"a giantess of size 9", 9, mf_female, 3951, 3446},
        {"a giant of size 9", 9, 0, 3952, 3445},
    };
    for (const row &r : rows) {
        monstats s;
        s.size = r.size;
        fxcommon::basemon(72, "Mortal", s, r.flags);
        bffix::mkunit(1, 72, 30);
        EXPECT_EQ(lichform(1), r.lich) << r.name;
        EXPECT_EQ(twicebornform(1), r.wight) << r.name;
    }
    // Attributes 1132 and 656 name a form of the type's own, which goes before the choice by size.
    // Attribute 1150 overrides even these and gives 0.
    setmonattr(72, static_cast<ukey>(1132), 555);
    setmonattr(72, static_cast<ukey>(656), 556);
    EXPECT_EQ(lichform(1), 555) << "its own lich form";
    EXPECT_EQ(twicebornform(1), 556) << "its own twice-born form";
    setmonattr(72, static_cast<ukey>(1150), 1);
    EXPECT_EQ(lichform(1), 0);
    EXPECT_EQ(twicebornform(1), 0);
}

// Type numbers 0 and 20000 are refused even with the last argument at 1. That argument does
// override polyimmune, which stops the change only when it is 0.
TEST_F(Rules, ShapeChangesRefuseBadTypesAndTheImmune)
{
    bffix::mkunit(1, 70, 2);
    EXPECT_EQ(setunitmonster(1, 0, 1), 0);
    EXPECT_EQ(setunitmonster(1, 20000, 1), 0);
    EXPECT_EQ(unit[1].mnr, 70);
    setmonattr(70, ukey::polyimmune, 1);
    EXPECT_EQ(setunitmonster(1, 71, 0), 0);
    EXPECT_EQ(setunitmonster(1, 71, 1), 1);
    EXPECT_EQ(unit[1].mnr, 71);
    EXPECT_EQ(unit[1].hp, 10) << "at the new type's full hit points";
}

}  // namespace
