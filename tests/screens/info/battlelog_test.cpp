// The battle log box and the cloud box under the recording mode: which
// lines a unit sees, the detail levels, the keys that close the boxes, and
// the cloud lines of a square.
#include "tests/screens/info/infofix.h"

#include <algorithm>

#include "scene3d/view/bvstate.h"
#include "screens/info/battlelog.h"
#include "world/tables/worldrecs.h"
#include "tests/gui/golden.h"
#include "tests/screens/server/screenrec.h"
#include "world/battle/batlog.h"
#include "world/units/statterms.h"

namespace {

int logunit = 0;
int32_t cloudword = 0;
void bllogbox() { viewbattlelog(logunit); }
void blcloudbox() { cloudinfobox(cloudword); }

class BattleLog : public InfoFix {
protected:
    void SetUp() override
    {
        InfoFix::SetUp();
        keeplast = lastmonster;
        lastmonster = std::max(lastmonster, OTHER);
        batlog_reset();
        mkunit(0);
        mkunit(1, OTHER);
        mkunit(2, MOUNT).owner = OBJECTNATION;
    }
    void TearDown() override
    {
        batlog_reset();
        lastmonster = keeplast;
        InfoFix::TearDown();
    }
    int keeplast = 0;
    std::string show(int unr, const std::string &script = "-\nkey esc\n")
    {
        logunit = unr;
        return rec(bllogbox, script);
    }
    static std::string blfirst(const std::string &r) { return r.substr(0, r.find("\nframe 2 ")); }
};

TEST_F(BattleLog, AUnitSeesItsOwnLines)
{
    batlog(0, 1, 1, "Fen Warden strikes Reed Skulker");
    batlog(1, 0, 3, "Reed Skulker wounds Fen Warden");
    batlog(1, -1, 2, "Reed Skulker prepares a spell");
    batlog(0, 2, 3, "Fen Warden hacks at the gate");
    batlog(2, -1, 4, "The gate creaks");
    const std::string got = show(0);
    expectrecord("info2_battlelog.txt", got);
    EXPECT_NE(got.find("title'Fen Warden'"), std::string::npos);
    const std::string f = blfirst(got);
    EXPECT_NE(f.find("text'Fen Warden strikes Reed Skulker' | id 0 type 1 rgba 0.90 0.99 0.50"), std::string::npos)
        << "a level-1 line of its own stands out";
    EXPECT_NE(f.find("text'Reed Skulker wounds Fen Warden' | id 0 type 1 rgba 0.90 0.40 0.50"), std::string::npos)
        << "a line about the unit in the other colour";
    EXPECT_EQ(f.find("prepares a spell"), std::string::npos);
    EXPECT_EQ(f.find("hacks at the gate"), std::string::npos) << "lines about a battlefield object are hidden";
    const std::string gate = blfirst(show(2));
    EXPECT_NE(gate.find("hacks at the gate"), std::string::npos) << "and shown to the object itself";
    EXPECT_NE(gate.find("The gate creaks"), std::string::npos);
}

TEST_F(BattleLog, DetailLevels)
{
    batlog(0, -1, 1, "Battle begins");
    batlog(0, -1, 3, "A blow lands");
    batlog(0, -1, 4, "Roll of 7 against 5");
    const std::string got = show(0, "-\nkey 49\n-\nkey 51\n-\nkey esc\n");
    // The frames after "1" (result 3) show level 1, those after "3"
    // (result 5) level 3.
    const size_t r3 = got.find("\nresult 3\n"), r5 = got.find("\nresult 5\n");
    ASSERT_NE(r3, std::string::npos);
    ASSERT_NE(r5, std::string::npos);
    const std::string one = got.substr(r3, r5 - r3), three = got.substr(r5);
    EXPECT_NE(one.find("Battle begins"), std::string::npos);
    EXPECT_EQ(one.find("A blow lands"), std::string::npos);
    EXPECT_EQ(one.find("Roll of 7"), std::string::npos);
    EXPECT_NE(three.find("A blow lands"), std::string::npos);
    EXPECT_EQ(three.find("Roll of 7"), std::string::npos);
}

TEST_F(BattleLog, TheCameraKeysComeBack)
{
    const int kept = bvsw.camkeys;
    batlog(0, -1, 1, "Battle begins");
    for (int was : {1, 0}) {
        bvsw.camkeys = was;
        show(0);
        EXPECT_EQ(bvsw.camkeys, was);
    }
    bvsw.camkeys = kept;
}

TEST_F(BattleLog, ClosingKeys)
{
    batlog(0, -1, 1, "Battle begins");
    for (const char *script : {"-\nkey esc\n", "-\nkey return\n", "-\nkey v\n", "-\nclickon Exit\n"}) {
        std::string s = script;
        if (s.find("clickon") != std::string::npos) s = "-\n" + clickon(show(0), "Exit") + "\n";
        EXPECT_NE(show(0, s).find("screen returned"), std::string::npos) << script;
    }
    EXPECT_EQ(show(0, "-\nkey x\n-\n").find("screen returned"), std::string::npos) << "another key keeps it open";
}

TEST_F(BattleLog, AFullLogOfAUnitThatFoughtEveryRound)
{
    for (int i = 0; i < BATLOGLINES + 20; i++) batlog(0, 1, 1 + i % 4, "Fen Warden strikes Reed Skulker");
    EXPECT_LE(batlog_last.load(), BATLOGLINES - 1);
    EXPECT_GE(batlog_last.load(), BATLOGLINES - 1 - BATLOGDROP);
    battlelogbuild(0, 4);
    battlelogbuild(1, 1);
    SUCCEED() << "a full item table cuts the box, nothing breaks";
}

TEST_F(BattleLog, CloudLines)
{
    struct row {
        int32_t word;
        const char *line;
    } rows[] = {
        {0x8 | 0x20, "Heat Cloud level 5"},
        {0x1, "Frost Cloud level 1"},
        {0x200000 * 7, "Sleep Cloud level 7"},
        {0x1000000 * 2, "Shimmering Lights level 2"},
    };
    for (const row &r : rows) {
        cloudword = r.word;
        EXPECT_NE(rec(blcloudbox, "-\nkey esc\n").find(std::string("text'") + r.line + "'"), std::string::npos)
            << r.line;
    }
    cloudword = 0x8 | 0x40;
    const std::string two = rec(blcloudbox, "-\nkey esc\n");
    EXPECT_LT(two.find("Heat Cloud level 1"), two.find("Poison Cloud level 1")) << "in the box's order";
    for (const char *key : {"key esc\n", "key r\n", "key c\n"})
        EXPECT_NE(rec(blcloudbox, std::string("-\n") + key).find("screen returned"), std::string::npos) << key;
    EXPECT_STREQ(cloudname(0), "???");
}

}  // namespace
