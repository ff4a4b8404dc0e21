// The host's small start-of-step adjustments: password changes, settings
// raised from outside the game, the repair of gods, war levels inside a
// team, the countdown of pacts and the team's shared contacts.
#include <gtest/gtest.h>

#include <cstring>

#include "events/diplomacy/warlevel.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/passhash.h"
#include "host/nations/hostsettings.h"
#include "tests/host/scenario.h"
#include "world/game/settings.h"
#include "world/tables/attrkeys.h"
#include "units/unitfx.h"

using namespace scen;

namespace {

// Each test plants a pending request or an inconsistent state in a freshly built world, runs one
// host step and reads the globals back. Most steps consume their request, so the tests also check
// that it is cleared, and some run the step again with new input. GodRepair builds on the same
// fixture to add extra gods.
class HostSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildworld();
        // Without this, a master password set by one test would still open nations in the next.
        masterhash[0] = 0;
        std::memset(pwnew, 0, sizeof pwnew);
        std::memset(pwold, 0, sizeof pwold);
    }
    void ask(int n, const char *oldpw, const char *newpw)
    {
        // snprintf cuts text that is too long and still terminates it, so a request always fits
        // its slot.
        std::snprintf(pwold[n], PWCHANGELEN, "%s", oldpw);
        std::snprintf(pwnew[n], PWCHANGELEN, "%s", newpw);
    }
};

TEST_F(HostSettings, PasswordChanges)
{
    setmasterpassword("overlord");
    ask(HUMAN, "overlord", "newkey");  // the master password opens any nation
    ask(OPEN, "", "first");            // a nation without a password
    ask(COMP, "guess", "stolen");      // wrong: the nation keeps none
    host_passwords();
    EXPECT_TRUE(checkpassword(passwd[HUMAN], "newkey"));
    EXPECT_FALSE(checkpassword(passwd[HUMAN], PASSWORD));
    EXPECT_TRUE(ispasswordhash(passwd[HUMAN]));
    EXPECT_TRUE(checkpassword(passwd[OPEN], "first"));
    EXPECT_TRUE(checkpassword(passwd[COMP], ""));
    // Requests are wiped whether granted or refused, so COMP's wrong guess is not tried again on
    // the next run.
    for (int n : {HUMAN, OPEN, COMP}) {
        EXPECT_EQ(pwnew[n][0], 0);
        EXPECT_EQ(pwold[n][0], 0);
    }
    // With the nation's own password, and a wrong one.
    ask(HUMAN, "newkey", "third");
    host_passwords();
    EXPECT_TRUE(checkpassword(passwd[HUMAN], "third"));
    // "newkey" was replaced by "third" in the run before, so it no longer opens the nation and the
    // change is refused.
    ask(HUMAN, "newkey", "fourth");
    host_passwords();
    EXPECT_TRUE(checkpassword(passwd[HUMAN], "third"));
}

TEST_F(HostSettings, NoMasterPasswordOpensNothing)
{
    // An empty old password must not match the empty master hash; HUMAN therefore keeps the
    // password it had.
    ask(HUMAN, "", "mine");
    host_passwords();
    EXPECT_TRUE(checkpassword(passwd[HUMAN], PASSWORD));
}

TEST_F(HostSettings, PendingSettings)
{
    const struct {
        // 999 turns the cataclysm off, giving 0. A turn already reached moves to the next one, so
        // 2 or 3 asked on turn 3 gives 4, while 40 is taken as it is.
        int pending, now, want;
    } cat[] = {{999, 3, 0}, {3, 3, 4}, {2, 3, 4}, {40, 3, 40}};
    for (const auto &r : cat) {
        gameinfo.cataclysm = 25;
        turn = r.now;
        settings.forcecattrn = r.pending;
        host_options();
        EXPECT_EQ(gameinfo.cataclysm, r.want) << r.pending;
        EXPECT_EQ(settings.forcecattrn, 0);
    }
    gameinfo.gameflags = 1 | 0x100;
    // With both requests pending, on wins: bit 1 is cleared, bit 2 is set and the unrelated 0x100
    // survives.
    forcescoregraphsoff = forcescoregraphson = 1;
    host_options();
    EXPECT_EQ(gameinfo.gameflags, 2 | 0x100);
    EXPECT_EQ(forcescoregraphsoff + forcescoregraphson, 0);
    gameinfo.gameflags = 3;
    // Off alone clears both low bits, so 3 becomes 0.
    forcescoregraphsoff = 1;
    host_options();
    EXPECT_EQ(gameinfo.gameflags, 0);
    settings.forcereqap = 12;
    host_options();
    EXPECT_EQ(gameinfo.victory, 6);
    EXPECT_EQ(gameinfo.victoryval, 12);
    EXPECT_EQ(settings.forcereqap, 0);
}

TEST_F(HostSettings, PactsCountDown)
{
    const struct {
        // Levels -10 to -2 move one step towards zero and -1 runs out into 5. Levels from -11
        // down, and those from 0 up, stay put.
        int level, want;
    } rows[] = {{-1, 5}, {-2, -1}, {-10, -9}, {-11, -11}, {-13, -13}, {-19, -19}, {0, 0}, {40, 40}};
    for (const auto &r : rows) {
        setwarlevel(HUMAN, OPEN, r.level);
        expirenap();
        // Both directions must agree after one call; stepping a pair twice would take -2 to 5
        // instead of -1.
        EXPECT_EQ(rawwarlevel(HUMAN, OPEN), r.want) << r.level;
        EXPECT_EQ(rawwarlevel(OPEN, HUMAN), r.want) << r.level;
    }
    // Nations out of the game keep their levels.
    setwarlevel(HUMAN, 20, -4);
    expirenap();
    EXPECT_EQ(rawwarlevel(HUMAN, 20), -4);
}

TEST_F(HostSettings, TeamMatesEndAtTheTeamLevel)
{
    // Sharing a nationnr is what puts OPEN in HUMAN's team.
    kingdom[OPEN].nationnr = HUMAN;
    warmatrix[HUMAN][OPEN] = 50;
    warmatrix[OPEN][HUMAN] = 244;  // -12, as an order file might say
    warmatrix[COMP][COMP] = 0;
    fixwarlevels();
    EXPECT_EQ(rawwarlevel(HUMAN, OPEN), WL_TEAM);
    EXPECT_EQ(rawwarlevel(OPEN, HUMAN), WL_TEAM);
    EXPECT_EQ(rawwarlevel(HUMAN, HUMAN), WL_TEAM);
    EXPECT_EQ(rawwarlevel(COMP, COMP), WL_TEAM);
    // The matrix holds bytes: 157 - 256 = -99, the team level as stored.
    EXPECT_EQ(warmatrix[HUMAN][OPEN], 157);
    EXPECT_EQ(rawwarlevel(HUMAN, COMP), 0);
}

TEST_F(HostSettings, TeamMatesShareContacts)
{
    kingdom[OPEN].nationnr = HUMAN;
    contactbyte(HUMAN, 30) = 4;
    contactbyte(OPEN, 30) = 1;
    contactbyte(OPEN, 31) = 2;
    contactbyte(COMP, 32) = 9;
    shareknowledge();
    // The higher contact wins: 4 and 1 give 4, not a sum or a union of bits, which would be 5.
    EXPECT_EQ(contactbyte(OPEN, 30), 4);
    EXPECT_EQ(contactbyte(HUMAN, 31), 2);
    // COMP is outside the team, so its contact with 32 is not passed on.
    EXPECT_EQ(contactbyte(HUMAN, 32), 0);
    EXPECT_EQ(contactbyte(COMP, 32), 9);
}

// Gods of HUMAN: its registered god (commander 0) and more.
class GodRepair : public HostSettings {
protected:
    // Makes unit u a commander of HUMAN and sets bit 10 of flags2, which has the repair count it
    // as a god.
    int addgod(int c, int u)
    {
        setunit(u, 20, 10, 1, HUMAN);
        setcom(c, u, "Second Face");
        unit[u].flags2 |= uint64_t{1} << 10;
        return u;
    }
};

TEST_F(GodRepair, ExactlyTwoGodsPurgeTheExtra)
{
    settings.repair = 1;
    const int u = addgod(10, 40);
    host_repair();
    // The registered god, unit 0, survives and the added one dies.
    EXPECT_LE(unit[u].hp, 0);
    EXPECT_GT(unit[0].hp, 0);
}

TEST_F(GodRepair, ThreeGodsAreLeftAlone)
{
    settings.repair = 1;
    const int u = addgod(10, 40);
    const int v = addgod(11, 41);
    host_repair();
    EXPECT_GT(unit[u].hp, 0);
    EXPECT_GT(unit[v].hp, 0);
}

TEST_F(GodRepair, OnlyWithRepairAndADeadImmortalGoesToReform)
{
    settings.repair = 0;
    const int u = addgod(10, 40);
    // The same two gods as in the purge test, but with repair off nothing is killed.
    host_repair();
    EXPECT_GT(unit[u].hp, 0);
    settings.repair = 1;
    // Off the map with a reform turn set, the god is moved by the repair to place -6.
    unit[0].lnr = -1;
    setunitfx(0, ukey::reformturn, 7);
    host_repair();
    EXPECT_EQ(unit[0].lnr, -6);
    settings.repair = 0;
}

}  // namespace
