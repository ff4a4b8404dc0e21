// A lobby game's configuration file: written and read back, the older
// versions read and upgraded, and hostile files refused.
#include "net/lobby/lobbycfg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "runtime/binio.h"

namespace {

// Checks that a lobby game's configuration survives writing and reading, that files of versions 1
// to 8 are read with defaults for what they lack, and that damaged files are refused with a code.
// The tests start from one sample record, which is written to memory either by writelgcfg or by a
// hand-made writer of the older layouts. readlgcfg then reads the bytes into a cleared record. The
// fields carry no names in the file, so writers and reader must agree on their order to the byte.
struct memfile {
    char *buf = nullptr;
    size_t len = 0;
};

// A record with every field the file keeps set to a value of its own.
lobbygame sample()
{
    lobbygame g;
    // Cleared first, so that a field not set below has a known value and not whatever was in
    // memory.
    clearlobbygame(g);
    std::strcpy(g.name, "north_sea");
    std::strcpy(g.message, "Turns every evening; be kind.");
    EXPECT_EQ(hashpassword("tern", g.joinpass), 1);
    EXPECT_EQ(hashpassword("Gull", g.masterpass), 1);
    g.gameid = 41234;
    // Eight different bytes, so a value cut to 32 bits or with its bytes swapped could not compare
    // equal.
    g.creator = 0x7766554433221100LL;
    g.status = LGST_PLAYING;
    g.flags = LGF_PASSWORD;
    g.timeleft = 3600;
    g.set.era = 3;
    // The removed slot lies in the middle on purpose: the slots after it have to move up when the
    // file is read back.
    const int ctrl[] = {1, 12, LGC_REMOVED, 0, 16};
    for (int s = 0; s < 5; s++) {
        g.sctrl[s] = (int8_t)ctrl[s];
        g.snat[s] = (int16_t)(s == 3 ? 994 : 40 + s);
        g.steam[s] = (int8_t)(s + 1);
        g.sflags[s] = (uint8_t)(s == 4 ? LGS_DISCIPLE | 2 : s);
        g.suploader[s] = 1000 + s;
    }
    g.lastslot = 4;
    lgsettings &st = g.set;
    st.indep = 4, st.magicsites = 45, st.eventrarity = 2, st.research = 3, st.startprov = 2, st.globals = 7;
    // 0x82 has its top bit set and is negative as an int8_t, which shows that the byte is kept
    // whole.
    st.hofsize = 12, st.newailvl = (int8_t)0x82, st.mercsize = 6;
    st.victory = 6, st.ascpoints = 11, st.richness = 110, st.resources = 90, st.supplies = 120;
    st.recruitment = 80, st.cataclysm = 72, st.yearning = 3, st.gameflags = GF_TEAMS | 0x4000;
    st.thrones[0] = 5, st.thrones[1] = 2, st.thrones[2] = 1, st.mapsize = 20;
    std::strcpy(st.mapfile, "saltmarsh.map");
    st.maplayout = 3, st.cavelayout = 4;
    for (int i = 0; i < 14; i++) g.schedule[i] = (uint8_t)(i * 3);
    // 36.5 is exact in binary, so the tests may compare the interval with plain equality.
    g.quickhost = 1, g.interval = 36.5f, g.holdups = 2;
    // One entry near the start and one far along, so a table that was cut short would be noticed.
    g.missed[7] = 3, g.missed[499] = 1;
    return g;
}

// The fields the file keeps, slot by slot; removed slots are left out of
// the file and come back removed.
void expectsame(const lobbygame &a, const lobbygame &b)
{
    // Slots are left to the caller, because a removed slot shifts the ones behind it and a
    // comparison index by index would not hold.
    EXPECT_STREQ(a.message, b.message);
    EXPECT_STREQ(a.joinpass, b.joinpass);
    EXPECT_STREQ(a.masterpass, b.masterpass);
    EXPECT_EQ(a.gameid, b.gameid);
    EXPECT_EQ(a.creator, b.creator);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.timeleft, b.timeleft);
    EXPECT_EQ(std::memcmp(&a.schedule, &b.schedule, sizeof a.schedule), 0);
    EXPECT_EQ(a.quickhost, b.quickhost);
    EXPECT_EQ(a.interval, b.interval);
    EXPECT_EQ(a.holdups, b.holdups);
    EXPECT_EQ(std::memcmp(a.missed, b.missed, sizeof a.missed), 0);
    const lgsettings &x = a.set, &y = b.set;
    EXPECT_EQ(x.era, y.era);
    // Relies on nine one-byte fields lying side by side from indep to mercsize. writeold writes
    // them as one block in the same way, so a field put between them or moved breaks both.
    EXPECT_EQ(std::memcmp(&x.indep, &y.indep, 9), 0) << "the nine settings bytes";
    EXPECT_EQ(x.victory, y.victory);
    EXPECT_EQ(x.ascpoints, y.ascpoints);
    EXPECT_EQ(x.richness, y.richness);
    EXPECT_EQ(x.resources, y.resources);
    EXPECT_EQ(x.supplies, y.supplies);
    EXPECT_EQ(x.recruitment, y.recruitment);
    EXPECT_EQ(x.cataclysm, y.cataclysm);
    EXPECT_EQ(x.yearning, y.yearning);
    EXPECT_EQ(x.gameflags, y.gameflags);
    EXPECT_EQ(std::memcmp(x.thrones, y.thrones, 3), 0);
    EXPECT_EQ(x.mapsize, y.mapsize);
    EXPECT_STREQ(x.mapfile, y.mapfile);
    EXPECT_EQ(x.maplayout, y.maplayout);
    EXPECT_EQ(x.cavelayout, y.cavelayout);
}

// Runs a writer into a memory file and a reader over what it wrote.
int roundtrip(const std::function<void(FILE *)> &write, lobbygame &out, int *what)
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *w = open_memstream(&buf, &len);
    write(w);
    // open_memstream sets buf and len when the stream is flushed or closed, so neither may be used
    // before this line.
    std::fclose(w);
    // A stream over no bytes is not accepted by every C library. An empty file is therefore opened
    // with one byte, which the next line reads away, so that the reader starts at the end.
    FILE *r = fmemopen(buf, len ? len : 1, "rb");
    if (!len) std::fgetc(r);
    clearlobbygame(out);
    const int got = readlgcfg(out, r, what);
    std::fclose(r);
    // The buffer belongs to the caller once the writing stream is closed. It is freed after the
    // reading stream, which reads straight from it.
    std::free(buf);
    return got;
}

TEST(LobbyConfig, WrittenAndReadBackEqualFieldByField)
{
    const lobbygame g = sample();
    lobbygame back;
    int what = 0;
    // On success the reader returns the version found in the file, here the current one.
    ASSERT_EQ(roundtrip([&](FILE *f) { EXPECT_EQ(writelgcfg(g, f), 1); }, back, &what), LGCFGVERSION);
    expectsame(g, back);
    EXPECT_EQ(back.lastslot, 3) << "the removed slot is not in the file, so the slots close up";
    // Slot 2 of the sample was removed, so old slots 3 and 4 come back as 2 and 3: nation 994 is
    // now in slot 2, and uploader 1004 in slot 3.
    const int ctrl[] = {1, 12, 0, 16};
    for (int s = 0; s < 4; s++) EXPECT_EQ(back.sctrl[s], ctrl[s]) << s;
    EXPECT_EQ(back.snat[2], 994);
    EXPECT_EQ(back.suploader[3], 1004);
    EXPECT_EQ(back.sflags[3], LGS_DISCIPLE | 2);
    // Beyond the last slot read, the table keeps the removed mark.
    EXPECT_EQ(back.sctrl[4], LGC_REMOVED);
    EXPECT_EQ(checkpassword(back.joinpass, "tern"), 1);
    EXPECT_EQ(checkpassword(back.masterpass, "Gull"), 1);
}

// A file as an older program wrote it: the fields of its version only, its
// passwords in clear.
void writeold(FILE *f, int version, const lobbygame &g, const char *join, const char *master,
              std::function<void(FILE *)> slots = nullptr, int endmark = LGCFGENDMARK)
{
    // Each version adds fields: 2 the schedule, quick host and interval, 3 a fourth short per
    // slot, 4 one byte, 5 the map file, 6 the hold-ups and missed turns, 7 the cave layout, 8 each
    // slot's uploader. They sit among the old fields and not at the end, so the order here must
    // not change.
    wrshort(version, f);
    put_string(g.message, f);
    put_string(join, f);
    put_string(master, f);
    wrint((int32_t)g.gameid, f);
    wrint64(g.creator, f);
    wrshort(g.status, f);
    wrshort(g.flags, f);
    wrbyte(g.set.era, f);
    wrint(g.timeleft, f);
    // A caller's own slots replace the two standard ones. They must fit the given version's
    // layout; slot() below writes that of version 8.
    if (slots) {
        slots(f);
    } else {
        for (int s = 0; s < 2; s++) {
            wrshort(1, f);
            wrshort(30 + s, f);
            wrshort(0, f);
            if (version >= 3) wrshort(0, f);
            if (version >= 8) wrint64(5 + s, f);
        }
    }
    // A controller of -1 ends the slot list; no count is stored before it.
    wrshort(-1, f);
    const lgsettings &st = g.set;
    putmany(&st.indep, 1, 9, f);
    const int16_t shorts[8] = {st.victory, st.ascpoints, st.richness, st.resources,
                               st.supplies, st.recruitment, st.cataclysm, st.yearning};
    for (int16_t v : shorts) wrshort(v, f);
    wrint(st.gameflags, f);
    putmany(st.thrones, 1, 3, f);
    wrbyte(st.mapsize, f);
    if (version >= 5) put_string(st.mapfile, f);
    wrshort(st.maplayout, f);
    if (version >= 7) wrshort(st.cavelayout, f);
    if (version >= 2) {
        putmany(g.schedule, 1, 14, f);
        wrbyte(g.quickhost, f);
        int32_t bits;
        // The float goes out as its four raw bytes held in an integer, so nothing is rounded on
        // the way.
        std::memcpy(&bits, &g.interval, 4);
        wrint(bits, f);
    }
    if (version >= 4) wrbyte(0, f);
    if (version >= 6) {
        wrbyte(g.holdups, f);
        putarray(g.missed, 1, LGNATIONS, f);
    }
    wrshort(endmark, f);
}

TEST(LobbyConfig, OlderVersionsReadWithTheirDefaults)
{
    const lobbygame g = sample();
    // Each field is checked on both sides of the version that brought it in. Version 6, for
    // example, has the map file and the missed turns, but gets cave layout 2 by default and
    // uploader 0.
    for (int version = 1; version <= 8; version++) {
        lobbygame back;
        int what = 0;
        // The result is the version of the file as it was read, not the current one, so a caller
        // can tell that a file is old.
        ASSERT_EQ(roundtrip([&](FILE *f) { writeold(f, version, g, "TeRn", ""); }, back, &what), version);
        EXPECT_STREQ(back.message, g.message) << version;
        EXPECT_EQ(back.lastslot, 1) << version;
        EXPECT_EQ(back.snat[1], 31) << version;
        EXPECT_EQ(back.suploader[1], version >= 8 ? 6 : 0) << version;
        EXPECT_STREQ(back.set.mapfile, version >= 5 ? "saltmarsh.map" : "") << version;
        EXPECT_EQ(back.set.cavelayout, version >= 7 ? 4 : 2) << version;
        EXPECT_EQ(back.quickhost, version >= 2 ? 1 : 0) << version;
        EXPECT_EQ(back.interval, version >= 2 ? 36.5f : 24.0f) << version;
        EXPECT_EQ(back.missed[7], version >= 6 ? 3 : 0) << version;
        EXPECT_STREQ(back.masterpass, "") << "no master password stays none";
    }
}

TEST(LobbyConfig, APlainPasswordComesBackAsAHashAndTheFileAsVersion9)
{
    const lobbygame g = sample();
    lobbygame back;
    // The last argument may be null when the caller does not want the offending value.
    ASSERT_EQ(roundtrip([&](FILE *f) { writeold(f, 8, g, "TeRn", "Gull"); }, back, nullptr), 8);
    EXPECT_TRUE(ispasswordhash(back.joinpass));
    EXPECT_TRUE(ispasswordhash(back.masterpass));
    EXPECT_EQ(std::strstr(back.joinpass, "TeRn"), nullptr);
    // The file held "TeRn", yet "tern" matches: the join password is put in lowercase before it is
    // hashed.
    EXPECT_EQ(checkpassword(back.joinpass, "tern"), 1) << "join passwords are kept lowercase";
    EXPECT_EQ(checkpassword(back.masterpass, "Gull"), 1);
    EXPECT_EQ(back.flags & LGF_PASSWORD, LGF_PASSWORD);
    // Written back, the file is of this version and holds no password in clear.
    char *buf = nullptr;
    size_t len = 0;
    FILE *w = open_memstream(&buf, &len);
    writelgcfg(back, w);
    std::fclose(w);
    ASSERT_GE(len, 2u);
    // The version is a 16-bit number with its low byte first, so version 9 is stored as 9, 0 and 9
    // | 0 << 8 gives 9.
    EXPECT_EQ(buf[0] | buf[1] << 8, LGCFGVERSION);
    // memmem and not strstr, because the file holds zero bytes and a string search would stop at
    // the first.
    EXPECT_EQ(memmem(buf, len, "Gull", 4), nullptr);
    std::free(buf);
}

// Writes one slot in version 8's layout: controller, nation, team, flags of 0 and a 64-bit
// uploader of 0. Used with a lower version it would put the reader out of step.
void slot(FILE *f, int ctrl, int nat, int team)
{
    wrshort(ctrl, f);
    wrshort(nat, f);
    wrshort(team, f);
    wrshort(0, f);
    wrint64(0, f);
}

TEST(LobbyConfig, HostileFilesAreRefused)
{
    lobbygame g = sample();
    struct row {
        const char *what;
        std::function<void(FILE *)> write;
        // want is the reader's code: -1 for the version, -2 status, -3 era, -4 nation, -5 end
        // mark. wantwhat is the value that was refused, such as 600 for the nation.
        int want, wantwhat;
    };
    const row rows[] = {
        {"version 0", [&](FILE *f) { writeold(f, 0, g, "", ""); }, -1, 0},
        {"version 101", [&](FILE *f) { writeold(f, 101, g, "", ""); }, -1, 101},
        {"status 11", [&](FILE *f) { lobbygame h = g; h.status = 11; writeold(f, 8, h, "", ""); }, -2, 11},
        {"era 4", [&](FILE *f) { lobbygame h = g; h.set.era = 4; writeold(f, 8, h, "", ""); }, -3, 4},
        {"era 0", [&](FILE *f) { lobbygame h = g; h.set.era = 0; writeold(f, 8, h, "", ""); }, -3, 0},
        {"nation 600", [&](FILE *f) { writeold(f, 8, g, "", "", [](FILE *o) { slot(o, 1, 600, 0); }); }, -4, 600},
        {"a wrong end mark", [&](FILE *f) { writeold(f, 8, g, "", "", nullptr, 12377); }, -5, 12377},
        {"an empty file", [](FILE *) {}, -1, 0},
    };
    for (const row &r : rows) {
        lobbygame back;
        // A value that no row expects, so the check below shows that the reader did set it, even
        // to 0 for the empty file.
        int what = -99;
        EXPECT_EQ(roundtrip(r.write, back, &what), r.want) << r.what;
        EXPECT_EQ(what, r.wantwhat) << r.what;
    }
}

TEST(LobbyConfig, ACutFileFailsAtEveryLength)
{
    const lobbygame g = sample();
    char *buf = nullptr;
    size_t len = 0;
    FILE *w = open_memstream(&buf, &len);
    writelgcfg(g, w);
    std::fclose(w);
    // Cuts at every length up to the end (by steps, the hashes are long).
    for (size_t cut = 0; cut < len; cut += (cut < 400 ? 7 : 1)) {
        FILE *r = fmemopen(buf, cut ? cut : 1, "rb");
        if (!cut) std::fgetc(r);
        lobbygame back;
        clearlobbygame(back);
        EXPECT_LT(readlgcfg(back, r, nullptr), 0) << "cut at " << cut << " of " << len;
        std::fclose(r);
    }
    std::free(buf);
}

TEST(LobbyConfig, NationsAndSlotsBeyondTheTable)
{
    const lobbygame g = sample();
    lobbygame back;
    // Seventy slots in all: three with special nations, then 67 ordinary ones, more than the table
    // holds.
    auto slots = [](FILE *f) {
        slot(f, 1, -4, 0);
        slot(f, 12, 999, 0);
        slot(f, 12, 990, 0);
        for (int s = 3; s < 70; s++) slot(f, 12, 40, 0);
    };
    ASSERT_EQ(roundtrip([&](FILE *f) { writeold(f, 8, g, "", "", slots); }, back, nullptr), 8);
    EXPECT_EQ(back.snat[0], 995) << "a negative nation is a random one";
    EXPECT_EQ(back.snat[1], 999);
    EXPECT_EQ(back.snat[2], 990);
    EXPECT_EQ(back.lastslot, LGSLOTS - 1) << "slots beyond the table are read and dropped";
    // Had the reader stopped at a full table, the leftover slots would have been read as settings
    // and this field would be wrong.
    EXPECT_EQ(back.set.maplayout, g.set.maplayout) << "the fields after the slots are still in step";
}

}  // namespace
