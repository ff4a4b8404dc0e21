// Battles in provinces during hosting, on a fixture world: who attacks and
// who defends, bystanders held out and returned, the parked world brought
// back, replays for the nations that may watch, conquest and reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/hostbattle.h"
#include "battle/engine/battlecount.h"
#include "host/mercs/mercs.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "world/messages/msgstore.h"
#include "runtime/folders.h"
#include "tests/battle/engine/runfix.h"
#include "tests/host/consistent.h"
#include "tests/runtime/scratchdir.h"
#include "world/armies/comlinks.h"
#include "world/armies/hostorder.h"
#include "world/armies/squad.h"
#include "world/orders/comsel.h"
#include "world/battle/battlefield.h"
#include "world/nations/names.h"
#include "world/orders/infolevel.h"
#include "world/provinces/fort.h"
#include "world/provinces/sites.h"
#include "world/tables/worldrecs.h"

using namespace runfix;

namespace {

constexpr int OTHER = 6;     // a province away from the battle
constexpr int BYSTANDER = 12;
constexpr int GODLAND = 30;  // where the nations' gods wait

class HostBattle : public ::testing::Test {
protected:
    scratchdir tmp;
    int savedlevel = 0;
    // The fort table outlives the world's reset: a row a test makes its own
    // is given back, name and all, for the tests after it.
    fortrec keptfort{};
    std::string keptfortname;
    void SetUp() override
    {
        keptfort = fort[1];
        keptfortname = fort[1].name ? fort[1].name : "";
        savedlevel = debuglevel;
        debuglevel = 0;
        world(31337);
        snprintf(temppath, sizeof temppath, "%s", tmp.path.c_str());
        std::strcpy(land[OTHER].name, "Elsewhere");
        if (highestland < OTHER) highestland = OTHER;
        kingdom[ATT].controller = 1;  // a human attacker receives the replay
        kingdom[BYSTANDER].controller = 2;
        gameinfo.gmode = 1;
        gameinfo.gmode2 = 1;
        for (int &p : provbattles) p = 0;
        battlecauser = -1;
        publicbattle = 0;
        settings.nothread = 1;
        // Every battle is checked before and after; the gods stand far off.
        consistent::makeconsistent(mon_captain, GODLAND);
    }
    void TearDown() override
    {
        debuglevel = savedlevel;
        settings.nothread = 0;
        seamunfix();
        fort[1] = keptfort;
        setfortname(1, keptfortname.c_str());
    }
    static std::vector<std::string> texts(int nation)
    {
        std::vector<std::string> out;
        for (const msgrec &m : msg)
            if (m.msgtype != MSGFREE && m.player == nation) out.push_back(m.text);
        return out;
    }
    static bool said(int nation, const std::string &part)
    {
        for (const std::string &t : texts(nation))
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(HostBattle, FightHoldsBystandersOutAndBringsTheWorldBack)
{
    army(ATT, 1, 4);
    army(DEF, 1, 4);
    const int by = newunit(mon_soldier, BYSTANDER, LAND, 0);
    const int far = newunit(mon_soldier, ATT, OTHER, 0);
    const int farcom = newcom(mon_captain, DEF, OTHER);
    ASSERT_GE(by, 0);
    ASSERT_GE(far, 0);
    ASSERT_GE(farcom, 0);
    unit[far].xp = 77;
    const unitrec farbefore = unit[far];
    const std::string farname = com[farcom].name;
    battlecauser = BYSTANDER;

    const int seed = host_battle(LAND, 0, 1, LAND);

    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 999000);
    EXPECT_EQ(battlecauser, -1);
    EXPECT_EQ(provbattles[LAND], 1);
    // The bystander sat the battle out and is back, alive.
    EXPECT_GT(unit[by].hp, 0);
    EXPECT_EQ(unit[by].lnr, LAND);
    // The parked world is as it was.
    EXPECT_EQ(unit[far].hp, farbefore.hp);
    EXPECT_EQ(unit[far].lnr, OTHER);
    EXPECT_EQ(unit[far].xp, 77);
    EXPECT_EQ(unit[far].mnr, farbefore.mnr);
    EXPECT_EQ(unit[far].owner, farbefore.owner);
    EXPECT_EQ(com[farcom].name, farname);
    EXPECT_EQ(unit[com[farcom].unr].lnr, OTHER);
    // The human attacker got the replay; the computer defender did not.
    EXPECT_TRUE(fileexists((tmp / (std::to_string(ATT) + "_0.vcr")).c_str()));
    EXPECT_FALSE(fileexists((tmp / (std::to_string(DEF) + "_0.vcr")).c_str()));
    EXPECT_FALSE(fileexists((tmp / "tmp_fl").c_str()));
    // Nobody could win: both sides are told of the battle, nothing changes hands.
    EXPECT_TRUE(said(ATT, "There was a battle in Fixtureland."));
    EXPECT_EQ(land[LAND].owner, DEF);
}

// A nation that watches the province (an eye on it gives the battle bit)
// gets the replay though it takes no side; without the eye it does not.
TEST_F(HostBattle, ANationWatchingTheProvinceGetsTheReplay)
{
    for (int watched : {0, 1}) {
        SetUp();
        kingdom[BYSTANDER].controller = 1;
        for (enchrec &e : ench) e = enchrec{};
        highestench = -1;
        if (watched) {
            ench[0].enchnr = 36;  // an eye on one province
            ench[0].target = LAND;
            ench[0].castnation = BYSTANDER;
            highestench = 0;
        }
        army(ATT, 1, 4);
        army(DEF, 1, 4);
        clearinfocache();
        EXPECT_EQ((infolevel(LAND, BYSTANDER) & il_battles) != 0, watched != 0);
        host_battle(LAND, 0, 1, LAND);
        EXPECT_EQ(fileexists((tmp / (std::to_string(BYSTANDER) + "_0.vcr")).c_str()), watched != 0);
        highestench = -1;
        ench[0] = enchrec{};
    }
}

TEST_F(HostBattle, ReplaySeedsAreNeverHandedOutTwice)
{
    for (int32_t &s : replayseeds) s = 0;
    replayseedidx = 0;
    // The first draw after fixing the door, handed out already.
    seamfix(5);
    const int first = 1 + seamrand() % 999000;
    seamfix(5);
    replayseeds[500] = first;
    const int s = newbattleseed();
    EXPECT_NE(s, first);
    EXPECT_GE(s, 1);
    EXPECT_LE(s, 999000);
    EXPECT_EQ(replayseeds[0], s);
    EXPECT_EQ(replayseedidx, 1);
    // The ring wraps after 1000 seeds, and none repeats within it.
    std::vector<int> seen;
    for (int i = 0; i < 1000; i++) seen.push_back(newbattleseed());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(replayseedidx, 1);
}

TEST_F(HostBattle, UndefendedProvinceIsTakenWithoutABattle)
{
    army(ATT, 1, 2);
    EXPECT_EQ(host_battle(LAND, 0, 1, LAND), -1);
    EXPECT_EQ(land[LAND].owner, ATT);
    EXPECT_EQ(provbattles[LAND], 0);
    EXPECT_GE(land[LAND].unrest, 7);
    EXPECT_TRUE(said(ATT, "We have now taken control of the province Fixtureland. Our forces met no resistance."));
    EXPECT_TRUE(said(DEF, "Our undefended province Fixtureland has been conquered by the enemy."));
}

TEST_F(HostBattle, LeaderlessAttackersNeverFight)
{
    army(DEF, 1, 2);
    const int a = newunits(mon_soldier, ATT, 6, LAND, -1);
    ASSERT_GE(a, 0);
    EXPECT_EQ(host_battle(LAND, 0, 1, LAND), -1);
    int here = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].owner == ATT && unit[u].hp > 0 && unit[u].lnr == LAND) here++;
    EXPECT_EQ(here, 0);
    EXPECT_TRUE(said(ATT, "There were 6 leaderless unit in the hostile province Fixtureland."));
    EXPECT_EQ(land[LAND].owner, DEF);
}

TEST_F(HostBattle, NothingToFight)
{
    army(DEF, 1, 2);
    EXPECT_EQ(host_battle(LAND, 0, 1, LAND), 0);  // no attacker
    army(ATT, 1, 2);
    EXPECT_EQ(host_battle(LAND, 1, 1, LAND), 0);  // storming a province without a fort
    landmap[LAND].terrain |= uint64_t{1} << 33;   // vast: armies do not clash
    EXPECT_EQ(host_battle(LAND, 0, 1, LAND), 0);
    landmap[LAND].terrain = 0;
}

TEST_F(HostBattle, ConquestByLq)
{
    land[LAND].unrest = 0;
    land[LAND].pd = 30;
    EXPECT_EQ(lq(LAND, ATT), ATT);
    EXPECT_EQ(land[LAND].owner, ATT);
    EXPECT_EQ(land[LAND].fortowner, ATT);
    EXPECT_EQ(land[LAND].pd, 0);
    EXPECT_GE(land[LAND].unrest, 7);
    land[LAND].unrest = 0;
    EXPECT_EQ(lq(LAND, ATT), ATT);  // already the owner: nothing changes
    EXPECT_EQ(land[LAND].unrest, 0);
    EXPECT_EXIT(lq(-1, ATT), ::testing::ExitedWithCode(1), "lq, bad l");
    EXPECT_EXIT(lq(LAND, -1), ::testing::ExitedWithCode(1), "lq, bad p");
}

}  // namespace

namespace {

// Taking a province without a fort: the holder gets back what it paid for
// its queue, the temple is razed, the chronicle tells of it and the
// conqueror learns the sites that need no search, and the searched-for ones
// only where another nation found them first.
TEST_F(HostBattle, ConquestByLqRefundsLearnsAndRecords)
{
    landrec &l = land[LAND];
    l.owner = l.fortowner = int16_t(DEF);
    l.fortnr = 0;
    l.temple = 1;
    l.eventtext[0] = 0;
    l.nunitq = 1;
    l.unitq[0] = int16_t(mon_captain);
    l.unitqval[0] = 15;
    kingdom[DEF].gold = 100;
    const int open = MAXSITES - 3, found = MAXSITES - 2, hidden = MAXSITES - 1;
    for (int s : {open, found, hidden}) {
        clearsite(s);
        setsitename(s, "Fixture Spring");
        site[s].level = s == open ? 0 : 2;
    }
    for (int i = 0; i < LANDSITES; i++) l.sites[i] = 0;
    l.sites[0] = int16_t(open);
    l.sites[1] = int16_t(found);
    l.sites[2] = int16_t(hidden);
    for (int n = 0; n < LANDNATIONS; n++)
        for (int i = 0; i < LANDSITES; i++) l.siteknown[n][i] = 0;
    l.siteknown[BYSTANDER][1] = 1;
    EXPECT_EQ(lq(LAND, ATT), ATT);
    EXPECT_EQ(kingdom[DEF].gold, 115);
    EXPECT_EQ(l.nunitq, 0);
    EXPECT_EQ(l.temple, 0);
    EXPECT_NE(l.siteknown[ATT][0], 0);
    EXPECT_NE(l.siteknown[ATT][1], 0);
    EXPECT_EQ(l.siteknown[ATT][2], 0);
    const std::string chronicle = l.eventtext;
    EXPECT_NE(chronicle.find(std::string(l.name) + " was conquered by " + nationname(ATT, 0)), std::string::npos)
        << chronicle;
}

// In a province with a fort, an army fights under its commander's order:
// the soldiers of a commander storming the fort storm with him, and those
// of the fort's commander breaking the siege sally out with him, while the
// soldiers of their fellows without that order stay out of the battle: ten
// soldiers and their leader beat a band of three.
TEST_F(HostBattle, SoldiersFightUnderTheirCommandersOrderAtAFort)
{
    struct row {
        const char *what;
        int mode, attacker, order, owner;
        int want;  // the attacker's soldiers on the field
    } rows[] = {
        {"storming a breached fort", 1, ATT, ho_stormcastle, ATT, 10},
        {"breaking the siege", 0, DEF, ho_breaksiege, ATT, 10},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        world(31337);
        sharpsword();
        kingdom[ATT].controller = 1;
        consistent::makeconsistent(mon_captain, GODLAND);
        clearfort(1);
        setfortname(1, "Stone Keep");
        fort[1].walldef = 100;
        landrec &l = land[LAND];
        l.fortnr = 1;
        l.fortowner = DEF;
        l.owner = static_cast<int16_t>(r.owner);
        l.walls = 0;
        auto lead = [](int nation, int troops, int order) {
            const int c = newcom(mon_captain, nation, LAND);
            const int sq = newsquadnr(nation);
            com[c].squad[0] = sq;
            com[c].batorder[0] = 1;
            com[c].comorder = 1;
            com[c].hostorder = static_cast<uint8_t>(order);
            newunits(mon_soldier, nation, troops, LAND, sq);
            return c;
        };
        const int other = r.attacker == ATT ? DEF : ATT;
        lead(r.attacker, 10, r.order);
        lead(r.attacker, 7, ho_defend);  // his fellow without the order
        lead(other, 3, ho_defend);
        ASSERT_NE(host_battle(LAND, r.mode, 1, LAND), 0);
        // The fort's own sally is placed at its gate and is not counted
        // among the field's attackers; the battle's end shows it fought.
        if (r.mode == 1) {
            EXPECT_EQ(batcounts[0][mon_soldier].units, r.want);
        }
        EXPECT_EQ(batwinner, r.attacker);
    }
}

// A pact between the two sides puts the field under the peace mark: the
// attackers rout at once and the defender keeps the field, however many
// came. Not so where the attacker is the nation a phase fights for, and not
// without a pact.
TEST_F(HostBattle, APactRoutsTheAttackerUnlessHeIsTheSpecialNation)
{
    struct row {
        const char *what;
        int level, special, winner;
    } rows[] = {
        {"under a pact", -13, -1, DEF},
        {"a pact running out", -3, -1, DEF},
        {"the attacker is the special nation", -13, ATT, ATT},
        {"at war", 10, -1, ATT},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        sharpsword();
        army(ATT, 2, 20);
        army(DEF, 1, 1);
        warmatrix[ATT][DEF] = static_cast<uint8_t>(r.level);
        warmatrix[DEF][ATT] = static_cast<uint8_t>(r.level);
        specialnation = static_cast<int16_t>(r.special);
        ASSERT_NE(host_battle(LAND, 0, 1, LAND), 0);
        specialnation = -1;
        EXPECT_EQ(batwinner, r.winner);
        EXPECT_EQ(landmap[LAND].terrain >> 39 & 1, 0u);  // the mark lasts the battle only
        warmatrix[ATT][DEF] = warmatrix[DEF][ATT] = 0;
    }
}

// A mercenary band whose boss has fallen ends with the next battle fought,
// not at the month's healing: here the boss was slain earlier in the month
// and his men, leaderless, scatter from the province they marched into.
TEST_F(HostBattle, ABandWhoseBossHasFallenEndsWithTheBattle)
{
    army(DEF, 1, 2);
    const int boss = newcom(mon_captain, ATT, OTHER);
    ASSERT_GE(boss, 0);
    const int sq = newsquadnr(ATT);
    com[boss].squad[0] = sq;
    ASSERT_GE(newunits(mon_soldier, ATT, 4, LAND, sq), 0);
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].owner == ATT && unit[u].squad == sq) unit[u].homelnr = MERCMARK;
    unit[com[boss].unr].hp = 0;
    for (mercrec &m : merc) m.boss = -1;
    std::snprintf(merc[0].bandname, sizeof merc[0].bandname, "Fixture Blades");
    merc[0].boss = boss;
    EXPECT_EQ(host_battle(LAND, 0, 1, LAND), -1);
    EXPECT_TRUE(said(ATT, "There were 4 leaderless unit in the hostile province Fixtureland."));
    EXPECT_EQ(merc[0].boss, -1);
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].homelnr == MERCMARK) {
            EXPECT_LE(unit[u].hp, 0) << u;
        }
    }
    merc[0] = mercrec{};
    merc[0].boss = -1;
}

// After the battle the watchers know the nations that met on the field, the
// turn screen's picks are dropped, and no soldier keeps the squad of a
// leader who fell.
TEST_F(HostBattle, AfterTheBattleWatchersKnowTheSidesAndNoSquadIsLeaderless)
{
    sharpsword();
    army(ATT, 1, 6);
    army(DEF, 3, 30);
    kingdom[ATT].kset2[DEF] = 0;
    kingdom[DEF].kset2[ATT] = 0;
    comsel[0] = 0;
    comsel[1] = -1;
    host_battle(LAND, 0, 1, LAND);
    EXPECT_EQ(kingdom[ATT].kset2[DEF], 1);  // the human attacker watched
    EXPECT_EQ(kingdom[ATT].kset2[ATT], 1);
    EXPECT_EQ(kingdom[DEF].kset2[ATT], 0);  // a computer side gets no replay
    EXPECT_EQ(comsel[0], -1);
    for (int u = 0; u <= highestunit; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.squad < 0) continue;
        const int c = squad2com(r.squad);
        ASSERT_GE(c, 0) << u;
        const int cu = com[c].unr;
        EXPECT_GT(unit[cu].hp, 0) << u;
        EXPECT_EQ(unit[cu].lnr, r.lnr) << u;
    }
}

}  // namespace
