// Whether a commander may hold an order where he stands: one table over the
// places a commander can be and the powers the orders ask for.
#include "ofx.h"

#include <functional>
#include <string>

#include "orders/orderok.h"
#include "world/armies/hostorder.h"
#include "world/host/hostquery.h"

using namespace ofx;

namespace {

// Where a row stands the mage. Only putmage turns these values into a province and owners, so a
// new value needs its own case there; without one the mage stays in home and the row tests the
// wrong ground.
enum place { athome, hostile, besieged, facingfort, friendly, atsea };

// Puts the mage where the row says: hostile ground is B's, besieged is B's
// province whose fort A holds, facing a fort is A's province whose fort B
// holds, friendly ground is C's while C is A's ally.
void putmage(place p)
{
    int lnr = home;
    switch (p) {
    case athome: lnr = home; break;
    case hostile: lnr = rival; break;
    case besieged: lnr = rival; land[rival].fortowner = nat_a; break;
    case facingfort: lnr = field; land[field].fortowner = nat_b; break;
    // The chained assignment hands both the land and its fort to C. Giving C's kingdom A's nation
    // number is what puts the two on one team.
    case friendly: lnr = far; land[far].owner = land[far].fortowner = nat_c;
        kingdom[nat_c].nationnr = nat_a; break;
    case atsea: lnr = sea; break;
    }
    // Only the unit's own province number is written here, so a rule that is to see the mage in
    // his new place must read it from the unit.
    unit[100].lnr = static_cast<int16_t>(lnr);
}

// One question to orderok and its expected answer. The loop places the mage first and runs powers
// second, so powers may add to or override what putmage set up.
struct okrow {
    const char *name;
    int code;
    place where;
    std::function<void()> powers;
    int want;
};

// The attribute goes on the monster type and not on the one unit, so every unit of type mon_mage
// gains it. The plain number is cast here to keep the rows short.
void give(int key, int value)
{
    addmonattr(mon_mage, static_cast<ukey>(key), value);
}

}  // namespace

TEST_F(OrderWorld, OrdersByPlaceAndPower)
{
    // Rows often come in pairs that differ in one condition, so a failure points at that
    // condition: seducing out of a besieged fort wants 0 with attribute 210 alone and 1 once 483
    // is added. The last row shows that a code without a rule of its own is allowed, even on
    // hostile ground.
    const okrow rows[] = {
        {"Defend anywhere", ho_defend, hostile, nullptr, 1},
        {"Patrol at home", ho_patrol, athome, nullptr, 1},
        {"Patrol abroad", ho_patrol, hostile, nullptr, 0},
        {"Pillage in a besieged fort", ho_pillage, besieged, nullptr, 0},
        {"Storm a hostile fort", ho_stormcastle, facingfort, nullptr, 1},
        {"Storm at home", ho_stormcastle, athome, nullptr, 0},
        {"Storm while immobile", ho_stormcastle, facingfort, [] { monster[mon_mage].flags |= mf_immobile; }, 0},
        {"Build lab at home", ho_buildlab, athome, nullptr, 1},
        {"Build temple on friendly ground", ho_buildtemple, friendly, nullptr, 0},
        {"Empower with fort and lab", ho_empower, athome, nullptr, 1},
        {"Empower without a lab", ho_empower, facingfort, nullptr, 0},
        {"Reanimate at home", ho_reanimate, athome, nullptr, 1},
        {"Reanimate on hostile ground", ho_reanimgravelings, hostile, nullptr, 0},
        {"Call in a besieged fort", ho_callpalewatchers, besieged, nullptr, 0},
        {"Call on friendly ground", ho_callspirits, friendly, nullptr, 1},
        {"Blood hunt at home", ho_bloodhunt, athome, nullptr, 1},
        {"Search on friendly ground", ho_search, friendly, nullptr, 1},
        {"Search on hostile ground", ho_search, hostile, nullptr, 0},
        {"Seduce within reach", ho_seduce, hostile, [] { give(298, 1); }, 1},
        {"Seduce at home", ho_seduce, athome, [] { give(298, 1); }, 0},
        {"Seduce a besieged fort without climbing", ho_seduce, besieged, [] { give(210, 1); }, 0},
        {"Seduce a besieged fort scaling walls", ho_seduce, besieged, [] { give(210, 1); give(483, 1); }, 1},
        {"Corrupt a hostile fort by flight", ho_corrupt, facingfort,
         [] { give(224, 1); monster[mon_mage].flags |= mf_flying; }, 1},
        {"Corrupt a hostile fort on foot", ho_corrupt, facingfort, [] { give(224, 1); }, 0},
        {"Corrupt without the power", ho_corrupt, hostile, nullptr, 0},
        {"Pearls at home", ho_pearls, athome, [] { give(430, 1); }, 1},
        {"Pearls without the power", ho_pearls, athome, nullptr, 0},
        {"Carcasses at home", ho_carcasses, athome, [] { give(658, 1); }, 1},
        {"Plague at home", ho_makeplague, athome, [] { give(695, 1); }, 1},
        {"Plague on friendly ground", ho_makeplague, friendly, [] { give(695, 1); }, 0},
        {"Slaves at home", ho_slaves, athome, [] { give(642, 1); }, 1},
        {"Slaves abroad", ho_slaves, hostile, [] { give(686, 1); }, 0},
        {"Event order offered", ho_evaccept, athome, [] { land[home].lint3 = 1 << 2; }, 1},
        {"Event order not offered", ho_evaccept, athome, [] { land[home].lint3 = 1 << 3; }, 0},
        {"Unify as a pretender", ho_unify, athome, [] { unit[100].flags2 |= 1ull << 10; give(624, 1); }, 1},
        {"Unify as a mortal", ho_unify, athome, [] { give(624, 1); }, 0},
        {"Prophet without a least level", ho_prophet, athome, nullptr, 1},
        {"Prophet too unholy", ho_prophet, athome, [] { nation[nat_a].attrkey[0] = 371; nation[nat_a].attrval[0] = 2; nation[nat_a].attrkey[1] = 0; }, 0},
        {"Research with fort and lab", ho_research, athome, nullptr, 1},
        {"Research abroad", ho_research, hostile, nullptr, 0},
        {"Forge at home", ho_forge, athome, nullptr, 1},
        {"Ritual at home", ho_ritual, athome, nullptr, 1},
        {"Ritual abroad", ho_ritual, hostile, nullptr, 0},
        {"Unknown code", 200, hostile, nullptr, 1},
    };
    for (const okrow &r : rows) {
        // The framework runs SetUp once per test, not once per row. Rows change owners, monster
        // flags and nation attributes, so each needs a fresh world, and the reset has to come
        // before putmage or it would undo the placing.
        SetUp();
        putmage(r.where);
        // A row without powers holds an empty function, and calling that would throw.
        if (r.powers) r.powers();
        EXPECT_EQ(orderok(mage, r.code), r.want) << r.name;
    }
    // Order 0 is Defend, which the first row allows even on hostile ground, so these two refusals
    // come from the commander alone: a negative number, then a commander with no unit.
    EXPECT_EQ(orderok(-1, 0), 0);
    com[mage].unr = -1;
    EXPECT_EQ(orderok(mage, 0), 0);
}

// With attribute 450 the dominion's strength limits how many may research in the province. A new
// order needs a free place, so the others must number less than 2; an order already held counts
// its owner too, so the total may reach 2 but not 3.
TEST_F(OrderWorld, DivineResearchUpToTheDominion)
{
    land[home].domnation = nat_a;
    land[home].domstr = 2;
    addmonattr(mon_mage, static_cast<ukey>(450), 1);
    // An ASSERT ends the test here, since the counts below mean nothing unless the province lies
    // in A's dominion.
    ASSERT_GT(fd(nat_a, home), 0);
    mkmage(1, home);
    mkmage(2, home);
    com[1].hostorder = ho_research;
    EXPECT_EQ(orderok(mage, ho_research), 1);  // one of two places taken
    com[2].hostorder = ho_research;
    EXPECT_EQ(orderok(mage, ho_research), 0);  // both taken
    // A researcher already counted keeps his place.
    com[mage].hostorder = ho_research;
    // Code -1 asks about the order the commander already holds instead of a proposed one.
    EXPECT_EQ(orderok(mage, -1), 0);  // three researching, strength 2
    com[2].hostorder = ho_defend;
    EXPECT_EQ(orderok(mage, -1), 1);
    land[home].domnation = nat_b;
    EXPECT_EQ(orderok(mage, -1), 0);  // outside the nation's dominion
}

// Code -1 also judges the arguments of the held order, while an explicit code judges only whether
// that kind of order is possible. The same ritual is therefore refused as a held order and allowed
// as a new one once the spell has left the book.
TEST_F(OrderWorld, CurrentOrderChecksItsArguments)
{
    com[mage].hostorder = ho_ritual;
    com[mage].orderarg[0] = spell_bolt;
    EXPECT_EQ(orderok(mage, -1), 1);
    spellbook[nat_a][0] = -1;  // no longer known
    EXPECT_EQ(orderok(mage, -1), 0);
    EXPECT_EQ(orderok(mage, ho_ritual), 1);  // a new order's spell is not asked
    com[mage].hostorder = ho_forge;
    com[mage].orderarg[0] = item_blade;
    kingdom[nat_a].gems[0] = 0;
    EXPECT_EQ(orderok(mage, -1), 1);  // short of gems is no reason
    com[mage].path[0] = 0;
    EXPECT_EQ(orderok(mage, -1), 0);  // lacks the path
}

TEST_F(OrderWorld, BuildFortRefusalIsLogged)
{
    fort[fort_tower].fortflags = 0;  // of no fort level
    com[mage].orderarg[0] = fort_tower;
    // Capturing starts after the setup, so the text holds only what this one call prints. It must
    // be ended by GetCapturedStdout before another capture can begin.
    testing::internal::CaptureStdout();
    EXPECT_EQ(orderok(mage, ho_buildfort), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Mage 0 cannot build fort 1"), std::string::npos) << out;
    // Nothing but the fort's flags changes between the two calls, which pins the refusal on them.
    fort[fort_tower].fortflags = 1u << 6;
    EXPECT_EQ(orderok(mage, ho_buildfort), 1);
}
