// The host's world file: a rich world saved, loaded into an empty world and
// saved again byte for byte; every list's cut; passwords kept as hashes.

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamefiles/fileheader.h"
#include "gamefiles/passhash.h"
#include "gamefiles/worldfile.h"
#include "recfix.h"
#include "richworld.h"
#include "runtime/exit.h"

namespace {

// The saved part of a record: everything before its first unsaved field.
template <typename T>
std::string savedpart(const T &rec, size_t upto)
{
    // Works on the raw bytes, so it depends on the field order of the record: only what is
    // declared before the given offset is compared. A new saved field placed behind that offset
    // would go unchecked.
    return std::string(reinterpret_cast<const char *>(&rec), upto);
}

// Holds byte copies of the records, one list for each kind, so that the state before a load can be
// compared with the state after it once the globals have been overwritten.
struct snapshot {
    std::vector<std::string> units, coms, lands, maps, kdms, doms, res;
    std::string rest;
    void take()
    {
        // Unlike the other records, the cut lies one byte into the named field, so the first byte
        // of batstate is compared too.
        for (int u = 0; u <= rich::LASTUNIT; u++)
            units.push_back(savedpart(unit[u], offsetof(unitrec, batstate) + 1));
        // A name is its text; the bytes after its end are no saved field.
        for (int c = 0; c <= 2; c++)
            coms.push_back(std::string(com[c].name) + "|" +
                           savedpart(com[c], offsetof(comrec, keep)).substr(offsetof(comrec, unr)));
        for (int l = 1; l <= 10; l++) {
            lands.push_back(savedpart(land[l], offsetof(landrec, lhost)));
            maps.push_back(savedpart(landmap[l], sizeof(landmaprec)));
        }
        // The order fixes the record numbers in a failure message: 0 is HUMAN, 1 is RIVAL and 2 is
        // ALLY.
        for (int k : {rich::HUMAN, rich::RIVAL, rich::ALLY}) {
            kdms.push_back(savedpart(kingdom[k], offsetof(kingdomrec, hostval)));
            doms.push_back(savedpart(dominion[k], sizeof(dominionrec)));
            // Two tables share one entry, so a differing byte at or past sizeof(spellstuffrec)
            // lies in the spellbook row.
            res.push_back(savedpart(spellstuff[k], sizeof(spellstuffrec)) +
                          savedpart(spellbook[k], sizeof spellbook[k]));
        }
    }
};

// The first record that differs, and the first byte in it: -1 when equal.
std::string firstdiff(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    // Lists of different length have no matching records, so this is told apart from a difference
    // in content.
    if (a.size() != b.size())
        return "count";
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i] == b[i])
            continue;
        size_t k = 0;
        while (k < a[i].size() && k < b[i].size() && a[i][k] == b[i][k])
            k++;
        // The record number is the place in the list and not the game's index: provinces are taken
        // from 1, so "record 0" among the lands is province 1. The byte may equal the shorter
        // record's length when one is the start of the other.
        return "record " + std::to_string(i) + " byte " + std::to_string(k);
    }
    return "-1";
}

// Saves into and loads from one scratch stream that holds the bare world body, without a file
// header.
struct worldfix : testing::Test {
    scratchstream s;
    void SetUp() override
    {
        nocrashbox = 1;
        rich::build();
    }
    std::string save()
    {
        s.setbytes("");
        // Writing also leaves the offset of each list in wflistat, which the tests use to cut or
        // patch the bytes. Those offsets belong to the save just made.
        putfatherland(s.f);
        return s.bytes();
    }
    void load(const std::string &b)
    {
        // The world is emptied first, so a field the reader skips shows up as a difference and
        // does not pass on its old value.
        clearworld(1);
        // The body does not carry its version here. The reader goes by the one set beforehand, and
        // TooOldAFileIsRefused shows that it refuses a low one.
        setfileversion(FILEVERSION);
        s.setbytes(b);
        getfatherland(s.f);
    }
};

}  // namespace

TEST_F(worldfix, LoadGivesEverySavedFieldAndSavingAgainIsByteIdentical)
{
    std::string first = save();
    snapshot before;
    before.take();

    load(first);
    snapshot after;
    after.take();
    // Equal positions show that no bytes were left over, which the field checks alone would not
    // notice.
    EXPECT_EQ(s.pos(), (long)first.size()) << "the reader stops at the body's end";
    EXPECT_EQ(firstdiff(after.units, before.units), "-1") << "units";
    EXPECT_EQ(firstdiff(after.coms, before.coms), "-1") << "coms";
    EXPECT_EQ(firstdiff(after.lands, before.lands), "-1") << "lands";
    EXPECT_EQ(firstdiff(after.maps, before.maps), "-1") << "maps";
    EXPECT_EQ(firstdiff(after.kdms, before.kdms), "-1") << "kdms";
    EXPECT_EQ(firstdiff(after.doms, before.doms), "-1") << "doms";
    EXPECT_EQ(firstdiff(after.res, before.res), "-1") << "res";

    EXPECT_EQ(highestunit, rich::LASTUNIT);
    EXPECT_EQ(highestcom, 2);
    EXPECT_EQ(unit[rich::OWNLIVE].cnr, rich::OWNCOM);
    EXPECT_EQ(unit[rich::OWNRIDER].mount[0], rich::OWNMOUNT) << "mount groups rebuilt";
    EXPECT_EQ(highestplane, 1);
    EXPECT_EQ(highestland, 10);
    EXPECT_EQ(ucplane, 1);
    EXPECT_STREQ(plane[1].name, "Deeps");
    EXPECT_STREQ(merc[0].bandname, "The Grey Lances");
    EXPECT_EQ(merc[0].boss, rich::RIVALCOM);
    EXPECT_EQ(merctaken[17], 1);
    EXPECT_EQ(highestench, 2);
    EXPECT_EQ(ench[0].known, 3) << "the world file keeps what the caster knows";
    // The gap between enchantments 0 and 2 must stay empty; the records keep their indices and are
    // not closed up.
    EXPECT_EQ(ench[1].enchnr, 0);
    EXPECT_EQ(highmsg, 3);
    EXPECT_STREQ(msg[2].text, "Secret of the rival.");
    EXPECT_EQ(highestdelayed, 1);
    EXPECT_EQ(delayevt[1], 121);
    EXPECT_EQ(delayturn[1], 11);
    EXPECT_EQ(delaylnr[1], 5);
    EXPECT_EQ(delayval[1], -4242) << "a delayed province code keeps the value it sets";
    EXPECT_EQ(warmatrix[rich::HUMAN][rich::RIVAL], 2);
    EXPECT_EQ(lastdiplo[rich::RIVAL][rich::HUMAN], 4);
    EXPECT_EQ(negdiplo[rich::ALLY][rich::RIVAL], 1);
    EXPECT_EQ(itemsinplay[40], 1);
    EXPECT_EQ(highesthero, 1);
    EXPECT_EQ(heroesseen[1], 901);
    EXPECT_EQ(worldtab1[10], 3);
    // Index 25999 is the second number of the last of 13000 pairs, so the far end of the table is
    // checked as well as its start.
    EXPECT_EQ(worldtab1[2 * 12999 + 1], 1);
    EXPECT_EQ(scoretab[4321], 99);
    EXPECT_EQ(scoretab[0], -7);
    EXPECT_EQ(hoflist[0], rich::FAMOUSCOM);
    EXPECT_EQ(endstats.turns, 1);
    EXPECT_EQ(endstats.natval[0][1][rich::HUMAN], 17);
    EXPECT_EQ(gameinfo.gameseed, 31337);

    // The byte comparison also covers saved fields that neither the snapshot nor the checks above
    // look at. EXPECT_TRUE keeps a failure from printing both binary strings.
    EXPECT_TRUE(save() == first) << "saving again changed the bytes";
}

TEST_F(worldfix, PasswordsAreStoredAsHashesAndNeverHashedTwice)
{
    char allyhash[PWHASHLEN];
    // A copy is needed because load clears and refills passwd before the comparison.
    snprintf(allyhash, sizeof allyhash, "%s", passwd[rich::ALLY]);
    std::string first = save();
    EXPECT_EQ(first.find("sesame"), std::string::npos);

    load(first);
    EXPECT_TRUE(ispasswordhash(passwd[rich::HUMAN]));
    EXPECT_TRUE(checkpassword(passwd[rich::HUMAN], "sesame"));
    EXPECT_FALSE(checkpassword(passwd[rich::HUMAN], "Sesame"));
    EXPECT_STREQ(passwd[rich::ALLY], allyhash) << "a stored hash is written back as it is";
    EXPECT_STREQ(passwd[rich::RIVAL], "") << "no password stays no password";
    EXPECT_TRUE(checkpassword(passwd[rich::RIVAL], ""));
    // The loaded passwords are already hashes. Hashing them once more on this second save would
    // change the bytes.
    EXPECT_TRUE(save() == first) << "saving again changed the bytes";
}

TEST_F(worldfix, AWorldWithoutBandsWritesAnEmptyBandList)
{
    // A boss of -1 in the first slot marks it as unused, so the writer has no band to put out.
    merc[0].boss = -1;
    std::string b = save();
    // The band list is the closing -1 alone, then the 300 taken marks.
    long at = wflistat[WL_MERCS];
    ASSERT_GT(at, 0);
    // Four bytes of 0xff are the closing -1, and 2c 01 00 00, low byte first, is 0x12c, or 300.
    EXPECT_EQ(b.substr(at, 8), std::string("\xff\xff\xff\xff\x2c\x01\x00\x00", 8));
}

// A file cut where a list's next index should be stops the load with that
// list's own message.
TEST_F(worldfix, EachListCutGivesItsTruncatedMessage)
{
    std::string full = save();
    const struct { wflist list; const char *message; } cuts[] = {
        {WL_KINGDOMS, "getfatherland1: file is truncated"},
        {WL_LANDS, "getfatherland0: file is truncated"},
        {WL_UNITS, "getfatherland2: file is truncated"},
        {WL_COMS, "getfatherland3: file is truncated"},
        {WL_DOMINIONS, "getfatherland4: file is truncated"},
        {WL_RESEARCH, "getfatherland5: file is truncated"},
        {WL_MERCS, "getfatherland6: file is truncated"},
        {WL_ENCHS, "getfatherland7: file is truncated"},
    };
    for (const auto &c : cuts) {
        SCOPED_TRACE(c.message);
        // The cut falls right before the list's first index, so everything in front of it loads
        // and the first read of this list fails. The number in a message is the list's own label,
        // not its place in the file.
        std::string cut = full.substr(0, wflistat[c.list]);
        EXPECT_EXIT(load(cut), testing::ExitedWithCode(1), c.message);
    }
}

TEST_F(worldfix, CountsBeyondTheTablesAreRefused)
{
    std::string full = save();
    // The taken-band count and its 300 marks come right before the
    // enchantments.
    long count = wflistat[WL_ENCHS] - MERCTEMPLATES - 4;
    // Each mark takes one byte, so the count lies 300 + 4 bytes before the enchantments. Checking
    // for 300 here proves that layout before a byte is patched.
    ASSERT_EQ(full.substr(count, 4), std::string("\x2c\x01\x00\x00", 4));
    std::string b = full;
    b[count] = (char)0x2d;  // 301
    EXPECT_EXIT(load(b), testing::ExitedWithCode(1), "bad merctaken count 301");

    // The other counts are found by the values around them.
    const struct { std::string at, patched; const char *message; } rows[] = {
        {std::string("\x01\0\0\0\x84\x03\x85\x03", 8), std::string("\xc8\0\0\0", 4),
         "bad highesthero 200"},
        {std::string("\x7b\x11\0\0\xc8\x32\0\0", 8), std::string("\x7b\x11\0\0\xc9\x32", 6),
         "gf: bad ME"},
        {std::string("\x81\x11\0\0\x01\0\0\0", 8), std::string("\x81\x11\0\0\xe8\x03", 6),
         "bad highestdelayed 1000"},
    };
    // The patterns are a count with its neighbours, low byte first. The first is highesthero 1
    // followed by the 16-bit values 900 and 901; the second holds 0x32c8, or 13000, raised to
    // 13001; the third holds highestdelayed 1, raised to 0x3e8, or 1000.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.message);
        size_t at = full.find(r.at);
        ASSERT_NE(at, std::string::npos);
        // A pattern found twice could put the patch into unrelated data, so it must be unique in
        // the file.
        ASSERT_EQ(full.find(r.at, at + 1), std::string::npos);
        std::string c = full;
        // Replaces as many bytes as it writes, so nothing behind the count moves and the bad count
        // is the only fault in the file.
        c.replace(at, r.patched.size(), r.patched);
        EXPECT_EXIT(load(c), testing::ExitedWithCode(1), r.message);
    }
}

TEST_F(worldfix, AnOlderDelayBlockWithoutValuesStillLoadsWithValuesZero)
{
    // Files written before the slots kept their values carry mark 4480 and
    // three numbers per slot.
    std::string full = save();
    // Mark 4481, which is 0x1181, followed by highestdelayed 1. Changing its low byte to 0x80
    // gives the older mark 4480.
    const std::string mark("\x81\x11\0\0\x01\0\0\0", 8);
    size_t at = full.find(mark);
    ASSERT_NE(at, std::string::npos);
    std::string old = full;
    old[at] = '\x80';
    // Slot 0 and slot 1 each lose their fourth number.
    size_t slot0 = at + 8, slot1 = slot0 + 16;
    // Each slot is four 32-bit numbers, 16 bytes, with the value at offset 12. The later slot is
    // shortened first, because erasing from slot 0 would move slot 1 and make its offset wrong.
    old.erase(slot1 + 12, 4);
    old.erase(slot0 + 12, 4);
    load(old);
    EXPECT_EQ(s.pos(), (long)old.size());
    EXPECT_EQ(highestdelayed, 1);
    EXPECT_EQ(delayevt[1], 121);
    EXPECT_EQ(delaylnr[1], 5);
    // The same slot gives -4242 when the block has its values, so the zero comes from the older
    // form.
    EXPECT_EQ(delayval[1], 0);
    EXPECT_EQ(scoretab[4321], 99) << "what follows the block is read in step";
}

TEST_F(worldfix, TooOldAFileIsRefused)
{
    std::string b = save();
    clearworld(1);
    s.setbytes(b);
    // Set by hand and not through load(), which would put FILEVERSION in its place.
    setfileversion(598);
    EXPECT_EXIT(getfatherland(s.f), testing::ExitedWithCode(1), "gatherland too old");
}

TEST_F(worldfix, StatusReadAnswersWithoutEndingTheProgram)
{
    std::string full = save();
    // The cuts lie around the start of the nations: 6 bytes in is past the first index and inside
    // its record, 0 is where that index should be, and 4 bytes before takes away the mark in front
    // of the list.
    const struct { const char *what; std::string bytes; int code; } rows[] = {
        {"whole", full, WFST_OK},
        {"cut in the nations", full.substr(0, wflistat[WL_KINGDOMS] + 6), WFST_CUTNATIONS},
        {"cut at the nations", full.substr(0, wflistat[WL_KINGDOMS]), WFST_CUTNATIONS},
        {"cut before the mark", full.substr(0, wflistat[WL_KINGDOMS] - 4), WFST_BADMARK},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // A cut file may leave part of a world behind, so each row starts from an empty one.
        clearworld(1);
        s.setbytes(r.bytes);
        EXPECT_EQ(getfatherst(s.f), r.code);
    }
    // Clearing again makes sure that the values checked below come from this read and not from an
    // earlier row.
    clearworld(1);
    s.setbytes(full);
    ASSERT_EQ(getfatherst(s.f), WFST_OK);
    EXPECT_EQ(kingdom[rich::RIVAL].controller, 2);
    EXPECT_EQ(highestplane, 1);
}
