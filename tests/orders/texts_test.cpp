// The texts of orders: a commander's order with the real names of its spell
// and item, why an order would do nothing, and what the dominion scales do.
#include "ofx.h"

#include <string>

#include "orders/ordertexts.h"
#include "world/armies/hostorder.h"

using namespace ofx;

namespace {

// Copies the text into a std::string before buf goes out of scope, so results can be kept and
// compared after the next call.
std::string hot(int cnr)
{
    char buf[HOSTORDERTEXTLEN];
    return hostordertext(cnr, buf);
}

// Writes the order straight into the mage's record, so nothing is checked or paid as giveorder
// would do. a1 lands in orderarg[0] (spell, item, fort, amount or province) and a3 in orderarg[2]
// (a ritual's target); orderarg[1] keeps what it had.
void order(int code, int a1 = 0, int a3 = 0)
{
    com[mage].hostorder = static_cast<uint8_t>(code);
    com[mage].orderarg[0] = a1;
    com[mage].orderarg[2] = a3;
}

// Asks about an order code without storing it on the mage. The buffer is read back even when the
// order is fine, so uselessorder has to leave a terminated, empty text in that case too.
std::string useless(int code, int *result)
{
    char buf[300];
    *result = uselessorder(mage, code, buf, sizeof buf);
    return buf;
}

// Fixes the nation and province, so a row varies the scale's index s, its value v and the dominion
// it is seen under; a negative seen stands for a hostile dominion.
std::string scale(int s, int v, int seen)
{
    char buf[300];
    scaleeffecttext(nat_a, home, s, v, seen, buf, sizeof buf);
    return buf;
}

}  // namespace

TEST_F(OrderWorld, OrderTextsNameTheSpellItemAndPlace)
{
    order(ho_ritual, spell_bolt, rival);
    EXPECT_EQ(hot(mage), "Cast Ember Rain at Province 3");
    order(ho_monthlyritual, spell_bolt, rival);
    EXPECT_EQ(hot(mage), "Cast Ember Rain at Province 3 (monthly)");
    // A spell whose effect reaches the whole world names no province.
    spell[spell_bolt].effect = 10039;
    order(ho_ritual, spell_bolt, rival);
    EXPECT_EQ(hot(mage), "Cast Ember Rain");
    order(ho_forge, item_staff);
    EXPECT_EQ(hot(mage), "Forge Rootfire Staff");
    order(ho_monthlyforge, item_blade);
    EXPECT_EQ(hot(mage), "Forge Cinder Blade (monthly)");
    order(ho_defend);
    EXPECT_EQ(hot(mage), "Defend");
    // The stored order stays ho_defend; the change of fort owner alone turns its text into Siege.
    land[home].fortowner = nat_b;
    EXPECT_EQ(hot(mage), "Siege");
    // An argument of 0 and home itself both read as Hide, while field, a different province, turns
    // the same order code into Sneak.
    order(ho_hide, 0);
    EXPECT_EQ(hot(mage), "Hide");
    order(ho_hide, home);
    EXPECT_EQ(hot(mage), "Hide");
    order(ho_hide, field);
    EXPECT_EQ(hot(mage), "Sneak");
    order(ho_pearls, 12);
    EXPECT_EQ(hot(mage), "Cultivate pearls (12)");
    order(ho_reanimgravelings);
    EXPECT_EQ(hot(mage), "Reanimate Gravelings");
    order(ho_callpalewatchers);
    EXPECT_EQ(hot(mage), "Call Pale Watchers");
}

TEST_F(OrderWorld, BuildFortNotBegunShowsTheFullMonths)
{
    land[home].fortbuild = 0;
    order(ho_buildfort, fort_tower);
    const std::string t = hot(mage);
    // rfind with position 0 can match only at the start, so this is a prefix test. The fort's name
    // and the number of months are left open.
    EXPECT_EQ(t.rfind("Build ", 0), 0u) << t;
    EXPECT_NE(t.find("months remaining"), std::string::npos) << t;
    // Same order and same fort argument: a negative fortbuild is enough to give the question
    // marks.
    land[home].fortbuild = -1;
    EXPECT_EQ(hot(mage), "Build fort ???");
}

TEST_F(OrderWorld, PreachingAtTheDominionsLimitIsUseless)
{
    com[mage].path[9] = 2;  // holy level 2; the temple adds one: limit 5
    land[home].domnation = nat_a;
    land[home].domstr = 5;
    // Starting from -1 shows that the call really writes its result, since the answers expected
    // are 0 and 1.
    int r = -1;
    EXPECT_EQ(useless(ho_preach, &r),
              "Preaching cannot be used to raise the dominion of this province any higher.");
    EXPECT_EQ(r, 1);
    // One below the limit of 5 there is still room to raise the dominion, so the order is useful
    // and the text empty.
    land[home].domstr = 4;
    EXPECT_EQ(useless(ho_preach2, &r), "");
    EXPECT_EQ(r, 0);
    EXPECT_EQ(useless(ho_patrol, &r), "");
    EXPECT_EQ(r, 0);
}

TEST_F(OrderWorld, SearchingACapitalOrASearchedProvinceIsUseless)
{
    int r = -1;
    com[mage].path[0] = 2;
    EXPECT_EQ(useless(ho_search, &r), "");
    EXPECT_EQ(r, 0);
    // Equal levels count as searched: a stored level of 2 against the mage's path level of 2
    // already makes the order useless.
    land[home].searched[nat_a][0] = 2;
    EXPECT_EQ(useless(ho_search, &r),
              "A spellcaster this good or better has already searched this province.");
    EXPECT_EQ(r, 1);
    // The field next door is still to be searched.
    EXPECT_EQ(useless(ho_autosearch, &r), "");
    EXPECT_EQ(r, 0);
    // Searching nearby becomes useless only now, with both home and field searched at the mage's
    // level.
    land[field].searched[nat_a][0] = 2;
    EXPECT_EQ(useless(ho_autosearch, &r),
              "A spellcaster this good or better has already searched all nearby friendly "
              "provinces.");
    // Home is still marked as searched, so this also pins the precedence: the capital's reason is
    // given instead of the earlier one.
    kingdom[nat_a].capital = home;
    EXPECT_EQ(useless(ho_search, &r),
              "Capitals are searched from the start and are highly unlikely to contain any "
              "magical sites.");
    // With the unit in no province the result is 1 but the text is empty, so a caller must go by
    // the result and not by whether there is a text.
    unit[100].lnr = -1;
    EXPECT_EQ(useless(ho_search, &r), "");
    EXPECT_EQ(r, 1);
}

TEST_F(OrderWorld, ScaleEffectLines)
{
    // Order 3 under a hostile dominion grants none of its gains.
    EXPECT_EQ(scale(0, -3, -2),
              "Income +0%, resources +0%, random events -6%, unrest reduction +3, recruitment "
              "points +0%");
    // The steps multiply: 3 steps of order give 3 x 3% income and resources, 3 x 2% fewer events
    // and 3 x 10% recruitment points. The hostile case above keeps the event and unrest parts and
    // zeroes the rest.
    EXPECT_EQ(scale(0, -3, 2),
              "Income +9%, resources +9%, random events -6%, unrest reduction +3, recruitment "
              "points +30%");
    // The last 13 characters are exactly the length of ", research -4", a part that the texts for
    // values -3 and 2 don't have.
    EXPECT_EQ(scale(0, -5, 2).substr(scale(0, -5, 2).size() - 13), ", research -4");
    EXPECT_EQ(scale(0, 2, 2),
              "Income -6%, resources -6%, random events +4%, unrest reduction -2, recruitment "
              "points -20%");
    // 4 steps give 4 x 3% income and 4 x 15% resources. The unrest part is there at -4 and missing
    // from the text for 2.
    EXPECT_EQ(scale(1, -4, 1), "Income +12%, resources +60%, unrest +1-5/month");
    EXPECT_EQ(scale(1, 2, 1), "Income -6%, resources -30%");
    EXPECT_EQ(scale(2, 0, 1), "");
    EXPECT_EQ(scale(2, 5, 1), "Income -25%, supplies -50%, population kill 1%");
    EXPECT_EQ(scale(3, -2, 1), "Income +2%, supplies +20%, growth +0.40%");
    EXPECT_EQ(scale(3, 1, 1), "Income -1%, supplies -10%, growth -0.20%");
    // Events grow with the distance from 0 in both directions, 5% a step. Under a hostile dominion
    // the better luck is withheld and shows as +0%.
    EXPECT_EQ(scale(4, -1, -1), "Random events +5%, event is good +0%");
    EXPECT_EQ(scale(4, 2, 1), "Random events +10%, event is good -20%");
    EXPECT_EQ(scale(5, -3, 1), "Research +3 RP");
    EXPECT_EQ(scale(5, 3, 1), "Research -3 RP");
    EXPECT_EQ(scale(7, 1, 1), "Unknown effect");
    // A value of 0 gives an empty text even for an index that has no scale, where 1 gives "Unknown
    // effect".
    EXPECT_EQ(scale(7, 0, 1), "");
}

TEST_F(OrderWorld, ScaleBattleAndSummaryTexts)
{
    char buf[300];
    EXPECT_STREQ(scalebattletext(0, 2, -4, buf, sizeof buf), "Encumbrance +3");
    EXPECT_STREQ(scalebattletext(0, 2, 2, buf, sizeof buf), "");
    EXPECT_STREQ(scalebattletext(0, 5, 3, buf, sizeof buf),
                 "Spell casting fatigue +30%, Magic Resistance +1");
    // An all-zero design writes nothing.
    for (int8_t &s : dominion[nat_a].scale) s = 0;
    EXPECT_EQ(scalesummarytext(nat_a, buf, sizeof buf), 0);
    // The buffer still held the spell casting text from above, so this shows that an empty summary
    // also writes its terminator.
    EXPECT_STREQ(buf, "");
    dominion[nat_a].scale[0] = -1;  // Order 1
    const int n = scalesummarytext(nat_a, buf, sizeof buf);
    // The 5 matches the five effects listed for scale 0 above: income, resources, events, unrest
    // and recruitment points.
    EXPECT_EQ(n, 5) << buf;
    EXPECT_NE(std::string(buf).find("Income +3%"), std::string::npos) << buf;
    EXPECT_NE(std::string(buf).find("Events "), std::string::npos) << buf;
}

using OrderWorldDeath = OrderWorld;

TEST_F(OrderWorldDeath, SummaryWithoutBufferStops)
{
    // Set before EXPECT_EXIT, because the statement runs in a child process that has to start with
    // this setting. The exit ends only that child, and "Bad BES" is looked for in its error
    // output.
    nocrashbox = 1;
    EXPECT_EXIT(scalesummarytext(nat_a, nullptr, 10), testing::ExitedWithCode(1), "Bad BES");
    char buf[4];
    // A size of 0 is refused just like a null buffer, even though the buffer here is real.
    EXPECT_EXIT(scalesummarytext(nat_a, buf, 0), testing::ExitedWithCode(1), "Bad BES");
}
