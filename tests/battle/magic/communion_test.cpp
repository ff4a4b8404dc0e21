#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "battle/magic/communion.h"
#include "world/battle/batdelay.h"
#include "world/tables/item.h"
#include "units/unitfx.h"
#include "battle/units/monchange.h"
#include "magic/spells/spellbook.h"
#include "world/nations/bless.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"
#include "tests/magic/spells/spellfixture.h"
#include "tests/world/fixture_common.h"
#include "world/nations/kingdom.h"
#include "world/tables/lifekeys.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
constexpr int NATION = 6, ENEMY = 7, ASTRAL = 4;

class Communion : public ::testing::Test {
protected:
    void SetUp() override
    {
        bffix::field(20, 20);
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        fxcommon::basemon(70, "Mage", monstats{}, 0);
        setgamernd(77);
        spellfx::emptytable();
        for (int16_t &s : spellbook[NATION]) s = -1;
    }
    // Commander cnr on unit cnr + 1 with the astral level, a master or slave
    // of the kind by its flags.
    static int mage(int cnr, int astral, int masterbit = -1)
    {
        const int u = cnr + 1;
        bffix::mkunit(u, 70, NATION);
        unit[u].batx = cnr;
        unit[u].baty = 1;
        fxcommon::basecom(cnr, u);
        for (int p = 0; p < NPATHS; p++) com[cnr].path[p] = 0;
        com[cnr].path[ASTRAL] = uint8_t(astral);
        for (int16_t &v : com[cnr].squadval) v = -1;
        com[cnr].comorder = 5;
        if (masterbit >= 0) unit[u].flags2 |= bit(masterbit);
        return u;
    }
    // The fatigue each member got, in the order they were given it.
    static std::vector<int> drained(int cnr, int path, int cost, int *shared)
    {
        const int keep = debuglevel;
        debuglevel = 1;
        ::testing::internal::CaptureStdout();
        *shared = draincommunion(cnr, path, cost);
        const std::string out = ::testing::internal::GetCapturedStdout();
        debuglevel = keep;
        std::vector<int> fat;
        const std::regex line(R"(\(lvl \d+\) got (\d+) fat)");
        for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
            fat.push_back(std::stoi((*it)[1]));
        return fat;
    }
};

// A slave far below the master pays four times the share, one at half his
// level three times, one just below twice, an equal one the share.
TEST_F(Communion, FatigueIsSharedByLevelAgainstTheMaster)
{
    mage(0, 4, 57);
    const int s1 = mage(1, 1, 58);
    mage(2, 2, 58);
    mage(3, 3, 58);
    mage(4, 4, 58);
    int shared = 0;
    // 24 fatigue for five: 240 tenths, a share of 48.
    const std::vector<int> fat = drained(0, ASTRAL, 24, &shared);
    EXPECT_EQ(shared, 4);
    ASSERT_EQ(fat.size(), 5u);
    // Tenths are rounded by a random 0..9 before the division.
    const int tenths[5] = {48, 4 * 48, 3 * 48, 2 * 48, 48};
    for (int i = 0; i < 5; i++) {
        EXPECT_GE(fat[size_t(i)], tenths[i] / 10) << i;
        EXPECT_LE(fat[size_t(i)], (tenths[i] + 9) / 10) << i;
    }
    EXPECT_GE(batdelay(unit[s1]), 3750);
}

TEST_F(Communion, ASabbathMasterPaysTheGreaterHalf)
{
    mage(0, 4, 59);
    mage(1, 4, 60);
    int shared = 0;
    // 15 fatigue for two in a sabbath: 180 tenths, a share of 90; the master
    // pays 45 of it.
    const std::vector<int> fat = drained(0, ASTRAL, 15, &shared);
    EXPECT_EQ(shared, 1);
    ASSERT_EQ(fat.size(), 2u);
    EXPECT_TRUE(fat[0] == 4 || fat[0] == 5) << fat[0];
    EXPECT_TRUE(fat[1] == 9 || fat[1] == 10) << fat[1];
}

TEST_F(Communion, WithoutSlavesTheCasterPaysAlone)
{
    mage(0, 4, 57);
    int shared = 0;
    EXPECT_TRUE(drained(0, ASTRAL, 30, &shared).empty());
    EXPECT_EQ(shared, 0);
    EXPECT_EXIT(draincommunion(-1, 0, 1), ::testing::ExitedWithCode(1), "draincommunion: bad cnr");
}

struct bondrow {
    const char *name;
    void (*make)(int u);
    int kinds;  // bit k: a slave of communion kind k
};

// A troop that leads nobody is a slave by whatever gives it one of the three
// bond attributes: its type, an effect on it, what it carries, or its
// rider's gear passed on to it. The first two kinds take any value but 0,
// the third only a positive one; a communion master is never a slave.
TEST_F(Communion, ATroopsBondComesFromItsAttributes)
{
    constexpr int THRALL = 71, CHARM = 40, RIDER = 30, TROOP = 31;
    const ukey keys[3] = {lk::comslave, lk::sabbathslave, lk::comslave3};
    const bondrow rows[] = {
        {"nothing", [](int) {}, 0},
        {"type bound in communion", [](int) { setmonattr(THRALL, lk::comslave, 1); }, 1},
        {"type bound below zero", [](int) { setmonattr(THRALL, lk::comslave, -1); }, 1},
        {"type bound in a sabbath", [](int) { setmonattr(THRALL, lk::sabbathslave, 2); }, 2},
        {"type of the third kind", [](int) { setmonattr(THRALL, lk::comslave3, 1); }, 4},
        {"third kind below zero", [](int) { setmonattr(THRALL, lk::comslave3, -1); }, 0},
        {"type bound twice", [](int) {
             setmonattr(THRALL, lk::sabbathslave, 1);
             setmonattr(THRALL, lk::comslave3, 3);
         }, 6},
        {"effect of the third kind", [](int u) {
             unit[u].effkey[0] = static_cast<int16_t>(keynr(lk::comslave3));
             unit[u].effval[0] = 2;
         }, 4},
        {"carried charm", [](int u) {
             fxcommon::attritem(CHARM, 8, {{lk::sabbathslave, 1}});
             unit[u].carrieditem = CHARM;
         }, 2},
        {"rider's gear passed on", [](int u) {
             fxcommon::attritem(CHARM, 8, {{ukey::bestowtomount, 1}, {lk::comslave, 1}});
             bffix::mkunit(RIDER, THRALL, NATION);
             fxcommon::basecom(9, RIDER).itemslot[0] = CHARM;
             fxcommon::mkgroup(RIDER, {u});
         }, 1},
        {"type bound, nation blessed", [](int) {
             setmonattr(THRALL, lk::comslave, 1);
             kingdom[NATION].nationnr = NATION;
             dominion[NATION].nbless = 1;
             EXPECT_TRUE(nationblesses(NATION));
         }, 1},
        {"master's mark", [](int u) {
             setmonattr(THRALL, lk::comslave, 1);
             unit[u].flags2 |= bit(61);
         }, 0},
        {"fallen", [](int u) {
             setmonattr(THRALL, lk::comslave, 1);
             unit[u].hp = 0;
         }, 0},
    };
    // Each troop is asked outside a battle, and twice within one whose memo
    // keeps what each type binds to: on the normal road (the second ask
    // answers from what the first kept), the plain one, and the one that
    // compares every kept answer with the type's list.
    struct setting {
        const char *name;
        bool battle;
        int mode;
    };
    const setting settings[] = {{"no battle", false, 0}, {"kept", true, 0}, {"plain road", true, -1}, {"compared", true, 1}};
    slavetypemisses = 0;
    const int64_t hits = slavetypehits;
    for (const setting &g : settings) {
        SCOPED_TRACE(g.name);
        for (const bondrow &r : rows) {
            SCOPED_TRACE(r.name);
            SetUp();
            fxcommon::basemon(THRALL, "Thrall", monstats{}, 0);
            const int u = bffix::mkunit(TROOP, THRALL, NATION);
            r.make(u);
            if (g.battle) {
                slavetypemode = g.mode;
                slavetypestart();
            }
            for (int ask = 0; ask < (g.battle ? 2 : 1); ask++) {
                EXPECT_EQ(iscommunionslave(u, -1), r.kinds != 0);
                for (int k = 0; k < 3; k++) {
                    EXPECT_EQ(iscommunionslave(u, k), (r.kinds >> k) & 1) << "kind " << k;
                    // What the attributes say, one key at a time.
                    const int64_t v = unitattr(u, keys[k], 0);
                    const bool plain = k == 2 ? v > 0 : v != 0;
                    if (unit[u].hp > 0 && !(unit[u].flags2 & bit(61))) {
                        EXPECT_EQ(plain, ((r.kinds >> k) & 1) != 0);
                    }
                }
            }
            slavetypestop();
            slavetypemode = 0;
            dominion[NATION].nbless = 0;
        }
    }
    EXPECT_EQ(slavetypemisses, 0);
    EXPECT_GT(slavetypehits, hits) << "no answer came from the memo";
}

struct markrow {
    const char *name;
    int astral;
    std::initializer_list<int> bits;  // marks in the second flag word
    int kinds;                        // bit k: a slave of communion kind k
};

// A commander is a slave by his mark while he knows magic; a master's mark
// rules it out.
TEST_F(Communion, ACommandersBondComesFromHisMark)
{
    const markrow rows[] = {
        {"a mage marked in communion", 1, {58}, 1},
        {"marked but no mage", 0, {58}, 0},
        {"a mage marked in a sabbath", 2, {60}, 2},
        {"a mage marked for the third kind", 1, {62}, 4},
        {"marked twice", 1, {58, 62}, 5},
        {"a master's mark besides", 3, {59, 58}, 0},
    };
    for (const markrow &r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        const int u = mage(2, r.astral);
        for (int b : r.bits) unit[u].flags2 |= bit(b);
        EXPECT_EQ(iscommunionslave(u, -1), r.kinds != 0);
        for (int k = 0; k < 3; k++) EXPECT_EQ(iscommunionslave(u, k), (r.kinds >> k) & 1) << "kind " << k;
    }
}

struct formrow {
    const char *name;
    int masters, slaves;
    bool battlespell;
    int communions;
};

// Masters are mages of Astral 3 or more, slaves mages of Astral 1, who may
// also lead; each communion takes one master and two slaves.
TEST_F(Communion, AComputerSideFormsWhatItsMagesAllow)
{
    const formrow rows[] = {
        {"three masters and six slaves", 3, 6, true, 3},
        {"two masters and three slaves", 2, 3, true, 1},
        {"no battle spell worth a communion", 3, 6, false, 0},
    };
    for (const formrow &r : rows) {
        SetUp();
        spellfx::mkspell(1, {"Communion Master", 4, 1, ASTRAL, 1, 2});
        spellfx::mkspell(2, {"Fire Cloud", 2, 1, 0, 1, 2});
        addtospellbook(1, NATION);
        if (r.battlespell) addtospellbook(2, NATION);
        int c = 0;
        for (int i = 0; i < r.masters; i++) mage(c++, 5);
        for (int i = 0; i < r.slaves; i++) mage(c++, 1);
        batland = bffix::BFLAND;
        EXPECT_EQ(autocommunions(NATION), r.communions) << r.name;
        int masters = 0, slaves = 0;
        for (int i = 0; i < c; i++) {
            masters += getunitfx(com[i].unr, static_cast<ukey>(620)) > 0;
            slaves += getunitfx(com[i].unr, static_cast<ukey>(621)) > 0;
        }
        EXPECT_EQ(masters, r.communions) << r.name;
        EXPECT_EQ(slaves, 2 * r.communions) << r.name;
        for (int i = 0; i < r.masters && r.communions == r.masters; i++)
            EXPECT_GT(getunitfx(com[i].unr, static_cast<ukey>(620)), 0) << r.name << ": the strongest lead";
    }
}

TEST_F(Communion, AnExistingMasterIsAppointedAgainWithOne)
{
    const int u = mage(0, 5, 57);
    mage(1, 5);
    EXPECT_EQ(appointmaster(NATION), 1);
    EXPECT_GT(getunitfx(u, static_cast<ukey>(620)), 0);
    EXPECT_EQ(appointmaster(NATION), 2) << "then the unit of the best other mage";
    EXPECT_EQ(appointmaster(NATION), -1);
    EXPECT_EQ(countcommunionmasters(2, 0), 1);
}

TEST_F(Communion, CharmHandsTheUnitToTheCharmersSide)
{
    bffix::mkunit(9, 70, ENEMY);
    bffix::put(9, 7, 7);
    unit[9].squad = 4;
    unit[9].order = 3;
    EXPECT_EQ(charmunit(9, NATION, 0, 0), 1);
    EXPECT_EQ(unit[9].owner, NATION);
    EXPECT_GE(unit[9].squad, 0);
    EXPECT_NE(unit[9].squad, 4);
    EXPECT_EQ(unit[9].order, 0);
    EXPECT_GE(unit[9].batx, 0) << "it stands on the field among its new friends";

    // A pretender god holds out unless the charm is forced.
    bffix::mkunit(10, 70, ENEMY);
    bffix::put(10, 8, 8);
    unit[10].flags2 |= bit(10);
    EXPECT_EQ(charmunit(10, NATION, 0, 0), 0);
    EXPECT_EQ(unit[10].owner, ENEMY);
    EXPECT_EQ(charmunit(10, NATION, 0, 1), 1);
    EXPECT_EQ(unit[10].owner, NATION);
}

TEST_F(Communion, EnslavingARiderTakesHisWholeGroup)
{
    bffix::mkunit(11, 70, ENEMY);
    bffix::mkunit(12, 70, ENEMY);
    bffix::put(11, 5, 5);
    fxcommon::mkgroup(11, {12});
    fxcommon::basecom(3, 11);
    EXPECT_EQ(charmunit(11, NATION, 1, 0), 1);
    EXPECT_EQ(unit[11].owner, NATION);
    EXPECT_EQ(unit[12].owner, NATION);
    EXPECT_EQ(com[3].unr, -1) << "an enslaved commander is no commander";
    EXPECT_EQ(unit[11].cnr, -1);
}

}  // namespace
