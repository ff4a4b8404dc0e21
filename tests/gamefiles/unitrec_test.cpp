// Unit and commander records in game files: every saved field round trips,
// an order file takes only what a player may change, and bad records stop
// the load or, while an order file is checked, are refused without harm.

#include <cstring>

#include <gtest/gtest.h>

#include "gamefiles/fileheader.h"
#include "gamefiles/gfread.h"
#include "gamefiles/unitio.h"
#include "recfix.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"

namespace {

// Shared ground for the record tests: fillunit and fillcom put telling values in every kind of
// field, and the two expectsaved functions compare the part that a file keeps. Tests write a
// record, change or clear the slot, rewind and read it back in one of the modes.
struct unitfix : testing::Test {
    scratchstream s;
    void SetUp() override
    {
        freshrecords();
        // A refusal left over from an earlier test would otherwise still be there when this one
        // looks at it. The unit limit of 20 matters as well: a merge leaves units above it alone.
        gfclearrefusal();
        highestunit = 20;
        highestcom = 5;
    }
    static void fillunit(int u, int seed)
    {
        unitrec &r = unit[u];
        // Values are picked to show a field cut too narrow or read with the wrong sign: the top
        // bit of affl is set, and squad exceeds 16 bits. The seed shifts several fields, so
        // records filled with different seeds differ.
        r.affl = 0x8000000000000001ull ^ (uint64_t)seed;
        r.flags = 0x0123456789abcdefull + seed;
        r.flags2 = 0xfedcba9876543210ull - seed;
        r.squad = 70000 + seed;
        r.mnr = (int16_t)(100 + seed);
        r.hp = (int16_t)(30 + seed);
        r.lnr = (int16_t)(40 + seed);
        r.homelnr = -2;
        r.xp = 9999;
        for (int k = 0; k < UNITEFFECTS; k++) {
            r.effkey[k] = (int16_t)(300 + k + seed);
            // Every effect value needs more than 32 bits. With seed 1, slot 0 holds -(1 << 40) -
            // 1, which is -1099511627777.
            r.effval[k] = -((int64_t)1 << (40 + k)) - seed;
        }
        r.age = 123;
        r.owner = 7;
        r.ordtarget = -1;
        r.kills = 12;
        r.meleekills = 3;
        r.batstate = 3;
        r.hploss = 4;
        r.carrieditem = 77;
        r.spare = -5;
        r.master = -2;
        // From here on the fields are not saved. They get values other than their reset ones so
        // that a test can tell whether reading set them back.
        r.batx = 9;
        r.baty = 9;
        r.fatigue = 150;
        r.ordpar = 5;
        r.cnr = 3;
        r.mount[0] = 11;
    }
    // Compares field by field because the record also holds unsaved parts, such as batx, cnr and
    // mount, which rightly differ after a load. A newly saved field has to be added here to be
    // checked.
    static void expectsaved(const unitrec &a, const unitrec &b)
    {
        EXPECT_EQ(a.affl, b.affl);
        EXPECT_EQ(a.flags, b.flags);
        EXPECT_EQ(a.flags2, b.flags2);
        EXPECT_EQ(a.squad, b.squad);
        EXPECT_EQ(a.mnr, b.mnr);
        EXPECT_EQ(a.hp, b.hp);
        EXPECT_EQ(a.lnr, b.lnr);
        EXPECT_EQ(a.homelnr, b.homelnr);
        EXPECT_EQ(a.xp, b.xp);
        EXPECT_EQ(0, memcmp(a.effkey, b.effkey, sizeof a.effkey));
        EXPECT_EQ(0, memcmp(a.effval, b.effval, sizeof a.effval));
        EXPECT_EQ(a.age, b.age);
        EXPECT_EQ(a.owner, b.owner);
        EXPECT_EQ(a.ordtarget, b.ordtarget);
        EXPECT_EQ(a.kills, b.kills);
        EXPECT_EQ(a.meleekills, b.meleekills);
        EXPECT_EQ(a.batstate, b.batstate);
        EXPECT_EQ(a.hploss, b.hploss);
        EXPECT_EQ(a.carrieditem, b.carrieditem);
        EXPECT_EQ(a.spare, b.spare);
        EXPECT_EQ(a.master, b.master);
    }
    static void fillcom(int c, int u)
    {
        comrec &r = com[c];
        memset(r.name, 0, sizeof r.name);  // a longer name before must leave no tail
        snprintf(r.name, sizeof r.name, "Orvel the Patient");
        r.unr = u;
        for (int k = 0; k < COMSQUADS; k++) {
            r.squad[k] = 1000 + k;
            r.orderarg[k] = -7 * k;
            r.squadval[k] = (int16_t)(k - 1);
            r.squadx[k] = (int8_t)(-k);
            r.squady[k] = (int8_t)k;
            r.batorder[k] = (uint8_t)(2 + k);
            r.battarget[k] = (uint8_t)(9 + k);
            r.squadflag[k] = (uint8_t)(200 + k);
        }
        for (int k = 0; k < ITEMSLOTS; k++) {
            r.itemslot[k] = (int16_t)(k * 3);
            r.itemflag[k] = (int16_t)(k == 5);
        }
        r.heroability = 17;
        r.heroabilityval = -3;
        r.armynr = 4;
        r.comspare = 100;
        r.domstr = 9;
        for (int k = 0; k < NPATHS; k++) {
            r.path[k] = (uint8_t)(k % 4);
            // Gems from 250 down and squad flags from 200 up lie above 127, so reading them as
            // signed bytes would show.
            r.gems[k] = (uint8_t)(250 - k);
        }
        r.hostorder = 31;
        r.deaths = 2;
        r.comx = -12;
        r.comy = 12;
        r.comorder = 6;
        r.comtarget = 1;
        // These last two are not stored in a file; the round trip expects them back as 0.
        r.movearrow = 55;
        r.battlegems[2] = 4;
    }
    // The part of the commander record a file keeps, compared whole.
    static void expectsaved(const comrec &a, const comrec &b)
    {
        // The saved part runs from the start of the record through squadflag, so the order of the
        // fields in comrec matters. A saved field placed behind squadflag would escape this check,
        // and an unsaved one placed before it would fail.
        const uint8_t *x = (const uint8_t *)&a, *y = (const uint8_t *)&b;
        for (size_t k = 0; k < offsetof(comrec, squadflag) + sizeof a.squadflag; k++)
            EXPECT_EQ(x[k], y[k]) << "byte " << k;
    }
};

}  // namespace

TEST_F(unitfix, UnitRoundTripsEverySavedField)
{
    fillunit(5, 1);
    unitrec orig = unit[5];
    put_unit(5, s.f);
    // A marker behind the record: reading 4711 afterwards proves that the reader took exactly the
    // record's bytes, no more and no fewer.
    wrint(4711, s.f);
    long len = s.size();
    clearunit(5);
    s.rewind();
    get_unit(5, s.f, GET_FULL, -1);
    EXPECT_EQ(rdint(s.f), 4711);
    expectsaved(unit[5], orig);
    // Links and battle state are rebuilt, never read.
    EXPECT_EQ(unit[5].cnr, -1);
    EXPECT_EQ(unit[5].mount[0], -1);
    EXPECT_EQ(unit[5].batx, -1);
    EXPECT_EQ(unit[5].fatigue, 0);
    EXPECT_EQ(unit[5].ordpar, 0);
    // Written again it is the same bytes.
    scratchstream again;
    put_unit(5, again.f);
    wrint(4711, again.f);
    EXPECT_EQ(again.bytes(), s.bytes());
    // The sum follows the layout: three 64-bit words, squad, five short values, ten effect keys,
    // the fields up to master and ten 8-byte effect values. That is 161 bytes, plus 4 for the
    // marker.
    EXPECT_EQ(len, 8 * 3 + 4 + 2 * 5 + 2 * 10 + 2 + 2 + 4 + 4 + 1 + 2 + 4 + 4 + 8 * 10 + 4);
}

TEST_F(unitfix, OlderUnitRecordsHaveEightEffectSlots)
{
    fillunit(5, 2);
    unitrec orig = unit[5];
    put_unit(5, s.f);
    std::string b = s.bytes();
    // Drop effect keys 8 and 9 and the last two effect values.
    std::string old = b.substr(0, 54) + b.substr(58, b.size() - 58 - 16);
    // The keys start at byte 24 + 4 + 10 = 38, so keys 8 and 9 fill bytes 54 to 57. Without them
    // and the last two 8-byte values, 141 of the 161 bytes remain.
    s.setbytes(old);
    clearunit(5);
    setfileversion(603);
    get_unit(5, s.f, GET_FULL, -1);
    EXPECT_EQ(fgetc(s.f), EOF);
    for (int k = 0; k < 8; k++) {
        EXPECT_EQ(unit[5].effkey[k], orig.effkey[k]);
        EXPECT_EQ(unit[5].effval[k], orig.effval[k]);
    }
    for (int k = 8; k < 10; k++) {
        EXPECT_EQ(unit[5].effkey[k], 0);
        EXPECT_EQ(unit[5].effval[k], 0);
    }
    // master stands between the keys and the values, so a reader that took ten keys from this file
    // would get it wrong.
    EXPECT_EQ(unit[5].master, orig.master);
}

// A file that ends inside a unit record gives the fields before the cut as
// written and every field from the one it cuts through on as 0, and leaves
// the stream at its end.
TEST_F(unitfix, AUnitRecordCutShortReadsTheWholeFieldsBeforeTheCut)
{
    fillunit(5, 3);
    const unitrec orig = unit[5];
    put_unit(5, s.f);
    const std::string whole = s.bytes();
    ASSERT_EQ(whole.size(), 161u);
    // The cuts sit on field borders. flags2 ends at byte 24, squad at 28, mnr at 30, the first key
    // at 40 and master at 81. So 30 still gives mnr and 29 does not, 80 loses master by a single
    // byte, and 160 loses only the last effect value.
    struct row {
        size_t cut;
        uint64_t flags2;
        int32_t squad, master;
        int16_t mnr, effkey0, owner;
        int64_t effval9;
    } rows[] = {
        {161, orig.flags2, orig.squad, orig.master, orig.mnr, orig.effkey[0], orig.owner, orig.effval[9]},
        {160, orig.flags2, orig.squad, orig.master, orig.mnr, orig.effkey[0], orig.owner, 0},
        {81, orig.flags2, orig.squad, orig.master, orig.mnr, orig.effkey[0], orig.owner, 0},
        {80, orig.flags2, orig.squad, 0, orig.mnr, orig.effkey[0], orig.owner, 0},
        {39, orig.flags2, orig.squad, 0, orig.mnr, 0, 0, 0},
        {30, orig.flags2, orig.squad, 0, orig.mnr, 0, 0, 0},
        {29, orig.flags2, orig.squad, 0, 0, 0, 0, 0},
        {27, orig.flags2, 0, 0, 0, 0, 0, 0},
        {23, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.cut);
        s.setbytes(whole.substr(0, r.cut));
        clearunit(5);
        get_unit(5, s.f, GET_FULL, -1);
        EXPECT_EQ(fgetc(s.f), EOF);
        EXPECT_EQ(unit[5].flags2, r.flags2);
        EXPECT_EQ(unit[5].squad, r.squad);
        EXPECT_EQ(unit[5].master, r.master);
        EXPECT_EQ(unit[5].mnr, r.mnr);
        EXPECT_EQ(unit[5].effkey[0], r.effkey0);
        EXPECT_EQ(unit[5].owner, r.owner);
        EXPECT_EQ(unit[5].effval[9], r.effval9);
    }
}

TEST_F(unitfix, OrderFileTakesOnlyWhatThePlayerMayChange)
{
    fillunit(5, 3);
    unitrec world = unit[5];
    // The player's copy: wounded, other flags and squad, and values a
    // player has no say in.
    unit[5].hp = (int16_t)(world.hp - 10);
    unit[5].flags = 42;
    unit[5].squad = 9;
    unit[5].lnr = 99;
    unit[5].xp = 1;
    unit[5].age = 1;
    unit[5].affl = 0;
    // The file claims owner 8, yet the merge for nation 7 goes through and the owner stays 7:
    // whose unit it is gets judged by the world's record, not by the file's.
    unit[5].owner = 8;
    // Its second flag word with another blessing, and the rider and mount
    // bits flipped: those follow the master, which a file never sets.
    const uint64_t group = ufbit(uf2_rider) | ufbit(uf2_mount);
    unit[5].flags2 = (world.flags2 ^ group) | ufbit(uf2_trample);
    put_unit(5, s.f);
    // The world's record must be back in its slot before the read, because a merge starts from
    // what stands there and changes only some fields.
    unit[5] = world;
    s.rewind();
    get_unit(5, s.f, GET_MERGE, 7);
    EXPECT_EQ(unit[5].hp, world.hp - 10);
    EXPECT_EQ(unit[5].flags, 42u);
    // The file has both group bits flipped and the world's win, while every other bit of the word,
    // the added trample included, is taken from the file.
    EXPECT_EQ(unit[5].flags2 & group, world.flags2 & group);
    EXPECT_EQ(unit[5].flags2 & ~group, (world.flags2 & ~group) | ufbit(uf2_trample));
    EXPECT_EQ(unit[5].squad, 9);
    EXPECT_EQ(unit[5].lnr, world.lnr);
    EXPECT_EQ(unit[5].xp, world.xp);
    EXPECT_EQ(unit[5].age, world.age);
    EXPECT_EQ(unit[5].affl, world.affl);
    EXPECT_EQ(unit[5].owner, 7);
}

TEST_F(unitfix, OrderFileCannotHeal)
{
    fillunit(5, 3);
    int16_t hp = unit[5].hp;
    // The file says 83 and the world 33; a merge may lower hit points but never raise them, so 33
    // stays.
    unit[5].hp = (int16_t)(hp + 50);
    put_unit(5, s.f);
    unit[5].hp = hp;
    s.rewind();
    get_unit(5, s.f, GET_MERGE, 7);
    EXPECT_EQ(unit[5].hp, hp);
}

TEST_F(unitfix, AnotherNationsUnitInAnOrderFileChangesNothing)
{
    fillunit(5, 4);
    unitrec world = unit[5];
    unit[5].hp = 1;
    unit[5].flags = 0;
    put_unit(5, s.f);
    unit[5] = world;
    // Three reasons to take nothing: the unit belongs to nation 7 and not 8, the mode is to skip,
    // and unit 25 lies above the limit of 20. The same record is put in each slot, so only the
    // tested reason differs.
    struct row {
        int mode, nation, unr;
    } rows[] = {{GET_MERGE, 8, 5}, {GET_SKIP, 7, 5}, {GET_MERGE, 7, 25 /* above highestunit */}};
    for (const row &r : rows) {
        unit[r.unr] = world;
        s.rewind();
        get_unit(r.unr, s.f, r.mode, r.nation);
        EXPECT_EQ(0, memcmp(&unit[r.unr], &world, sizeof world)) << r.mode << " " << r.nation;
        EXPECT_EQ(s.pos(), s.size());  // the record was read all the same
    }
}

TEST_F(unitfix, BadUnitValuesStopTheLoad)
{
    struct row {
        const char *msg;
        void (*spoil)(unitrec &);
    } rows[] = {
        {"gu 1", [](unitrec &u) { u.mnr = 20000; }},
        {"gu 2", [](unitrec &u) { u.owner = 500; }},
        {"gu 3", [](unitrec &u) { u.master = 600000; }},
    };
    for (const row &r : rows) {
        // Each row spoils one value of a sound record, so the message can come from that value
        // alone. The slot is filled again after the write, because the refusal further down must
        // leave sound data untouched.
        fillunit(5, 5);
        r.spoil(unit[5]);
        scratchstream t;
        put_unit(5, t.f);
        fillunit(5, 5);
        unitrec world = unit[5];
        t.rewind();
        EXPECT_EXIT(get_unit(5, t.f, GET_FULL, -1), testing::ExitedWithCode(1), r.msg);
        // Checked as an order file: refused, named, and nothing taken.
        t.rewind();
        // Inside softread the same bad value does not end the program: it sets binreadfailed and
        // leaves the message in gfrefusal.
        softread([&] { get_unit(5, t.f, GET_FULL, -1); });
        EXPECT_EQ(binreadfailed, 1);
        EXPECT_STREQ(gfrefusal, r.msg);
        EXPECT_EQ(0, memcmp(&unit[5], &world, sizeof world));
    }
}

TEST_F(unitfix, DryRunStoresNothing)
{
    fillunit(5, 6);
    put_unit(5, s.f);
    clearunit(5);
    unitrec empty = unit[5];
    s.rewind();
    // The switch is global and must go back to 0 straight after the read, or later reads would
    // store nothing either. The record is still read to its end, so a dry run can walk through a
    // whole file.
    gfdryrun = 1;
    get_unit(5, s.f, GET_FULL, -1);
    gfdryrun = 0;
    EXPECT_EQ(0, memcmp(&unit[5], &empty, sizeof empty));
    EXPECT_EQ(s.pos(), s.size());
}

TEST_F(unitfix, CommanderRoundTripsEverySavedField)
{
    fillunit(5, 1);
    fillcom(2, 5);
    comrec orig = com[2];
    put_com(2, s.f);
    wrint(4711, s.f);
    memset(&com[2], 0, sizeof com[2]);
    // The unit's link to its commander is broken on purpose. It is not in the unit's own record,
    // so get_com has to set it again from the commander's unr.
    unit[5].cnr = -1;
    s.rewind();
    get_com(2, s.f, GET_FULL);
    EXPECT_EQ(rdint(s.f), 4711);
    expectsaved(com[2], orig);
    EXPECT_EQ(unit[5].cnr, 2);
    EXPECT_EQ(com[2].movearrow, 0);
    EXPECT_EQ(com[2].battlegems[2], 0);
}

TEST_F(unitfix, CommanderNameIsCutTo35)
{
    fillcom(2, 5);
    memset(com[2].name, 'n', sizeof com[2].name);
    com[2].name[COMNAMELEN - 1] = 0;
    scratchstream t;
    // A longer name in a file is read whole and cut.
    put_string(std::string(80, 'n').c_str(), t.f);
    std::string rest;
    {
        scratchstream u;
        put_com(2, u.f);
        std::string b = u.bytes();
        // A stored name is its letters and one end byte, so 35 + 1 = 36 bytes are skipped. The
        // rest is joined to the 80-letter name, which gives a record that is sound apart from its
        // long name.
        rest = b.substr(36);  // after the stored 35-letter name and its end
    }
    fwrite(rest.data(), 1, rest.size(), t.f);
    wrint(4711, t.f);
    t.rewind();
    get_com(2, t.f, GET_FULL);
    EXPECT_EQ(std::string(com[2].name), std::string(35, 'n'));
    // The marker is found only if the letters beyond the 35th were read too; left in the stream,
    // they would shift every field behind the name.
    EXPECT_EQ(rdint(t.f), 4711);
}

TEST_F(unitfix, OrderFileCommanderOfAnotherUnitIsLeftAlone)
{
    fillcom(2, 5);
    comrec world = com[2];
    // The world's commander leads unit 5. When the two numbers disagree, none of the file's orders
    // or items are taken, though the record is still read to its end.
    com[2].unr = 6;  // the file's commander leads another unit
    com[2].hostorder = 1;
    com[2].itemslot[0] = 999;
    put_com(2, s.f);
    com[2] = world;
    s.rewind();
    get_com(2, s.f, GET_MERGE);
    EXPECT_EQ(0, memcmp(&com[2], &world, sizeof world));
    EXPECT_EQ(s.pos(), s.size());
}

TEST_F(unitfix, OrderFileCommanderTakesOrdersButNotPowers)
{
    fillcom(2, 5);
    comrec world = com[2];
    com[2].hostorder = 1;
    com[2].orderarg[0] = 33;
    com[2].squadflag[1] = 7;
    // path, comspare and domstr differ from the world's 0, 100 and 9, so a merge that took any of
    // them would show. The three fields above them are orders and must be taken.
    com[2].path[0] = 9;
    com[2].comspare = 1;
    com[2].domstr = 0;
    put_com(2, s.f);
    com[2] = world;
    s.rewind();
    get_com(2, s.f, GET_MERGE);
    EXPECT_EQ(com[2].hostorder, 1);
    EXPECT_EQ(com[2].orderarg[0], 33);
    EXPECT_EQ(com[2].squadflag[1], 7);
    EXPECT_EQ(com[2].path[0], world.path[0]);
    EXPECT_EQ(com[2].comspare, world.comspare);
    EXPECT_EQ(com[2].domstr, world.domstr);
}

TEST_F(unitfix, StoredDesignCommanderHasNoUnitYet)
{
    fillcom(2, 5);
    comrec orig = com[2];
    put_com(2, s.f);
    s.rewind();
    get_com_nu(3, s.f);
    // The stored record names unit 5, but this reader drops that link. squadflag is checked as
    // well because it closes the saved part, so the read got that far.
    EXPECT_EQ(com[3].unr, -1);
    EXPECT_STREQ(com[3].name, orig.name);
    EXPECT_EQ(0, memcmp(com[3].path, orig.path, sizeof orig.path));
    EXPECT_EQ(com[3].squadflag[4], orig.squadflag[4]);
}

TEST_F(unitfix, BadCommanderValuesStop)
{
    // Both limits lie just below the spoiled values: fillcom's comspare of 100 loads in the round
    // trip above, and 101 is refused.
    struct row {
        const char *msg;
        void (*spoil)(comrec &);
    } rows[] = {
        {"gc1", [](comrec &c) { c.comspare = 101; }},
        {"gc2", [](comrec &c) { c.path[3] = 101; }},
        {"get_com: bad unr 600000", [](comrec &c) { c.unr = 600000; }},
    };
    for (const row &r : rows) {
        fillcom(2, 5);
        r.spoil(com[2]);
        scratchstream t;
        put_com(2, t.f);
        t.rewind();
        EXPECT_EXIT(get_com(2, t.f, GET_FULL), testing::ExitedWithCode(1), r.msg);
    }
}

TEST_F(unitfix, BadNumbersStop)
{
    // The stream is empty in all five calls, so it is the number alone that has to stop them, each
    // with its own function's name in the message.
    EXPECT_EXIT(put_unit(600000, s.f), testing::ExitedWithCode(1), "put_unit");
    EXPECT_EXIT(get_unit(600000, s.f, 0, -1), testing::ExitedWithCode(1), "get_unit");
    EXPECT_EXIT(put_com(50000, s.f), testing::ExitedWithCode(1), "put_com");
    EXPECT_EXIT(get_com(50000, s.f, 0), testing::ExitedWithCode(1), "get_com");
    EXPECT_EXIT(get_com_nu(50000, s.f), testing::ExitedWithCode(1), "get_com_nu");
}
