// Commanders' works of the month: scale-changing powers, the Enter Site
// order on an empty slot, scrying sites, the throne killers and the
// creatures the orders raise or call.
#include "host/world/works.h"

#include <algorithm>
#include <iterator>

#include "host/phases/phases.h"
#include "units/unitfx.h"
#include "tests/host/world/monthfix.h"
#include "world/armies/hostorder.h"
#include "world/armies/commagic.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"

using namespace mfix;

namespace {

class Works : public Month {};

TEST_F(Works, ScalePowersStopAtTheEnds)
{
    const struct {
        int v, dir, chance;
    } rows[] = {{5, 1, 0}, {-5, -1, 0}, {2, 1, 50}, {3, 1, 25}, {4, 1, 12}, {-3, -1, 25}, {-4, -1, 12},
                {-2, -1, 50}, {-5, 1, 50}, {5, -1, 50}};
    for (const auto &r : rows) {
        for (int seed = 1; seed <= 30; seed++) {
            land[3].scale[1] = int8_t(r.v);
            setgamernd(seed);
            const bool moves = r.chance > 0 && rndnpeek(100) < r.chance;
            EXPECT_EQ(changescale(3, 1, r.dir), moves ? 1 : 0) << r.v << " " << r.dir;
            EXPECT_EQ(land[3].scale[1], moves ? r.v + r.dir : r.v) << r.v << " " << r.dir;
        }
    }
}

TEST_F(Works, AnEmptySiteEnteredFirstCostsTheNationItsLaterWorks)
{
    mkcom(0, 0, MAN, 2, NAT, ho_entersite);
    com[0].orderarg[0] = 0;  // slot 0 of Vale 2 is empty
    const int later = mkcom(1, 1, MAN, 3, NAT, ho_unify);
    const int ally = mkcom(2, 2, MAN, 4, ALLY, ho_unify);
    earlycomstuff();
    comstuff();
    EXPECT_EQ(com[later].hostorder, ho_unify);
    EXPECT_EQ(com[ally].hostorder, 0);
    // Once the enterer stands down, the later commander works.
    com[0].hostorder = 0;
    comstuff();
    EXPECT_EQ(com[later].hostorder, 0);
}

// A throne of level 1 of the test's own in Vale 4, held by RIVAL, with the
// province's other byte fields set to what a province carries in play: a
// throne's power is told by its site, not by those.
class Thrones : public Month {
protected:
    static constexpr int THRONE = 61, SECOND = 62;
    void SetUp() override
    {
        Month::SetUp();
        for (int s : {THRONE, SECOND}) clearsite(s);
        setsitename(THRONE, "Fixture Seat");
        setsitename(SECOND, "Fixture Bench");
        site[THRONE].rarity = 11;  // a throne of level 1
        site[SECOND].rarity = 12;  // one of level 2
        addfeatnr(4, THRONE, 0);
        land[4].owner = land[4].fortowner = RIVAL;
        land[4].claimed = RIVAL;
        land[4].lbyte1 = 25;  // the province's starting defence
    }
    static int throneword() { return land[4].lval3 & thronemask; }
    static bool saidto(int nat, const char *text) { return msgs(nat).find(text) != std::string::npos; }
};

TEST_F(Thrones, AFarThroneKillReachingExactlyAHundredDestroysTheThrone)
{
    ASSERT_EQ(throneword(), 1);
    land[4].landattrkey[0] = 2;
    land[4].landattrval[0] = 60;
    setmonattr(BEAST, static_cast<ukey>(629), 40);
    mkcom(0, 0, BEAST, 4, NAT);
    comstuff();
    EXPECT_EQ(throneword(), 0);
    EXPECT_EQ(land[4].sites[0], 0);
    EXPECT_EQ(land[4].landattrval[0], 0);
    EXPECT_EQ(land[4].claimed, 0) << "nobody holds a claim on a broken throne";
    EXPECT_EQ(land[4].lbyte1, 25);
    for (int n : {NAT, ALLY, RIVAL})
        EXPECT_TRUE(saidto(n, "Fixture Seat has been destroyed by Leader0 the Fixture Beast. Ascension is now easier.")) << n;
}

TEST_F(Thrones, BelowAHundredTheThroneOnlyStartsToDissolve)
{
    setmonattr(BEAST, static_cast<ukey>(629), 40);
    mkcom(0, 0, BEAST, 4, NAT);
    comstuff();
    EXPECT_EQ(throneword(), 1);
    EXPECT_EQ(land[4].sites[0], THRONE);
    EXPECT_EQ(land[4].claimed, RIVAL);
    EXPECT_TRUE(saidto(RIVAL, "Fixture Seat is starting to dissolve from the presence of Leader0 the Fixture Beast."))
        << msgs(RIVAL);
    EXPECT_FALSE(saidto(NAT, "dissolve"));
}

// Without a throne site the far throne killer finds nothing to dissolve,
// whatever the province's other bytes hold.
TEST_F(Thrones, NoThroneNothingDissolves)
{
    removesite(4, THRONE);
    land[4].lbyte1 = 7;
    setmonattr(BEAST, static_cast<ukey>(629), 100);
    mkcom(0, 0, BEAST, 4, NAT);
    comstuff();
    EXPECT_EQ(land[4].landattrkey[0], 0);
    EXPECT_EQ(land[4].lbyte1, 7);
    EXPECT_EQ(countmsgs("dissolve"), 0);
    EXPECT_EQ(countmsgs("destroyed"), 0);
}

// The throne killer breaks a throne only where his nation holds the fort,
// and only by his chance; a second throne of the province stands, its level
// and its claim with it.
TEST_F(Thrones, TheThroneKillerBreaksAThroneInHisOwnFortByHisChance)
{
    const struct {
        int fortowner;
        int chance;
        bool second;
    } rows[] = {{NAT, 100, false}, {RIVAL, 100, false}, {NAT, 0, false}, {NAT, 100, true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.fortowner << " " << r.chance << " " << r.second);
        SetUp();
        if (r.second) addfeatnr(4, SECOND, 0);
        land[4].fortowner = int16_t(r.fortowner);
        setmonattr(BEAST, static_cast<ukey>(628), r.chance);
        mkcom(0, 0, BEAST, 4, NAT);
        comstuff();
        const bool broken = r.fortowner == NAT && r.chance > 0;
        EXPECT_EQ(landhasthrone(4) == THRONE, !broken);
        EXPECT_EQ(throneword(), broken ? (r.second ? 2 : 0) : (r.second ? 3 : 1));
        EXPECT_EQ(land[4].claimed, broken && !r.second ? 0 : RIVAL);
        EXPECT_EQ(saidto(RIVAL, "Fixture Seat has been destroyed by Leader0 the Fixture Beast."), broken);
        EXPECT_EQ(land[4].lbyte1, 25);
    }
}

// Zombies come by eight a level of the priest's reanimation, never more than
// the province's dead (the common dead and the fallen soldiers), each one
// taking a body; skeletons by two a level and one, needing no bodies.
TEST_F(Works, ZombiesNeedBodiesSkeletonsDoNot)
{
    monstats s{};
    s.hp = 5;
    const int zombies[] = {197, 914, 915, 2119};
    for (int t : zombies) fxcommon::basemon(t, "Fixture Soulless", s, mf_undead);
    for (int t = 191; t <= 196; t++) fxcommon::basemon(t, "Fixture Longdead", s, mf_undead);
    setmonend(2120);
    natattr(NAT, 694, 1);
    struct row {
        const char *what;
        int order, level, common, soldiers;
        int count;
    };
    const row rows[] = {
        {"zombies, bodies enough", ho_reanimhollowmen, 3, 100, 0, 24},
        {"zombies, level one", ho_reanimhollowmen, 1, 100, 0, 8},
        {"zombies, ten bodies", ho_reanimhollowmen, 3, 10, 0, 10},
        {"zombies, both kinds of dead", ho_reanimhollowmen, 3, 6, 5, 11},
        {"zombies, fallen soldiers only", ho_reanimhollowmen, 2, 0, 40, 16},
        {"zombies, no bodies", ho_reanimhollowmen, 3, 0, 0, 0},
        {"skeletons, level three", ho_reanimbarrowguards, 3, 0, 0, 7},
        {"skeletons, level one", ho_reanimbarrowguards, 1, 100, 0, 3},
        {"skeletons, level five", ho_reanimbarrowguards, 5, 0, 0, 11},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        for (int u = 0; u <= highestunit; u++) unit[u].hp = 0;
        const int priest = mkcom(0, 0, MAN, 2, NAT, r.order);
        com[priest].path[9] = uint8_t(r.level);
        ASSERT_EQ(reanimstd(priest), r.level);
        land[2].population = 1000;
        land[2].domstr = 0;
        corpses(2) = int16_t(r.common);
        corpses2(2) = int16_t(r.soldiers);
        comstuff();
        int raised = 0;
        for (int u = 1; u <= highestunit; u++) {
            if (unit[u].hp <= 0 || unit[u].owner != NAT || unit[u].lnr != 2) continue;
            raised++;
            const int m = unit[u].mnr;
            if (r.order == ho_reanimhollowmen)
                EXPECT_TRUE(std::find(std::begin(zombies), std::end(zombies), m) != std::end(zombies)) << m;
            else
                EXPECT_TRUE(m >= 191 && m <= 196) << m;
        }
        EXPECT_EQ(raised, r.count);
        if (r.order == ho_reanimhollowmen) {
            EXPECT_EQ(corpses(2) + corpses2(2), r.common + r.soldiers - r.count) << "each zombie is one body";
            if (r.soldiers == 0) {
                EXPECT_EQ(corpses2(2), 0);
            }
        } else {
            EXPECT_EQ(corpses(2), r.common) << "skeletons take no bodies";
        }
        EXPECT_EQ(land[2].population, 1000) << "no one living is taken";
    }
}

}  // namespace

namespace {

// Every throne of the built-in data is found as the province's throne, in
// whatever slot it stands; an ordinary site is not.
TEST_F(Works, EveryBuiltInThroneIsFoundInItsProvince)
{
    loadbuiltindata();
    int thrones = 0;
    for (int s = 1; s < MAXSITES && site[s].rarity != 99; s++) {
        const bool throne = site[s].rarity >= 11 && site[s].rarity <= 13;
        std::fill(std::begin(land[4].sites), std::end(land[4].sites), int16_t(0));
        const int slot = s % LANDSITES;
        land[4].sites[slot] = int16_t(s);
        EXPECT_EQ(landhasthrone(4), throne ? s : 0) << site[s].name;
        if (throne) {
            EXPECT_EQ(lastsiteslot, slot) << site[s].name;
        }
        thrones += throne;
    }
    EXPECT_GE(thrones, 10);
}

}  // namespace

namespace {

// A priest of a nation that animates manikins raises the carrion kinds:
// manikins and mandragoras only where bodies or people are, the rest
// anywhere on land, as many as the priest's reanimation allows.
TEST_F(Works, ReanimatedManikinsComeFromTheCarrionDraw)
{
    const int kinds[] = {313, 314, 712, 713, 715, 716, 717, 718, 1005, 1006, 1093};
    monstats s{};
    s.hp = 5;
    for (int t : kinds) fxcommon::basemon(t, "Fixture Carrion", s, 0);
    setmonend(1094);
    natattr(NAT, 694, 1);  // its priests reanimate
    natattr(NAT, 696, 1);  // as manikins
    const int priest = mkcom(0, 0, MAN, 2, NAT, ho_reanimate);
    com[priest].path[9] = 2;  // holy level 2
    int cap = 0;
    ASSERT_EQ(reanimmanikin(priest, &cap), 2);
    ASSERT_EQ(cap, 9);
    const struct {
        int population;
        bool manikins;  // 313 and 314 may stand
    } rows[] = {{1000, true}, {0, false}};
    for (const auto &r : rows) {
        land[2].population = int16_t(r.population);
        for (int u = 1; u <= highestunit; u++) unit[u].hp = 0;
        comstuff();
        int raised = 0;
        for (int u = 1; u <= highestunit; u++) {
            if (unit[u].hp <= 0 || unit[u].owner != NAT || unit[u].lnr != 2) continue;
            raised++;
            EXPECT_NE(std::find(std::begin(kinds), std::end(kinds), unit[u].mnr), std::end(kinds)) << unit[u].mnr;
            if (!r.manikins) {
                EXPECT_TRUE(unit[u].mnr != 313 && unit[u].mnr != 314) << unit[u].mnr;
            }
        }
        EXPECT_EQ(raised, cap) << r.population;
        com[priest].hostorder = ho_reanimate;
    }
}

}  // namespace

namespace {

// The creatures each reanimation order raises in one month, outside the
// priest's dominion: the type and how many, by the priest's reanimation
// level R. Ghouls take people and stop where the people end; at sea the
// land-bound works raise nothing.
TEST_F(Works, EachReanimationOrderRaisesItsCreatures)
{
    monstats s{};
    s.hp = 5;
    for (int t : {198, 189, 259, 693, 1659}) fxcommon::basemon(t, "Fixture Risen", s, mf_undead);
    setmonend(1660);
    natattr(NAT, 694, 1);  // its priests reanimate
    struct row {
        int order, type;
        int population;
        bool sea;
        int count;  // by R below
    };
    const int R = 3;  // holy level 3
    const row rows[] = {
        {ho_reanimgravelings, 198, 1000, false, R + 5},
        {ho_reanimgravelings, 198, 3, false, 3},  // three people make three ghouls
        {ho_reanimgravelings, 198, 1000, true, 0},
        {ho_reanimboneriders, 189, 1000, false, R - 1},
        {ho_reanimmourners, 259, 1000, false, R - 2},
        {ho_reanimmourners, 259, 1000, true, 0},
        {ho_reanimduskdrakes, 693, 1000, false, R - 1},
        {ho_reanimbonecarts, 1659, 1000, false, R - 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.order);
        for (int u = 0; u <= highestunit; u++) unit[u].hp = 0;
        const int priest = mkcom(0, 0, MAN, 2, NAT, r.order);
        com[priest].path[9] = R;
        ASSERT_EQ(reanimstd(priest), R);
        land[2].population = int16_t(r.population);
        land[2].domstr = 0;
        if (r.sea) landmap[2].terrain |= tmask(tb_sea);
        else landmap[2].terrain &= ~tmask(tb_sea);
        comstuff();
        int raised = 0;
        for (int u = 1; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].owner == NAT && unit[u].lnr == 2) {
                raised++;
                EXPECT_EQ(unit[u].mnr, r.type);
            }
        EXPECT_EQ(raised, r.count);
        if (r.order == ho_reanimgravelings && !r.sea) {
            EXPECT_EQ(land[2].population, r.population - r.count) << "each ghoul is one of the people";
        }
    }
    landmap[2].terrain &= ~tmask(tb_sea);
}

}  // namespace

namespace {

// A mage who enters a known scrying site early in the month lays the
// scrying on the province he names: two months long, its might the site's
// strength, cast by him for his nation, and his order ends. A province on
// no plane is not scried, though the order still ends; a site his nation
// has not found keeps his order for the later works.
TEST_F(Works, EnteringAScryingSiteLaysTheScryingOnTheNamedProvince)
{
    constexpr int SCRY = 63;
    clearsite(SCRY);
    setsitename(SCRY, "Fixture Pool");
    setsiteattr(SCRY, static_cast<nkey>(72), 3, 0);
    const struct {
        int target;
        bool known;
        bool scried;
        int order;  // after the phase
    } rows[] = {{6, true, true, ho_defend}, {LANDS + 5, true, false, ho_defend}, {6, false, false, ho_entersite}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.target << " " << r.known);
        SetUp();
        const int slot = addfeatnr(2, SCRY, 0);
        ASSERT_GE(slot, 0);
        land[2].siteknown[NAT][slot] = r.known;
        const int c = mkcom(0, 7, MAN, 2, NAT, ho_entersite);
        com[c].orderarg[0] = slot;
        com[c].orderarg[1] = r.target;
        earlycomstuff();
        int found = -1;
        for (int e = 0; e <= highestench; e++)
            if (ench[e].enchnr == 36) found = e;
        EXPECT_EQ(com[c].hostorder, r.order);
        if (!r.scried) {
            EXPECT_EQ(found, -1);
            continue;
        }
        ASSERT_GE(found, 0);
        const enchrec &e = ench[found];
        EXPECT_EQ(e.target, r.target);
        EXPECT_EQ(e.enchval, 57);   // recorded as the Scrying spell
        EXPECT_EQ(e.known, 3);      // its might
        EXPECT_EQ(e.power, 2);      // months left
        EXPECT_EQ(e.caster, 7);
        EXPECT_EQ(e.castnation, NAT);
        for (int v : e.eint) EXPECT_EQ(v, 0);
        // Later in the month the scrying shows the mage's nation the
        // province it lies on.
        host_spy();
        EXPECT_NE(msgs(NAT).find("Scrying has yielded this information."), std::string::npos) << msgs(NAT);
    }
}

}  // namespace

namespace {

// A priest of the ghost-calling kind calls shadows by his level and one
// more. At sea the deep shadows half the time: they gather in his first
// squad, which he opens for them when he leads none; else the sea shadows
// come, unled. On land the plain shadows.
TEST_F(Works, DeepShadowsGatherInTheCallersFirstSquad)
{
    int deep = 0, shallow = 0;
    for (int seed = 1; seed <= 16; seed++) {
        for (bool sea : {true, false}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (sea ? " at sea" : " on land"));
            SetUp();
            monstats s{};
            s.hp = 5;
            for (int t : {675, 2339, 2340}) fxcommon::basemon(t, "Fixture Shade", s, mf_undead);
            setmonend(2341);
            natattr(NAT, 694, 1);  // its priests reanimate
            natattr(NAT, 702, 1);  // as callers of ghosts
            if (sea) landmap[2].terrain |= tmask(tb_sea);
            const int priest = mkcom(0, 0, MAN, 2, NAT, ho_calldimlings);
            com[priest].path[9] = 2;
            ASSERT_EQ(reanimghost(priest), 2);
            setgamernd(seed);
            comstuff();
            int count[3] = {0, 0, 0};  // 675, 2339, 2340
            for (int u = 1; u <= highestunit; u++) {
                if (unit[u].hp <= 0 || unit[u].owner != NAT || unit[u].lnr != 2) continue;
                const int k = unit[u].mnr == 675 ? 0 : unit[u].mnr == 2339 ? 1 : 2;
                count[k]++;
                if (k == 2) {
                    EXPECT_GE(com[priest].squad[0], 0);
                    EXPECT_EQ(unit[u].squad, com[priest].squad[0]);
                } else {
                    EXPECT_EQ(unit[u].squad, -1);
                }
            }
            EXPECT_EQ(count[0] + count[1] + count[2], 3);
            EXPECT_EQ(count[0], sea ? 0 : 3);
            deep += count[2] == 3;
            shallow += count[1] == 3;
            if (count[2] == 0) {
                EXPECT_EQ(com[priest].squad[0], -1);
            }
        }
    }
    EXPECT_GT(deep, 2);
    EXPECT_GT(shallow, 2);
}

}  // namespace
