// The creatures the month brings by number, as the game's own data gives
// them: every row the rules name is authored, each with what its rule
// reads; and the chains that bring them, hosted from their cause: a strong
// dominion's month, a priest's works, the coastal breeding, the eater fed
// on the dead and the chancy transformation cast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "units/create.h"
#include "host/phases/phases.h"
#include "host/world/dominion.h"
#include "host/world/life.h"
#include "host/world/works.h"
#include "units/unitfx.h"
#include "mods/core/builtindata.h"
#include "tests/data/builtinritual.h"
#include "tests/host/rituals/ritfix.h"
#include "world/armies/hostorder.h"
#include "world/nations/nation.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/units/unitattr.h"

namespace {

bool named(int m)
{
    return m > 0 && m < monstercap && monster[m].name[0] && std::strncmp(monster[m].name, "Vacant", 6) != 0 &&
           std::strcmp(monster[m].name, "end") != 0;
}
bool leads(int m) { return (monster[m].flags2 & m2_noleader) == 0; }
bool leadsdead(int m) { return (monster[m].flags2 & (0x1fu << 8)) != 0; }
bool wet(int m) { return (monster[m].flags & (mf_aquatic | mf_amphibian)) != 0; }
bool seaonly(int m) { return (monster[m].flags & mf_aquatic) != 0; }
int attr(int m, int key) { return monattr(m, ukey(key)); }

std::vector<int> span(int a, int b)
{
    std::vector<int> v;
    for (int i = a; i <= b; i++) v.push_back(i);
    return v;
}

// Every monster row that the summon codes, the nation variants, the ritual
// creations, the host phases and the global enchantments name by number.
const std::vector<int> &namedrows()
{
    static const std::vector<int> rows = [] {
        std::vector<int> v = {
            184,  186,  187,  188,  189,  190,  197,  198,  217,  259,  260,  266,  284,  303,  304,  305,  306,
            307,  308,  313,  314,  315,  316,  317,  318,  319,  359,  361,  362,  394,  399,  403,  438,  440,
            442,  446,  449,  466,  467,  468,  469,  470,  487,  488,  490,  492,  511,  517,  518,  528,  530,
            532,  533,  534,  547,  549,  563,  564,  565,  566,  621,  628,  631,  636,  637,  642,  651,  659,
            672,  673,  674,  675,  676,  677,  681,  682,  693,  694,  712,  713,  714,  715,  716,  717,  718,
            762,  780,  782,  810,  815,  816,  843,  845,  900,  931,  932,  962,  963,  966,  980,  981,  982,
            1005, 1006, 1007, 1008, 1009, 1019, 1035, 1058, 1062, 1063, 1064, 1084, 1093, 1116, 1117, 1118, 1119,
            1130, 1131, 1132, 1133, 1135, 1136, 1148, 1151, 1199, 1224, 1234, 1260, 1264, 1266, 1271, 1272, 1274,
            1405, 1406, 1407, 1490, 1564, 1565, 1566, 1568, 1570, 1571, 1572, 1574, 1575, 1576, 1639, 1640, 1653,
            1657, 1658, 1659, 1664, 1715, 1731, 1732, 1748, 1768, 1769, 1770, 1913, 2201, 2209, 2211, 2212, 2214,
            2215, 2216, 2219, 2220, 2227, 2228, 2274, 2277, 2278, 2321, 2333, 2336, 2337, 2338, 2339, 2340, 2451,
            2484, 2497, 2498, 2499, 2500, 2658, 2659, 2697, 2700, 3067, 3075, 3084, 3172, 3244, 3245, 3251, 3252,
            3253, 3255, 3292, 3293, 3294, 3295, 3296, 3348, 3349, 3350, 3351, 3352, 3360, 3361, 3510, 3635, 3636,
            3851, 3852, 3853, 3871, 3872, 3873};
        for (const auto &r : {span(191, 196), span(408, 413), span(453, 461), span(615, 619), span(750, 759),
                              span(771, 777), span(818, 829), span(831, 836), span(906, 912), span(914, 922), span(967, 970), span(994, 997),
                              span(1200, 1203), span(1296, 1298), span(1375, 1377), span(1484, 1487),
                              span(1492, 1494), span(1539, 1541), span(1716, 1718), span(1720, 1722),
                              span(1724, 1729), span(1978, 1981), span(2041, 2044), span(2062, 2067),
                              span(2119, 2124), span(2232, 2233), span(2242, 2243), span(2364, 2367),
                              span(2522, 2525), span(2612, 2617), span(2701, 2711), span(2765, 2765),
                              span(2768, 2768), span(2771, 2771), span(2774, 2774), span(2778, 2781),
                              span(2840, 2846), span(2967, 2974), span(2981, 2983), span(3061, 3063),
                              span(3363, 3366), span(3714, 3753)})
            v.insert(v.end(), r.begin(), r.end());
        return v;
    }();
    return rows;
}

struct HostCreatures : ritfix::BuiltinRitual {
    nationrec keptnation{};
    bool kept = false;
    void SetUp() override
    {
        BuiltinRitual::SetUp();
        for (int p = 0; p < NPATHS; p++) com[caster].path[p] = 9;
        // Kept once per test, however often a test starts afresh.
        if (!kept) keptnation = nation[ritfix::CASTNAT];
        kept = true;
        nation[ritfix::CASTNAT].attrkey[0] = 0;
    }
    void TearDown() override
    {
        nation[ritfix::CASTNAT] = keptnation;
        Ritual::TearDown();
    }
    // The nation's dominion and national abilities: the pairs given and no
    // others.
    static void natkeys(std::initializer_list<std::pair<int, int>> keys)
    {
        nationrec &r = nation[ritfix::CASTNAT];
        int i = 0;
        for (const auto &[k, v] : keys) {
            r.attrkey[i] = int16_t(k);
            r.attrval[i] = v;
            i++;
        }
        r.attrkey[i] = 0;
    }
    // The types of the living units of the nation in the province, with
    // their counts.
    static std::multiset<int> standing(int nation, int lnr)
    {
        std::multiset<int> s;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].owner == nation && unit[u].lnr == lnr) s.insert(unit[u].mnr);
        return s;
    }
    static void clearunits()
    {
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].mnr != ritfix::mon_mage) unit[u].hp = 0;
    }
};

TEST_F(HostCreatures, EveryRowTheRulesNameIsAuthored)
{
    ASSERT_GT(namedrows().size(), 450u);
    for (int m : namedrows()) EXPECT_TRUE(named(m)) << "row " << m << " is still the vacant placeholder";
}

// Each row as its rule needs it: the commanders the phases create lead
// (the dead lead the dead), what comes at sea lives in water, what the
// rules create only on land can walk there, and the attributes the rules
// read are set.
TEST_F(HostCreatures, RowsHaveWhatTheirRulesRead)
{
    struct role {
        const char *what;
        std::vector<int> rows;
        bool lead, deadlead;
        uint64_t flag;   // each carries it (0 none)
        int place;       // 1 at sea, -1 on land, 0 either
    };
    const std::vector<role> roles = {
        {"priests' risen dead", {259, 693, 1659, 2700, 2697}, false, false, mf_undead, -1},
        {"called spirits", {674, 677, 566, 672, 673, 682, 2336, 2337, 2338, 3067}, false, false, mf_undead, 0},
        {"shadows at sea", {2339, 2340}, false, false, mf_undead, 1},
        {"spirit leaders", {681, 2333}, true, true, mf_undead, 0},
        {"pale watchers", {2840, 2841, 2842, 2843}, false, false, mf_ethereal, 0},
        {"pale leaders", {2844, 2845, 2846}, true, true, mf_ethereal, 0},
        {"heathens", span(3292, 3296), false, false, 0, -1},
        {"risen dead of the land", {184}, false, false, mf_undead, -1},
        {"legate of the dead", {260}, true, true, mf_undead, 0},
        {"carrion beasts", {712, 713, 717, 718, 1005, 1006}, false, false, mf_undead, -1},
        {"carrion warden", {3851}, true, true, mf_undead, -1},
        {"shrine demons", {1264, 1266, 1272, 1274, 3084}, false, false, mf_demon, 0},
        {"mad and cult leaders", {1564, 1640, 1575}, true, false, 0, -1},
        {"cultists at sea", {1566, 1568}, false, false, 0, 1},
        {"cultists of the coast", {1576}, false, false, 0, 1},
        {"the mad on land", {1570}, false, false, 0, -1},
        {"the mad at sea", {1571, 1572, 1574}, false, false, 0, 1},
        {"madness in form", {3852}, false, false, 0, 0},
        {"madness in a commander", {3853}, true, false, 0, 0},
        {"coastal hybrids", span(967, 970), false, false, 0, 1},
        {"the eater of the dead", span(994, 997), true, false, 0, -1},
        {"mummy bundle fillers", {2658, 2659}, true, false, mf_holy, -1},
        {"things of the last days", {1271, 3510, 1913, 1151}, true, false, 0, -1},
        {"herald of the horde", {2211}, true, false, 0, -1},
        {"the ashen horde", {2209, 2212, 2214, 2215, 2216}, false, false, 0, -1},
        {"summons a bonus can raise", {534, 982, 2321}, false, false, 0, -1},
    };
    for (const role &r : roles) {
        SCOPED_TRACE(r.what);
        for (int m : r.rows) {
            ASSERT_TRUE(named(m)) << m;
            if (r.lead) {
                EXPECT_TRUE(leads(m)) << monster[m].name;
            }
            if (r.deadlead) {
                EXPECT_TRUE(leadsdead(m)) << monster[m].name;
            }
            if (r.flag) {
                EXPECT_TRUE(monster[m].flags & r.flag) << monster[m].name;
            }
            if (r.place == 1) {
                EXPECT_TRUE(wet(m)) << monster[m].name;
            }
            if (r.place == -1) {
                EXPECT_FALSE(seaonly(m)) << monster[m].name;
            }
            EXPECT_EQ(attr(m, 275), 0) << monster[m].name << " is created in numbers, never unique";
        }
    }
    // The madmen are mad; the cult leaders sane enough to lead.
    for (int m : {962, 1564, 1570, 1571, 1572, 1574}) EXPECT_GT(attr(m, 309), 0) << monster[m].name;
    // The eater eats more and heals more as it grows, and grows larger.
    for (int m = 994; m <= 997; m++) {
        EXPECT_GT(attr(m, 236), 0) << monster[m].name;
        EXPECT_GT(attr(m, 237), 0) << monster[m].name;
        if (m == 994) continue;
        EXPECT_GT(attr(m, 236), attr(m - 1, 236)) << monster[m].name;
        EXPECT_GE(monster[m].size, monster[m - 1].size) << monster[m].name;
        EXPECT_GT(monster[m].hp, monster[m - 1].hp) << monster[m].name;
    }
    // The carrion beasts grow from the dead into plants.
    for (int m : {712, 713, 717, 718, 1005, 1006, 3851}) EXPECT_EQ(attr(m, 500), 1) << monster[m].name;
    // The things of the last days dwarf a hero.
    for (int m : {1271, 3510, 1913, 1151}) EXPECT_GE(monster[m].hp, 100) << monster[m].name;
}

// A month of a strong dominion, hosted: each dominion ability brings only
// authored creatures of its own list.
TEST_F(HostCreatures, AStrongDominionsMonthBringsItsOwnCreatures)
{
    const int nat = ritfix::CASTNAT, home = ritfix::HOME;
    struct row {
        const char *what;
        int key;
        std::vector<int> types;
        uint64_t terrain;
        bool temple, capital;
    };
    const std::vector<row> rows = {
        {"the dead rise", 36, {184, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 260, 1657, 1658},
         0, true, true},
        {"spirits", 287,
         {674, 675, 442, 676, 566, 677, 3067, 682, 2336, 2337, 2338, 673, 672, 2333, 681}, 0, true, true},
        {"guardians of the fort", 317, span(2840, 2846), 0, true, false},
        {"temple spirits of the hills", 357, {1260, 1264, 1266, 1272, 1274, 3084}, tmask(tb_highlands), true, false},
        {"carrion", 69, {313, 314, 712, 713, 714, 715, 716, 717, 718, 1005, 1006, 1093, 3851}, tmask(tb_forest),
         true, false},
        {"the mad", 167, {1564, 1640, 1575, 962, 1576, 1570}, 0, true, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        natkeys({{r.key, 1}});
        landrec &l = land[home];
        l.domnation = int16_t(nat);
        l.domstr = 10;
        l.temple = r.temple ? 1 : 0;
        l.fortnr = 1;
        l.fortowner = int16_t(nat);
        l.population = 5000;
        l.scale[sc_death] = 2;  // the dead are strong; the living wither
        landmap[home].terrain = r.terrain;
        kingdom[nat].capital = int16_t(r.capital ? home : -1);
        const std::multiset<int> before = standing(nat, home);
        std::set<int> seen;
        for (int month = 0; month < 12; month++) {
            corpses(home) = 200;
            dominionfx();
        }
        for (int m : standing(nat, home)) {
            if (before.count(m)) continue;
            ASSERT_TRUE(named(m)) << "row " << m;
            seen.insert(m);
            if (r.key == 167 && (monster[m].flags2 & m2_magicbeing)) continue;  // the void answers too
            EXPECT_NE(std::find(r.types.begin(), r.types.end(), m), r.types.end()) << monster[m].name;
        }
        EXPECT_GE(seen.size(), 2u) << "too little came in a year";
    }
}

// Madness takes form: a soldier and a commander far gone in madness become
// its shapes, and the commander's magic turns to the stars and illusions.
TEST_F(HostCreatures, MadnessTakesFormInTheRowsOfItsRule)
{
    const int nat = ritfix::CASTNAT, home = ritfix::HOME;
    natkeys({{658, 1}});
    land[home].domnation = int16_t(nat);
    land[home].domstr = 5;
    const int soldier = newunitd(ritfix::mon_soldier, nat, home);
    ASSERT_GE(soldier, 0);
    setunitfx(soldier, ukey(309), 200);
    const int mad = commander(nat, home);
    com[mad].path[0] = 2;
    setunitfx(com[mad].unr, ukey(309), 200);
    dominionfx();
    EXPECT_EQ(unit[soldier].mnr, 3852);
    EXPECT_EQ(unit[com[mad].unr].mnr, 3853);
    EXPECT_GE(com[mad].path[4], 1);
    EXPECT_GE(com[mad].path[7], 1);
}

// A priest's works call the creatures of his nation's way: the pale
// watchers in his own dominion, spirits from the unburied, shadows on land
// and at sea, the dead of the old temples.
TEST_F(HostCreatures, APriestsWorksCallTheirOwnCreatures)
{
    const int nat = ritfix::CASTNAT, home = ritfix::HOME;
    struct row {
        const char *what;
        int order;
        int way;  // nation key: 701 pale watchers, 702 spirits, 0 the plain dead
        bool sea;
        std::vector<int> types;
    };
    const std::vector<row> rows = {
        {"pale watchers", ho_callpalewatchers, 701, false, span(2840, 2843)},
        {"spirits of the unburied", ho_callspirits, 702, false, {674}},
        {"shadows on land", ho_calldimlings, 702, false, {675}},
        {"shadows at sea", ho_calldimlings, 702, true, {2339, 2340}},
        {"wraithlights", ho_callwraithlights, 702, false, {677}},
        {"mourners", ho_reanimmourners, 0, false, {259}},
        {"dusk drakes", ho_reanimduskdrakes, 0, false, {693}},
        {"bone carts", ho_reanimbonecarts, 0, false, {1659}},
        {"mist wardens", ho_callmistwardens, 0, false, {2700}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        if (r.way) natkeys({{694, 1}, {r.way, 1}});
        else natkeys({{694, 1}});
        land[home].domnation = int16_t(nat);
        land[home].domstr = 5;
        land[home].population = 3000;
        corpses(home) = 50;
        landmap[home].terrain = r.sea ? tmask(tb_sea) : 0;
        for (int p = 0; p < NPATHS; p++) com[caster].path[p] = 0;
        com[caster].path[9] = 4;
        com[caster].hostorder = int16_t(r.order);
        comstuff();
        int called = 0;
        for (int m : standing(nat, home)) {
            if (m == ritfix::mon_mage) continue;
            ASSERT_TRUE(named(m)) << "row " << m;
            EXPECT_NE(std::find(r.types.begin(), r.types.end(), m), r.types.end()) << monster[m].name;
            if (r.sea) {
                EXPECT_TRUE(wet(m)) << monster[m].name;
            }
            called++;
        }
        EXPECT_GT(called, 0);
    }
}

// The coastal breeding of a nation with hybrids brings the hybrid rows.
TEST_F(HostCreatures, TheCoastsBreedHybrids)
{
    const int nat = ritfix::CASTNAT, home = ritfix::HOME;
    natkeys({{157, 1}});
    landmap[2].terrain = tmask(tb_sea);
    land[home].domnation = int16_t(nat);
    land[home].domstr = 10;
    land[home].fortnr = 1;
    std::set<int> seen;
    for (int month = 0; month < 6; month++) host_hybrids();
    int n = 0;
    for (int m : standing(nat, home)) {
        if (m == ritfix::mon_mage) continue;
        EXPECT_GE(m, 967);
        EXPECT_LE(m, 970);
        EXPECT_TRUE(wet(m)) << monster[m].name;
        seen.insert(m);
        n++;
    }
    EXPECT_GE(n, 6);
    EXPECT_GE(seen.size(), 2u);
}

// The eater of the dead answers its ritual and grows on the dead it eats.
TEST_F(HostCreatures, TheEaterAnswersItsRitualAndGrowsOnTheDead)
{
    const int nat = ritfix::CASTNAT, home = ritfix::HOME;
    int s = -1;
    for (int i = 1; i < MAXSPELLS && spell[i].reslevel != spellres_end; i++)
        if (spell[i].effect == 10021 && spell[i].damage == 994 && spell[i].school >= 0) s = i;
    ASSERT_GT(s, 0) << "no ritual calls the eater of the dead";
    cast(s, spell[s].fatigue / 100);
    int eater = -1;
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0 && unit[com[c].unr].hp > 0 && unit[com[c].unr].mnr == 994) eater = com[c].unr;
    ASSERT_GE(eater, 0);
    EXPECT_EQ(unit[eater].owner, nat);
    for (int month = 0; month < 40 && unit[eater].mnr == 994; month++) {
        corpses(home) = 100;
        host_deadeater();
    }
    EXPECT_EQ(unit[eater].mnr, 995);
    EXPECT_EQ(said(nat, "The eater of the dead is growing in power"), 1);
    EXPECT_LT(corpses(home), 100);
}

// The chancy transformation gives one of the shapes marked for it: mostly
// a good one, now and then a bad one, and at sea only shapes that live in
// water.
TEST_F(HostCreatures, TheChancyTransformationPicksAmongItsShapes)
{
    const int nat = ritfix::CASTNAT, home = ritfix::HOME;
    int s = -1;
    for (int i = 1; i < MAXSPELLS && spell[i].reslevel != spellres_end; i++)
        if (spell[i].effect == 10044 && spell[i].school >= 0) s = i;
    ASSERT_GT(s, 0) << "no ritual transforms by chance";
    int good = 0, bad = 0;
    std::set<int> shapes;
    for (int seed = 1; seed <= 60; seed++) {
        const bool sea = seed % 3 == 0;
        SetUp();
        setgamernd(uint32_t(seed));
        landmap[home].terrain = sea ? tmask(tb_sea) : 0;
        const int u = com[caster].unr;
        cast(s, spell[s].fatigue / 100);
        if (unit[u].hp <= 0 || unit[u].mnr == ritfix::mon_mage) continue;
        const int m = unit[u].mnr;
        ASSERT_TRUE(named(m)) << "row " << m;
        const int kind = attr(m, 1098);
        EXPECT_TRUE(kind == 1 || kind == -1) << monster[m].name;
        (kind == 1 ? good : bad)++;
        shapes.insert(m);
        if (sea) {
            EXPECT_TRUE(wet(m)) << monster[m].name;
        } else {
            EXPECT_FALSE(seaonly(m)) << monster[m].name;
        }
        EXPECT_EQ(unit[u].owner, nat);
    }
    EXPECT_GT(good, bad);
    EXPECT_GE(shapes.size(), 4u);
    // The shapes the draw chooses from: good ones and bad ones, on land and at sea.
    int g = 0, b = 0, gsea = 0, bsea = 0;
    for (int m = 1; m < monstercap && !ismonend(m); m++) {
        const int k = attr(m, 1098);
        if (k == 1) g++, gsea += wet(m);
        if (k == -1) b++, bsea += wet(m);
    }
    EXPECT_GE(g, 5);
    EXPECT_GE(b, 3);
    EXPECT_GE(gsea, 1);
    EXPECT_GE(bsea, 1);
}

}  // namespace

namespace {

// The last days, hosted: once the cataclysm has come, the harbinger sits
// down on a throne and does not come again while it lives; its horde marches
// on the thrones behind its heralds.
TEST_F(HostCreatures, TheLastDaysBringTheHarbingerOnceAndTheAshenHorde)
{
    int throne = -1;
    for (int s = 1; s < MAXSITES && throne < 0; s++)
        if (site[s].rarity > 10 && site[s].rarity < 20 && site[s].name[0]) throne = s;
    ASSERT_GT(throne, 0) << "no throne among the game's sites";
    land[3].sites[0] = int16_t(throne);
    // No one plays here: the last days come to a world of thrones only.
    for (int n : {ritfix::CASTNAT, ritfix::ENEMY}) kingdom[n].controller = 0;
    highestplane = 0;
    plane[0].first = 1;
    plane[0].last = ritfix::ROW;
    turn = 30;
    gameinfo.cataclysm = int16_t(turn);
    auto count = [](int mnr) {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].mnr == mnr && unit[u].owner == 2 && unit[u].lnr == 3) n++;
        return n;
    };
    // The province's lord has left the game: nobody is told of the attack.
    thronehorrors();
    EXPECT_EQ(count(1271), 1);
    EXPECT_EQ(said(ritfix::ENEMY, "attacked by a Harbinger of the End"), 0);
    // The hordes come with a fifth of the months each; a year brings some.
    int heralds = 0, horde = 0;
    for (int month = 1; month <= 12; month++) {
        turn = int16_t(30 + month);
        thronehorrors();
        heralds += count(2211) > 0;
        for (int m : {2209, 2212, 2214, 2215, 2216}) horde += count(m);
    }
    EXPECT_EQ(count(1271), 1) << "the harbinger comes once while it lives";
    EXPECT_GT(heralds, 0);
    EXPECT_GT(horde, 0);
}

}  // namespace

namespace {

// The creatures whose summoners' abilities add to their number each have a
// ritual of the game's own that calls them, and a cast brings as many as
// the ritual names.
TEST_F(HostCreatures, CreaturesASummonerCanAddToHaveTheirRituals)
{
    const int nat = ritfix::CASTNAT, home = ritfix::HOME;
    for (int m : {259, 982, 2321, 534, 2697, 2700}) {
        SCOPED_TRACE(m);
        int s = -1;
        for (int i = 1; i < MAXSPELLS && spell[i].reslevel != spellres_end; i++)
            if (spell[i].effect == 10001 && spell[i].damage == m && spell[i].school >= 0) s = i;
        ASSERT_GT(s, 0) << "no ritual calls " << monster[m].name;
        SetUp();
        landmap[home].terrain = 0;
        cast(s, spell[s].fatigue / 100);
        EXPECT_EQ(units(m, nat, home), spell[s].nbr) << spell[s].name;
    }
}

}  // namespace
