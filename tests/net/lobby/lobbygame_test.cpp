// The lobby's game record: the start check, deleting a game, and the
// table's last index.
#include "net/lobby/lobbygame.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds small lobby games in the global table and checks the code that the start check returns
// for each, then how the table's last index moves as games are deleted. The fixture's game() takes
// a free record and fills its slots from a short list. The table and its hooks outlive a test, so
// the fixture deletes every game and resets the era hook afterwards. The delete hook is reset by
// the test that sets it.
constexpr int64_t CREATOR = 0x1234567890abLL, OTHER = 777;

// A game in set-up whose slots are listed as (controller, nation, team,
// flags, has a design); every test leaves the table empty again.
struct slotrow { int ctrl, nat, team, flags, design; };

class LobbyStart : public testing::Test {
public:
    void TearDown() override
    {
        // Goes from the top down, with the last index read once at the start. Deleting lowers that
        // index, so a loop that went up and compared with it could end early.
        for (int i = lastlobbygame(); i >= 0; i--) deletelobbygame(i);
        setlobbyeraof(nullptr);
    }
    int game(std::initializer_list<slotrow> slots, int32_t gameflags = 0)
    {
        const int lg = freelobbygame();
        lobbygame &g = lobbyrec(lg);
        clearlobbygame(g);
        g.status = LGST_SETUP;
        g.creator = CREATOR;
        g.set.era = 2;
        g.set.gameflags = gameflags;
        int s = 0;
        for (const slotrow &r : slots) {
            g.sctrl[s] = (int8_t)r.ctrl;
            g.snat[s] = (int16_t)r.nat;
            g.steam[s] = (int8_t)r.team;
            g.sflags[s] = (uint8_t)r.flags;
            // A slot has a design when its spret name is not empty; the name itself does not
            // matter.
            if (r.design) std::strcpy(g.spret[s], "Oakheart");
            // lastslot is the index of the last slot and not a count: three slots give 2. An empty
            // list leaves what clearlobbygame set.
            g.lastslot = (int16_t)s++;
        }
        return lg;
    }
};

// Era 1 for nations below 20, else era 2.
int eraof(int nation) { return nation < 20 ? 1 : 2; }

TEST_F(LobbyStart, EveryReasonAsOneTable)
{
    setlobbyeraof(eraof);
    struct row {
        const char *what;
        // The slots in rows live as long as the table because they are written in place. Copying
        // such a list elsewhere copies a reference to them, not the slots.
        std::initializer_list<slotrow> slots;
        int32_t gameflags;
        int64_t player;
        int admin;
        int want;
    };
    // The two humans have designs and nations of era 2, so a row built from them passes unless it
    // adds a fault of its own.
    const slotrow h1{1, 30, 0, 0, 1}, h2{1, 31, 0, 0, 1}, ai{12, 32, 0, 0, 0};
    // 1 means the game may start, a negative number says why not. For the era row, eraof gives 1
    // for nation 10 while the game is of era 2, hence -9. An administrator may start with one
    // human where others need two, but still has to be the creator, and alone in the game gets -5.
    const row rows[] = {
        {"two humans and an AI, the creator", {h1, h2, ai}, 0, CREATOR, 0, 1},
        {"an open slot", {h1, {0, 995, 0, 0, 0}, h2}, 0, CREATOR, 0, -2},
        {"removed slots are skipped", {h1, {-3, 0, 0, 0, 0}, h2}, 0, CREATOR, 0, 1},
        {"a rule-breaking design", {h1, {1, 31, 0, LGS_RULEBREAK, 1}}, 0, CREATOR, 0, -10},
        {"a human without a design", {h1, {1, 31, 0, 0, 0}}, 0, CREATOR, 0, -6},
        {"one nation twice", {h1, {12, 30, 0, 0, 0}, h2}, 0, CREATOR, 0, -3},
        {"random nations may repeat", {h1, h2, {12, 995, 0, 0, 0}, {12, 995, 0, 0, 0}}, 0, CREATOR, 0, 1},
        {"a nation of another era", {h1, {1, 10, 0, 0, 1}}, 0, CREATOR, 0, -9},
        {"two gods in a team", {{1, 30, 3, 0, 1}, {1, 31, 3, 0, 1}}, GF_TEAMS, CREATOR, 0, -7},
        {"a god and a disciple", {{1, 30, 3, 0, 1}, {1, 31, 3, LGS_DISCIPLE, 1}}, GF_TEAMS, CREATOR, 0, 1},
        {"disciples without a god", {{1, 30, 2, 0, 1}, {1, 31, 3, LGS_DISCIPLE, 1}}, GF_TEAMS, CREATOR, 0, -8},
        {"team 15 counts", {{1, 30, 15, 0, 1}, {1, 31, 15, 0, 1}}, GF_TEAMS, CREATOR, 0, -7},
        {"a disciple without a team", {{1, 30, 1, 0, 1}, {1, 31, 0, LGS_DISCIPLE, 1}}, GF_TEAMS, CREATOR, 0, -11},
        {"teams are not looked at without the flag", {{1, 30, 3, 0, 1}, {1, 31, 3, 0, 1}}, 0, CREATOR, 0, 1},
        {"no human", {ai, {12, 33, 0, 0, 0}}, 0, CREATOR, 0, -4},
        {"one human", {h1, ai}, 0, CREATOR, 0, -4},
        {"one human, an administrator", {h1, ai}, 0, OTHER, 1, -12},
        {"one human, an administrator who created it", {h1, ai}, 0, CREATOR, 1, 1},
        {"an administrator alone", {h1}, 0, CREATOR, 1, -5},
        {"not the creator", {h1, h2}, 0, OTHER, 0, -12},
        {"anyone may start", {h1, h2}, GF_ANYSTART, OTHER, 0, 1},
    };
    for (const row &r : rows) {
        const int lg = game(r.slots, r.gameflags);
        EXPECT_EQ(lobbystartcheck(lg, r.player, r.admin), r.want) << r.what;
        // Deleted at once, so that the rows do not fill the table.
        deletelobbygame(lg);
    }
}

int deleted = -1;

TEST_F(LobbyStart, DeletingClearsTheRecordAndLowersTheLastIndex)
{
    // The three are created from left to right, so c has the highest index, which the next line
    // confirms.
    const int a = game({}), b = game({}), c = game({});
    ASSERT_EQ(lastlobbygame(), c);
    setlobbydeletehook([](int lg) { deleted = lg; });
    deletelobbygame(b);
    EXPECT_EQ(deleted, b);
    EXPECT_EQ(lastlobbygame(), c) << "a hole in the middle keeps the last index";
    // freelobbygame just finds the record and does not take it, so b is still empty when c is
    // deleted and the last index drops past it to a.
    EXPECT_EQ(freelobbygame(), b) << "the hole is taken first";
    deletelobbygame(c);
    EXPECT_EQ(lastlobbygame(), a) << "the last index falls past every empty record";
    deletelobbygame(a);
    EXPECT_EQ(lastlobbygame(), -1);
    setlobbydeletehook(nullptr);
    // MAXLOBBYGAMES is one past the last valid index. The call ends the process with this message,
    // and EXPECT_DEATH runs it in a child process so that the test itself goes on.
    EXPECT_DEATH(lobbyrec(MAXLOBBYGAMES), "bad lobby game index");
}

}  // namespace
