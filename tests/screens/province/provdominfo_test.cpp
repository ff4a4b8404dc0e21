// The province's dominion screen and the weather and dominion window the
// battle view opens: what each shows of a province's weather, light and
// dominion, driven through the screen under the recording mode.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "screens/province/provdominfo.h"
#include "tests/gui/recstart.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"

namespace {

constexpr int DOMLAND = 12;
constexpr int DOMNATION = 7;

int dommode = 0;
void domscreen() { provdominfo(DOMNATION, DOMLAND, dommode); }

class ProvDomInfo : public ::testing::Test {
protected:
    landrec keepland = land[DOMLAND];
    landmaprec keepmap = landmap[DOMLAND];
    kingdomrec keepking = kingdom[DOMNATION];
    void SetUp() override
    {
        recordstart();
        land[DOMLAND].domstr = 0;
        land[DOMLAND].domnation = -1;
        land[DOMLAND].knows[DOMNATION] = 0;
        landmap[DOMLAND].terrain = 0;
        clearscalecache(DOMLAND);
    }
    void TearDown() override
    {
        land[DOMLAND] = keepland;
        landmap[DOMLAND] = keepmap;
        kingdom[DOMNATION] = keepking;
        clearscalecache(DOMLAND);
        clearbox();
    }
    std::string shown(int m)
    {
        dommode = m;
        clearscalecache(DOMLAND);
        return recordscreen(domscreen, "move 400 300\n-");
    }
};

bool has(const std::string &r, const std::string &t) { return r.find("text'" + t) != std::string::npos; }

TEST_F(ProvDomInfo, EachModeShowsItsParts)
{
    const struct {
        uint64_t terrain;
        int knows, m;
        std::vector<std::string> yes, no;
    } rows[] = {
        {0, 0, 0, {"Dominion", "Nothing is known about the Dominion in this province", "Exit"}, {"Weather", "No rain"}},
        {0, 0, 1, {"Weather & Dominion", "Weather", "No rain", "Daylight", "Nothing is known"}, {"Underwater"}},
        {uint64_t{1} << 2, 0, 1, {"Underwater"}, {"No rain"}},
        {uint64_t{1} << 12, 0, 1, {"Darkness", "    att/def/prec -3"}, {"Daylight"}},
        {0, 0x80, 1, {"Dominion strength: 0"}, {"Nothing is known"}},
    };
    for (const auto &r : rows) {
        landmap[DOMLAND].terrain = r.terrain;
        land[DOMLAND].knows[DOMNATION] = static_cast<uint8_t>(r.knows);
        const std::string rec = shown(r.m);
        for (const std::string &t : r.yes) EXPECT_TRUE(has(rec, t)) << t << " in mode " << r.m << "\n" << rec;
        for (const std::string &t : r.no) EXPECT_FALSE(has(rec, t)) << t << " in mode " << r.m;
    }
}

// Each scale's line starts with its icon: the first pole's for a value of 0
// or below, the second's above, two icons a scale from 136 in the map icons.
TEST_F(ProvDomInfo, EachScaleShowsTheIconOfItsPole)
{
    land[DOMLAND].knows[DOMNATION] = 0x80;
    const int values[6] = {-3, 0, 2, 5, -1, 1};
    for (int s = 0; s < 6; s++) land[DOMLAND].scale[s] = static_cast<int8_t>(values[s]);
    for (int m : {0, 1}) {
        const std::string rec = shown(m);
        std::vector<int> icons;
        std::istringstream in(rec);
        std::string line;
        while (std::getline(in, line)) {
            const size_t at = line.find("sprite 27 ");
            if (at != std::string::npos) icons.push_back(std::stoi(line.substr(at + 10)));
        }
        // The first box built; the later frames build the same.
        ASSERT_GE(icons.size(), 6u) << rec;
        icons.resize(6);
        EXPECT_EQ(icons, (std::vector<int>{136, 138, 141, 143, 144, 147})) << "mode " << m << "\n" << rec;
    }
}

TEST_F(ProvDomInfo, NothingForNoNationOrProvince)
{
    dommode = 1;
    const std::string r = recordscreen([] { provdominfo(-1, DOMLAND, 1); }, "-");
    EXPECT_NE(r.find("screen returned"), std::string::npos);
    EXPECT_FALSE(has(r, "Weather"));
}

}  // namespace
