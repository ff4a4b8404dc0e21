// The creatures the rules call by number, as the game's own data gives them:
// the unique lords of the summoning groups, the spawn of cross-breeding and
// the dream horrors, the visitors, the Seal, the hidden armies, the prisoners
// of the pit, the hell broods, the converted, the beasts of the druids, the
// things of the void, the tormentors of the lost and the armies of the
// global enchantments; the rituals that call them, and a few of those
// rituals cast at host time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "units/create.h"
#include "magic/summon.h"
#include "mods/core/builtindata.h"
#include "tests/data/builtinritual.h"
#include "tests/host/rituals/ritfix.h"
#include "world/magic/enchquery.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/units/unitattr.h"

namespace {

constexpr uint32_t m2_leads = m2_goodleader | m2_expertleader | m2_superiorleader;

bool named(int m)
{
    return m > 0 && m < monstercap && monster[m].name[0] && std::strncmp(monster[m].name, "Vacant", 6) != 0 &&
           std::strcmp(monster[m].name, "end") != 0;
}
bool unique(int m) { return monattr(m, ukey::unique) == 1; }
bool leads(int m) { return (monster[m].flags2 & m2_leads) != 0; }
bool wet(int m) { return (monster[m].flags & (mf_aquatic | mf_amphibian)) != 0; }

std::vector<int> span(int a, int b)
{
    std::vector<int> v;
    for (int i = a; i <= b; i++) v.push_back(i);
    return v;
}

// The unique-summon groups by code, as the rules give them.
const std::vector<std::vector<int>> &groups()
{
    static const std::vector<std::vector<int>> g = {
        {},
        {821, 822, 823, 824, 825, 306},
        {826, 827, 828, 829, 305},
        {818, 819, 820, 492},
        {906, 469},
        {470},
        {359, 907, 908},
        {563, 911, 912},
        {910, 631},
        {909},
        {446, 810, 900, 1405, 2277, 2278},
        {621, 980, 981},
        {1375, 1376, 1377, 1492, 1493, 1494},
        {1484, 1485, 1486, 1487},
        {2062, 2063, 2064, 2065, 2066, 2067},
        {},
        {2612, 2613, 2614, 2615, 2616, 2617},
        {2765, 2768, 2771, 2774},
        {2778, 2779, 2780, 2781},
        {1019, 1035, 3244, 3245, 3251, 3252, 3253, 3255},
        {1748, 3635, 3636},
    };
    return g;
}

bool isritual(int s) { return spell[s].effect >= 10000 && spell[s].reslevel != spellres_free; }

// The researchable ritual of the effect and damage; -1 none.
int ritualof(int effect, int damage)
{
    for (int s = 1; s < MAXSPELLS && spell[s].reslevel != spellres_end; s++)
        if (isritual(s) && spell[s].effect == effect && int32_t(spell[s].damage) == damage && spell[s].school >= 0)
            return s;
    return -1;
}

struct RitualCreatures : ritfix::BuiltinRitual {
    void SetUp() override
    {
        BuiltinRitual::SetUp();
        for (int p = 0; p < NPATHS; p++) com[caster].path[p] = 9;
    }
    // Commanders of the nation in the province whose type is one of types.
    static int commanders(int nation, int lnr, const std::vector<int> &types)
    {
        int n = 0;
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = com[c].unr;
            if (u < 0 || unit[u].hp <= 0 || unit[u].owner != nation || unit[u].lnr != lnr) continue;
            if (std::find(types.begin(), types.end(), unit[u].mnr) != types.end()) n++;
        }
        return n;
    }
    static int unitsof(int nation, int lnr, const std::vector<int> &types)
    {
        int n = 0;
        for (int t : types) n += units(t, nation, lnr);
        return n;
    }
};

// Every group the rules name holds unique beings fit to lead, each one a
// row of its own, and a ritual calls each group.
TEST_F(RitualCreatures, TheUniqueGroupsHoldUniqueLordsAndARitualCallsEach)
{
    std::set<int> seen;
    for (int g = 1; g <= 20; g++) {
        SCOPED_TRACE(g);
        const std::vector<int> &rows = groups()[g];
        if (rows.empty()) {
            EXPECT_EQ(summoncode(ritfix::CASTNAT, ritfix::HOME, g), -1);
            continue;
        }
        for (int m : rows) {
            EXPECT_TRUE(named(m)) << m;
            EXPECT_TRUE(unique(m)) << monster[m].name;
            EXPECT_TRUE(leads(m)) << monster[m].name;
            EXPECT_TRUE(seen.insert(m).second) << m;
        }
        // A draw of the code is always one of the group.
        for (int i = 0; i < 50; i++) {
            const int m = summoncode(ritfix::CASTNAT, ritfix::HOME, g);
            EXPECT_NE(std::find(rows.begin(), rows.end(), m), rows.end()) << m;
        }
        const int s = ritualof(10089, g);
        ASSERT_GT(s, 0) << "no ritual calls group " << g;
        EXPECT_GE(spell[s].reslevel, 5) << spell[s].name;
        EXPECT_GE(spell[s].fatigue / 100, 30) << spell[s].name;
    }
}

// Cross-breeding gives its spawn and, now and then, one of the beasts that
// came out well; the dream horrors can find a sleeper on land and at sea.
TEST_F(RitualCreatures, SpawnMonstrositiesAndDreamHorrorsAreThere)
{
    const std::vector<int> spawn = {453, 454, 455, 456, 457, 458, 459, 460, 461, 468};
    const std::vector<int> good = {467, 466, 487, 488, 530, 636, 637, 659};
    int spawncost = 0, goodcost = 0;
    for (int m : spawn) {
        EXPECT_TRUE(named(m)) << m;
        spawncost = std::max(spawncost, int(monster[m].gcost));
    }
    goodcost = 1 << 20;
    for (int m : good) {
        EXPECT_TRUE(named(m)) << m;
        goodcost = std::min(goodcost, int(monster[m].gcost));
    }
    EXPECT_GT(goodcost, spawncost) << "a monstrosity is worth more than a spawn";
    for (int i = 0; i < 300; i++) {
        EXPECT_TRUE(named(randfoul(0)));
        EXPECT_TRUE(named(randfoul(1000)));
    }
    const std::vector<int> dreams = {453, 454, 455, 456, 457, 458, 459, 460, 461, 530,
                                     138, 195, 197, 266, 307, 399, 440, 518, 528, 533};
    int land = 0, sea = 0;
    for (int m : dreams) {
        EXPECT_TRUE(named(m)) << m;
        if (wet(m)) sea++;
        if (!(monster[m].flags & mf_aquatic)) land++;
    }
    EXPECT_GE(sea, 2);
    EXPECT_GE(land, 10);
    for (int m : {266, 307, 440, 518, 528, 533}) EXPECT_GE(monattr(m, ukey::horror), 1) << monster[m].name;
}

// The rows the host phases and rituals create by number, each of the kind
// its rule needs.
TEST_F(RitualCreatures, RowsCalledByNumberHaveTheirRoles)
{
    struct role {
        const char *what;
        std::vector<int> rows;
        bool lead;      // created as a commander
        uint64_t flag;  // a flag each must carry (0 none)
    };
    const std::vector<role> roles = {
        {"visitors", {646, 647}, true, 0},
        {"the Seal's shades", {1490, 2497}, false, mf_undead},
        {"the old gods", {2498, 2499, 2500}, true, 0},
        {"leaders of the hidden armies", {1200, 1201, 1978, 1979, 2522, 2523}, true, 0},
        {"troops of the hidden armies", {1202, 1203, 1980, 1981, 2524, 2525}, false, 0},
        {"prisoners of the pit", span(771, 777), false, 0},
        {"brood leaders", {3061, 2968, 2969, 2970}, true, mf_demon},
        {"hell broods", {3062, 3063, 2967, 2971, 2972, 2973, 2974}, false, mf_demon},
        {"winged monkeys", {1199}, false, mf_flying},
        {"vengeful souls", {547}, false, mf_undead},
        {"the converted on land", {962, 217}, false, 0},
        {"the speaker of the converted", {963}, true, 0},
        {"the converted at sea", {1007, 1008}, false, mf_aquatic},
        {"the speaker at sea", {1009}, true, mf_aquatic},
        {"beasts of the druids", {782, 1058, 815, 517, 2227, 284, 694, 1084, 628}, false, mf_animal},
        {"the endless winter", {845, 511, 1224}, false, 0},
        {"the endless winter's leaders", {2201, 399, 1653}, true, 0},
        {"the sunken fleet", {3348, 3349}, true, mf_undead},
        {"its crews", {3350, 3351, 3352}, false, mf_undead},
        {"the great hunt", {1768, 1769, 1770, 1224, 284}, false, 0},
        {"the avengers", {1296, 1297, 1298}, false, mf_flying},
        {"the carrion woods", {313, 314, 715, 716, 1093}, false, 0},
        {"sharks of the wounded", {815, 816, 1821}, false, mf_aquatic},
        {"the endless night", {442, 676, 675}, false, 0},
        {"the things of the void", {750, 751, 752, 753, 754, 755, 756, 757, 758, 759, 762, 966}, false, 0},
        {"the void's leaders", {751, 759, 762, 1406}, true, 0},
        {"tormentors of the lost", {303, 304, 449, 831, 1203, 511}, false, 0},
        {"hunters of gods and heroes", {1148, 1407}, true, mf_demon},
    };
    for (const role &r : roles) {
        SCOPED_TRACE(r.what);
        for (int m : r.rows) {
            ASSERT_TRUE(named(m)) << m;
            if (r.lead) {
                EXPECT_TRUE(leads(m)) << monster[m].name;
            }
            if (r.flag) {
                EXPECT_TRUE(monster[m].flags & r.flag) << monster[m].name;
            }
        }
    }
    for (int m : span(771, 777)) EXPECT_GE(monster[m].size, 5) << monster[m].name;
    for (int m : {1058, 815}) EXPECT_TRUE(monster[m].flags & mf_aquatic) << monster[m].name;
    for (int m : {3348, 3349, 3350, 3351, 3352}) EXPECT_TRUE(wet(m)) << monster[m].name;
    for (int m : {1296, 1297, 1298, 2498, 2499, 2500, 1406, 1148, 1407}) EXPECT_TRUE(unique(m)) << monster[m].name;
    for (int m : span(750, 759)) EXPECT_TRUE(monster[m].flags2 & m2_magicbeing) << monster[m].name;
    for (int m : {308, 651}) EXPECT_GE(monattr(m, ukey::horror), 2) << monster[m].name;
    // Breaking the Seal needs its site and leaves the broken one.
    EXPECT_TRUE(site[112].name[0]);
    EXPECT_TRUE(site[165].name[0]);
    const int seal = ritualof(10116, 0);
    ASSERT_GT(seal, 0);
    EXPECT_EQ(spellattr(seal, ukey(711)), 112);
}

// The elementals of each ladder grow from the smallest to the largest.
TEST_F(RitualCreatures, ElementalLaddersRunSmallestFirst)
{
    for (int first : {3714, 3722, 3730, 3738, 3746}) {
        for (int m = first; m < first + 8; m++) {
            ASSERT_TRUE(named(m)) << m;
            if (m == first) continue;
            EXPECT_GE(monster[m].size, monster[m - 1].size) << monster[m].name;
            EXPECT_GT(monster[m].hp, monster[m - 1].hp) << monster[m].name;
        }
    }
}

// What the rituals call exists; the creatures' costs lie in sane bands: a
// unique lord costs as much as a hero, a summoned beast far less.
TEST_F(RitualCreatures, SummonsCallRowsThatExistAndCostWhatTheyAreWorth)
{
    for (int s = 1; s < MAXSPELLS && spell[s].reslevel != spellres_end; s++) {
        if (!isritual(s) || spell[s].school < 0) continue;
        const int e = spell[s].effect, d = int32_t(spell[s].damage);
        if ((e == 10001 || e == 10021 || e == 10037 || e == 10130 || e == 10093 || e == 10137) && d > 0) {
            EXPECT_TRUE(named(d)) << spell[s].name;
        }
        if (e == 10089 || e == 10114) {
            ASSERT_TRUE(d >= 1 && d <= 20 && !groups()[d].empty()) << spell[s].name;
        }
        if (e == 10100) {
            EXPECT_TRUE(d >= 1 && d <= 3) << spell[s].name;
        }
        if (const int64_t f = spellattr(s, ukey(790)); f != 0) {
            EXPECT_TRUE(named(int(f))) << spell[s].name;
        }
    }
    for (const std::vector<int> &g : groups())
        for (int m : g) {
            if (m == 359) continue;  // also an independent mage, priced as one
            EXPECT_GE(monster[m].gcost, 250) << monster[m].name;
            EXPECT_LE(monster[m].gcost, 600) << monster[m].name;
            EXPECT_GE(monster[m].rpcost, 150) << monster[m].name;
        }
    for (int m : {453, 454, 455, 456, 457, 458, 459, 460, 461, 468, 782, 1058, 815, 517, 2227, 284, 694, 1084, 628}) {
        EXPECT_LE(monster[m].gcost, 60) << monster[m].name;
        EXPECT_GT(monster[m].hp, 0) << monster[m].name;
    }
}

// A few of the rituals cast at host time bring their creatures.
TEST_F(RitualCreatures, CastingTheRitualsBringsTheCreatures)
{
    const int home = ritfix::HOME, nat = ritfix::CASTNAT;
    // A lord of the frozen pit answers, and a second cast finds another.
    int s = ritualof(10089, 1);
    ASSERT_GT(s, 0);
    cast(s, spell[s].fatigue / 100);
    EXPECT_EQ(commanders(nat, home, groups()[1]), 1);
    cast(s, spell[s].fatigue / 100);
    EXPECT_EQ(commanders(nat, home, groups()[1]), 2);

    // The host of the snows: its warlord with two squads, and a chieftain.
    SetUp();
    s = ritualof(10100, 1);
    ASSERT_GT(s, 0);
    cast(s, spell[s].fatigue / 100);
    EXPECT_EQ(commanders(nat, home, {1201}), 1);
    EXPECT_GE(commanders(nat, home, {1200}), 1);
    EXPECT_GT(units(1202, nat, home), 0);
    EXPECT_GT(units(1203, nat, home), 0);
    // Beneath the earth, away from a cave, only the king comes.
    SetUp();
    s = ritualof(10100, 3);
    ASSERT_GT(s, 0);
    cast(s, spell[s].fatigue / 100);
    EXPECT_EQ(commanders(nat, home, {2523}), 1);
    EXPECT_EQ(units(2524, nat, home), 0);

    // One prisoner of the pit climbs out.
    SetUp();
    s = ritualof(10076, 0);
    ASSERT_GT(s, 0);
    cast(s, spell[s].fatigue / 100);
    EXPECT_EQ(unitsof(nat, home, span(771, 777)), 1);

    // The hells breed.
    SetUp();
    s = ritualof(10127, 0);
    ASSERT_GT(s, 0);
    cast(s, spell[s].fatigue / 100);
    EXPECT_GT(unitsof(nat, home, {3061, 3062, 3063, 2967, 2968, 2969, 2970, 2971, 2972, 2973, 2974}), 0);

    // The Seal breaks at its site: shades of the dead, three old gods.
    SetUp();
    s = ritualof(10116, 0);
    ASSERT_GT(s, 0);
    land[home].sites[0] = 112;
    land[home].population = 4000;
    cast(s, spell[s].fatigue / 100);
    EXPECT_EQ(land[home].sites[0], 165);
    EXPECT_GT(units(1490, nat, home) + units(2497, nat, home), 0);
    int gods = 0;
    for (int l = 1; l <= highestland; l++) gods += commanders(2, l, {2498, 2499, 2500});
    EXPECT_EQ(gods, 3);
    EXPECT_GE(findench(98, -1, -1), 0);

    // The voice in every head leaves converts and madmen in the far province.
    SetUp();
    s = ritualof(10092, 30);
    ASSERT_GT(s, 0);
    order(2);
    cast(s, spell[s].fatigue / 100);
    EXPECT_EQ(units(962, nat, 2) + units(217, nat, 2), 30);
    EXPECT_GE(commanders(nat, 2, {963}), 1);

    // The winter packs are loosed in the far province behind their lord.
    SetUp();
    s = ritualof(10037, 1224);
    ASSERT_GT(s, 0);
    order(2);
    cast(s, spell[s].fatigue / 100);
    EXPECT_EQ(commanders(nat, 2, {1653}), 1);
    EXPECT_GT(units(1224, nat, 2), 0);
}

}  // namespace
