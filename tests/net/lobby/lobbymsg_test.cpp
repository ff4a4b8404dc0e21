// The lobby's messages built and read back as the other end reads them.
#include "net/lobby/lobbymsg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/packet/packet.h"

namespace {

// OWNER has bits set in both halves of its 64 bits, so an identity cut to 32 bits anywhere on the
// way would no longer compare equal.
constexpr int64_t OWNER = 0x1111222233334444LL, WATCHER = 99;

// Flips bits in the low 16 only, so the result is never the id itself: OWNER ends in 4444 and its
// alias in 1e1e. Applied twice it gives the id back.
int64_t fakealias(int64_t id) { return id ^ 0x5a5a; }

// Builds with the transport marked as started; `deliver` hands the built
// bytes over as the packet that came in, past its type byte.
class LobbyMessages : public testing::Test {
public:
    void SetUp() override
    {
        tcp_setstarted(1);
        tcp_newpacket();
    }
    void TearDown() override
    {
        std::free(tcp_takecurrent());
        tcp_freebuild();
        tcp_setstarted(0);
        // Counts down from the last index read once at the start, so each record is reached even
        // if the table gets shorter as records go.
        for (int i = lastlobbygame(); i >= 0; i--) deletelobbygame(i);
    }
    int deliver()
    {
        // The bytes are copied out before tcp_newpacket is called. The copy comes from malloc
        // because the current message is released with std::free, here and in TearDown, and the
        // extra byte keeps the request above zero when nothing was built.
        const int n = tcp_builtlen();
        auto *p = static_cast<unsigned char *>(std::malloc(n + 1));
        std::memcpy(p, tcp_builtdata(), n);
        std::free(tcp_takecurrent());
        tcp_setcurrent(p, n);
        tcp_newpacket();
        return getbyte();
    }
    lobbygame &setupgame(int lg)
    {
        // Makes lg the last game of the table, so a test that wants several games must set them up
        // in rising order. The reference returned is to the table's own record, and changes
        // through it are what the builders send.
        setlastlobbygame(lg);
        lobbygame &g = lobbyrec(lg);
        clearlobbygame(g);
        g.status = LGST_SETUP;
        std::strcpy(g.name, "reedbank");
        std::strcpy(g.message, "Two humans wanted");
        g.creator = OWNER;
        g.set.era = 2;
        g.timeleft = -1;
        g.flags = LGF_PASSWORD;
        // An index and not a count: 1 means that slots 0 and 1 are in use.
        g.lastslot = 1;
        g.sctrl[0] = 1, g.snat[0] = 44, g.steam[0] = 2, g.sflags[0] = LGS_DISCIPLE;
        std::strcpy(g.spret[0], "Mirelord");
        g.suploader[0] = OWNER;
        g.sctrl[1] = 13, g.snat[1] = 993;
        g.set.gameflags = GF_TEAMS;
        return g;
    }
};

TEST_F(LobbyMessages, GameInformationInSetUpReadsBackAndHidesIdentities)
{
    // A copy, since the record itself is about to be overwritten by the reading.
    const lobbygame sent = setupgame(3);
    buildlginfo(3, WATCHER, fakealias);
    setupgame(3);
    // With -1 put here, the 1 expected below can only have come from the message.
    lobbyrec(3).lastslot = -1;
    ASSERT_EQ(deliver(), lmsg::INFO);
    ASSERT_EQ(readlginfo(), 3);
    const lobbygame &got = lobbyrec(3);
    // Nothing left over means that the reader took exactly the bytes the builder wrote, so the two
    // agree on the length of every field.
    EXPECT_EQ(tcp_remaining(), 0);
    EXPECT_STREQ(got.name, "reedbank");
    EXPECT_STREQ(got.message, sent.message);
    EXPECT_EQ(got.creator, fakealias(OWNER)) << "a watcher sees the alias";
    EXPECT_EQ(got.suploader[0], fakealias(OWNER));
    EXPECT_EQ(got.lastslot, 1);
    EXPECT_EQ(got.snat[0], 44);
    EXPECT_EQ(got.steam[0], 2);
    EXPECT_EQ(got.sflags[0], LGS_DISCIPLE);
    EXPECT_STREQ(got.spret[0], "Mirelord");
    EXPECT_EQ(got.sctrl[1], 13);
    EXPECT_EQ(got.snat[1], 993);
    EXPECT_EQ(got.set.gameflags, GF_TEAMS);
    // Its owner sees his own identity.
    buildlginfo(3, OWNER, fakealias);
    ASSERT_EQ(deliver(), lmsg::INFO);
    readlginfo();
    EXPECT_EQ(lobbyrec(3).creator, OWNER);
    EXPECT_EQ(lobbyrec(3).suploader[0], OWNER);
}

TEST_F(LobbyMessages, GameInformationInPlayListsTheNations)
{
    lobbygame &g = setupgame(0);
    g.status = LGST_PLAYING;
    g.turn = 7, g.turnkey = 123456;
    // The negative checksum shows that the sign survives, and nation 499 below that high nation
    // numbers are sent as well.
    g.nctrl[5] = 1, g.nturn[5] = 7, g.ncrc[5] = -5, g.nstate[5] = 3;
    g.nctrl[499] = 2, g.nturn[499] = -1, g.nstate[499] = 0;
    buildlginfo(0, WATCHER, fakealias);
    // Cleared after building, so that what is found afterwards was read from the message. The
    // reference g still points at record 0, which readlginfo fills.
    clearlobbygame(g);
    ASSERT_EQ(deliver(), lmsg::INFO);
    ASSERT_EQ(readlginfo(), 0);
    EXPECT_EQ(g.turn, 7);
    EXPECT_EQ(g.turnkey, 123456);
    EXPECT_EQ(g.nctrl[5], 1);
    EXPECT_EQ(g.ncrc[5], -5);
    EXPECT_EQ(g.nstate[5], 3);
    EXPECT_EQ(g.nctrl[499], 2);
    EXPECT_EQ(g.nturn[499], -1);
    EXPECT_EQ(g.nctrl[6], 0);
    EXPECT_EQ(tcp_remaining(), 0);
}

TEST_F(LobbyMessages, AnIndexOutsideTheTableIsNotRead)
{
    tcp_pb(lmsg::INFO);
    // Valid indexes run from 0 to MAXLOBBYGAMES - 1, so this is the first one outside. No game
    // data follows it, and the reader has to answer -1 from the index alone.
    tcp_pi(MAXLOBBYGAMES);
    ASSERT_EQ(deliver(), lmsg::INFO);
    EXPECT_EQ(readlginfo(), -1);
}

TEST_F(LobbyMessages, SettingsReadBackAndAreClampedForTheClient)
{
    lgsettings st;
    st.indep = 4, st.magicsites = 45, st.eventrarity = 2, st.research = 3, st.startprov = 2, st.globals = 7;
    // 0x82 does not fit a signed byte as a positive number and becomes -126, which shows that the
    // top bit is carried over.
    st.hofsize = 12, st.newailvl = (int8_t)0x82, st.mercsize = 6, st.victory = 6, st.ascpoints = 11;
    st.richness = 110, st.resources = 90, st.supplies = 120, st.recruitment = 80, st.cataclysm = 72;
    // The flags 0x40080 need 19 bits, so a 16-bit field in the message would lose the upper one.
    st.yearning = 3, st.gameflags = 0x40080, st.thrones[0] = 5, st.thrones[1] = 2, st.thrones[2] = 1;
    st.mapsize = 20, st.maplayout = 3, st.cavelayout = 4;
    std::strcpy(st.mapfile, "saltmarsh.map");
    // buildlgsettings writes only the body, so the type byte is put first here; buildlginfo writes
    // its own.
    tcp_pb(lmsg::SETSETTINGS);
    buildlgsettings(st, "Gull");
    ASSERT_EQ(deliver(), lmsg::SETSETTINGS);
    lgsettings back;
    char master[32];
    readlgsettings(back, master, sizeof master);
    EXPECT_EQ(tcp_remaining(), 0);
    EXPECT_STREQ(master, "Gull");
    // Compares nine bytes in one go, starting at indep. It therefore depends on how the fields lie
    // in lgsettings: moving or inserting one changes what is checked.
    EXPECT_EQ(std::memcmp(&back.indep, &st.indep, 9), 0);
    EXPECT_EQ(back.cataclysm, 72);
    EXPECT_EQ(back.recruitment, 80);
    EXPECT_EQ(back.gameflags, 0x40080);
    EXPECT_EQ(back.thrones[2], 1);
    EXPECT_STREQ(back.mapfile, "saltmarsh.map");
    EXPECT_EQ(back.cavelayout, 4);

    // The first five columns go in and the five with w are expected back. Indep ends at 9,
    // startprov is held to 1 to 9, mapsize to 5 to 50, layout to 0 to 7 and cave to 0 to 5, so
    // 200, 30, 255, 40, 9 comes out as 9, 9, 50, 7, 5.
    struct row { int indep, startprov, mapsize, layout, cave, windep, wstart, wsize, wlayout, wcave; };
    const row rows[] = {
        {0, 0, 0, -1, -1, 0, 1, 5, 0, 0},
        {9, 9, 50, 7, 5, 9, 9, 50, 7, 5},
        {200, 30, 255, 40, 9, 9, 9, 50, 7, 5},
        {3, 4, 15, 2, 1, 3, 4, 15, 2, 1},
    };
    for (const row &r : rows) {
        lgsettings in;
        in.indep = (uint8_t)r.indep, in.startprov = (uint8_t)r.startprov, in.mapsize = (uint8_t)r.mapsize;
        in.maplayout = (int16_t)r.layout, in.cavelayout = (int16_t)r.cave;
        const lgsettings c = clampedlgsettings(in);
        EXPECT_EQ(c.indep, r.windep) << r.indep;
        EXPECT_EQ(c.startprov, r.wstart) << r.startprov;
        EXPECT_EQ(c.mapsize, r.wsize) << r.mapsize;
        EXPECT_EQ(c.maplayout, r.wlayout) << r.layout;
        EXPECT_EQ(c.cavelayout, r.wcave) << r.cave;
    }
}

TEST_F(LobbyMessages, TheListAndTheScheduleReadBack)
{
    setupgame(0);
    lobbyrec(0).gameid = 555;
    lobbyrec(0).age = 3600;
    // Record 1 is skipped on purpose. The list is packed when read, so this game goes out from
    // index 2 and comes back at index 1.
    lobbygame &b = setupgame(2);
    std::strcpy(b.name, "cliffs");
    b.creator = WATCHER;
    tcp_pb(lmsg::LIST);
    buildlglist(WATCHER, fakealias);
    ASSERT_EQ(deliver(), lmsg::LIST);
    // Empties the table, so that the games found next were all made by readlglist.
    for (int i = lastlobbygame(); i >= 0; i--) deletelobbygame(i);
    ASSERT_EQ(readlglist(), 2) << "the empty record between them is left out";
    EXPECT_EQ(lobbyrec(0).gameid, 555);
    EXPECT_EQ(lobbyrec(0).age, 3600);
    EXPECT_EQ(lobbyrec(0).creator, fakealias(OWNER));
    EXPECT_STREQ(lobbyrec(1).name, "cliffs");
    EXPECT_EQ(lobbyrec(1).creator, WATCHER);
    EXPECT_EQ(lastlobbygame(), 1);

    lobbygame s;
    clearlobbygame(s);
    // Gives 200 down to 187: all different, so a swapped pair would show, and all above 127, so a
    // signed reading would too.
    for (int i = 0; i < 14; i++) s.schedule[i] = (uint8_t)(200 - i);
    // 0.25 is exact in binary, which lets the float be compared with plain equality below.
    s.quickhost = 1, s.interval = 0.25f, s.holdups = 3;
    tcp_pb(lmsg::SCHEDULE);
    buildlgschedule(s);
    ASSERT_EQ(deliver(), lmsg::SCHEDULE);
    lobbygame t;
    clearlobbygame(t);
    readlgschedule(t);
    EXPECT_EQ(std::memcmp(t.schedule, s.schedule, 14), 0);
    EXPECT_EQ(t.quickhost, 1);
    EXPECT_EQ(t.interval, 0.25f);
    EXPECT_EQ(t.holdups, 3);
    EXPECT_EQ(tcp_remaining(), 0);
}

TEST_F(LobbyMessages, AListCountBeyondTheTableReadsNothing)
{
    tcp_pb(lmsg::LIST);
    // One more than the table holds. The whole list is refused with 0 instead of being filled up
    // to the limit.
    tcp_pi(MAXLOBBYGAMES + 1);
    ASSERT_EQ(deliver(), lmsg::LIST);
    EXPECT_EQ(readlglist(), 0);
}

}  // namespace
