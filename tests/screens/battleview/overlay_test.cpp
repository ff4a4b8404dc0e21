// The battle log over the view and the unit overview: what each shows of
// a battle's log and units.
#include "tests/screens/battleview/bvfix.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "gui/areas/areas.h"
#include "screens/battleview/bvlog.h"
#include "screens/battleview/bvmenu.h"
#include "world/nations/nation.h"

using namespace bvfix;

namespace {

struct shownline {
    std::string text;
    float x, size;
};

// The texts of the overlay, top first, and whether a shade lies behind.
std::vector<shownline> overlay(int *shade)
{
    // Texts measured by the recording mode's fixed metric, as in every
    // screen test.
    startrecording("-", 800, 600, nullptr);
    clearareas();
    drawbatlog();
    stoprecording();
    std::vector<shownline> out;
    *shade = 0;
    for (int s = 0; s <= areahigh; s++) {
        const guiarea &a = guiareas[s];
        if (a.h <= 0) continue;
        if (a.type == area_rect) *shade = 1;
        if (a.text) out.push_back({a.text, a.x, a.h});
    }
    return out;
}

class LogOverlay : public View {
protected:
    void SetUp() override
    {
        View::SetUp();
        fieldunit(0, mon_spear, LEFT, 2, 2);
        fieldunit(1, mon_tree, OBJECTNATION, 3, 3);
        // Oldest first: one line of each level, and a hit on a tree.
        batlog(-1, -1, 1, "Battle starting in Farwater");
        batlog(0, -1, 2, "Spearman prepares to cast Flare");
        batlog(0, 1, 3, "Spearman hits Oak");
        batlog(0, -1, 3, "Spearman is burned");
        batlog(0, -1, 4, "repel value 7 (Spearman) vs defence value 9");
        batlog(-1, -1, 1, "Twilight falls");
    }
};

TEST_F(LogOverlay, EachViewShowsItsLevelsNewestFirst)
{
    const struct {
        int show, scroll, shade;
        std::vector<std::string> lines;
    } rows[] = {
        {0, 0, 0, {"Twilight falls", "Battle starting in Farwater"}},
        {2, 0, 1, {"Twilight falls", "Spearman prepares to cast Flare", "Battle starting in Farwater"}},
        {3, 0, 1, {"Twilight falls", "Spearman is burned", "Spearman prepares to cast Flare", "Battle starting in Farwater"}},
        {4, 0, 1,
         {"Twilight falls", "repel value 7 (Spearman) vs defence value 9", "Spearman is burned",
          "Spearman prepares to cast Flare", "Battle starting in Farwater"}},
        {4, 2, 1, {"Spearman is burned", "Spearman prepares to cast Flare", "Battle starting in Farwater"}},
        {0, 5, 0, {}},
    };
    for (const auto &row : rows) {
        batlogshow = row.show;
        batlogscroll = row.scroll;
        int shade = -1;
        const std::vector<shownline> got = overlay(&shade);
        std::vector<std::string> texts;
        for (const shownline &l : got) texts.push_back(l.text);
        EXPECT_EQ(texts, row.lines) << "view " << row.show << " scroll " << row.scroll;
        EXPECT_EQ(shade, row.shade) << row.show;
    }
    // The tree's line is kept in the log though never shown.
    int found = 0;
    for (int i = 0; i <= batlog_last.load(); i++) found += std::strcmp(batloglines[i].text, "Spearman hits Oak") == 0;
    EXPECT_EQ(found, 1);
}

TEST_F(LogOverlay, BasicViewHoldsFiveLinesAndDetailTen)
{
    for (int i = 0; i < 20; i++) batlog(-1, -1, 1, "line %d", i);
    int shade = 0;
    batlogshow = 0;
    EXPECT_EQ(overlay(&shade).size(), 5u);
    batlogshow = 3;
    const std::vector<shownline> ten = overlay(&shade);
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten[0].text, "line 19");
    EXPECT_GT(ten[0].x + 0 * ten[0].size, 0);
}

TEST_F(LogOverlay, LevelsSetTheirSizeAndIndent)
{
    batlog_reset();
    batlog_mark(3);
    batlog(0, -1, 4, "a roll");
    batlog(0, -1, 3, "a hit");
    batlog_flush();
    batlogshow = 4;
    int shade = 0;
    const std::vector<shownline> got = overlay(&shade);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].text, "a roll");  // moved behind the summary, so the newest
    EXPECT_EQ(got[0].x, 35);           // detail: indented
    EXPECT_EQ(got[1].text, "a hit");
    EXPECT_EQ(got[1].x, 20);
    EXPECT_EQ(batloglevel(), 4);
    batlogshow = 0;
    EXPECT_EQ(batloglevel(), 1);
}

// Units of this battle: in the province or in one of the places units go
// to when they leave the battle; objects of the field never.
class Overview : public View {
protected:
    void SetUp() override
    {
        View::SetUp();
        fieldunit(0, mon_spear, LEFT, 1, 1).xp = 30;
        unitrec &b = fieldunit(1, mon_archer, RIGHT, 15, 1);
        b.xp = 5;
        b.fatigue = 40;
        unitrec &c = baseunit(2, mon_spear, 10, -9, RIGHT);  // fled
        unlinkunit(c);
        c.fatigue = 90;
        unlinkunit(baseunit(3, mon_archer, 8, -11, LEFT));   // lost in the void
        unlinkunit(baseunit(4, mon_spear, 4, -21, LEFT));    // fell
        fieldunit(5, mon_tree, OBJECTNATION, 5, 5);          // a tree
        unlinkunit(baseunit(6, mon_spear, 10, 9, LEFT));     // elsewhere
        basecom(0, 1);
        std::snprintf(com[0].name, sizeof com[0].name, "%s", "Ylva");
    }
};

TEST_F(Overview, SortsByEachColumn)
{
    const struct {
        int column;
        std::vector<int> rows;
    } cases[] = {
        {1, {1, 3, 0, 2, 4}},  // Archer before Spearman, each in unit order
        {2, {1, 2, 0, 3, 4}},  // the larger owner first
        {3, {0, 2, 1, 3, 4}},  // hit points, the most first
        {4, {2, 1, 0, 3, 4}},  // fatigue
        {5, {0, 1, 2, 3, 4}},  // experience
    };
    int rows[OVERVIEWMAX];
    for (const auto &c : cases) {
        const int n = overviewrows(rows, OVERVIEWMAX, c.column, 0, 0);
        EXPECT_EQ(std::vector<int>(rows, rows + n), c.rows) << "column " << c.column;
    }
    EXPECT_EQ(overviewrows(rows, OVERVIEWMAX, 1, 1, 0), 1);  // commanders only
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(overviewrows(rows, OVERVIEWMAX, 1, 0, 1), 7);  // every place, the tree too
}

// The Owner column shows each owner's flag, the nation named in its
// tooltip, not a number.
TEST_F(Overview, OwnersShowTheirFlags)
{
    const nationrec kept[2] = {nation[LEFT], nation[RIGHT]};
    std::snprintf(nation[LEFT].name, sizeof nation[LEFT].name, "%s", "Varnmark");
    std::snprintf(nation[RIGHT].name, sizeof nation[RIGHT].name, "%s", "Oskfjord");
    const std::string r = recordscreen([] { unitoverview(); }, "move 400 300\n-\nkey esc\n-");
    nation[LEFT] = kept[0];
    nation[RIGHT] = kept[1];
    const struct {
        int nation;
        const char *name;
    } owners[] = {{LEFT, "Varnmark"}, {RIGHT, "Oskfjord"}};
    for (const auto &o : owners) {
        const std::string flag = "sprite 8 " + std::to_string(o.nation + 1) + " variant 4";
        std::istringstream in(r);
        std::string line, found;
        while (std::getline(in, line))
            if (line.find(flag) != std::string::npos) found = line;
        EXPECT_NE(found.find(std::string("tip'") + o.name + "'"), std::string::npos) << o.name << "\n" << r;
    }
    EXPECT_EQ(r.find("text'7'"), std::string::npos) << "no owner as a number";
}

TEST_F(Overview, StatusesSayWhereTheUnitWent)
{
    const struct {
        int lnr, hp;
        const char *status, *tip;
    } cases[] = {
        {LAND, 10, "", ""},
        {-21, 10, "dead", "Spearman is dead (at least temporarily)"},
        {-6, 10, "dead", "Spearman is dead (at least temporarily)"},
        {-9, 10, "retreated", "Spearman has retreated off the battlefield"},
        {-11, 10, "lost in the void", "Spearman is no longer on this plane of existence"},
        {-12, 10, "lost in Inferno", "Spearman is no longer on this plane of existence"},
        {-13, 10, "lost in Kokytos", "Spearman is no longer on this plane of existence"},
        {-7, 10, "dead", "Spearman is dead"},
        {LAND, 0, "dead", "Spearman is dead"},
    };
    for (const auto &c : cases) {
        unit[0].lnr = static_cast<int16_t>(c.lnr);
        unit[0].hp = static_cast<int16_t>(c.hp);
        char tip[200];
        EXPECT_STREQ(overviewstatus(0, tip, sizeof tip), c.status) << c.lnr;
        EXPECT_STREQ(tip, c.tip) << c.lnr;
    }
}

TEST_F(Overview, ABattleOfMoreThan5000UnitsListsTheFirst5000)
{
    clearfixturerows(2000, 200);
    batland = LAND;
    for (int u = 0; u < 6000; u++) unlinkunit(baseunit(u, mon_spear, 10, LAND, u % 2 ? LEFT : RIGHT));
    static int rows[OVERVIEWMAX + 10];
    EXPECT_EQ(overviewrows(rows, OVERVIEWMAX + 10, 1, 0, 0), OVERVIEWMAX);
    EXPECT_EQ(rows[OVERVIEWMAX - 1], OVERVIEWMAX - 1);
    clearfixturerows(6000, 200);
}

}  // namespace
