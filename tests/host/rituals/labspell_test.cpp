// Ritual resolution cast from the commander: the values grown with the
// caster, the message, the side effects of the spell's attributes and the
// chain of follow-up spells.
#include "tests/host/rituals/ritfix.h"

#include "host/rituals/farkill.h"
#include "world/armies/commagic.h"
#include "world/tables/worldrecs.h"

using namespace ritfix;

namespace {

// Casts rituals and checks what one resolution leaves behind, from the grown values to the last
// follow-up spell. A test writes its spell rows, sets up the caster, the provinces or the order,
// calls cast, and then reads the land, the caster's unit, the message store or the far-kill and
// sending lists. The attributes 740 (dominion) and 748 (marks on the caster) double as counters:
// each row of a chain adds its own amount, so the total shows which rows ran.
constexpr int s_a = s_first, s_b = s_first + 1, s_c = s_first + 2;

class Resolution : public Ritual {};

// With level 3 and bonus 1, damage 1005 gives 5 + 3 + 1 = 9, 2005 gives 5 + 2 * 4 = 13, and -1005
// mirrors the first case to -9. A count of 503 at level 5 with need 2 gives 3 + (5 - 2) / 2 = 4,
// the half rounded down.
TEST_F(Resolution, ValuesGrowWithTheCastersLevelAndBonus)
{
    struct row {
        const char *why;
        int64_t damage;
        int nreff;
        int level, need, bonus;
        int strength, count;
    } rows[] = {
        {"a thousand adds level and bonus once", 1005, 0, 3, 1, 1, 9, 0},
        {"two thousand twice", 2005, 0, 3, 1, 1, 13, 0},
        {"below minus a thousand takes them", -1005, 0, 3, 1, 1, -9, 0},
        {"five hundred adds half the levels above need", 0, 503, 5, 2, 0, 0, 4},
        {"plain values stay", 7, 12, 3, 1, 1, 7, 12},
    };
    for (const row &r : rows) {
        ritual(s_a, "Fixture Growth", 10085);
        spell[s_a].damage = r.damage;
        spell[s_a].nbr = static_cast<int16_t>(r.nreff);
        spell[s_a].pathlevel[0] = static_cast<int8_t>(r.need);
        com[caster].path[0] = static_cast<uint8_t>(r.level);
        setmonattr(mon_mage, ukey::masterrit, r.bonus);
        // The level and bonus are asserted first, so that a failure in the set-up is not mistaken
        // for a wrong growth rule.
        ASSERT_EQ(gm(caster, 0), r.level) << r.why;
        ASSERT_EQ(grm(caster, 0), r.bonus) << r.why;
        const ritualvalues v = ritualworking(caster, s_a, 1);
        EXPECT_EQ(v.strength, r.strength) << r.why;
        EXPECT_EQ(v.count, r.count) << r.why;
    }
}

// The effect number lies below the ritual range, so the call ends before the message, the
// attributes and the follow-up. The dominion would move from 1 if either row took effect.
TEST_F(Resolution, ANonRitualOnlyLogs)
{
    ritual(s_a, "Fixture Battle Spell", 9999, {{740, 2}});
    ritual(s_b, "Fixture Next", 10085, {{740, 3}});
    spell[s_a].nextspell = s_b;
    land[HOME].domstr = 1;
    cast(s_a);
    EXPECT_EQ(ritualmsg(), -1);
    EXPECT_EQ(land[HOME].domstr, 1);
}

TEST_F(Resolution, AFollowUpSpellWritesNoLineOfItsOwnAndCarriesNoExtraGems)
{
    ritual(s_a, "Fixture Opening", 10085, {{740, 1}});
    ritual(s_b, "Fixture Closing", 10085, {{740, 1}});
    spell[s_a].nextspell = s_b;
    cast(s_a, 5);
    EXPECT_EQ(said(CASTNAT, "has cast Fixture Opening."), 1);
    EXPECT_EQ(said(CASTNAT, "Fixture Closing"), 0);
    EXPECT_EQ(land[HOME].domstr, 2);
    // The row costs one gem, so five gems leave four extra. A gem count of -1 gives no extra
    // instead of a negative number.
    EXPECT_EQ(ritualworking(caster, s_b, 5).extra, 4);
    EXPECT_EQ(ritualworking(caster, s_b, -1).extra, 0);
}

TEST_F(Resolution, NextRowFlagFollowsWithTheNextSpell)
{
    ritual(s_a, "Fixture Row One", 10085, {{740, 1}});
    ritual(s_b, "Fixture Row Two", 10085, {{740, 2}});
    // Bit 59 chains to the row directly after this one without nextspell being set. The dominion
    // reaches 1 + 2 = 3, which needs both rows.
    spell[s_a].sflags |= uint64_t{1} << 59;
    cast(s_a);
    EXPECT_EQ(land[HOME].domstr, 3);
}

TEST_F(Resolution, UnlistedRitualChangesTheDominionByItsAttribute)
{
    ritual(s_a, "Fixture Blessing", 10085, {{740, 2}});
    land[HOME].domstr = 9;
    land[HOME].domnation = CASTNAT;
    cast(s_a);
    // 9 + 2 would be 11, but the dominion stops at 10.
    EXPECT_EQ(land[HOME].domstr, 10);
    EXPECT_EQ(land[HOME].domnation, CASTNAT);
    // Under a hostile dominion the same ritual wears it down.
    land[HOME].domstr = 3;
    land[HOME].domnation = ENEMY;
    cast(s_a);
    EXPECT_EQ(land[HOME].domstr, 1);
    EXPECT_EQ(land[HOME].domnation, ENEMY);
    cast(s_a);
    EXPECT_EQ(land[HOME].domstr, 0);
    // The second hostile cast takes 1 - 2 down to 0, not below, and a dominion worn to nothing
    // belongs to no nation.
    EXPECT_EQ(land[HOME].domnation, -1);
}

// The expected generator state is made by drawing once by hand, then rewinding before the cast. A
// cast that drew more or fewer numbers would shift the later rolls of the game, even though no
// mark is given.
TEST_F(Resolution, AnAbsentHorrorMarkStillDrawsOneNumber)
{
    ritual(s_a, "Fixture Quiet Rite", 10085);
    gamerndstate g = gamernd;
    rndn(100);
    const gamerndstate expected = gamernd;
    gamernd = g;
    cast(s_a);
    EXPECT_EQ(std::memcmp(&gamernd, &expected, sizeof expected), 0);
    EXPECT_EQ(unit[com[caster].unr].effkey[0], 0);
}

TEST_F(Resolution, HorrorMarksByTheHundred)
{
    ritual(s_a, "Fixture Dark Rite", 10085, {{748, 200}});
    cast(s_a);
    EXPECT_EQ(getunitfx(com[caster].unr, static_cast<ukey>(261)), 2);
}

// Effect 10085 supplies no target province, so even a burn chance of 100 must leave the buildings
// in the caster's own province alone.
TEST_F(Resolution, BurningNeedsARitualTargetProvince)
{
    ritual(s_a, "Fixture Firestorm", 10085, {{771, 100}, {772, 100}});
    land[HOME].lab = 1;
    land[HOME].temple = 1;
    cast(s_a);
    EXPECT_EQ(land[HOME].lab, 1);
    EXPECT_EQ(land[HOME].temple, 1);
}

TEST_F(Resolution, BurningTakesTheLaboratoryOfTheTargetFirst)
{
    // Shattering a fort reaches the target province; the attribute then
    // burns what stands there.
    ritual(s_a, "Fixture Quake", 10070, {{771, 100}});
    // The walls of 20 outlast this small blow, but the effect still names province 3 as its
    // target, and the burning needs no more than that.
    spell[s_a].damage = -5;
    land[3].fortnr = 1;
    land[3].walls = 20;
    land[3].lab = 1;
    order(3);
    cast(s_a);
    EXPECT_EQ(land[3].lab, 0);
    EXPECT_EQ(said(CASTNAT, "A magic laboratory burned down."), 1);
    EXPECT_EQ(said(ENEMY, "The laboratory in Ritual Row 3 burned down when hit by an enemy magic ritual."), 1);
}

TEST_F(Resolution, TheMessageLeadsToTheTargetProvince)
{
    ritual(s_a, "Fixture Quake", 10070);
    spell[s_a].damage = -5;
    land[3].fortnr = 1;
    land[3].walls = 20;
    order(3);
    cast(s_a);
    const int m = ritualmsg();
    ASSERT_GE(m, 0);
    EXPECT_EQ(msg[m].msgtype, 2);
    // The second reference holds the province number that the message leads to.
    EXPECT_EQ(msg[m].ref[1], 3);
}

// Each of the three rows adds one dominion before the third points back to the first. A second
// pass through the first row would give 4 or more.
TEST_F(Resolution, AFollowUpLoopStopsAtTheFirstSpellCastAgain)
{
    ritual(s_a, "Fixture Loop One", 10085, {{740, 1}});
    ritual(s_b, "Fixture Loop Two", 10085, {{740, 1}});
    ritual(s_c, "Fixture Loop Three", 10085, {{740, 1}});
    spell[s_a].nextspell = s_b;
    spell[s_b].nextspell = s_c;
    spell[s_c].nextspell = s_a;
    cast(s_a);
    EXPECT_EQ(land[HOME].domstr, 3);
    EXPECT_EQ(said(CASTNAT, "has cast"), 1);
}

TEST_F(Resolution, AChainOfAHundredLinksEnds)
{
    // The 150 links are more than the chain limit, so it is the limit that ends the chain and not
    // a missing nextspell.
    for (int i = 0; i < 150; i++) {
        ritual(s_first + i, "Fixture Link", 10085, {{748, 100}});
        spell[s_first + i].nextspell = s_first + i + 1;
    }
    cast(s_first);
    // Each link marks the caster once: the chain ended after RITUALCHAIN.
    EXPECT_EQ(getunitfx(com[caster].unr, static_cast<ukey>(261)), RITUALCHAIN);
    EXPECT_EQ(said(CASTNAT, "has cast"), 1);
}

TEST_F(Resolution, RemoteAttackIsQueuedOnTheFarKillList)
{
    ritual(s_a, "Fixture Far Strike", 10091, {{753, 1}});
    // The index of the last entry is -1 for an empty list, so the first queued attack must land at
    // 0.
    highfarkillrit = -1;
    order(4);
    cast(s_a);
    ASSERT_EQ(highfarkillrit, 0);
    EXPECT_EQ(fkr[0][fkr_caster], caster);
    EXPECT_EQ(fkr[0][fkr_target], 4);
    EXPECT_EQ(farkillview(0), 1);
    EXPECT_EQ(countfarkill(4), 1);
    highfarkillrit = -1;
}

TEST_F(Resolution, FarKillListDropsEntriesWhenFull)
{
    highfarkillrit = -1;
    // Each call returns the index of its new entry. Once the list is full the result is -1 and the
    // stored entries stay as they are.
    for (int i = 0; i < MAXFKR; i++) ASSERT_EQ(addfarkill(caster, 1, 2, 0), i);
    EXPECT_EQ(addfarkill(caster, 1, 2, 0), -1);
    EXPECT_EQ(countfarkill(2), MAXFKR);
    highfarkillrit = -1;
}

TEST_F(Resolution, SendingsAreQueuedUpToAHundred)
{
    ritual(s_a, "Fixture Sending", 10042);
    spell[s_a].damage = 77;
    clearsendings();
    // Without a target province nothing is queued, so the list still has its empty index of -1.
    order(0);
    cast(s_a);
    EXPECT_EQ(highsending, -1);
    order(4);
    // The last five casts find the list full and are dropped, which leaves the highest index at
    // MAXSENDINGS - 1.
    for (int i = 0; i < MAXSENDINGS + 5; i++) cast(s_a);
    EXPECT_EQ(highsending, MAXSENDINGS - 1);
    EXPECT_EQ(sendings[0].code, 77);
    EXPECT_EQ(sendings[0].lnr, 4);
    EXPECT_EQ(sendings[0].cnr, caster);
    clearsendings();
}

}  // namespace

namespace {

TEST_F(Resolution, ACasterKilledByHisRitualCastsNoFollowUp)
{
    // He is dead when the first spell is resolved, as a dome's blast or his
    // own ritual would leave him: the chain goes no further.
    ritual(s_a, "Fixture Last Rite", 10085);
    // The first rite has no attributes, so any rise of the dominion from 0 could come only from
    // this second row.
    ritual(s_b, "Fixture Never", 10085, {{740, 4}});
    spell[s_a].nextspell = s_b;
    unit[com[caster].unr].hp = 0;
    cast(s_a);
    EXPECT_EQ(land[HOME].domstr, 0);
}

}  // namespace
