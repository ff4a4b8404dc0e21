// The nation description's texts: where a recruitable can be raised, the
// buildings line, the scale and blessing bonuses, and the recruitables
// collected and sorted as the box shows them.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "newgame/nationtext/nationtext.h"
#include "runtime/log.h"
#include "tests/newgame/pretender/pretenderfix.h"
#include "tests/world/fixture_preds.h"
#include "world/nations/nation.h"
#include "world/provinces/recruit.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/units/monpath.h"

namespace pfx {
namespace {

// The four numbers must stay consecutive, because SetUp makes the types with a loop from m_a to
// m_d.
constexpr int m_a = mon_spare, m_b = mon_spare + 1, m_c = mon_spare + 2, m_d = mon_spare + 3;
constexpr int startsite = 1390;

// Nation, site and monster tables are global, so each test starts from a cleared copy of what it
// writes. Tests give a nation its recruits through nationattr, reclist or a start site, then read
// the result back as text or as collected lists.
class NationText : public PredFixture {
protected:
    void SetUp() override
    {
        PredFixture::SetUp();
        for (int n : {nat_a, nat_b}) {
            cleardesign(n, 2);
            std::memset(nation[n].attrkey, 0, sizeof nation[n].attrkey);
            // The list ends at the first -1, so one at entry 0 makes it empty whatever stands
            // behind it.
            natreclist[n][0] = -1;
            nation[n].era = 1;
        }
        for (int m = m_a; m <= m_d; m++) mkmon(m, "Reedman");
        clearsite(startsite);
    }
    void TearDown() override
    {
        // The lists and the site would otherwise outlive the suite, since they are globals and not
        // fixture members.
        for (int n : {nat_a, nat_b}) natreclist[n][0] = -1;
        clearsite(startsite);
    }
    static std::string loc(int n, int type)
    {
        char buf[200];
        // The text is written into the local buffer and returned as a std::string, so EXPECT_EQ
        // compares characters, not pointers, and nothing refers to the buffer afterwards.
        reclocationtext(n, type, buf, sizeof buf);
        return buf;
    }
    // Replaces the whole list and closes it with -1. Negative entries open a section: {-3, m_b}
    // puts m_b in section -3. The length is not checked, so the entries plus the end mark must fit
    // the nation's row.
    static void reclist(int n, std::initializer_list<int> entries)
    {
        int i = 0;
        for (int e : entries) natreclist[n][i++] = e;
        natreclist[n][i] = -1;
    }
};

// A nation's ordinary fort recruits carry no text; the other kind of fort
// is named, for land and underwater nations alike.
TEST_F(NationText, OrdinaryFortRecruitsShowNoLocation)
{
    // Land and underwater nations mirror each other: attribute 164 is silent for the first and
    // named for the second, and 187 the other way round.
    const struct {
        bool uw;
        int how;  // 0 the recruit list, 164 landrec, 187 uwrec
        const char *text;
    } rows[] = {
        {false, 0, ""},
        {false, 164, ""},
        {false, 187, "can be recruited in underwater forts"},
        {true, 0, ""},
        {true, 187, ""},
        {true, 164, "can be recruited in land forts"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "uw " << r.uw << " how " << r.how);
        // Each row must stand alone. If 164 from the second row stayed, the third would hold 164
        // and 187 together and read as both land and underwater forts.
        std::memset(nation[nat_a].attrkey, 0, sizeof nation[nat_a].attrkey);
        natreclist[nat_a][0] = -1;
        // Attribute 293 makes the nation an underwater one, which swaps the kind of fort that
        // counts as ordinary.
        if (r.uw) nationattr(nat_a, 293, 1);
        if (r.how == 0) reclist(nat_a, {m_a});
        else nationattr(nat_a, r.how, m_a);
        EXPECT_EQ(loc(nat_a, m_a), r.text);
    }
}

TEST_F(NationText, PlacesOtherThanTheOrdinaryFortsAreNamed)
{
    // Capital only: the start site raises it.
    clearsite(startsite);
    setsiteattr(startsite, static_cast<nkey>(11), m_a, 0);
    // Attribute 52 names the nation's start site, which ties the recruit put on that site to this
    // nation.
    nationattr(nat_a, 52, startsite);
    EXPECT_EQ(loc(nat_a, m_a), "can only be recruited in the capital");
    // Non-fort provinces: the list's section -3.
    reclist(nat_a, {-3, m_b});
    EXPECT_EQ(loc(nat_a, m_b), "can be recruited in non-fort provinces");
    // Only the forests: forestrec.
    nationattr(nat_a, 294, m_c);
    EXPECT_EQ(loc(nat_a, m_c), "can only be recruited in non-fort forests");
    // Both land and underwater forts.
    nationattr(nat_a, 164, m_d);
    // With 164 already set, this gives m_d both kinds of fort. On a land nation 187 alone would
    // name only the underwater ones.
    nationattr(nat_a, 187, m_d);
    EXPECT_EQ(loc(nat_a, m_d), "can be recruited in both land and underwater forts");
    // Nowhere at all.
    EXPECT_EQ(loc(nat_b, m_d), "cannot be recruited anywhere");
    // Forests and swamps have their row; forests and wastes have none.
    nationattr(nat_a, 296, m_c);
    // Attribute 294 for m_c is still set from above, so 296 adds a second terrain to the first and
    // the text has to cover the pair.
    EXPECT_EQ(loc(nat_a, m_c), "can only be recruited in non-fort forests and swamps");
    // Clears 296 as well as 294. Without this the next check would see three terrains instead of
    // the pair that has no row.
    std::memset(nation[nat_a].attrkey, 0, sizeof nation[nat_a].attrkey);
    nationattr(nat_a, 294, m_c);
    nationattr(nat_a, 300, m_c);
    // A combination without its own row falls back to this general wording instead of an empty
    // text.
    EXPECT_EQ(loc(nat_a, m_c), "terrain restrictions");
    debuglevel = 2;
    // Keeps whatever is printed at the raised debug level out of the test's output. The level goes
    // back to 0 before the check, so a failing comparison cannot leave it raised.
    testing::internal::CaptureStdout();
    const std::string withmask = loc(nat_a, m_c);
    testing::internal::GetCapturedStdout();
    debuglevel = 0;
    // At debug level 2 the fallback also shows its terrain mask in hexadecimal. 0x90 is 0x80 +
    // 0x10, two bits for the two terrains set above.
    EXPECT_EQ(withmask, "terrain restrictions [0x90]");
}

TEST_F(NationText, CoastalAndUnderwaterFortsReadByTheNationsKind)
{
    reclist(nat_a, {-5, m_a});  // coastal forts
    nationattr(nat_a, 187, m_a);
    // For a land nation the underwater fort is the unusual one, so it is named along with the
    // coastal fort.
    EXPECT_EQ(loc(nat_a, m_a), "can be recruited in underwater and coastal forts");
    // The recruits stay the same and only the nation's kind changes. Attribute 187 now means its
    // ordinary forts and drops out of the text, which leaves the coastal forts as an addition,
    // hence "also".
    nationattr(nat_a, 293, 1);
    EXPECT_EQ(loc(nat_a, m_a), "can also be recruited in coastal forts");
}

TEST_F(NationText, ExactlyAHundredCommandersListTheFirstHundred)
{
    constexpr int first = 1000;
    // The types made from 1000 on may raise lastmonster, so the old value is kept and put back at
    // the end.
    const int keep = lastmonster;
    // 101 commanders are one more than the list holds, so the last of them, type 1100, meets a
    // full list.
    for (int k = 0; k < 101; k++) {
        mkmon(first + k, "Warden");
        nationattr(nat_a, 163, first + k);  // landcom
    }
    // One unit beside the commanders shows that the overflow does not run into the unit list.
    nationattr(nat_a, 164, m_a);
    natrecruits r;
    collectrecruits(nat_a, &r);
    EXPECT_EQ(r.ncoms, NATRECLIST);
    // ASSERT stops at the first wrong entry instead of reporting up to a hundred of them.
    for (int k = 0; k < NATRECLIST; k++) ASSERT_EQ(r.coms[k], first + k);
    EXPECT_EQ(r.nunits, 1);
    EXPECT_EQ(r.units[0], m_a);
    // The commander who found no room is dropped, not moved over to the special ones.
    EXPECT_EQ(r.nspecialcoms, 0);
    EXPECT_EQ(r.nspecialunits, 0);
    // These types lie outside the ones SetUp makes anew, so they have to be wiped here or later
    // tests would find them.
    for (int k = 0; k < 101; k++) std::memset(&monster[first + k], 0, sizeof monster[first + k]);
    lastmonster = keep;
}

TEST_F(NationText, RecruitsOutsideTheOrdinaryPlacesAreSpecial)
{
    nationattr(nat_a, 164, m_a);   // land forts: regular
    nationattr(nat_a, 294, m_b);   // forest provinces only: special
    nationattr(nat_a, 163, m_c);   // land fort commander
    nationattr(nat_a, 295, m_d);   // forest commander: special
    natrecruits r;
    collectrecruits(nat_a, &r);
    // The counts are asserted before the entries are read, as an entry means something only when
    // its count covers it.
    ASSERT_EQ(r.nunits, 1);
    EXPECT_EQ(r.units[0], m_a);
    ASSERT_EQ(r.nspecialunits, 1);
    EXPECT_EQ(r.specialunits[0], m_b);
    ASSERT_EQ(r.ncoms, 1);
    EXPECT_EQ(r.coms[0], m_c);
    ASSERT_EQ(r.nspecialcoms, 1);
    EXPECT_EQ(r.specialcoms[0], m_d);
}

TEST_F(NationText, UnitsSortByCostSacredLastAndSeaTypesLastWhenAsked)
{
    // The sacred type costs 20, between the plain 10 and 30, so its last place can come only from
    // being sacred and not from its price.
    monster[m_a].gcost = 30;
    monster[m_b].gcost = 10;
    monster[m_c].gcost = 20;
    monster[m_c].flags |= mf_holy;
    monster[m_d].gcost = 5;
    monster[m_d].flags |= mf_amphibian;
    int list[4] = {m_a, m_b, m_c, m_d};
    // With 0 as the last argument being amphibian does not matter: 5, 10 and 30 come in order of
    // cost, then the sacred type at 20.
    sortunittypes(list, 4, 0);
    EXPECT_EQ(list[0], m_d);
    EXPECT_EQ(list[1], m_b);
    EXPECT_EQ(list[2], m_a);
    EXPECT_EQ(list[3], m_c) << "a sacred type sorts after the plain ones";
    // With 1 the amphibian moves from first to last although it is the cheapest, past even the
    // sacred type. The whole order becomes m_b, m_a, m_c, m_d.
    sortunittypes(list, 4, 1);
    EXPECT_EQ(list[3], m_d) << "an amphibian sorts last among the special ones of nations 19 and 66";
    EXPECT_EQ(list[2], m_c);
}

TEST_F(NationText, CommandersSortLeadersMagesAndStartSiteCommandersLast)
{
    // Equal costs leave the order to the additions for leadership, magic and the start site.
    for (int m : {m_a, m_b, m_c, m_d}) monster[m].gcost = 40;
    monster[m_a].flags2 |= m2_noleader;  // a scout: no 500
    addmonpath(m_b, 9, 1);               // a priest: 500 + 1000
    addmonpath(m_c, 0, 1);               // a mage: 500 + 2000
    setsiteattr(startsite, static_cast<nkey>(12), m_d, 0);
    nationattr(nat_a, 52, startsite);    // raised at the capital's site: 500 + 10000
    // The list starts in exactly the reverse of the expected order, so a sort that moved nothing
    // would fail.
    int list[4] = {m_d, m_c, m_b, m_a};
    sortcomtypes(nat_a, list, 4, 0);
    EXPECT_EQ(list[0], m_a);
    EXPECT_EQ(list[1], m_b);
    EXPECT_EQ(list[2], m_c);
    EXPECT_EQ(list[3], m_d);
}

TEST_F(NationText, ScaleAndBlessBonusesInTheirOrder)
{
    char buf[300];
    // The result is the number of bonuses written. With none the buffer is still made an empty
    // string.
    EXPECT_EQ(scalebonustext(nat_a, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    nationattr(nat_a, 642, 2);   // moreheat
    nationattr(nat_a, 640, -1);  // less order
    nationattr(nat_a, 330, 1);   // fire bless bonus
    nationattr(nat_a, 329, 2);   // bless points
    // The text follows a fixed order and not the order of the calls: the Turmoil part was set
    // second and comes first. A negative value under 640 is shown as a positive one for the
    // opposite scale.
    EXPECT_EQ(scalebonustext(nat_a, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Turmoil limit +1, Heat limit +2, Fire bless points +1, Bless points +2");
}

TEST_F(NationText, BuildingsByFortEraCostsAndTemples)
{
    // The wording follows the distance between fort era and nation era: 2 against 1 is Advanced, 3
    // against 1 Highly Advanced, 1 against 2 Primitive, 1 against 3 Very Primitive. A fortera of
    // -1 leaves attribute 351 unset, and 0 in buildfort or extra leaves that attribute out.
    const struct {
        int era, fortera, buildfort, extra, value;
        const char *text;
    } rows[] = {
        {1, -1, 0, 0, 0, "Standard Forts"},
        {2, 1, 0, 0, 0, "Primitive Forts"},
        {3, 1, 0, 0, 0, "Very Primitive Forts"},
        {1, 2, 0, 0, 0, "Advanced Forts"},
        {1, 3, 0, 0, 0, "Highly Advanced Forts"},
        {2, 1, 11, 0, 0, "Primitive Fortified Cities"},
        {1, -1, 15, 0, 0, "Giant Forts"},
        {1, -1, 0, 352, 20, "Standard Forts (20% more expensive)"},
        {1, -1, 0, 133, 400, "Standard Forts, temples cost 400"},
        {1, -1, 0, 308, 6, "Standard Forts, temples produce nature gems"},
        {1, -1, 0, 709, 2, "Standard Forts, capital reduces heat scale deaths by 2 steps"},
        {1, -1, 0, 707, 1, "Standard Forts, forts reduce heat scale deaths by 1 step"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        // Attributes of the row before would add their own clause to the text, such as a temple
        // cost.
        std::memset(nation[nat_a].attrkey, 0, sizeof nation[nat_a].attrkey);
        nation[nat_a].era = static_cast<int16_t>(r.era);
        if (r.fortera >= 0) nationattr(nat_a, 351, r.fortera);
        if (r.buildfort) nationattr(nat_a, 354, r.buildfort);
        if (r.extra) nationattr(nat_a, r.extra, r.value);
        EXPECT_STREQ(buildingstext(nat_a), r.text);
    }
    // Nation 0 gives an empty string and not a null pointer, which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(buildingstext(0), "");
}

}  // namespace
}  // namespace pfx
