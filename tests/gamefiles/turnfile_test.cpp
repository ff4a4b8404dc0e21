// A nation's turn file: only what the nation may see, and its battle
// replays appended after the body.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gamefiles/fileheader.h"
#include "gamefiles/gameio.h"
#include "gamefiles/turnfile.h"
#include "recfix.h"
#include "richworld.h"
#include "world/orders/infolevel.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "../runtime/scratchdir.h"

namespace {

struct turnfix : testing::Test {
    scratchstream s;
    scratchdir tmp;
    void SetUp() override
    {
        nocrashbox = 1;
        // putturndata collects the replay files from temppath, so each test gets an empty folder
        // of its own and no stray battle can end up in its turn file.
        snprintf(temppath, sizeof temppath, "%s", tmp.path.c_str());
        rich::build();
    }
    // Writes the nation's turn file body from the world and reads it back
    // into an empty world.
    std::string roundtrip(int nat)
    {
        s.setbytes("");
        putturndata(nat, s.f);
        std::string b = s.bytes();
        // The world is emptied between write and read, so whatever a test finds afterwards came
        // out of the file. Anything a test needs from the old world must be fetched before it
        // calls roundtrip.
        clearworld(1);
        // The readers choose a record's layout by the file version, so it has to be set before the
        // body is read.
        setfileversion(FILEVERSION);
        s.setbytes(b);
        getturndata(nat, s.f);
        return b;
    }
};

}  // namespace

TEST_F(turnfix, UnitsAreThoseTheNationMaySee)
{
    const struct { int unr; int seen; const char *why; } rows[] = {
        {rich::OWNLIVE, 1, "own living unit"},
        {rich::OWNDEAD, 0, "own dead unit, not famous"},
        {rich::OWNRIDER, 1, "own rider"},
        {rich::OWNMOUNT, 1, "own mount"},
        {rich::RIVALLIVE, 0, "another nation's unit"},
        {rich::RIVALFIXED, 1, "immobile unit"},
        {rich::RIVALSHOWN, 1, "unit shown to all"},
        {rich::FAMOUSDEAD, 1, "dead commander in the hall of fame"},
        {rich::RIVALHIDDEN, 0, "another nation's unit"},
    };
    // The rule itself is asked first, while the built world still stands; roundtrip clears it, and
    // the second loop then checks the same rows against what the file brought.
    for (const auto &r : rows)
        EXPECT_EQ(unitintrn(rich::HUMAN, r.unr), r.seen) << r.why;

    roundtrip(rich::HUMAN);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.why);
        // A slot left out of the file reads as the reset's empty slot.
        EXPECT_EQ(unit[r.unr].mnr != 0, r.seen);
    }
    // A unit record does not carry the mount list. Finding the mount here shows that the groups
    // were rebuilt from the masters after the units had been read.
    EXPECT_EQ(unit[rich::OWNRIDER].mount[0], rich::OWNMOUNT);
    EXPECT_STREQ(com[rich::OWNCOM].name, "Aldra");
    EXPECT_STREQ(com[rich::FAMOUSCOM].name, "Cetha the Fallen");
    EXPECT_EQ(com[rich::RIVALCOM].unr, -1) << "the commander of an unseen unit stays out";
    EXPECT_EQ(highestunit, rich::FAMOUSDEAD);
}

TEST_F(turnfix, MessagesResearchAndEnchantmentsAreFiltered)
{
    roundtrip(rich::HUMAN);
    EXPECT_EQ(msg[0].msgtype, 1) << "to the nation";
    EXPECT_EQ(msg[1].msgtype, 2) << "to everybody";
    // A filtered message leaves its slot free and the later ones keep their numbers, which is why
    // message 3 is still found at 3 and highmsg does not shrink.
    EXPECT_EQ(msg[2].msgtype, MSGFREE) << "to another nation";
    EXPECT_EQ(msg[3].msgtype, 4) << "to the nation's team";
    EXPECT_EQ(highmsg, 3);

    EXPECT_EQ(spellstuff[rich::HUMAN].reslevel[1], rich::HUMAN);
    EXPECT_EQ(spellbook[rich::HUMAN][1], 12);
    EXPECT_EQ(spellstuff[rich::RIVAL].reslevel[1], 0) << "other nations' research stays home";
    EXPECT_EQ(std::string(dominion[rich::RIVAL].dname[0]), "Lord 6") << "every design travels";

    EXPECT_EQ(ench[0].known, 1) << "another nation's enchantment";
    EXPECT_EQ(ench[2].known, 2) << "the nation's own enchantment";
    EXPECT_EQ(highestench, 2);
    EXPECT_EQ(kingdom[rich::RIVAL].controller, 2);
    EXPECT_EQ(merc[0].boss, rich::RIVALCOM);
    EXPECT_EQ(hoflist[0], rich::FAMOUSCOM);
    EXPECT_EQ(endstats.turns, 1) << "the statistics follow their mark";
    EXPECT_EQ(warmatrix[rich::HUMAN][rich::RIVAL], 2);
    EXPECT_EQ(itemsinplay[40], 1);
}

TEST_F(turnfix, TheTeamMessageReachesTheAllyToo)
{
    roundtrip(rich::ALLY);
    EXPECT_EQ(msg[0].msgtype, MSGFREE);
    EXPECT_EQ(msg[3].msgtype, 4);
}

TEST_F(turnfix, ProvincesOutOfSightGoInTheShortForm)
{
    // Both answers are taken before roundtrip, since they depend on the world that it clears.
    int seen1 = (infolevel(1, rich::HUMAN) & il_sees) != 0;
    int seen3 = (infolevel(3, rich::HUMAN) & il_sees) != 0;
    roundtrip(rich::HUMAN);
    // Names, positions and neighbours always travel.
    EXPECT_STREQ(land[3].name, "Vale 3");
    EXPECT_EQ(landmap[3].x, 30);
    EXPECT_EQ(landmap[3].nbr[0], 4);
    EXPECT_EQ(land[3].owner, seen3 ? rich::RIVAL : 0);
    EXPECT_EQ(land[3].population, seen3 ? 300 : 0);
    // The short form keeps part of this value: 0x2d is 101101 in binary and 0x5 is 000101, so the
    // bits worth 0x28 are held back from a nation that cannot see the province.
    EXPECT_EQ(land[3].lval3, seen3 ? 0x2d : 0x5);
    EXPECT_EQ(land[1].owner, seen1 ? rich::HUMAN : 0);
    EXPECT_EQ(highestland, 10);
}

// The fog decides: the nation's own and its ally's provinces travel whole,
// one it only knows in the short form, with its name but no owner.
TEST_F(turnfix, TheFogDecidesWhichProvincesTravelWhole)
{
    // Province 5 is set up as known but not seen: the rival owns it, and the nation has only its
    // knows entry. The cache is cleared afterwards so that infolevel judges the changed province
    // anew.
    land[5].owner = land[5].fortowner = rich::RIVAL;
    land[5].population = 500;
    land[5].knows[rich::HUMAN] = 1;
    clearinfocache();
    const uint32_t own = infolevel(1, rich::HUMAN), ally = infolevel(7, rich::HUMAN);
    const uint32_t known = infolevel(5, rich::HUMAN);
    // What the readers of a nation's own province read, as before: seen,
    // known, its dominion scales seen.
    for (uint32_t v : {own, ally}) {
        // All three bits must be set for a province that travels whole. For the merely known one
        // the mask below leaves il_known alone, so il_sees must be off.
        EXPECT_EQ(v & (il_sees | il_known | il_scales), il_sees | il_known | il_scales);
        EXPECT_EQ(v & il_secondname, 0u);
    }
    EXPECT_EQ(known & (il_sees | il_known), il_known);
    roundtrip(rich::HUMAN);
    EXPECT_EQ(land[1].owner, rich::HUMAN);
    EXPECT_EQ(land[7].owner, rich::ALLY);
    EXPECT_STREQ(land[5].name, "Vale 5");
    EXPECT_EQ(land[5].owner, 0) << "only known: the short form";
    EXPECT_EQ(land[5].population, 0);
}

TEST_F(turnfix, ANationOutOfTheGameGetsNothing)
{
    kingdom[9].controller = 0;
    putturndata(9, s.f);
    // Not even the closing check is written, so the file has no bytes at all.
    EXPECT_EQ(s.size(), 0);
}

TEST_F(turnfix, ReplaysAreAppendedInOrderAndFoundAfterTheBody)
{
    std::string body;
    {
        // The body is written once while the folder holds no replays. That gives the exact bytes,
        // and the length, that the file with replays must start with.
        scratchstream plain;
        putturndata(rich::HUMAN, plain.f);
        body = plain.bytes();
    }
    // 12546 closes the body.
    EXPECT_EQ(body.substr(body.size() - 4), std::string("\x02\x31\x00\x00", 4));

    // Replays are named by nation and number and taken from 0 upwards until one is missing. So 5_0
    // and 5_1 are appended, 5_3 is never looked at behind the gap, and 6_0 belongs to another
    // nation.
    tmp.put("5_0.vcr", "_vcr_VCR first battle");
    // The length 22 is given because the text holds a zero byte after its 15th character. A replay
    // copied as a C string would lose the rest.
    tmp.put("5_1.vcr", std::string("_vcr_VCR second\0battle", 22));
    tmp.put("5_3.vcr", "never reached: number 2 is missing");
    tmp.put("6_0.vcr", "another nation's battle");
    std::string b = roundtrip(rich::HUMAN);
    std::string replays = std::string("_vcr_VCR first battle") + std::string("_vcr_VCR second\0battle", 22);
    EXPECT_EQ(b, body + replays);
    // Reading the body leaves trnvcrstart at the first byte behind the check, which is where the
    // replays begin. Without replays it equals the file's size.
    EXPECT_EQ(trnvcrstart, (long)body.size());
}

TEST_F(turnfix, ANationWithoutBattlesEndsWithTheCheck)
{
    std::string b = roundtrip(rich::HUMAN);
    EXPECT_EQ(trnvcrstart, (long)b.size());
}

TEST_F(turnfix, ACutFileNamesTheNation)
{
    snprintf(nation[rich::HUMAN].name, sizeof nation[rich::HUMAN].name, "%s", "Ulmar");
    s.setbytes("");
    putturndata(rich::HUMAN, s.f);
    std::string b = s.bytes();
    // The plane list follows the settings and the calendar.
    scratchstream head;
    // Writing these two parts alone measures how many bytes stand before the plane list, so the
    // cut stays in the right place if either of them grows.
    put_gameinfo(head.f);
    put_gec(head.f);
    size_t planes = (size_t)head.size();
    // A file cut where the plane list should start is reported with the nation's name. One that
    // lacks just its last 4 bytes has a full body and fails on the closing check instead.
    const struct { size_t keep; const char *message; } rows[] = {
        {planes, "turn file for Ulmar is truncated"},
        {b.size() - 4, "getturndata: bad CHECK"},
    };
    for (const auto &r : rows) {
        clearworld(1);
        setfileversion(FILEVERSION);
        s.setbytes(b.substr(0, r.keep));
        // The read runs in a child process, so its exit does not end the test. The message is
        // matched as a pattern against what the child wrote to stderr.
        EXPECT_EXIT(getturndata(rich::HUMAN, s.f), testing::ExitedWithCode(1), r.message);
    }
}
