// Whether a type may be recruited in a province now, only shown as failing,
// or not at all, with the province's cold, its dominion, the units standing
// and owned, and its buildings all real.
#include <gtest/gtest.h>

#include <functional>

#include "tests/world/cross_helpers.h"
#include "tests/world/fixture_nation.h"
#include "world/units/monpath.h"
#include "world/provinces/recruit.h"

using namespace nfx;

namespace {

// Each row of the table puts its requirement on this one type, so the creature asked for stays the
// same and only the conditions around it differ.
constexpr int mon_recruit = 370;
constexpr int mon_witness = 371;  // the unit some recruits need to see

// The list mode is asked first. A type it leaves out counts as failing if the failing mode shows
// it, and as nowhere if neither mode does.
enum listed { nowhere, now, failing };

class CrossRecruit : public NationFixture {
protected:
    void SetUp() override
    {
        NationFixture::SetUp();
        resetmonpaths();
        mkmon(mon_recruit);
        mkmon(mon_witness);
        // The baseline is an owned fort province with no laboratory, temple or dominion. The
        // sacred and mage rows rely on those zeros: a row that wants a building has to add it.
        landrec &l = land[prov_plain];
        l.owner = nat_a;
        l.fortowner = nat_a;
        l.fortnr = 1;
        l.lab = 0;
        l.temple = 0;
        l.domnation = -1;
        l.domstr = 0;
        highestslist = -1;
    }
    void TearDown() override
    {
        resetmonpaths();
        highestslist = -1;
    }

    // Where the type lands when asked for in the list mode and in the
    // failing mode.
    listed where(bool commander)
    {
        // Both modes fill the same global list, so it is restarted before each call and a lookup
        // sees just the latest answer.
        highestslist = -1;
        (commander ? slac : slau)(prov_plain, mon_recruit, commander ? sl_coms : sl_units);
        // A hit here settles the answer without asking the failing mode.
        if (slistfind(mon_recruit) >= 0)
            return now;
        highestslist = -1;
        (commander ? slac : slau)(prov_plain, mon_recruit, commander ? sl_comsno : sl_unitsno);
        return slistfind(mon_recruit) >= 0 ? failing : nowhere;
    }
};

// Positive values are cold and negative ones heat, so cold(-3) is heat 3. The scale cache has to
// be cleared after the write, or a cached older scale could still be used.
void cold(int v)
{
    land[prov_plain].scale[sc_cold] = int8_t(v);
    clearscalecache(prov_plain);
}

void attr(ukey k, int v) { addmonattr(mon_recruit, k, v); }

void dominion(int nat, int str)
{
    land[prov_plain].domnation = int16_t(nat);
    land[prov_plain].domstr = int8_t(str);
}

// Limits are tried from both sides: domrec 2 passes at dominion 2 and fails at 1.
TEST_F(CrossRecruit, RequirementsAgainstTheWorld)
{
    ASSERT_EQ(turn, 0);  // first month: the season leaves the cold scale alone
    struct row {
        const char *name;
        bool commander;
        // Held as a function so that the change is made inside the loop, after the world is
        // rebuilt, and not while the table is being filled.
        std::function<void()> setup;
        listed want;
    } rows[] = {
        {"no requirement", false, [] {}, now},
        {"heat lover at cold 2, its limit", false, [] { attr(ukey::heatrec, 8); cold(2); }, now},
        {"heat lover at cold 3", false, [] { attr(ukey::heatrec, 8); cold(3); }, failing},
        {"cold lover at heat 2, its limit", false, [] { attr(ukey::coldrec, 8); cold(-2); }, now},
        {"cold lover at heat 3", false, [] { attr(ukey::coldrec, 8); cold(-3); }, failing},
        {"dominion 2 of its own, enough", false, [] { attr(ukey::domrec, 2); dominion(nat_a, 2); }, now},
        {"dominion 1 of its own, too weak", false, [] { attr(ukey::domrec, 2); dominion(nat_a, 1); }, failing},
        {"a strong foreign dominion", false, [] { attr(ukey::domrec, 2); dominion(nat_b, 5); }, failing},
        {"the team leader's dominion counts as its own", false,
         [] {
             attr(ukey::domrec, 2);
             // This link is what lets the row pass. Without it nat_b's dominion is foreign and
             // fails even at strength 5, as in the row above.
             kingdom[nat_a].nationnr = int16_t(nat_b);
             dominion(nat_b, 3);
         },
         now},
        {"a witness of its own here", false,
         [] {
             attr(ukey::monpresentrec, mon_witness);
             mkunit(5, mon_witness, nat_a, prov_plain);
         },
         now},
        {"a witness of its own elsewhere", false,
         [] {
             attr(ukey::monpresentrec, mon_witness);
             // The same unit in prov_cave satisfies ownsmonrec further down, so the two attributes
             // differ in whether the place counts.
             mkunit(5, mon_witness, nat_a, prov_cave);
         },
         failing},
        {"a stranger's witness here", false,
         [] {
             attr(ukey::monpresentrec, mon_witness);
             mkunit(5, mon_witness, nat_b, prov_plain);
         },
         failing},
        {"a dead witness here", false,
         [] {
             attr(ukey::monpresentrec, mon_witness);
             mkunit(5, mon_witness, nat_a, prov_plain);
             // Owner and province still match here, so zero hit points alone make the witness not
             // count.
             unit[5].hp = 0;
         },
         failing},
        {"owning one anywhere", false,
         [] {
             attr(ukey::ownsmonrec, mon_witness);
             mkunit(5, mon_witness, nat_a, prov_cave);
         },
         now},
        {"owning none", false,
         [] {
             attr(ukey::ownsmonrec, mon_witness);
             // The unit stands in the very province, which shows that presence does not replace
             // ownership.
             mkunit(5, mon_witness, nat_b, prov_plain);
         },
         failing},
        {"sacred without a temple", false, [] { monster[mon_recruit].flags |= mf_holy; }, failing},
        {"sacred with a temple", false,
         [] {
             monster[mon_recruit].flags |= mf_holy;
             land[prov_plain].temple = 1;
         },
         now},
        {"sacred but needing no temple", false,
         [] {
             monster[mon_recruit].flags |= mf_holy;
             // A value of -1 waives the temple that the holy flag would otherwise demand.
             attr(ukey::reqtemple, -1);
         },
         now},
        {"needs a laboratory it lacks", false, [] { attr(ukey::reqlab, 1); }, failing},
        {"a mage without a laboratory", true, [] { addmonpath(mon_recruit, 0, 1); }, failing},
        {"a mage with a laboratory", true,
         [] {
             // One level in path 0 is enough to make a commander need a laboratory, with no reqlab
             // set.
             addmonpath(mon_recruit, 0, 1);
             land[prov_plain].lab = 1;
         },
         now},
        {"a captain without magic needs no laboratory", true, [] {}, now},
        {"a mage that needs no laboratory", true,
         [] {
             addmonpath(mon_recruit, 0, 1);
             attr(ukey::reqlab, -1);
         },
         now},
        {"past the realm's limit", false, [] { attr(ukey::reclimit, -1); }, nowhere},
    };
    for (const row &r : rows) {
        // The framework runs SetUp once for the whole test, so it is called again by hand.
        // Otherwise attributes, units and buildings of earlier rows would pile up and decide later
        // ones.
        SetUp();
        r.setup();
        EXPECT_EQ(where(r.commander), r.want) << r.name;
    }
}

}  // namespace
