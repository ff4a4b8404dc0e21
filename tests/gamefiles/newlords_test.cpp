// Stored pretender designs: saved, loaded into any slots, counted, and
// refused when damaged or not a design at all.

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gamefiles/crc.h"
#include "gamefiles/filebounds.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/newlords.h"
#include "gamefiles/passhash.h"
#include "richworld.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/nations/nation.h"
#include "../runtime/scratchdir.h"

namespace {

// Pretender designs are written with snl and read back with lnl in a scratch folder. A design goes
// to a numbered slot under newlords, or to a single file in a game's own folder, and the load may
// place its commander and unit in other slots than they came from, here 40 and 500. The tests also
// count the stored designs and read a god's name, neither of which may disturb the world. Damage
// is made by patching saved bytes, and the answer tells whether the file is missing, too old, too
// new or damaged.
constexpr int GODCOM = 40, GODUNIT = 500;

struct designfix : testing::Test {
    scratchdir d;
    void SetUp() override
    {
        nocrashbox = 1;
        // The world is built first, because the lines after it replace some of the values for the
        // human nation.
        rich::build();
        // Sends every file to this test's scratch folder; the paths the tests expect are made from
        // the same folder.
        snprintf(savepath, sizeof savepath, "%s", d.path.c_str());
        snprintf(nation[rich::HUMAN].filestem, sizeof nation[rich::HUMAN].filestem, "%s", "ulmar");
        snprintf(nation[rich::HUMAN].name, sizeof nation[rich::HUMAN].name, "%s", "Ulmar");
        // Values 1 to 10, none of them zero, so that a load can be told from the wiped bytes.
        for (int p = 0; p < 10; p++)
            kingdom[rich::HUMAN].pathbyte[p] = (uint8_t)(p + 1);
        snprintf(dominion[rich::HUMAN].titles, sizeof dominion[rich::HUMAN].titles, "%s",
                 "the Unbowed");
        newlordslot = 0;
    }
    // The nation's file stem, an underscore and the slot number make up the name of a stored
    // design.
    std::string slotpath(int s) { return d / ("newlords/ulmar_" + std::to_string(s) + ".2h"); }
    // Returns nothing because ASSERT_EQ can only be used in such a function. A failure there ends
    // save but not the test that called it.
    void save(int godtype, const char *pw = "")
    {
        ASSERT_EQ(snl("newlords", rich::HUMAN, rich::HUMAN, rich::OWNCOM, pw, godtype), 1);
    }
};

}  // namespace

TEST_F(designfix, DesignLoadsIntoOtherSlotsWithItsPathBytes)
{
    save(77, "hidden altar");
    EXPECT_EQ(std::string(lastcreatedfile), slotpath(0));
    EXPECT_EQ(checkcrc(lastcreatedfile), 1);
    std::string bytes = scratchdir::get(lastcreatedfile);
    // The password must not stand readable in the file; the load hands back a hash, which
    // checkpassword compares with the typed word.
    EXPECT_EQ(bytes.find("hidden altar"), std::string::npos);

    // The dominion and path bytes are wiped after this copy, so what is compared later can only
    // have come from the file.
    dominionrec saved = dominion[rich::HUMAN];
    std::memset(&dominion[rich::HUMAN], 0, sizeof dominion[rich::HUMAN]);
    std::memset(kingdom[rich::HUMAN].pathbyte, 0, 10);
    char pw[HDRSTRLEN];
    int godtype = 0;
    ASSERT_EQ(lnl("newlords", rich::HUMAN, GODCOM, GODUNIT, pw, 0, &godtype), 1);
    EXPECT_EQ(godtype, 77);
    EXPECT_EQ(checkpassword(pw, "hidden altar"), 1) << "the password comes back as its hash";
    EXPECT_EQ(checkpassword(pw, "other"), 0);
    EXPECT_STREQ(com[GODCOM].name, "Aldra");
    // Commander and unit must point at each other in their new slots, not at the numbers they had
    // when saved.
    EXPECT_EQ(com[GODCOM].unr, GODUNIT);
    EXPECT_EQ(unit[GODUNIT].cnr, GODCOM);
    EXPECT_EQ(unit[GODUNIT].mnr, 30);
    // The load also raises the highest used unit and commander numbers to cover the slots it
    // filled.
    EXPECT_EQ(highestunit, GODUNIT);
    EXPECT_EQ(highestcom, GODCOM);
    EXPECT_EQ(std::memcmp(&dominion[rich::HUMAN], &saved, sizeof saved), 0);
    for (int p = 0; p < 10; p++)
        EXPECT_EQ(kingdom[rich::HUMAN].pathbyte[p], p + 1);
}

TEST_F(designfix, FreedSlotsAreReusedFirst)
{
    for (int k = 0; k < 3; k++)
        save(1);
    EXPECT_EQ(freenewlordslot(rich::HUMAN), 3);
    // Leaves a gap at slot 1 while 0 and 2 are still taken; the next save must fill the gap before
    // going on to 3.
    std::remove(slotpath(1).c_str());
    EXPECT_EQ(freenewlordslot(rich::HUMAN), 1);
    save(2);
    EXPECT_EQ(std::string(lastcreatedfile), slotpath(1));
    EXPECT_EQ(freenewlordslot(rich::HUMAN), 3);
}

TEST_F(designfix, AllSlotsTakenEndsTheSave)
{
    // Nothing has been saved yet in this test, so the folder has to be made before files are put
    // in it.
    mkdir((d / "newlords").c_str(), 0700);
    // A single letter is no design, yet it takes up the slot: the search for a free one goes by
    // whether the file is there, not by what it holds.
    for (int s = 0; s < NEWLORDSLOTS; s++)
        d.put("newlords/ulmar_" + std::to_string(s) + ".2h", "x");
    EXPECT_EQ(freenewlordslot(rich::HUMAN), -1);
    EXPECT_EXIT(save(1), testing::ExitedWithCode(1), "too many saved gods");
}

TEST_F(designfix, CountingChecksEachDesignWithoutTouchingTheWorld)
{
    save(77);
    save(77);
    save(78);
    save(77);
    // Slot 3 loses a byte of its body: no longer loadable.
    std::string b = scratchdir::get(slotpath(3));
    // Flips one bit in the body, so the stored checksum no longer fits.
    b[b.size() - 20] ^= 0x40;
    d.put("newlords/ulmar_3.2h", b);

    comrec keep = com[0];
    // A type of -1 counts every whole design: slots 0, 1 and 2. The damaged slot 3 was also of
    // type 77, and without the check that row would give 3 instead of 2.
    const struct { int godtype; int count; } rows[] = {{-1, 3}, {77, 2}, {78, 1}, {79, 0}};
    for (const auto &r : rows)
        EXPECT_EQ(countnewlords(rich::HUMAN, r.godtype), r.count) << r.godtype;
    EXPECT_EQ(std::memcmp(&com[0], &keep, sizeof keep), 0);
    // Started only now, so the warnings of the counts above are not mixed into the text examined.
    testing::internal::CaptureStderr();
    countnewlords(rich::HUMAN, -1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("*** warning: stored design " + slotpath(3) +
                       " passed over: 2h God-file for Ulmar is corrupted"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("ulmar_4"), std::string::npos) << "a missing slot is no warning";
    EXPECT_EQ(lnl("newlords", rich::HUMAN, GODCOM, GODUNIT, nullptr, 3, nullptr), NL_DAMAGED)
        << "a damaged design is refused, not the end of the program";
    EXPECT_EQ(lnl("newlords", rich::HUMAN, GODCOM, GODUNIT, nullptr, 9, nullptr), NL_MISSING)
        << "a missing design";
}

TEST_F(designfix, GameFolderDesignLoadsOnlyBeforeTheFirstTurn)
{
    // Any folder other than newlords is a game's, where a nation has one file with no slot number
    // in its name.
    ASSERT_EQ(snl("rivers", rich::HUMAN, rich::HUMAN, rich::OWNCOM, "", 5), 1);
    EXPECT_EQ(std::string(lastcreatedfile), d / "rivers/ulmar.2h");
    int godtype = 0;
    EXPECT_EQ(lnl("rivers", rich::HUMAN, GODCOM, GODUNIT, nullptr, 0, &godtype), 1);
    EXPECT_EQ(godtype, 5);

    // The running game's order file in the same place is no design.
    FILE *f = createfileheader("rivers", 4242, 3, 0, rich::HUMAN, "", 0, 99);
    ASSERT_NE(f, nullptr);
    wrint(5, f);
    EXPECT_GE(closegamefile(f, 1), 0);
    EXPECT_EQ(lnl("rivers", rich::HUMAN, GODCOM, GODUNIT, nullptr, 0, nullptr), NL_DAMAGED);
}

// A design beyond the largest a design can be is refused from its size,
// unread, wherever it lies: in a game's folder it is named like an order
// file, whose bound is thousands of times larger.
TEST_F(designfix, ADesignBeyondItsBoundIsRefusedUnread)
{
    ASSERT_EQ(snl("rivers", rich::HUMAN, rich::HUMAN, rich::OWNCOM, "", 5), 1);
    save(5);
    const struct {
        const char *game, *file;
    } rows[] = {{"rivers", "rivers/ulmar.2h"}, {"newlords", "newlords/ulmar_0.2h"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.game);
        const std::string p = d / r.file;
        // Growing a file this way adds zero bytes, so the design at its start stays the same and
        // only its size and checksum are wrong.
        ASSERT_EQ(truncate(p.c_str(), filebound(filekind::design)), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(lnl(r.game, rich::HUMAN, GODCOM, GODUNIT, nullptr, 0, nullptr), NL_DAMAGED)
            << "at the bound the file is read, and its checksum fails";
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("larger than any"), std::string::npos) << said;

        // One byte over the bound changes the reason: the bound itself is still allowed, and only
        // beyond it is the file turned away for its size.
        ASSERT_EQ(truncate(p.c_str(), filebound(filekind::design) + 1), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(lnl(r.game, rich::HUMAN, GODCOM, GODUNIT, nullptr, 0, nullptr), NL_DAMAGED);
        said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(p + " is larger than any stored design can be"), std::string::npos) << said;
    }
}

// A chosen design that does not load says why: too old, from a newer
// edition, or damaged, each with its own answer and text. A missing one is
// no error and shows nothing.
TEST_F(designfix, RefusedDesignsSayWhy)
{
    save(77);
    const std::string good = scratchdir::get(slotpath(0));
    // The version is four bytes at offset 10 of the header, low byte first, so 590 is written as
    // 4e 02 00 00. The checksum is not renewed, yet these rows expect an answer about the version,
    // so the version is judged before the checksum.
    auto withversion = [&](int32_t v) {
        std::string b = good;
        for (int k = 0; k < 4; k++)
            b[10 + k] = (char)((v >> (8 * k)) & 0xff);
        return b;
    };
    std::string flipped = good;
    flipped[flipped.size() - 20] ^= 0x40;
    std::string othernation = good;
    // Byte 26 of the header is the low byte of the nation number.
    othernation[26] = (char)(rich::HUMAN + 1);
    const struct {
        const char *what;
        std::string bytes;
        int answer;
        const char *text;
    } rows[] = {
        {"whole", good, 1, ""},
        {"an older edition", withversion(590), NL_TOOOLD, "God for Ulmar is from an old version of Vrn."},
        {"the first edition", withversion(100), NL_TOOOLD, "God for Ulmar is from an old version of Vrn."},
        {"a newer edition", withversion(621), NL_NEWER, "Varnholde version is too old, please update."},
        {"a changed byte", flipped, NL_DAMAGED, "2h God-file for Ulmar is corrupted"},
        {"cut in its body", good.substr(0, good.size() / 2), NL_DAMAGED, "2h God-file for Ulmar is corrupted"},
        {"cut in its header", good.substr(0, 12), NL_DAMAGED, "2h God-file for Ulmar is corrupted"},
        {"no game file", "not a design at all", NL_DAMAGED, "2h God-file for Ulmar is corrupted"},
        {"another nation's", othernation, NL_DAMAGED, "2h God-file for Ulmar is corrupted"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // Every row overwrites slot 0, so the count at the end of the loop body is 1 or 0 for that
        // one file.
        d.put("newlords/ulmar_0.2h", r.bytes);
        testing::internal::CaptureStdout();
        const int got = lnl("newlords", rich::HUMAN, GODCOM, GODUNIT, nullptr, 0, nullptr);
        const std::string shown = testing::internal::GetCapturedStdout();
        EXPECT_EQ(got, r.answer);
        // Empty for the whole design, which has no message to look for.
        if (r.text[0]) {
            EXPECT_NE(shown.find(r.text), std::string::npos) << shown;
        }
        // Counting must agree with loading: a design that lnl refuses for whatever reason is not
        // counted.
        EXPECT_EQ(countnewlords(rich::HUMAN, -1), r.answer == 1 ? 1 : 0);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(lnl("newlords", rich::HUMAN, GODCOM, GODUNIT, nullptr, 7, nullptr), NL_MISSING);
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown.find("God"), std::string::npos) << shown;
}

// Stored designs carry the game number of no game; one that carries a game
// number (another game's file put in its place) is refused as damaged, in
// the stored designs' folder as in a game's, and passed over with its
// warning when the designs are counted: never the end of the program.
TEST_F(designfix, ADesignCarryingAGameNumberIsRefused)
{
    ASSERT_EQ(snl("rivers", rich::HUMAN, rich::HUMAN, rich::OWNCOM, "", 0), 1);
    save(0);
    const struct {
        const char *game, *file;
    } rows[] = {{"newlords", "newlords/ulmar_0.2h"}, {"rivers", "rivers/ulmar.2h"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.game);
        const std::string path = d / r.file;
        const std::string good = scratchdir::get(path);
        // Drops the two bytes of the old checksum; addcrc puts a new one on after the header is
        // changed.
        std::string b = good.substr(0, good.size() - 2);
        const int32_t other = 0x5eed1234;
        // The game number is four bytes at offset 22, low byte first. Any number that is not that
        // of no game would do.
        for (int k = 0; k < 4; k++) b[22 + k] = char((other >> (8 * k)) & 0xff);
        d.put(r.file, b);
        addcrc(path.c_str());
        // Makes sure that the refusal below comes from the game number and not from a broken
        // checksum.
        ASSERT_TRUE(checkcrc(path.c_str())) << "whole but for its game number";
        testing::internal::CaptureStdout();
        EXPECT_EQ(lnl(r.game, rich::HUMAN, GODCOM, GODUNIT, nullptr, 0, nullptr), NL_DAMAGED);
        const std::string shown = testing::internal::GetCapturedStdout();
        EXPECT_NE(shown.find("2h God-file for Ulmar is corrupted"), std::string::npos) << shown;
    }
    testing::internal::CaptureStderr();
    // Only the newlords folder is counted, and its single design is the one just altered, so
    // nothing is left.
    EXPECT_EQ(countnewlords(rich::HUMAN, -1), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("*** warning: stored design " + slotpath(0) + " passed over"), std::string::npos) << log;
}

TEST_F(designfix, BadCallsEndTheProgram)
{
    // Each row spoils one argument of snl and leaves the others good, so the message shows which
    // check stopped it.
    const struct { int nat, dom, cnr; const char *message; } rows[] = {
        {rich::HUMAN, rich::HUMAN, -1, "snl1"},
        {rich::HUMAN, rich::HUMAN, 30, "snl2"},
        {0, rich::HUMAN, rich::OWNCOM, "snl: bad natnbr"},
        {rich::HUMAN, -1, rich::OWNCOM, "snl: bad domplayer"},
    };
    for (const auto &r : rows)
        EXPECT_EXIT(snl("newlords", r.nat, r.dom, r.cnr, "", 1), testing::ExitedWithCode(1),
                    r.message);
    // MAXCOMS, and MAXNATIONS in the next call, are one past the last valid index and so the
    // smallest numbers that are too large.
    EXPECT_EXIT(lnl("newlords", rich::HUMAN, MAXCOMS, 0, nullptr, 0, nullptr),
                testing::ExitedWithCode(1), "lnl");
    EXPECT_EXIT(lnl("newlords", MAXNATIONS, 0, 0, nullptr, 0, nullptr),
                testing::ExitedWithCode(1), "lnl");
}

// The lobby shows each slot's god by the name his design holds: read from
// a game's folder or a stored slot, cut to the caller's buffer, and nothing
// from a damaged or missing design; the world is left as it was.
TEST_F(designfix, GodsNameIsReadFromTheDesignAlone)
{
    snprintf(com[rich::OWNCOM].name, sizeof com[rich::OWNCOM].name, "%s", "Orvanne of the Deep Fen");
    ASSERT_EQ(snl("rivers", rich::HUMAN, rich::HUMAN, rich::OWNCOM, "", 0), 1);
    save(0);
    save(0);
    // The second stored design, slot 1, is damaged after saving; slot 0 stays whole.
    std::string b = scratchdir::get(slotpath(1));
    b[b.size() - 20] ^= 0x40;
    d.put("newlords/ulmar_1.2h", b);

    const comrec keep = com[0];
    const int highest = highestcom;
    const struct {
        const char *game;
        // size is the room the caller gives, with the ending zero included: 8 leaves seven
        // letters, so the god's name is cut to Orvanne.
        int slot, size, answer;
        const char *name;
    } rows[] = {
        {"rivers", 0, 36, 1, "Orvanne of the Deep Fen"},
        {"newlords", 0, 36, 1, "Orvanne of the Deep Fen"},
        {"newlords", 0, 8, 1, "Orvanne"},
        {"newlords", 1, 36, NL_DAMAGED, ""},
        {"newlords", 5, 36, NL_MISSING, ""},
        {"plains", 0, 36, NL_MISSING, ""},
    };
    for (const auto &r : rows) {
        char name[36];
        // Filled with letters and no ending zero, so the empty name expected after a refusal must
        // really have been written by the call.
        std::memset(name, 'x', sizeof name);
        EXPECT_EQ(newlordname(r.game, rich::HUMAN, r.slot, name, r.size), r.answer) << r.game << r.slot;
        EXPECT_STREQ(name, r.name) << r.game << r.slot;
    }
    // Reading a name must not place the god in the world: the first commander and the highest
    // commander number are as they were before the loop.
    EXPECT_EQ(std::memcmp(&com[0], &keep, sizeof keep), 0);
    EXPECT_EQ(highestcom, highest);
}
