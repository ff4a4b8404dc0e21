// Rows of the data tables in game files, the file layer's small helpers,
// password hashes, and the mount-group rebuild every loader ends with.

#include <cstring>

#include <gtest/gtest.h>

#include "gamefiles/passhash.h"
#include "gamefiles/tablerows.h"
#include "world/units/mounts.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "recfix.h"
#include "world/game/endstats.h"
#include "world/tables/armor.h"
#include "world/nations/kingdom.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/tables/weapon.h"

namespace {

// Writes a row, empties the table's copy (but for the values a row reader
// keeps from the table), reads the row back, and answers whether the table
// row is as it was and writes the same bytes again.
template <typename T>
bool roundtrip(T &row, void (*put)(int, FILE *), void (*get)(int, FILE *), int nr,
               void (*keep)(T &, const T &) = nullptr)
{
    static T saved;
    saved = row;
    scratchstream s, again;
    put(nr, s.f);
    // Zeroing the row makes any field the reader forgets differ from saved. keep runs before the
    // read, so the reader finds the kept values already in the table, as it would in a loaded
    // game.
    memset(&row, 0, sizeof row);
    if (keep) keep(row, saved);
    s.rewind();
    get(nr, s.f);
    // The comparison covers the whole record, and the position check catches a reader that stops
    // short of the row's end. The second put then shows that the row just read writes the same
    // bytes.
    bool same = memcmp(&row, &saved, sizeof row) == 0 && s.pos() == s.size();
    put(nr, again.f);
    same = same && again.bytes() == s.bytes();
    // The table row is put back whatever the outcome, so a failed round trip does not spoil the
    // row for later checks.
    row = saved;
    return same;
}

}  // namespace

TEST(TableRows, EveryRowKindRoundTrips)
{
    clearworld(1);
    spellrec &sp = spell[7];
    memset(&sp, 0, sizeof sp);
    snprintf(sp.name, sizeof sp.name, "Mists of Ulmar");
    sp.school = 3;
    sp.reslevel = 254;
    sp.path[0] = 2;
    sp.path[1] = -1;
    sp.pathlevel[0] = 4;
    sp.effect = 10081;
    // The values are chosen by width: -70000 does not fit 16 bits, the damage does not fit 32, and
    // sflags sets all 64. A field written too narrow comes back changed.
    sp.nextspell = -70000;
    sp.damage = -((int64_t)1 << 50);
    sp.sflags = ~0ull;
    // Every attribute slot is filled, with values from both ends of the 32-bit range: slot 0 gets
    // INT32_MAX, slot 1 gets INT32_MIN + 1. All of them still fit, so no pair may be dropped.
    for (int i = 0; i < spellattrcap; i++) {
        sp.attrkey[i] = 600 + i;
        sp.attrval[i] = i % 2 ? INT32_MIN + i : INT32_MAX - i;
    }
    EXPECT_TRUE(roundtrip(sp, put_spellrow, get_spellrow, 7));

    armrec &ar = armor[9];
    memset(&ar, 0, sizeof ar);
    snprintf(ar.name, sizeof ar.name, "Reed Mail");
    ar.prot[0] = {2, 9};
    ar.prot[5] = {6, 1};
    ar.def = -2;
    ar.type = 5;
    // Slots 0 to 2 stay empty. The pair has to come back in slot 3, not moved up to the front, or
    // the whole-record comparison fails.
    ar.attrkey[3] = 5;
    ar.attrval[3] = -5;
    EXPECT_TRUE(roundtrip(ar, put_armorrow, get_armorrow, 9));

    weaprec &we = weapon[11];
    memset(&we, 0, sizeof we);
    snprintf(we.name, sizeof we.name, "Fen Spear");
    we.dmg = 5;
    we.len = 3;
    we.flags = 1ull << 63;
    we.explspr[1] = -4;
    we.rcost = 1000;
    we.attr[6] = {7, -7};
    EXPECT_TRUE(roundtrip(we, put_weaponrow, get_weaponrow, 11));
}

// The spell row ends with its attribute pairs as two trimmed arrays of
// 32-bit elements: the keys, then the values.
TEST(TableRows, SpellRowAttributeBytes)
{
    clearworld(1);
    spellrec &sp = spell[8];
    const spellrec keep = sp;
    memset(&sp, 0, sizeof sp);
    snprintf(sp.name, sizeof sp.name, "Fen Lights");
    scratchstream bare;
    put_spellrow(8, bare.f);
    std::string head = bare.bytes();
    // With fewer than 4 bytes the subtraction below would wrap round and substr would throw, so
    // the test stops here instead.
    ASSERT_GE(head.size(), 4u);
    EXPECT_EQ(head.substr(head.size() - 4), std::string("\x04\x00\x04\x00", 4))
        << "no pairs: two empty arrays of width 4";
    // What is left is the row up to its pairs. Only attributes change from here on, so each later
    // row must be this head followed by its own pairs.
    head.resize(head.size() - 4);

    sp.attrkey[0] = 600;
    sp.attrval[0] = -1;
    sp.attrkey[1] = 5;
    sp.attrval[1] = 70000;
    sp.attrkey[2] = 9;  // its value 0 is trimmed from the values
    scratchstream s;
    put_spellrow(8, s.f);
    // Each array is a width byte, a count byte and little-endian elements: 600 is 0x258, so 58 02
    // 00 00, and 70000 is 0x11170, so 70 11 01 00. That makes 2 + 12 + 2 + 8 = 24 bytes; the
    // length is passed because the text holds zero bytes.
    const std::string pairs("\x04\x03"
                            "\x58\x02\x00\x00"
                            "\x05\x00\x00\x00"
                            "\x09\x00\x00\x00"
                            "\x04\x02"
                            "\xff\xff\xff\xff"
                            "\x70\x11\x01\x00",
                            24);
    EXPECT_EQ(s.bytes(), head + pairs);

    // A value beyond 32 bits is left out with its key, and said so.
    sp.attrkey[1] = 601;
    // 1 << 40 is the 1099511627776 named in the log, while INT32_MIN in the next pair is the
    // lowest value that still fits.
    sp.attrval[1] = (int64_t)1 << 40;
    sp.attrkey[2] = 602;
    sp.attrval[2] = INT32_MIN;
    scratchstream t;
    testing::internal::CaptureStderr();
    put_spellrow(8, t.f);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("attribute 601: value 1099511627776 does not fit"), std::string::npos) << log;
    // The dropped pair leaves no gap: 602 (0x25a) follows 600 directly, and both arrays count 2.
    // Read back, 602 therefore stands in slot 1, although it was written from slot 2.
    const std::string kept("\x04\x02"
                           "\x58\x02\x00\x00"
                           "\x5a\x02\x00\x00"
                           "\x04\x02"
                           "\xff\xff\xff\xff"
                           "\x00\x00\x00\x80",
                           20);
    EXPECT_EQ(t.bytes(), head + kept);
    memset(&sp, 0, sizeof sp);
    t.rewind();
    get_spellrow(8, t.f);
    EXPECT_EQ(sp.attrkey[0], 600);
    EXPECT_EQ(sp.attrval[0], -1);
    EXPECT_EQ(sp.attrkey[1], 602);
    EXPECT_EQ(sp.attrval[1], INT32_MIN);
    EXPECT_EQ(sp.attrkey[2], 0);
    sp = keep;
}

TEST(TableRows, ItemAndMonsterRowsKeepTheirSprites)
{
    clearworld(1);
    itemrec &it = item[5];
    memset(&it, 0, sizeof it);
    // roundtrip zeroes the row, so these two are copied back before the read. The comparison then
    // does not depend on the reader setting them from the file.
    auto keepitem = [](itemrec &r, const itemrec &o) {
        r.spr = o.spr;
        r.slotclass = o.slotclass;
    };
    snprintf(it.name, sizeof it.name, "Lantern of Dusk");
    snprintf(it.spell, sizeof it.spell, "Mists of Ulmar");
    it.type = 8;
    it.path2 = -1;
    it.spr = 321;
    it.slotclass = 4;
    it.attr[23] = {1400, 50};
    it.affl = 1;
    // The record type is spelled out because a lambda turns into a function pointer only when the
    // template argument is not being deduced from it.
    EXPECT_TRUE(roundtrip<itemrec>(it, put_itemrow, get_itemrow, 5, keepitem));
    // A file item without a sprite clears the table's.
    scratchstream s;
    it.spr = 0;
    put_itemrow(5, s.f);
    // The table gets its sprite back between write and read, so a reader that ignored the 0 in the
    // file would leave 321 here.
    it.spr = 321;
    s.rewind();
    get_itemrow(5, s.f);
    EXPECT_EQ(it.spr, 0);

    monrec &m = monster[30];
    memset(&m, 0, sizeof m);
    auto keepmon = [](monrec &r, const monrec &o) {
        r.spr = o.spr;
        r.armor[3] = o.armor[3];
    };
    snprintf(m.name, sizeof m.name, "Marsh Troll");
    m.spr = 4000;
    m.mor = 50;
    m.attr[47] = {193, 31};
    m.weapon[9] = 2;
    m.armor[2] = 9;
    m.armor[3] = 8;  // beyond what a row in a file holds
    m.rpcost = 70000;
    m.flags = mf_flying;
    m.flags2 = 0x80000000u;
    m.shape = 3;
    EXPECT_TRUE(roundtrip<monrec>(m, put_monrow, get_monrow, 30, keepmon));
    scratchstream t;
    // A sprite of -1 is a value of its own: it has to replace the table's 4000 and must not be
    // taken for a missing one.
    m.spr = -1;
    put_monrow(30, t.f);
    m.spr = 4000;
    t.rewind();
    get_monrow(30, t.f);
    EXPECT_EQ(m.spr, -1);
}

TEST(FileHelpers, CopyMatrixIntoAnotherShape)
{
    const int16_t src[2][3] = {{1, 2, 3}, {4, 5, 6}};
    int16_t dst[3][2];
    // Cells are matched by row and column, not by their order in memory. The third source column
    // (3 and 6) has no place and is dropped, and the third target row has no source and gets the
    // filler -1.
    copymatrix16(&src[0][0], 2, 3, &dst[0][0], 3, 2, -1);
    const int16_t want[3][2] = {{1, 2}, {4, 5}, {-1, -1}};
    EXPECT_EQ(0, memcmp(dst, want, sizeof want));
}

TEST(FileHelpers, SkipObsoleteRecords)
{
    scratchstream s;
    // Two lists, each followed by a marker. The first opens with 1 and is followed by 22 numbers,
    // which must all be passed over to reach 4711; the second opens with -1 and has no body, so 99
    // comes straight after it.
    wrint(1, s.f);
    for (int k = 0; k < 22; k++) wrint(k, s.f);
    wrint(4711, s.f);
    wrint(-1, s.f);
    wrint(99, s.f);
    s.rewind();
    skip11list(s.f);
    EXPECT_EQ(rdint(s.f), 4711);
    skip11list(s.f);
    EXPECT_EQ(rdint(s.f), 99);
}

TEST(FileHelpers, UnitAlive)
{
    clearworld(1);
    unit[3].hp = 1;
    unit[4].hp = 0;
    unit[5].hp = -3;
    EXPECT_EQ(unitalive(3), 1);
    EXPECT_EQ(unitalive(4), 0);
    EXPECT_EQ(unitalive(5), 0);
    // A negative number has no slot and must be answered before the table is indexed.
    EXPECT_EQ(unitalive(-1), 0);
}

TEST(MountGroups, RebuiltFromTheMasters)
{
    clearworld(1);
    highestunit = 9;
    for (int u = 0; u <= 9; u++) {
        unit[u].master = -1;
        unit[u].mount[0] = 77;  // stale
    }
    // A master of -2 marks the head of a group, -1 a unit in no group, and a number of 0 or more
    // names the head that the unit belongs to.
    unit[2].master = -2;
    for (int u : {5, 7, 8}) unit[u].master = 2;
    unit[4].master = -2;
    unit[9].master = 4;
    relinkallmounts();
    // Members are listed in rising unit number and closed by -1. The stale 77 must go from units
    // without a group too, as unit 0 shows.
    EXPECT_EQ(unit[2].mount[0], 5);
    EXPECT_EQ(unit[2].mount[1], 7);
    EXPECT_EQ(unit[2].mount[2], 8);
    EXPECT_EQ(unit[2].mount[3], -1);
    EXPECT_EQ(unit[4].mount[0], 9);
    EXPECT_EQ(unit[4].mount[1], -1);
    EXPECT_EQ(unit[0].mount[0], -1);
}

TEST(EndStatistics, GraphTurnIsBoundByWhatWasRecorded)
{
    clearworld(1);
    clearendstats();
    endstats.turns = 4;
    kingdom[7].ntab1[9] = 2;
    kingdom[7].ntab3[9] = 3;
    kingdom[7].ntab2[10] = 9;
    // With -1 the highest recorded turn counts, here 3 from ntab3, while 0 takes the 2 of ntab1.
    // The 9 recorded under 10 is cut to the 4 turns of the statistics, and a nation with nothing
    // recorded gives -1.
    EXPECT_EQ(graphturn(7, 9, -1), 3);
    EXPECT_EQ(graphturn(7, 9, 0), 2);
    EXPECT_EQ(graphturn(7, 10, -1), 4);
    EXPECT_EQ(graphturn(4, 9, -1), -1);
}

TEST(Passwords, SaltedHashesVerify)
{
    char a[PWHASHLEN], b[PWHASHLEN];
    ASSERT_EQ(hashpassword("reed and rush", a), 1);
    ASSERT_EQ(hashpassword("reed and rush", b), 1);
    EXPECT_TRUE(ispasswordhash(a));
    EXPECT_STRNE(a, b);  // salted: the same password never hashes alike
    EXPECT_EQ(checkpassword(a, "reed and rush"), 1);
    // A trailing space counts: the password is compared as typed, without trimming.
    EXPECT_EQ(checkpassword(a, "reed and rush "), 0);
    EXPECT_EQ(checkpassword(a, ""), 0);
    EXPECT_EQ(strstr(a, "reed"), nullptr);
    // No password: empty, and only the empty password matches.
    ASSERT_EQ(hashpassword("", a), 1);
    EXPECT_STREQ(a, "");
    EXPECT_EQ(checkpassword("", ""), 1);
    EXPECT_EQ(checkpassword("", "x"), 0);
    // A stored text that is no hash never matches, not even itself.
    EXPECT_EQ(checkpassword("plain", "plain"), 0);
}
