// A province's gold with its fort, its magic sites, its scales and its
// owner's dominion all real: who draws how much, fort holder or owner.
#include <gtest/gtest.h>

#include <functional>

#include "tests/world/fixture_forts.h"
#include "tests/world/cross_helpers.h"
#include "tests/world/fixture_nation.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/income.h"
#include "world/provinces/sites.h"

using namespace nfx;

namespace {

constexpr int site_goldmine = 1320;
constexpr int fort_castle = 2;          // administration 10
constexpr int fort_greatfortress = 14;  // administration 25
constexpr nkey halfcoldinc = static_cast<nkey>(309);

class CrossIncome : public NationFixture {
protected:
    // The two forts the rows below raise, by their administration.
    ffx::fortfixture forts{{fort_castle, "Castle", 3, 300, 2, 10}, {fort_greatfortress, "Great Fortress", 6, 900, 3, 25}};

    void SetUp() override
    {
        NationFixture::SetUp();
        clearsite(site_goldmine);
        setsitename(site_goldmine, "Test Goldmine");
        setsiteattr(site_goldmine, nkey::gold, 20, 0);
        landrec &l = land[prov_plain];
        l.owner = nat_a;
        l.fortowner = nat_a;
        l.fortnr = 0;
        l.population = 1000;  // 100 gold before anything else
        l.lval1 = 0;
        l.unrest = 0;
        l.popnr = -1;
        l.domnation = -1;
        l.domstr = 0;
        clearlandcache(-1);
    }
    void TearDown() override { clearsite(site_goldmine); }
};

// A gold mine in the plain; a hidden one (level 1) is found by nobody until
// searched for, an open one (level 0) is known to the fort holder at once.
void goldmine(bool hidden)
{
    site[site_goldmine].level = int16_t(hidden ? 1 : 0);
    addfeatnr(prov_plain, site_goldmine, 0);
}

void scale(int index, int value)
{
    land[prov_plain].scale[index] = int8_t(value);
    clearscalecache(prov_plain);
}

TEST_F(CrossIncome, WhoDrawsWhat)
{
    ASSERT_EQ(gameinfo.resmult[0], 100);
    struct row {
        const char *name;
        std::function<void()> setup;
        int owner, other, third;  // gold of nations A, B and C
    } rows[] = {
        {"no fort", [] {}, 100, 0, 0},
        {"a castle", [] { land[prov_plain].fortnr = fort_castle; }, 105, 0, 0},
        {"a great fortress", [] { land[prov_plain].fortnr = fort_greatfortress; }, 112, 0, 0},
        {"a castle besieged: the holder draws its administration", [] {
             land[prov_plain].fortnr = fort_castle;
             land[prov_plain].fortowner = nat_b;
         }, 90, 10, 0},
        {"a besieged province without a fort", [] { land[prov_plain].fortowner = nat_b; }, 100, 0, 0},
        {"an open gold mine", [] { goldmine(false); }, 120, 0, 0},
        {"a hidden gold mine nobody found", [] { goldmine(true); }, 100, 0, 0},
        // Site gold counts what the fort holder knows: a mine found by the
        // owner yields nothing while a stranger holds the castle.
        {"an open gold mine the new fort holder never found", [] {
             goldmine(false);
             land[prov_plain].fortnr = fort_castle;
             land[prov_plain].fortowner = nat_b;
         }, 90, 10, 0},
        {"an open gold mine found under the besieger's castle", [] {
             land[prov_plain].fortnr = fort_castle;
             land[prov_plain].fortowner = nat_b;
             goldmine(false);
         }, 108, 12, 0},
        {"a gold mine under a castle", [] {
             goldmine(false);
             land[prov_plain].fortnr = fort_castle;
         }, 126, 0, 0},
        {"turmoil 2", [] { scale(0, 2); }, 94, 0, 0},
        {"order 2 in nobody's dominion", [] { scale(0, -2); }, 106, 0, 0},
        {"order 2 in another's dominion counts nothing", [] {
             scale(0, -2);
             land[prov_plain].domnation = nat_b;
             land[prov_plain].domstr = 3;
         }, 100, 0, 0},
        {"order 2 in its own dominion", [] {
             scale(0, -2);
             land[prov_plain].domnation = nat_a;
             land[prov_plain].domstr = 3;
         }, 106, 0, 0},
        {"cold 2 against an ideal of 0", [] { scale(2, 2); }, 90, 0, 0},
        {"cold 2 for a nation that likes it", [] {
             scale(2, 2);
             nationattr(nat_a, nkey::idealcold, 2);
         }, 100, 0, 0},
        {"cold 2 at its capital, whose own climate is cold 2", [] {
             scale(2, 2);
             kingdom[nat_a].capital = int16_t(prov_plain);
             nationattr(nat_a, nkey::capitalcold, 2);
         }, 100, 0, 0},
        {"cold 2 at its capital that an earlier nation names its own", [] {
             scale(2, 2);
             kingdom[nat_a].capital = kingdom[6].capital = int16_t(prov_plain);
             nationattr(nat_a, nkey::capitalcold, 2);
         }, 90, 0, 0},
        {"cold 2 for a hardy nation", [] {
             scale(2, 2);
             nationattr(nat_a, halfcoldinc, 1);
         }, 96, 0, 0},
        {"death 3", [] { scale(3, 3); }, 97, 0, 0},
        {"unrest 50 halves it", [] { land[prov_plain].unrest = 50; }, 50, 0, 0},
        {"a nation's own income bonus", [] { nationattr(nat_a, nkey::nationinc, 20); }, 120, 0, 0},
    };
    for (const row &r : rows) {
        SetUp();
        r.setup();
        EXPECT_EQ(gi(prov_plain, nat_a), r.owner) << r.name << ": owner";
        EXPECT_EQ(gi(prov_plain, nat_b), r.other) << r.name << ": other";
        EXPECT_EQ(gi(prov_plain, nat_c), r.third) << r.name << ": third";
    }
}

}  // namespace
