// The description texts of the game's own nations: every nation has
// commanders and units to show, its ordinary fort recruits carry no place,
// every special recruit a place, and its buildings a line.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "newgame/nationtext/nationtext.h"
#include "tests/data/builtin.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"

namespace {

class NationTexts : public ::testing::Test {
protected:
    void SetUp() override { loadgamedata(); }
};

std::string loc(int n, int type)
{
    char buf[200];
    reclocationtext(n, type, buf, sizeof buf);
    return buf;
}

TEST_F(NationTexts, EveryNationShowsItsRecruitsWithTheirPlaces)
{
    int nations = 0;
    for (int n = FIRSTPLAYABLE; n < MAXNATIONS && nation[n].rowstate != NATROW_END; n++) {
        if (nation[n].rowstate == NATROW_EMPTY || !nation[n].name[0]) continue;
        SCOPED_TRACE(nation[n].name);
        nations++;
        natrecruits r;
        collectrecruits(n, &r);
        EXPECT_GE(r.ncoms, 1);
        EXPECT_GE(r.nunits, 1);
        // A fort recruit says nothing, or where else it is raised too.
        std::vector<int> elsewhere;
        for (int section : {-3, -4, -5, -6})
            for (int t : recsection(n, section)) elsewhere.push_back(t);
        for (int section : {0, -2})
            for (int t : recsection(n, section)) {
                const std::string text = loc(n, t);
                bool also = false;
                for (int e : elsewhere) also = also || e == t;
                if (!also) {
                    EXPECT_TRUE(text.empty() || text.rfind("can also", 0) == 0) << monster[t].name << ": " << text;
                }
            }
        for (const auto &[list, count] : {std::pair{r.specialcoms, r.nspecialcoms}, {r.specialunits, r.nspecialunits}})
            for (int i = 0; i < count; i++) EXPECT_NE(loc(n, list[i]), "") << monster[list[i]].name;
        EXPECT_GT(std::strlen(buildingstext(n)), 0u);
        // The sorts keep every type.
        int keep[NATRECLIST];
        std::memcpy(keep, r.coms, sizeof keep);
        sortcomtypes(n, r.coms, r.ncoms, 0);
        int same = 0;
        for (int i = 0; i < r.ncoms; i++)
            for (int j = 0; j < r.ncoms; j++) same += r.coms[i] == keep[j];
        EXPECT_EQ(same, r.ncoms);
        const int uwsort = n == 19 || n == 66;
        sortunittypes(r.specialunits, r.nspecialunits, uwsort);
        if (uwsort) {
            bool sea = false;
            for (int i = 0; i < r.nspecialunits; i++) {
                const bool s = (monster[r.specialunits[i]].flags & (mf_amphibian | mf_aquatic)) != 0;
                EXPECT_FALSE(sea && !s) << "a land type after a sea type";
                sea = sea || s;
            }
        }
    }
    EXPECT_GE(nations, 10);
}

}  // namespace
