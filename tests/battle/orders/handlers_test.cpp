// The order handlers: a commander's script of single spells, leaving the
// field at the edge or by an escape square, marching up to a distance, the
// late switch of a lone unit to attack, and whether a commander fights on.
#include "tests/battle/combat/combatfix.h"

#include <cstring>

#include "world/armies/aivalues.h"
#include "world/battle/bfquery.h"
#include "battle/orders/handlers.h"
#include "battle/view/encmap.h"
#include "world/battle/batdelay.h"
#include "world/battle/sqflags.h"
#include "world/tables/spell.h"
#include "world/nations/kingdom.h"
#include "world/tables/monster.h"

using namespace combatfix;

namespace {

class Handlers : public Combat {
protected:
    // A commander of LEFT with a magic path, standing on (x, y).
    int commander(int unr, int cnr, int x, int y)
    {
        mk(unr, mon_man, LEFT, x, y);
        clearcom(cnr);
        com[cnr].unr = unr;
        unit[unr].cnr = cnr;
        com[cnr].path[0] = 2;
        if (cnr > highestcom) highestcom = cnr;
        return unr;
    }
    void script(int cnr, std::initializer_list<int> entries)
    {
        int i = 0;
        for (int e : entries) com[cnr].squadval[i++] = static_cast<int16_t>(e);
        com[cnr].batcval[0] = 0;
        com[cnr].batcval[1] = 0;
    }
    static void ready(int u)
    {
        setbatdelay(unit[u], 0);
        unit[u].actionstate = 0;
    }
};

// A Fire summons of one Man that the computer never casts on its own
// (only when a script orders it).
constexpr int spl_ordered = 160;
void orderedsummon()
{
    clearspell(spl_ordered);
    spellrec &s = spell[spl_ordered];
    setspellname(spl_ordered, "Ordered Summons");
    s.school = 0;
    s.path[0] = 0;
    s.path[1] = -1;
    s.pathlevel[0] = 1;
    s.fatigue = 10;
    s.nbr = 1;
    s.effect = 1;
    s.damage = mon_man;
    setspellattr(spl_ordered, static_cast<ukey>(742), 1);
}

// Script 160, 0, -1, x, x: spell 160 is prepared, then the best spell (none
// here: the commander keeps his turn and waits), then the list stops, and
// the call after that hands the commander his own order.
TEST_F(Handlers, SingleSpellScript)
{
    const int u = commander(1, 0, 3, 3);
    orderedsummon();
    spellbook[LEFT][0] = spl_ordered;
    spellbook[LEFT][1] = -1;
    script(0, {spl_ordered, 0, -1, 7, 7});
    unit[u].order = 17;
    setgamernd(21);

    EXPECT_EQ(ord_singles(u), 1);
    EXPECT_EQ(unit[u].actionstate, spl_ordered);
    EXPECT_EQ(com[0].batcval[0], 1);
    EXPECT_TRUE(logged("prepares to cast")) << logtext();
    EXPECT_GE(batdelay(unit[u]), 100);

    ready(u);
    EXPECT_EQ(ord_singles(u), 1);
    EXPECT_EQ(com[0].batcval[0], 2);
    EXPECT_EQ(unit[u].actionstate, 0);
    EXPECT_GE(batdelay(unit[u]), 2000);
    EXPECT_LE(batdelay(unit[u]), 2999);

    ready(u);
    EXPECT_EQ(ord_singles(u), 1);
    EXPECT_EQ(com[0].batcval[0], 100);

    ready(u);
    batlog_reset();
    EXPECT_EQ(ord_singles(u), 1);
    EXPECT_TRUE(logged("ord: bad order_singles for")) << logtext();
    EXPECT_NE(unit[u].order, 17);
}

// A commander with bonus spells stays on entry 0 for good, waiting
// 2000..2999 ticks each call: his spells come from the tick routine.
TEST_F(Handlers, BonusSpellsStayOnTheBestSpellEntry)
{
    setmonattr(mon_man, static_cast<ukey>(334), 2);
    const int u = commander(1, 0, 3, 3);
    script(0, {0, -1, -1, -1, -1});
    for (int i = 0; i < 4; i++) {
        ready(u);
        setgamernd(30 + i);
        EXPECT_EQ(ord_singles(u), 1);
        EXPECT_EQ(com[0].batcval[0], 0);
        EXPECT_GE(batdelay(unit[u]), 2000);
        EXPECT_LE(batdelay(unit[u]), 2999);
    }
}

// Entries that hold, and a spell number beyond the table, which a battle
// script from an order file could carry: it is logged and passed over.
TEST_F(Handlers, HoldAndBadScriptEntries)
{
    const int u = commander(1, 0, 3, 3);
    script(0, {-3, 9000, -1, -1, -1});
    setgamernd(2);
    EXPECT_EQ(ord_singles(u), 1);
    EXPECT_EQ(batdelay(unit[u]), 10000);
    ready(u);
    EXPECT_EQ(ord_singles(u), 1);
    EXPECT_TRUE(logged("bad single spell 9000")) << logtext();
    EXPECT_EQ(com[0].batcval[0], 2);
    // No commander, no script.
    const int plain = mk(2, mon_man, LEFT, 4, 4);
    EXPECT_EQ(ord_singles(plain), 0);
}

// Leaving the field: on an ordinary map at either edge column; on an
// encounter map only on an escape square. An ordinary battle has a map of
// some name too (every battle loads one), and it is still no scene.
TEST_F(Handlers, RetreatAtTheEdgeOrAnEscapeSquare)
{
    struct row {
        bool encounter;
        int x;
        bool escape;
        bool leaves;
    };
    const row rows[] = {
        {false, 0, false, true},  {false, 19, false, true}, {false, 6, false, false},
        {true, 0, false, false},  {true, 6, true, true},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.x + (c.encounter ? 100 : 0));
        std::strcpy(battlefield.mapname, "random");
        std::strcpy(batmapenc, c.encounter ? "scene.zemp" : "");
        for (int x = 0; x < 20; x++)
            for (int y = 0; y < 10; y++) setsqflags(x, y, 0);
        if (c.escape) setsqflags(c.x, 4, 0x2000);
        for (int x = 0; x < 20; x++)
            for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][4][i] = -1;
        const int u = mk(1, mon_man, c.x == 19 ? RIGHT : LEFT, c.x, 4);
        unit[u].order = 3;
        setgamernd(5);
        EXPECT_EQ(ord_retreat(u), 1);
        EXPECT_EQ(unit[u].lnr == -9, c.leaves);
        if (!c.leaves) {
            EXPECT_EQ(unit[u].lnr, LAND);
        }
    }
    battlefield.mapname[0] = 0;
    batmapenc[0] = 0;
}

// Walking away: toward the home edge in the unit's own row on an ordinary
// map, toward the nearest escape square on a scene that has one, and home
// again on a scene without any.
TEST_F(Handlers, RetreatWalksHomeOrToTheNearestEscape)
{
    struct row {
        const char *name;
        bool encounter;
        int owner;
        int escx, escy;  // -1 none
        int wantdx, wantdy;
    };
    const row rows[] = {
        {"left home", false, LEFT, -1, -1, -1, 0},
        {"right home", false, RIGHT, -1, -1, 1, 0},
        {"escape ahead", true, LEFT, 12, 7, 1, 1},
        {"scene without escape", true, RIGHT, -1, -1, 1, 0},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.name);
        std::strcpy(battlefield.mapname, "random");
        std::strcpy(batmapenc, c.encounter ? "scene.zemp" : "");
        for (int x = 0; x < 20; x++)
            for (int y = 0; y < 10; y++) {
                setsqflags(x, y, 0);
                for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][y][i] = -1;
            }
        if (c.escx >= 0) setsqflags(c.escx, c.escy, 0x2000);
        const int u = mk(1, mon_man, c.owner, 9, 4);
        unit[u].order = 3;
        setgamernd(5);
        EXPECT_EQ(ord_retreat(u), 1);
        EXPECT_EQ(unit[u].lnr, LAND);
        EXPECT_EQ(unit[u].batx - 9, c.wantdx);
        EXPECT_EQ(unit[u].baty - 4, c.wantdy);
    }
    battlefield.mapname[0] = 0;
    batmapenc[0] = 0;
}

// advclose in round 2: a left unit marches only while it is below three
// quarters of the width; close enough means no march at all.
TEST_F(Handlers, AdvanceToADistance)
{
    battlefield.width = 100;
    batround = 2;
    struct row {
        int x;
        int dist;
        int result;
        bool moves;
    };
    for (const row &c : {row{80, 5, 1, false}, row{40, 5, 1, true}, row{40, 60, 0, false}}) {
        SCOPED_TRACE(c.x);
        for (int x = 0; x < 100; x++)
            for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][5][i] = -1;
        const int u = mk(1, mon_man, LEFT, c.x, 5);
        mk(2, mon_man, RIGHT, 95, 5);
        setgamernd(8);
        EXPECT_EQ(advclose(u, c.dist), c.result);
        EXPECT_EQ(unit[u].batx != c.x || batdelay(unit[u]) > 0, c.moves);
    }
}

// A lone unit against a lone enemy turns to advance-and-cast at round
// 24 - s/10 and to attack at 32 - s/10 (s its strength).
TEST_F(Handlers, LateAdvanceRounds)
{
    const int u = mk(1, mon_man, LEFT, 3, 3);
    const int s = unitstr(u) / 10;
    fieldcount[LEFT] = 1;
    fieldcount[RIGHT] = 1;
    fieldcounttotal = 2;
    struct row {
        int round;
        int order;
    };
    const row rows[] = {{19, 16}, {23 - s, 16}, {24 - s, 21}, {31 - s, 21}, {32 - s, 2}, {60, 2}};
    for (const row &c : rows) {
        SCOPED_TRACE(c.round);
        unit[u].order = 16;
        batround = c.round;
        lateadvance(u);
        EXPECT_EQ(unit[u].order, c.round < 20 ? 16 : c.order);
    }
    // Not alone: nothing changes.
    fieldcount[LEFT] = 2;
    fieldcounttotal = 3;
    unit[u].order = 16;
    batround = 60;
    EXPECT_EQ(lateadvance(u), 0);
    EXPECT_EQ(unit[u].order, 16);
}

TEST_F(Handlers, BraveCommander)
{
    const int u = commander(1, 0, 3, 3);
    fieldcount[LEFT] = 1;
    fieldcount[RIGHT] = 1;
    fieldcounttotal = 2;
    const int s = unitstr(u);
    ASSERT_LT(s, 100);
    ASSERT_GT(s, 0);
    struct row {
        int round, fatigue, others, brave;
    };
    // A weak commander facing more than one enemy falls back whatever else.
    const row rows[] = {{1, 0, 1, 0}, {10, 90, 2, 0}};
    for (const row &c : rows) {
        batround = c.round;
        unit[u].fatigue = static_cast<int16_t>(c.fatigue);
        fieldcounttotal = 1 + c.others;
        fieldcount[RIGHT] = c.others;
        EXPECT_EQ(bebrave(0), c.brave) << c.round;
    }
    EXPECT_EQ(bebrave(-1), 0);
    EXPECT_EQ(bebrave(5), 0) << "no unit";
}

// A flyer aimed at a full square on raised ground (a castle wall, a hill of
// the map) lands in the nearest row of the column with room, on any map,
// not only on a scene: from the lower half it tries the row above first,
// then the rows below.
TEST_F(Handlers, FlyerAtAFullRaisedSquareLandsInAnotherRow)
{
    for (int encounter = 0; encounter < 2; encounter++) {
        SCOPED_TRACE(encounter);
        std::strcpy(battlefield.mapname, encounter ? "scene" : "randomcastle");
        std::strcpy(batmapenc, encounter ? "scene.zemp" : "");
        for (int x = 0; x < 20; x++)
            for (int y = 0; y < 10; y++) {
                setsqflags(x, y, 0);
                for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][y][i] = -1;
            }
        setsqflags(10, 7, 0x2);  // a wall
        const int t = mk(2, mon_giant, RIGHT, 10, 7);
        mk(3, mon_giant, RIGHT, 10, 7);
        mk(4, mon_giant, RIGHT, 10, 6);  // the row above is full as well
        mk(5, mon_giant, RIGHT, 10, 6);
        const int u = mk(1, mon_man, LEFT, 2, 2);
        ASSERT_GT(sqexcess(u, 10, 7, 0), 0);
        ASSERT_GT(sqexcess(u, 10, 6, 0), 0);
        unit[u].actionstate = -2;
        setgamernd(5);
        EXPECT_EQ(ord_fly(u, t, -1), 1);
        EXPECT_EQ(unit[u].batx, 10);
        EXPECT_EQ(unit[u].baty, 8);
        EXPECT_EQ(unit[u].actionstate, -3);
    }
    battlefield.mapname[0] = 0;
    batmapenc[0] = 0;
}

}  // namespace
