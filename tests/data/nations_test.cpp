// The nations of the game's own data, each against what a player of it
// needs: troops and commanders at home, mages for every path it claims,
// priests, a scout, its start army and sites, a god to choose and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "world/units/monpath.h"
#include "tests/data/builtin.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/nationend.h"
#include "world/provinces/fort.h"
#include "world/provinces/recruit.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/units/unitattr.h"
#include "world/tables/moncost.h"
#include "mods/genconst.h"
#include "magic/spells/spellbook.h"
#include "world/tables/spell.h"

namespace {

constexpr int holy = 9;

struct nationcase {
    int nat;
    const char *name;
    std::vector<int> paths;  // the paths it claims, its main path first
    int namelist;            // the list its men are named from
    int era;
    int summon;              // the being its own rite calls
};

const nationcase nations[] = {
    {5, "Haldemar", {4, 0}, 7, 1, 2393},
    {7, "Thornmere", {6, 3, 2}, 9, 1, 2394},
    {13, "Kharduun", {3, 0, 8}, 31, 1, 2395},
    {16, "Ashkarr", {0, 1, 3}, 1, 1, 2396},
    {19, "Ulvasse", {2, 6, 5}, 51, 1, 2397},
    {22, "Sarathi", {4, 1, 2}, 21, 1, 2398},
    {24, "Vinterhal", {1, 2, 5}, 11, 1, 2399},
    {25, "Tzocalli", {8, 0, 6}, 23, 1, 2400},
    {31, "Gormarok", {3, 2, 4}, 15, 1, 2401},
    {44, "Morvaine", {7, 4, 5}, 17, 1, 2402},
    {50, "Ostvald", {4, 3, 0}, 7, 2, 2847},
    {51, "Carrowmere", {2, 1, 4}, 0, 2, 2848},
    {52, "Sylvarre", {6, 2, 3}, 9, 2, 2849},
    {53, "Caprith", {6, 7, 5}, 9, 2, 2850},
    {54, "Ossuvar", {5, 3, 0}, 0, 2, 2851},
    {55, "Kesh Tamur", {5, 0, 3}, 6, 2, 2852},
    {56, "Esmerane", {3, 4, 2}, 6, 2, 2853},
    {57, "Brannoc", {1, 3, 8}, 2, 2, 2854},
    {58, "Qesh Amar", {0, 1, 4}, 42, 2, 2855},
    {59, "Thrumhal", {3, 4, 5}, 53, 2, 2856},
    {95, "Aurenthal", {4, 6, 0}, 7, 3, 2857},
    {96, "Corvessa", {3, 0, 1}, 0, 3, 2858},
    {97, "Lantheer", {6, 2, 5}, 9, 3, 2859},
    {98, "Ssarith", {2, 6, 8}, 0, 3, 2860},
    {99, "Kallevan", {1, 4, 2}, 0, 3, 2861},
    {100, "Drumhollow", {3, 5, 7}, 0, 3, 2862},
    {101, "Grimholt", {2, 5, 1}, 4, 3, 2863},
    {102, "Vitrea", {4, 3, 0}, 53, 3, 2864},
    {103, "Lawmere", {1, 4, 3}, 14, 3, 2865},
    {104, "Cindrath", {0, 3, 8}, 1, 3, 2866},
};

bool named(int mnr)
{
    return mnr > 0 && mnr < monstercap && monster[mnr].name[0] && !ismonend(mnr);
}

// Every type in the nation's list the nation recruits in its own fort
// provinces as the kind asked (1 units, 2 commanders).
std::vector<int> athome(int nat, int kind)
{
    std::set<int> out;
    for (int i = 0; i < NATRECS && nation[nat].rec[i] != -1; i++) {
        const int t = nation[nat].rec[i];
        uint32_t mask = 0;
        if (t > 0 && monreq(t, nat, &mask) == kind && (mask & rq_fort) == rq_fort) out.insert(t);
    }
    return {out.begin(), out.end()};
}

// The nation's first value of a definition key, 0 when absent.
int natattr(int nat, int key) { return nationdefattr(nat, static_cast<nkey>(key)); }

// The monsters a site offers with the keys given.
std::vector<int> siteoffers(int s, std::initializer_list<int> keys)
{
    std::vector<int> out;
    for (int i = 0; i < siteattrcap && site[s].attr[i][0] > 0; i++)
        if (std::find(keys.begin(), keys.end(), site[s].attr[i][0]) != keys.end())
            out.push_back(static_cast<int>(site[s].attr[i][1]));
    return out;
}

class GameNations : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadgamedata(); }
};

TEST_F(GameNations, EachCanFieldAnArmyFromItsOwnLands)
{
    for (const nationcase &c : nations) {
        SCOPED_TRACE(c.name);
        const nationrec &n = nation[c.nat];
        EXPECT_STREQ(n.name, c.name);
        EXPECT_EQ(n.era, c.era);
        const std::vector<int> units = athome(c.nat, 1);
        std::vector<int> coms = athome(c.nat, 2);
        ASSERT_FALSE(units.empty());
        ASSERT_FALSE(coms.empty());
        for (int t : units) EXPECT_TRUE(named(t)) << t;
        for (int t : coms) EXPECT_TRUE(named(t)) << t;
        // The capital's own site adds its commanders to those of the forts.
        const int start = natattr(c.nat, 52);
        ASSERT_GT(start, 0);
        for (int t : siteoffers(start, {12, 30})) coms.push_back(t);

        for (size_t k = 0; k < c.paths.size(); k++) {
            const int p = c.paths[k];
            int best = 0;
            std::set<int> levels;
            for (int t : coms)
                if (monpath(t, p) > 0) {
                    best = std::max(best, monpath(t, p));
                    levels.insert(monpath(t, p));
                }
            EXPECT_GE(best, 1) << "path " << p;
            // The main path is taught at several levels, the best at three.
            if (k == 0) {
                EXPECT_GE(best, 3) << "path " << p;
                EXPECT_GE(levels.size(), 2u) << "path " << p;
            }
        }
        EXPECT_TRUE(std::any_of(coms.begin(), coms.end(), [](int t) { return monpath(t, holy) > 0; }))
            << "no priest";
        EXPECT_TRUE(std::any_of(coms.begin(), coms.end(), [](int t) { return (monster[t].flags & mf_stealthy) != 0; }))
            << "no scout";
    }
}

TEST_F(GameNations, StartArmySitesHeroesAndGodsExist)
{
    for (const nationcase &c : nations) {
        SCOPED_TRACE(c.name);
        for (int key : {90, 97, 91, 93, 139}) EXPECT_TRUE(named(natattr(c.nat, key))) << "key " << key;
        EXPECT_GE(natattr(c.nat, 92), 1);
        EXPECT_GE(natattr(c.nat, 94), 1);
        const int start = natattr(c.nat, 52);
        ASSERT_GT(start, 0);
        ASSERT_LT(start, MAXSITES);
        EXPECT_TRUE(site[start].name[0]);
        EXPECT_NE(site[start].path, sitepath_end);
        const std::vector<int> offers = siteoffers(start, {11, 12, 29, 30});
        EXPECT_FALSE(offers.empty());
        for (int t : offers) EXPECT_TRUE(named(t)) << t;
        // A god can be made of every chassis the nation offers.
        int gods = 0;
        for (int i = 0; i < NATGODS && nation[c.nat].god[i] != 0; i++) {
            const int g = nation[c.nat].god[i];
            ASSERT_TRUE(named(g)) << g;
            EXPECT_GE(monattr(g, ukey::pathcost), 10) << monster[g].name;
            EXPECT_GE(monattr(g, ukey::startdom), 1) << monster[g].name;
            gods++;
        }
        EXPECT_GE(gods, 6);
    }
}

// A player of any nation can afford a god: at least one chassis on its list
// leaves design points over for dominion, paths and scales.
TEST_F(GameNations, SomeGodFitsTheDesignBudget)
{
    for (const nationcase &c : nations) {
        SCOPED_TRACE(c.name);
        int cheapest = 100000;
        for (int i = 0; i < NATGODS && nation[c.nat].god[i] != 0; i++)
            cheapest = std::min(cheapest, godchassiscost(c.nat, nation[c.nat].god[i], 0));
        EXPECT_LT(cheapest, designpoints);
    }
}

// Each nation's rite calls a being of its own: a named row that is no one's
// recruit, start unit, hero or god, called by no other nation, and no
// commander.
TEST_F(GameNations, EachNationSummonsABeingOfItsOwn)
{
    std::set<int> owned;
    std::set<int> taken;
    for (const nationcase &c : nations) {
        const nationrec &n = nation[c.nat];
        for (int i = 0; i < NATRECS && n.rec[i] != -1; i++) taken.insert(n.rec[i]);
        for (int i = 0; i < NATGODS && n.god[i] != 0; i++) taken.insert(n.god[i]);
        for (int key : {90, 97, 91, 93, 139}) taken.insert(natattr(c.nat, key));
    }
    std::set<std::string> names;
    for (const nationcase &c : nations) {
        SCOPED_TRACE(c.name);
        const int m = c.summon;
        ASSERT_TRUE(named(m)) << m;
        EXPECT_TRUE(owned.insert(m).second) << m << " is another nation's summon";
        EXPECT_TRUE(names.insert(monster[m].name).second) << monster[m].name;
        EXPECT_FALSE(taken.count(m)) << monster[m].name << " is recruited, led or worshipped";
        EXPECT_GT(monster[m].gcost, 0) << monster[m].name;
        EXPECT_LT(monster[m].gcost, 10000) << monster[m].name << " is a commander";
        EXPECT_EQ(monster[m].rpcost, 0) << monster[m].name;
        EXPECT_EQ(monattr(m, ukey::startdom), 0) << monster[m].name;
        EXPECT_GT(monster[m].hp, 0) << monster[m].name;
    }
    EXPECT_EQ(owned.size(), std::size(nations));
}

// Each nation alone can research the ritual that calls its being, and a mage
// it recruits at home is strong enough in the ritual's path to cast it.
TEST_F(GameNations, EachNationAloneLearnsTheRiteOfItsSummonAndCanCastIt)
{
    constexpr int ritualsummon = 10001;
    for (const nationcase &c : nations) {
        SCOPED_TRACE(c.name);
        std::vector<int> rites;
        for (int s = 1; s < MAXSPELLS && spell[s].reslevel != spellres_end; s++)
            if (spell[s].effect == ritualsummon && spell[s].damage == c.summon) rites.push_back(s);
        ASSERT_EQ(rites.size(), 1u) << "rites calling " << monster[c.summon].name;
        const spellrec &r = spell[rites[0]];
        EXPECT_GE(r.school, 0);
        EXPECT_LE(r.school, 6);
        EXPECT_LE(r.reslevel, 9);
        EXPECT_GT(r.fatigue / 100, 0) << "gems";
        EXPECT_GE(r.nbr, 1);
        EXPECT_EQ(spellrestricted(rites[0], c.nat), 0);
        for (const nationcase &o : nations)
            if (o.nat != c.nat) {
                EXPECT_NE(spellrestricted(rites[0], o.nat), 0) << o.name;
            }
        int best = 0;
        for (int t : athome(c.nat, 2)) best = std::max(best, monpath(t, r.path[0]));
        EXPECT_GE(best, r.pathlevel[0]) << r.name << " in path " << int(r.path[0]);
    }
}

TEST_F(GameNations, CommandersAreNamedFromTheListOfTheirRow)
{
    for (const nationcase &c : nations) {
        SCOPED_TRACE(c.name);
        const int leader = natattr(c.nat, 90);
        std::set<std::string> seen;
        for (int i = 0; i < 20; i++) {
            char out[FIXEDNAMELEN] = {};
            randomname(leader, out, 1);
            EXPECT_EQ(lastnametype, c.namelist);
            EXPECT_STRNE(out, "No Name");
            EXPECT_TRUE(out[0]);
            seen.insert(out);
        }
        EXPECT_GE(seen.size(), 3u) << "names hardly vary";
    }
}

}  // namespace

namespace {

int listsize(int l)
{
    int n = 0;
    while (n < NAMESPERTYPE && nametype[l][n] && std::strcmp(nametype[l][n], "end") != 0) n++;
    return n;
}

TEST_F(GameNations, WomenAreNamedFromTheFemaleListOfTheirPeople)
{
    struct row {
        int mnr;
        int list;
    };
    const row rows[] = {
        {3534, 19},  // a heroine of the forest, by her kind alone
        {3544, 32},  // an iron mother of the clans
        {3558, 19},  // an ember-blooded captain
        {3568, 52},  // a deep mother of the newt-folk
        {3629, 17},  // a dreaming oracle: the void list has no other
        {3630, 19},  // a heroine no one recruits: by her kind alone
    };
    for (const row &r : rows) {
        SCOPED_TRACE(monster[r.mnr].name);
        ASSERT_TRUE(monster[r.mnr].flags & mf_female);
        char out[FIXEDNAMELEN] = {};
        randomname(r.mnr, out, 1);
        EXPECT_EQ(lastnametype, r.list);
    }
    // Every list the nations draw from has names enough for a long game.
    for (const nationcase &c : nations) EXPECT_GE(listsize(c.namelist), 30) << c.name;
    for (int l : {8, 12, 16, 19, 24, 32, 52}) EXPECT_GE(listsize(l), 30) << "list " << l;
}

}  // namespace

namespace {

// A hero is always called by its own name, also after the tables were set
// back (a world reset, a restore after mods).
TEST_F(GameNations, HeroesKeepTheirNamesThroughEveryReset)
{
    const std::pair<int, const char *> heroes[] = {{3522, "Aldwin"}, {3570, "Olm"}, {3630, "Serel"}};
    for (int round = 0; round < 2; round++) {
        for (auto [mnr, name] : heroes) {
            EXPECT_STREQ(fixedname[mnr], name);
            char out[FIXEDNAMELEN] = {};
            randomname(mnr, out, 1);
            EXPECT_STREQ(out, name);
        }
        setfixednames();
    }
    for (const nationcase &c : nations) EXPECT_TRUE(fixedname[natattr(c.nat, 139)][0]) << c.name;
}

// No capital starts far easier to hold, or far richer, than another: the
// home forts of the nations lie in one band of walls and administration.
TEST_F(GameNations, CapitalFortsLieInOneBand)
{
    for (const nationcase &c : nations) {
        SCOPED_TRACE(c.name);
        const int f = natattr(c.nat, 353);
        ASSERT_GT(f, 0);
        EXPECT_GE(fort[f].walldef, 150);
        EXPECT_LE(fort[f].walldef, 250);
        EXPECT_GE(fort[f].admin, 10);
        EXPECT_LE(fort[f].admin, 20);
    }
}

// A terrain recruit is something the nation gains in that terrain: never a
// type it recruits everywhere already, never one its capital alone offers.
TEST_F(GameNations, TerrainRecruitsAddWhatTheNationLacksElsewhere)
{
    const std::set<int> terrainkeys = {186, 187, 294, 295, 296, 297, 298, 299, 300, 301, 302, 303, 690, 691, 692,
                                       693, 720, 721, 726, 727, 728, 729, 730, 731, 732, 733, 736, 737, 738, 739};
    int found = 0;
    for (const nationcase &c : nations) {
        SCOPED_TRACE(c.name);
        const nationrec &n = nation[c.nat];
        std::set<int> everywhere;
        for (int i = 0; i < NATRECS && n.rec[i] != -1; i++)
            if (n.rec[i] > 0) everywhere.insert(n.rec[i]);
        const int start = natattr(c.nat, 52);
        const std::vector<int> capital = siteoffers(start, {11, 12, 29, 30});
        for (int i = 0; i < NATIONATTRS && n.attrkey[i] != 0; i++) {
            if (!terrainkeys.count(n.attrkey[i])) continue;
            const int t = static_cast<int>(n.attrval[i]);
            found++;
            EXPECT_TRUE(named(t)) << t;
            EXPECT_FALSE(everywhere.count(t)) << monster[t].name << " is recruited everywhere already";
            EXPECT_EQ(std::count(capital.begin(), capital.end(), t), 0) << monster[t].name << " belongs to the capital";
        }
    }
    EXPECT_GE(found, 4);
}

}  // namespace

// The table has one end row, after the data's last nation: the resets that
// move the end row keep every nation of the data.
TEST(GameNationRows, OneEndRowAfterTheLastNation)
{
    loadgamedata();
    int ends = 0, last = -1;
    for (int i = 0; i < MAXNATIONS; i++) {
        if (nation[i].rowstate == NATROW_END) ends++;
        if (nation[i].rowstate != NATROW_END && nation[i].rowstate != NATROW_EMPTY && nation[i].name[0])
            last = i;
    }
    EXPECT_EQ(ends, 1);
    ASSERT_GT(last, 5);
    const std::string name = nation[5].name;
    movenationend();
    EXPECT_EQ(nation[5].name, name);
    EXPECT_NE(nation[last].rowstate, NATROW_EMPTY);
}

// Every nation of the data has files of its own name.
TEST(GameNationRows, FileNamesFromEraAndName)
{
    loadgamedata();
    EXPECT_STREQ(nation[5].filestem, "early_haldemar");
    std::set<std::string> stems;
    for (int i = 5; i < MAXNATIONS && nation[i].rowstate != NATROW_END; i++) {
        if (nation[i].rowstate == NATROW_EMPTY || !nation[i].name[0]) continue;
        EXPECT_TRUE(nation[i].filestem[0]) << i;
        EXPECT_TRUE(stems.insert(nation[i].filestem).second) << nation[i].filestem;
    }
}
