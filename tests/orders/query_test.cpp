// The rule questions asked before an order is chosen: entering a site,
// forging, building a fort, calling a god, expiring contracts, the army's
// reach by land and by sea.
#include "ofx.h"

#include <string>

#include "media/sprite/sprstore.h"
#include "orders/orderquery.h"
#include "world/armies/hostorder.h"
#include "world/armies/moveflags.h"
#include "world/orders/orderrules.h"
#include "world/provinces/sites.h"
#include "world/tables/worldrecs.h"
#include "world/orders/reaches.h"
#include "world/orders/infolevel.h"
#include "runtime/log.h"

using namespace ofx;

namespace {

constexpr int site_gate = 900;   // a Fire summoning site of level 2 summons
constexpr int site_plain = 901;  // gives gold only

class Query : public OrderWorld {
protected:
    void SetUp() override
    {
        OrderWorld::SetUp();
        clearsite(site_gate);
        setsitename(site_gate, "Ember Well");
        site[site_gate].path = 0;
        setsiteattr(site_gate, static_cast<nkey>(550), 30, 0);
        setsiteattr(site_gate, static_cast<nkey>(341), 30, 0);
        clearsite(site_plain);
        setsitename(site_plain, "Salt Lick");
        setsiteattr(site_plain, static_cast<nkey>(13), 50, 0);
        land[home].sites[0] = site_gate;
        land[home].sites[1] = site_plain;
        land[home].siteknown[nat_a][0] = 1;
        land[home].siteknown[nat_a][1] = 1;
    }
};

}  // namespace

TEST_F(Query, EnteringASite)
{
    com[mage].path[0] = 2;
    EXPECT_EQ(ces(mage, 0), 1);
    EXPECT_EQ(ces(mage, 1), 0);  // nothing to enter
    EXPECT_EQ(ces(mage, 2), 0);  // an empty slot
    com[mage].path[0] = 1;
    EXPECT_EQ(ces(mage, 0), -3);  // level 2 summons need Fire 2
    com[mage].path[0] = 0;
    EXPECT_EQ(ces(mage, 0), -1);
    com[mage].path[0] = 2;
    mkmage(1, home);
    com[1].hostorder = ho_entersite;
    com[1].orderarg[0] = 0;
    EXPECT_EQ(ces(mage, 0), -2);
    com[1].orderarg[0] = 3;
    EXPECT_EQ(ces(mage, 0), 1);
    land[home].siteknown[nat_a][0] = 0;
    EXPECT_EQ(ces(mage, 0), 0);  // a site A does not know of
    land[home].fortowner = nat_b;
    EXPECT_EQ(ces(mage, 0), -3);
    EXPECT_EQ(ces(-1, 0), 0);
}

using QueryDeath = Query;

TEST_F(QueryDeath, SiteSlotPastElevenStops)
{
    nocrashbox = 1;
    EXPECT_EXIT(ces(mage, 12), testing::ExitedWithCode(1), "ces: bad sitenr");
    EXPECT_EXIT(boatmove(mage, 1990, home), testing::ExitedWithCode(1), "boatmove: bad from");
    EXPECT_EXIT(mapmove(MAXCOMS, home, 0), testing::ExitedWithCode(1), "mapmove: bad cnr");
    com[mage].unr = -1;
    EXPECT_EXIT(mapmove(mage, home, 0), testing::ExitedWithCode(1), "mapmove: bad unr");
}

TEST_F(Query, ForgingCostsAndRefusals)
{
    // A base cost of 10 at 80 percent off or more is 2; a cost of 5 is 1.
    mkitem(80, "Ember Crown", 0, 2, 3, 1);
    com[mage].path[0] = 2;
    com[mage].path[3] = 1;
    addmonattr(mon_mage, ukey::forgebonus, 95);
    EXPECT_EQ(canforge(mage, 80), 1);
    EXPECT_EQ(forgecost1, 2);
    EXPECT_EQ(forgecost2, 1);
    // The refusals, each alone.
    struct refusal {
        const char *name;
        void (*make)();
        int want;
    } rows[] = {
        {"path level too low", [] { item[80].mainlevel = 3; }, -1},
        {"unique item in play", [] { item[80].constlevel = 4; itemsinplay[80] = 1; }, -2},
        {"not enough gems", [] { kingdom[nat_a].gems[3] = 0; }, -3},
        {"restricted", [] { additemattr(80, static_cast<ukey>(278), nat_b); }, -4},
        {"lacks the second path", [] { com[mage].path[3] = 0; }, -5},
        {"construction too low", [] { spellstuff[nat_a].reslevel[3] = 0; }, -6},
    };
    for (const refusal &r : rows) {
        SetUp();
        mkitem(80, "Ember Crown", 0, 2, 3, 1);
        com[mage].path[0] = 2;
        com[mage].path[3] = 1;
        spellstuff[nat_a].reslevel[3] = 9;
        r.make();
        EXPECT_EQ(canforge(mage, 80), r.want) << r.name;
    }
    EXPECT_EQ(canforge(-1, 80), 0);
}

TEST_F(Query, FortsByLevelSeaAndCold)
{
    struct row {
        int era;
        uint32_t bits;
        int want;
    } rows[] = {
        {0, 1u << 6, 1}, {0, 1u << 7, -2}, {1, 1u << 7, 1}, {1, 1u << 8, -2},
        {2, 1u << 8, 1}, {2, 1u << 9, -2}, {3, 1u << 9, 1}, {3, 0, -2}, {4, 0, 1},
    };
    for (const row &r : rows) {
        gameinfo.era = static_cast<int16_t>(r.era);
        fort[fort_tower].fortflags = r.bits;
        EXPECT_EQ(canbuildbuilding(nat_a, fort_tower, -1, -1), r.want) << r.era;
    }
    gameinfo.era = 1;
    fort[fort_tower].fortflags = (1u << 6) | (1u << 5);
    EXPECT_EQ(canbuildbuilding(nat_a, fort_tower, sea, -1), -3);
    EXPECT_EQ(canbuildbuilding(nat_a, fort_tower, home, -1), 1);
    fort[fort_tower].fortflags = (1u << 6) | (1u << 16);
    EXPECT_EQ(canbuildbuilding(nat_a, fort_tower, home, -1), -4);
    EXPECT_EQ(canbuildbuilding(nat_a, fort_tower, sea, -1), 1);
    fort[fort_tower].fortflags = (1u << 6) | (1u << 19);
    EXPECT_EQ(canbuildbuilding(nat_a, fort_tower, home, -1), -5);
    land[home].scale[2] = 2;
    clearscalecache(home);
    EXPECT_EQ(canbuildbuilding(nat_a, fort_tower, home, -1), 1);
    EXPECT_EQ(canbuildbuilding(-1, fort_tower, home, -1), -1);
    EXPECT_EQ(canbuildbuilding(nat_a, 0, home, -1), -1);
}

TEST_F(Query, CallingAPretender)
{
    // B's pretender lies dead; A is on B's team.
    mkmage(3, rival, nat_b);
    unit[103].flags2 |= 1ull << 10;
    unit[103].hp = 0;
    kingdom[nat_b].god = 3;
    kingdom[nat_a].nationnr = nat_b;
    kingdom[nat_b].nationnr = nat_b;
    EXPECT_EQ(godavail(nat_b, nat_b), 1);
    EXPECT_EQ(godavail(nat_a, nat_b), 1);  // not a disciple game
    dominion[nat_b].prison = 1;
    EXPECT_EQ(godavail(nat_b, nat_b), 0);  // still dormant
    dominion[nat_b].prison = 0;
    unit[103].hp = 10;
    EXPECT_EQ(godavail(nat_b, nat_b), 0);  // alive: nothing to call
    EXPECT_EQ(godavail(nat_c, nat_b), 0);  // another team
    EXPECT_EQ(godavail(nat_b, 500), 0);
}

TEST_F(Query, ContractsThatEndNextMonth)
{
    for (mercrec &m : merc) m.boss = -1;
    mkmage(4, home, nat_a);
    mkmage(5, home, nat_a);
    merc[0].boss = 4;
    merc[0].mterm[0] = nat_a;
    merc[0].mterm2[0] = 1;
    merc[1].boss = 5;
    merc[1].mterm[0] = nat_a;
    merc[1].mterm2[0] = 2;
    EXPECT_EQ(expiringmercs(nat_a), 1);
    kingdom[nat_a].mercval[0] = 40;  // a new bid is in
    EXPECT_EQ(expiringmercs(nat_a), 0);
    EXPECT_EQ(expiringmercs(-1), 0);
}

TEST(IsqrtUp, SmallestRoot)
{
    for (auto [a, want] : {std::pair{0, 0}, {1, 1}, {2, 2}, {624, 25}, {625, 25}, {626, 26},
                           {100000000, 10000}, {2000000000, 10000}})
        EXPECT_EQ(isqrtup(a), want) << a;
}

TEST_F(Query, BoatReachesNextToTheStart)
{
    // home - sea - rival: both coasts; far lies inland behind the rival.
    EXPECT_EQ(seareach(home, 0, sea), 1);
    EXPECT_EQ(seareach(home, 0, rival), 0);
    EXPECT_EQ(seareach(home, 1, rival), 1);
    EXPECT_EQ(boatmove(mage, home, rival), 1);
    EXPECT_EQ(boatmove(mage, home, home), 0);
    EXPECT_EQ(boatmove(mage, home, far), 0);  // not a coast
    // A coast next to the start is reached over the sea's shore at once.
    mkland(6, nat_a);
    fxcommon::linkprovs(6, sea);
    fxcommon::linkprovs(6, home);
    EXPECT_EQ(boatmove(mage, home, 6), 1);
    gameinfo.saildist = 0;
    EXPECT_EQ(boatmove(mage, home, rival), 0);
    gameinfo.saildist = 2;
}

TEST_F(Query, MapMoveToANeighbour)
{
    EXPECT_EQ(mapmove(mage, field, 0), 1);
    EXPECT_EQ(mapmove(mage, home, 0), 1);
    EXPECT_EQ(mapmove(mage, 0, 0), 0);
    unit[100].lnr = 0;
    EXPECT_EQ(mapmove(mage, field, 0), 0);
}

namespace {

// The log of one call at debug level 2.
template <class F>
std::string logof(F call, int *result)
{
    const int was = debuglevel;
    debuglevel = 2;
    testing::internal::CaptureStdout();
    *result = call();
    debuglevel = was;
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST_F(Query, AnImmobileArmyLeavesItsImmobileUnitsBehind)
{
    mkmon(mon_soldier);
    monster[mon_soldier].mapmove = 0;
    com[mage].squad[0] = 4001;
    fxcommon::baseunit(200, mon_soldier, 10, home, nat_a);
    fxcommon::unlinkunit(unit[200]);
    unit[200].squad = 4001;
    fxcommon::baseunit(201, mon_mage, 10, home, nat_a);
    fxcommon::unlinkunit(unit[201]);
    unit[201].squad = 4001;
    EXPECT_EQ(mapmove(mage, field, 0), 1);
    EXPECT_EQ(unit[200].squad, -1);
    EXPECT_EQ(unit[201].squad, 4001);
    // A commander who cannot move himself stays put whatever he sheds.
    monster[mon_mage].mapmove = 0;
    EXPECT_EQ(mapmove(mage, field, 0), 0);
}

TEST_F(Query, FrozenSeaAndUnknownPathsRefuseWithTheirLines)
{
    monster[mon_mage].flags |= mf_amphibian;
    int r = -1;
    EXPECT_EQ(logof([] { return mapmove(mage, sea, 0); }, &r).find("sea is frozen"),
              std::string::npos);
    EXPECT_EQ(r, 1);
    fxcommon::worldench(ench_frozenseas);
    const std::string frozen = logof([] { return mapmove(mage, sea, 0); }, &r);
    EXPECT_EQ(r, 0);
    EXPECT_NE(frozen.find("sea is frozen"), std::string::npos) << frozen;
    highestench = -1;
    // Whatever lies beside one's own land is seen; a province past a
    // neighbour nobody holds, never visited, is not.
    constexpr int beyond = 6;
    mkland(beyond, 0);
    land[beyond].knows[nat_a] = 0;
    fxcommon::linkprovs(field, beyond);
    land[field].owner = land[field].fortowner = 0;
    land[field].knows[nat_a] = 0;
    clearinfocache();
    const std::string unknown = logof([] { return mapmove(mage, beyond, 0); }, &r);
    EXPECT_EQ(r, 0);
    EXPECT_NE(unknown.find("no known path exists"), std::string::npos) << unknown;
}

TEST_F(Query, AnArmyThatCanSailGoesByBoat)
{
    // The rival's coast lies beyond the sea, out of a walker's reach.
    int r = -1;
    logof([] { return mapmove(mage, rival, 0); }, &r);
    EXPECT_EQ(r, 0);
    addmonattr(mon_mage, ukey::cansail, 1);
    addmonattr(mon_mage, ukey::sailspace, 10);
    const std::string boat = logof([] { return mapmove(mage, rival, 0); }, &r);
    EXPECT_EQ(r, 1);
    EXPECT_NE(boat.find("ok by boat"), std::string::npos) << boat;
}

TEST_F(Query, TerritoryLinksCrossTheTeamsSea)
{
    // far holds a fort of A behind the rival; the sea is nobody's.
    land[far].fortnr = 1;
    EXPECT_EQ(connectedto(nat_a, home, 1, 0, 0), 1);  // its own fort
    land[home].fortnr = 0;
    EXPECT_EQ(connectedto(nat_a, home, 1, 0, 0), 0);
    land[rival].owner = nat_a;  // the way by land opens
    EXPECT_EQ(connectedto(nat_a, home, 1, 0, 0), 0);  // still the sea between
    nation[nat_a].attrkey[0] = 264;
    nation[nat_a].attrval[0] = 1;
    nation[nat_a].attrkey[1] = 0;
    EXPECT_EQ(connectedto(nat_a, home, 1, 0, 0), 1);
    land[rival].owner = nat_b;
    EXPECT_EQ(connectedto(nat_a, home, 1, 0, 0), 0);
    land[sea].owner = nat_a;  // a sea province of the team is passable
    land[rival].owner = nat_a;
    nation[nat_a].attrkey[0] = 0;
    EXPECT_EQ(connectedto(nat_a, home, 1, 0, 0), 1);
    EXPECT_EQ(connectedto(-1, home, 1, 0, 0), 0);
}

TEST_F(Query, SiteClassesAndTheNearestProvince)
{
    EXPECT_EQ(siteclass(site_plain), 0);
    EXPECT_EQ(siteclass(site_gate), 2);
    setsiteattr(site_plain, static_cast<nkey>(11), 40, 0);  // recruits
    EXPECT_EQ(siteclass(site_plain), 1);
    setsiteattr(site_plain, static_cast<nkey>(62), 10, 0);  // cheaper research
    EXPECT_EQ(siteclass(site_plain), 4);
    EXPECT_EQ(siteclass(-1), 0);
    for (int l = 1; l <= highestland; l++) {
        landmap[l].x = static_cast<int16_t>(100 * l);
        landmap[l].y = 50;
    }
    EXPECT_EQ(nearestprov(290, 60), 3);
    EXPECT_EQ(nearestprov(250, 50), 2);  // the first of two as near
    EXPECT_EQ(nearestprov(-1, 5), -1);
    EXPECT_EQ(nearestprov(30000, 30000), -1);  // nothing nearer than 9999
    char buf[100] = "stale";
    comordersummary(mage, buf, sizeof buf);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(sitesprite(-1), 0);
}

// A site's map icon comes from its path's group of the site icons, by its
// level or its own icon number: sites of two paths never share a picture.
TEST(SiteSprite, EachPathHasAGroupOfItsOwn)
{
    initsprites(VRN_BUILD_DATA);
    const siterec keep[3] = {site[1], site[2], site[3]};
    struct row {
        int path, level, icon;
        int label, offset;  // expected: the first sprite of this label of file 36, plus the offset
    };
    const row rows[] = {
        {0, 0, -1, 1, 0}, {0, 3, -1, 1, 3}, {4, 2, -1, 5, 2}, {9, 1, -1, 10, 1},
        {-1, 0, -1, 1, 0},  // no path: the first group
        {12, 7, -1, 10, 3},  // clamped
        {3, 0, 2, 4, 2},    // its own icon number counts from its path's group
    };
    for (const row &r : rows) {
        site[1] = siterec{};
        site[1].path = static_cast<int16_t>(r.path), site[1].level = static_cast<int16_t>(r.level);
        site[1].icon = static_cast<int16_t>(r.icon);
        EXPECT_EQ(sitesprite(1), sprlabel(36, r.label) + r.offset) << r.path << " " << r.level;
    }
    // Two paths, one level: the pictures differ.
    site[2] = siterec{}, site[3] = siterec{};
    site[2].path = 2, site[3].path = 6, site[2].icon = site[3].icon = -1;
    const int a = sitesprite(2), b = sitesprite(3);
    ASSERT_NE(a, b);
    fetchspr(36, a, 0), fetchspr(36, b, 0);
    int differ = 0;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) differ += GetSpritePix(36, a, x, y) != GetSpritePix(36, b, x, y);
    EXPECT_GT(differ, 10);
    for (int i = 0; i < 3; i++) site[i + 1] = keep[i];
}
