// The name lists of the game's own data: the personal names of every kind
// and people, and the province names of every terrain.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tests/data/builtin.h"
#include "world/nations/names.h"
#include "world/provinces/landnamedata.h"
#include "world/provinces/landnames.h"
#include "runtime/rng.h"

namespace {

class GameNameLists : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadgamedata(); }
};

int listsize(int l)
{
    int n = 0;
    while (n < NAMESPERTYPE && nametype[l][n] && std::strcmp(nametype[l][n], "end") != 0) n++;
    return n;
}

TEST_F(GameNameLists, EveryPersonalListHasNamesEnoughAndNoEmptyOne)
{
    for (int l = 0; l <= 66; l++) {
        SCOPED_TRACE("list " + std::to_string(l));
        const int n = listsize(l);
        // Two lists stay empty on purpose: no rule names anyone from them.
        if (l == 27 || l == 28) {
            EXPECT_EQ(n, 0);
            continue;
        }
        EXPECT_GE(n, 30);
        std::set<std::string> seen;
        for (int i = 0; i < n; i++) {
            const char *name = nametype[l][i];
            EXPECT_TRUE(name[0]) << i;
            EXPECT_LT(std::strlen(name), static_cast<size_t>(FIXEDNAMELEN)) << name;
            EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        }
    }
}

TEST_F(GameNameLists, EveryProvinceListHasItsSizeAndOpeningNames)
{
    const struct {
        const char *terrain;
        int size;
        const char *first[3];
    } lists[] = {
        {"generic", 275, {"Andoria", "Epernia", "Ferra"}},
        {"farmland", 77, {"Glimmering Fields", "The Promised Land", "Summerlands"}},
        {"coastal farmland", 32, {"Baypond", "Grain Gate", "Bright Gate"}},
        {"forest", 134, {"Feldan Forest", "Silvania", "Dendra Nigra"}},
        {"highland", 97, {"Nifel", "Muspel", "Birman Highs"}},
        {"swamp", 54, {"Ogdan Mirks", "Diluphe", "Emain"}},
        {"waste", 52, {"Lost Lands", "Witherland", "Western Plains"}},
        {"sea", 52, {"Underhome", "Smallsea", "Blue Water"}},
        {"deep sea", 44, {"The Darks", "Mu", "Sea of Silence"}},
        {"cave", 58, {"Underdark", "Silent Cavern", "The Hole"}},
    };
    std::set<std::string> all;
    for (int k = 0; k < LANDNAMEDATALISTS; k++) {
        SCOPED_TRACE(lists[k].terrain);
        ASSERT_EQ(landnamedatacount(k), lists[k].size);
        for (int i = 0; i < 3; i++) EXPECT_STREQ(landnamedataword(k, i), lists[k].first[i]);
        for (int i = 0; i < lists[k].size; i++) {
            const char *w = landnamedataword(k, i);
            EXPECT_TRUE(w[0]) << i;
            EXPECT_LE(std::strlen(w), 35u) << w;
            EXPECT_STRNE(w, "end");
            // No name stands in two lists or twice in one, so names stay
            // unique as long as the lists last.
            EXPECT_TRUE(all.insert(w).second) << w << " twice";
        }
    }
    EXPECT_EQ(all.size(), 875u);
}

// The pickers of the world map draw from the game data's lists, over their
// whole length and never the end mark.
TEST_F(GameNameLists, PickersDrawFromTheDataLists)
{
    countlandnames();
    void (*const pickers[])(char *) = {randgenericname, randfarmname,  randcoastfarmname, randforestname,
                                       randhighlandname, randswampname, randwastename,      randseaname,
                                       randdeepseaname, randcavename};
    setgamernd(58);
    for (int k = 0; k < LANDNAMEDATALISTS; k++) {
        SCOPED_TRACE(k);
        const int n = landnamedatacount(k);
        EXPECT_EQ(landnamelast[k], n - 1);
        EXPECT_EQ(landnameword(k, n), "end");
        std::set<std::string> data, drawn;
        for (int i = 0; i < n; i++) data.insert(landnamedataword(k, i));
        for (int d = 0; d < 40 * n; d++) {
            char field[36];
            pickers[k](field);
            EXPECT_TRUE(data.count(field)) << field;
            drawn.insert(field);
        }
        EXPECT_EQ(drawn.size(), data.size());
    }
}

}  // namespace
