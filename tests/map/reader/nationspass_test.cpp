// The map reader's nations pass on scenario fixtures: the province and
// commander cursors, the commands' ranges, pretender replacement and the
// refusals of a map that cannot be played.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "map/reader/mapfile.h"
#include "world/tables/namefind.h"
#include "mods/core/modtext.h"
#include "newgame/population/population.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// Each test hands a short piece of map text to run(), which cleans a copy and passes it to
// parsemaptext, then reads the result straight from the global tables. SetUp builds twenty empty
// provinces on two planes, four unit types and one pretender for nation 5; TearDown puts the
// monster rows back. The world and the current commander outlive a run() call, so a second call in
// a test goes on from where the first stopped.
constexpr int SOLDIER = 311, CAPTAIN = 312, OLDGOD = 313, NEWGOD = 314;
// The map texts write this nation as a plain 5, so a change here has to be made in those strings
// as well.
constexpr int GODNATION = 5;

class NationsPass : public ::testing::Test {
protected:
    // Index into com of the pretender SetUp makes, or -1 until then.
    int god = -1;
    // The rows the fixture writes, as they were: other tests of this program
    // may have read the game's own data into them.
    std::vector<std::remove_reference_t<decltype(monster[0])>> savedrows;
    void TearDown() override
    {
        // If SetUp stopped before saving, savedrows is empty and this loop writes nothing.
        for (int r = 0; r < static_cast<int>(savedrows.size()); r++) monster[r] = savedrows[r];
        clearworld(1);
        curcom = -1;
    }
    void SetUp() override
    {
        // Rows 0 to 320 are saved before the first write: they cover types 311 to 314 and the end
        // row at 320.
        savedrows.assign(&monster[0], &monster[0] + 321);
        debuglevel = 0;
        nocrashbox = 1;
        clearworld(1);
        setgamernd(11);
        monstats s;
        s.hp = 10;
        fxcommon::basemon(SOLDIER, "Pikeman", s, 0);
        fxcommon::basemon(CAPTAIN, "Sergeant", s, 0);
        fxcommon::basemon(OLDGOD, "Old Idol", s, 0);
        fxcommon::basemon(NEWGOD, "New Idol", s, 0);
        // The fixture's types lie before the end row, where lookups by name
        // find them.
        for (int e = monendrow(); e < 320; e = monendrow()) clearmon(e);
        setmonend(320);
        highestland = 20;
        // Plane 0 holds provinces 1 to 10 and plane 1 holds 11 to 20, so number n of a map read
        // for plane 1 lands in province 10 + n. highestplane is the last index, not a count.
        plane[0].first = 1;
        plane[0].last = 10;
        plane[1].first = 11;
        plane[1].last = 20;
        highestplane = 1;
        curcom = -1;
        kingdom[GODNATION].controller = 1;
        god = popgang(0, OLDGOD, 0, GODNATION, 3);
        ASSERT_GE(god, 0);
        kingdom[GODNATION].god = static_cast<int16_t>(god);
        // Fire 4 and Holy 2 are there so that a test can tell which paths #god clears and which it
        // leaves.
        com[god].path[0] = 4;
        com[god].path[9] = 2;
        // popgang makes its new commander the current one, so the cursor is emptied again and each
        // test starts without a commander.
        curcom = -1;
    }
    // The pass over the text, cleaned as a map file is.
    static int run(const std::string &t, int mode = mp_nations, int p = 0)
    {
        // The text is cleaned in place, so it needs a writable copy. The zero byte pushed behind
        // it is not part of n, which is why modtextlen is given n + 1.
        std::vector<char> buf(t.begin(), t.end());
        buf.push_back(0);
        const int n = static_cast<int>(t.size());
        preparemodtext(buf.data(), n);
        return parsemaptext(buf.data(), modtextlen(buf.data(), n + 1), mode, p);
    }
    static int living(int lnr)
    {
        // Counts commanders' own units as well as their troops; a unit with no hit points left is
        // passed over.
        int n = 0;
        for (int u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].lnr == lnr;
        return n;
    }
};

TEST_F(NationsPass, ACommanderBeforeAnyProvinceStandsInTheScratchProvince)
{
    // The scratch province's fort owner becomes the owner of whoever is made there, which the 7
    // below shows.
    land[0].fortowner = 7;
    EXPECT_EQ(run("#commander \"Sergeant\"\n#units 3 \"Pikeman\"\n"), 0);
    ASSERT_GE(curcom, 0);
    const int u = com[curcom].unr;
    EXPECT_EQ(unit[u].lnr, 0);
    EXPECT_EQ(unit[u].owner, 7);
    // Three pikemen and the sergeant himself.
    EXPECT_EQ(living(0), 4);
}

TEST_F(NationsPass, SetlandKeepsUnitsAndLandKillsThem)
{
    popgang(SOLDIER, CAPTAIN, 4, 0, 6);
    ASSERT_EQ(living(6), 5);
    run("#setland 6\n#owner 9\n");
    EXPECT_EQ(living(6), 5);
    EXPECT_EQ(land[6].owner, 9);
    run("#land 6\n");
    EXPECT_EQ(living(6), 0);
}

TEST_F(NationsPass, ProvinceCommandsAndTheirRanges)
{
    // Both provinces start with defence, so the 0 expected for province 4 can only come from its
    // new owner.
    land[4].pd = 30;
    land[5].pd = 30;
    run("#land 4\n#owner 3\n#population 12345\n#unrest 20\n#fort 12\n#temple\n#lab\n"
        "#land 5\n#owner 7\n#defence 250\n#poptype 40\n#unrest 501\n#fort 50\n");
    EXPECT_EQ(land[4].owner, 3);
    EXPECT_EQ(land[4].fortowner, 3);
    EXPECT_EQ(land[4].pd, 0) << "an owner below 5 has no defence";
    // Population is kept in tens, rounded down: 12345 becomes 1234.
    EXPECT_EQ(land[4].population, 1234);
    EXPECT_EQ(land[4].unrest, 20);
    EXPECT_EQ(land[4].fortnr, 12);
    EXPECT_EQ(land[4].temple, 1);
    EXPECT_EQ(land[4].lab, 1);
    EXPECT_EQ(land[5].owner, 7);
    EXPECT_EQ(land[5].pd, 100) << "kept at first, then held to 100";
    EXPECT_EQ(land[5].popnr, 40);
    EXPECT_EQ(land[5].unrest, 0) << "501 is out of range";
    EXPECT_EQ(land[5].fortnr, 0) << "50 is no fort";
}

TEST_F(NationsPass, PathLevelsAreHeldAndNegativesIgnored)
{
    run("#land 2\n#commander \"Sergeant\"\n#clearmagic\n#mag_fire 25\n#mag_astral 3\n#mag_priest 2\n#mag_water -1\n#xp 5000\n");
    ASSERT_GE(curcom, 0);
    // 25 is held to 19, the highest level, and further down 5000 experience is held to 900.
    EXPECT_EQ(com[curcom].path[0], 19);
    EXPECT_EQ(com[curcom].path[4], 3);
    EXPECT_EQ(com[curcom].path[9], 2);
    EXPECT_EQ(com[curcom].path[2], 0);
    EXPECT_EQ(unit[com[curcom].unr].xp, 900);
    // This text names no commander: the sergeant of the first run is still current and loses his
    // levels.
    run("#mag_fire -3\n#clearmagic\n");
    EXPECT_EQ(com[curcom].path[0], 0);
    EXPECT_EQ(com[curcom].path[4], 0);
}

TEST_F(NationsPass, GodReplacesThePretenderAndComnameRenamesTheNationsGodToo)
{
    run("#land 3\n#god 5 \"New Idol\"\n#comname \"The%Risen\"\n#mag_death 2\n");
    // The pretender keeps his commander slot and only his unit changes type, so the index from
    // SetUp stays good.
    EXPECT_EQ(curcom, god);
    EXPECT_EQ(unit[com[god].unr].mnr, NEWGOD);
    // A % in a name is read as a space.
    EXPECT_STREQ(com[god].name, "The Risen");
    EXPECT_STREQ(kingdom[GODNATION].godname, "The Risen");
    EXPECT_EQ(com[god].path[0], 0) << "Fire to Blood cleared";
    EXPECT_EQ(com[god].path[9], 2) << "Holy stays";
    EXPECT_EQ(com[god].path[5], 2);
    // Within one pass a later commander is renamed alone.
    run("#god 5 314\n#commander \"Sergeant\"\n#comname \"Other\"\n");
    EXPECT_STREQ(com[curcom].name, "Other");
    EXPECT_STREQ(kingdom[GODNATION].godname, "The Risen");
}

TEST_F(NationsPass, CheckModeSkipsTheGod)
{
    const int before = popgang(0, CAPTAIN, 0, 0, 2);
    ASSERT_GE(before, 0);
    // The 1 comes with the title line; texts here without one give 0. As #god is skipped it moves
    // no cursor, and #mag_fire goes to the sergeant.
    EXPECT_EQ(run("#god 5 \"New Idol\"\n#mag_fire 3\n#vrn2title x\n", mp_nationscheck), 1);
    EXPECT_EQ(unit[com[god].unr].mnr, OLDGOD);
    EXPECT_EQ(com[god].path[0], 4);
    EXPECT_EQ(com[before].path[0], 3) << "the commander current before takes the level";
}

TEST_F(NationsPass, NationCommands)
{
    run("#allies 5 5\n#allies 6 4\n#scale_death 5 4\n#scale_cold 5 -2\n#zovudaveztr 5 14\n"
        "#victorycondition 6 3\n#victorycondition 7 9\n#cannotwin 5\n#saildist 250\n#nonamefilter\n");
    EXPECT_EQ(warmatrix[5][5], 157);
    EXPECT_EQ(warmatrix[6][4], 0) << "4 is no playable nation";
    EXPECT_EQ(dominion[5].scale[3], 0) << "4 is out of range";
    EXPECT_EQ(dominion[5].scale[2], -2);
    // 14 is held to 10.
    EXPECT_EQ(com[god].domstr, 10);
    // The second #victorycondition, 7 9, is passed over and leaves the first one standing.
    EXPECT_EQ(gameinfo.victory, 6);
    EXPECT_EQ(gameinfo.victoryval, 3);
    EXPECT_EQ(kingdom[5].kval4, 0);
    EXPECT_EQ(gameinfo.saildist, 100);
    EXPECT_TRUE(gameinfo.gameflags & 4);
}

TEST_F(NationsPass, AHashInsideANameRunsThatCommand)
{
    run("#landname 3 \"Hold#setland 4\"\n#owner 8\n");
    // Only the first four letters are compared, as the test does not fix where the name ends.
    EXPECT_EQ(std::strncmp(land[3].name, "Hold", 4), 0);
    EXPECT_EQ(land[4].owner, 8) << "the name's own #setland moved the cursor";
    EXPECT_EQ(land[3].owner, 0);
}

TEST_F(NationsPass, PlaneOffsetsAndNames)
{
    run("#landname 2 \"Deep%Hall\"\n#land 3\n#owner 6\n#nostart 4\n", mp_nations, 1);
    EXPECT_STREQ(land[12].name, "Deep Hall");
    // name2 keeps the text as written, with its %, while name has the space.
    EXPECT_STREQ(land[12].name2, "Deep%Hall");
    EXPECT_EQ(land[13].owner, 6);
    EXPECT_TRUE(landmap[14].terrain & tmask(tb_nostart));
    EXPECT_EQ(land[3].owner, 0);
}

TEST_F(NationsPass, ProvincesOutsideTheMapLeaveNoCurrentProvince)
{
    land[0].fortowner = 0;
    run("#setland 5000\n#owner 9\n#commander \"Sergeant\"\n");
    ASSERT_GE(curcom, 0);
    EXPECT_EQ(unit[com[curcom].unr].lnr, 0) << "no province: the scratch one";
    for (int l = 1; l <= 20; l++) EXPECT_EQ(land[l].owner, 0);
    // 1989 is one past the last province slot, 1988. The loop below starts at 0 because a bad
    // number must not send #owner to the scratch province either.
    run("#land -3\n#owner 9\n#land 1989\n#owner 9\n");
    for (int l = 0; l <= 20; l++) EXPECT_EQ(land[l].owner, 0);
}

TEST_F(NationsPass, PoptypeTakesTableRowsOrNone)
{
    land[2].popnr = 7;
    run("#land 2\n#poptype -7\n");
    // #land leaves the old value alone, so the 7 shows that -7 was ignored. Likewise the -1 stored
    // next survives 250, one past the highest row, 249.
    EXPECT_EQ(land[2].popnr, 7);
    run("#land 2\n#poptype -1\n");
    EXPECT_EQ(land[2].popnr, -1);
    run("#land 2\n#poptype 250\n");
    EXPECT_EQ(land[2].popnr, -1);
    run("#land 2\n#poptype 249\n");
    EXPECT_EQ(land[2].popnr, 249);
}

TEST_F(NationsPass, AnUnknownStartSpellIsSkipped)
{
    debuglevel = 1;
    testing::internal::CaptureStdout();
    // The 1 shows that the pass went on to the title after the unknown spell.
    EXPECT_EQ(run("#startspell 5 \"No Such Spell\"\n#vrn2title t\n"), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    debuglevel = 0;
    EXPECT_NE(out.find("no spell called 'No Such Spell'"), std::string::npos) << out;
}

TEST_F(NationsPass, AGodOfANationNotInPlayRefusesTheMap)
{
    kingdom[6].controller = 0;
    EXPECT_EQ(run("#god 6 313\n"), MAPREFUSED);
    EXPECT_STREQ(maperror, "#god: this nation is not in play");
    // The batch roads end with the reason and exit code 1.
    EXPECT_EXIT(mapmust(run("#god 6 313\n")), testing::ExitedWithCode(1), "this nation is not in play");
    // Unknown types and other nations only do nothing.
    EXPECT_EQ(run("#god 6 \"Nobody\"\n#god 3 313\n#god 5 -4\n#god 5 25000\n"), 0);
    // Nation 6 is still out of play here, so the 0 above also shows that an unknown type is passed
    // over without refusing the map.
    EXPECT_EQ(unit[com[god].unr].mnr, OLDGOD);
}

TEST_F(NationsPass, BodyguardsAndUnitsForTheCurrentCommander)
{
    // A count of 0 and an unknown type make no units and open no squad: the pikemen fill squad 1,
    // right after the bodyguards, and squad 2 stays -1.
    run("#land 2\n#commander 312\n#bodyguards 9 311\n#units 0 \"Pikeman\"\n#units 4 \"Nobody\"\n#units 3 311\n");
    ASSERT_GE(curcom, 0);
    EXPECT_EQ(com[curcom].batorder[0], 4);
    int guards = 0, troops = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp <= 0 || unit[u].mnr != SOLDIER) continue;
        guards += unit[u].squad == com[curcom].squad[0];
        troops += unit[u].squad == com[curcom].squad[1];
    }
    EXPECT_EQ(guards, 5) << "bodyguards are five at most";
    EXPECT_EQ(troops, 3);
    EXPECT_EQ(com[curcom].squad[2], -1);
}

TEST_F(NationsPass, CommandsWithoutTheirNumbersAreIgnored)
{
    run("#land\n#owner\n#allies 5\n#setland 2\n#owner 7\n#land x\n#owner 9\n");
    // Had "#land x" been taken as a number, the cursor would have left province 2 and its owner
    // would still be 7.
    EXPECT_EQ(land[2].owner, 9);
}

}  // namespace
