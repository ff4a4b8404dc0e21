/*
 * Keeps the hall of fame and the tales that follow from it, and runs several separate monthly
 * events: heroes arriving at capitals, horror seeds spreading and hatching, map knowledge growing,
 * and independent commanders wandering. It also writes the closing scores and the statistics of
 * hosted games. The functions share the world tables rather than call each other, apart from their
 * small helpers. The hall must be rebuilt before host_heroes reads it, since that function trusts
 * the order of the list.
 */
#include "host/nations/scores.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/driver/hoststate.h"
#include "scene3d/progress.h"
#include "host/armies/losers.h"
#include "host/hostbattle.h"
#include "units/horrors.h"
#include "units/heroes.h"
#include "host/world/hordes.h"
#include "host/world/uncontrolled.h"
#include "ai/turn/aistate.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/tables/dscr.h"
#include "world/game/scorelist.h"
#include "world/provinces/fortnames.h"
#include "world/game/settings.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/orders/infolevel.h"
#include "world/armies/hostorder.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/units/speed.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/pronoun.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "units/unitfx.h"
#include "units/commander.h"
#include "units/remove.h"

namespace {

constexpr int FIRSTNAT = 5;
constexpr int MISFORTUNE = 4;
constexpr ukey uk_horrorseed = static_cast<ukey>(289);
constexpr ukey uk_horrormark = static_cast<ukey>(261);

bool alive(int u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }

// An empty place scores -1, below any commander with a score of zero or more.
int fame(int c) { return c >= 0 ? hofscore(c) : -1; }

int mr(int u) { return getmr(u); }

// A random unit of the owner in the province other than u, not mindless;
// -1 after 100 picks.
int randomfellow(int u, const int *list, int n)
{
    // Picks may repeat, so the cap of 100 is what ends the search when the list holds only u and
    // mindless units. An empty list gives -1 at once.
    for (int i = 0; i < 100 && n > 0; i++) {
        const int v = list[rndn(n)];
        if (v != u && !ismindless(v)) return v;
    }
    return -1;
}

}  // namespace

void updatescorelist()
{
    dbg2("host: scorelist\n");
    // The list is built from nothing each time, so commander numbers from last month do not
    // linger. Before turn 2 it stays empty.
    std::fill(std::begin(hoflist), std::end(hoflist), -1);
    if (turn < 2) return;
    // The number of places that count grows by one with each call until it reaches the size set
    // for the game.
    if (gameinfo.hofnow < gameinfo.hofsize) gameinfo.hofnow++;
    int bar = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int f = fame(c);
        // The bar follows the score in the last place, the one a newcomer takes over. In a full
        // hall an equal score does not get in, so the commander with the lower number keeps his
        // place.
        if (f <= bar) continue;
        // He takes the last place and climbs past everyone less famous.
        hoflist[HOFLEN - 1] = c;
        hoforder();
        bar = fame(hoflist[HOFLEN - 1]);
    }
}

void finalscores()
{
    dbg2("host: finalscores\n");
    // At the end every nation may look at every nation's whole history.
    for (int n = 5; n < MAXNATIONS; n++) setgraphknow(n, -1, turn, kg_all);
    char text[MSGTEXTLEN];
    int len = std::snprintf(text, sizeof text, "The game has come to an end!\n\nFinal Scores\n\n");
    // snprintf returns the length it wanted to write, which can exceed the buffer. This test then
    // ends the list before the next row would start outside it.
    for (int n = 0; n < MAXNATIONS && len < int(sizeof text) - 1; n++) {
        if (kingdom[n].controller <= 0) continue;
        // The independents and the special-monster nations have no
        // pretender to score; a row without a name is no nation of the game.
        if (n < FIRSTPLAYABLE || !nationname(n, 0)[0]) continue;
        // A province under the nation's dominion is worth 1 point, or 2 when the nation holds its
        // fort as well. Six such provinces, two of them with the fort, give 4 + 2 * 2 = 8. A fort
        // without the dominion gives nothing.
        int dom = 0;
        for (int l = 1; l <= highestland && l < MAXLAND; l++)
            if (land[l].domnation == kingdom[n].nationnr && land[l].domstr > 0)
                dom += land[l].fortowner == n ? 2 : 1;
        len += std::snprintf(text + len, sizeof text - len, "%s of %s %d points\n",
                             kingdom[n].godname, nationname(n, 0), dom);
    }
    for (int n = 0; n < MAXNATIONS; n++) t2msg(newmsg(-1, n, 0, 0), "%s", text);
}

void host_heroes()
{
    dbg2("host: becomehero\n");
    // Only places opened so far count, and never more than the list holds.
    const int famous = std::min<int>(gameinfo.hofnow, HOFLEN);
    for (int i = 0; i < famous; i++) {
        const int c = hoflist[i];
        if (c < 0 || c >= MAXCOMS || com[c].unr < 0) continue;
        comrec &k = com[c];
        // A commander who already has an ability has it strengthened instead, in smaller steps as
        // it grows: dn(20) below 200, dn(10) below 300 and dn(5) from there on.
        if (k.heroability) {
            const int lvl = k.heroabilityval;
            k.heroabilityval = int16_t(lvl + dn(lvl < 200 ? 20 : lvl < 300 ? 10 : 5));
            continue;
        }
        // The ability is chosen before the owner is checked, so a commander with no valid owner
        // goes through the choice but brings no message.
        const int code = choosehero(c);
        const int u = k.unr;
        const char *his = isfemale(u) ? "her" : "his";
        const int n = unit[u].owner;
        if (n < 0 || n >= MAXNATIONS) continue;
        t2msg(newmsg(-1, n, 2, c),
              unit[u].hp > 0
                  ? "A new famous Hero!\n\nStories of %s's brave deeds and %s %s are now told by "
                    "bards and storytellers all over the world."
                  : "A new famous Hero!\n\nStories of the now dead %s's brave deeds and %s %s are "
                    "now told by bards and storytellers all over the world.",
              k.name, his, heroabilityname(code));
    }
}

// Chances in a thousand, as randomheroes rolls them. A neutral capital gives 30, misfortune 3
// gives 30 - 15 = 15, luck of the same size gives 45, and misfortune 6 brings it to 0.
int heroeschance(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    const int cap = kingdom[nation].capital;
    if (cap < 1 || cap >= MAXLAND) return 0;
    return 30 - 5 * land[cap].scale[MISFORTUNE];
}

// A hero of the type comes to the nation's capital, unless it is a late
// hero whose turn has not come or, from the nation's own list, one that has
// appeared before. 1 when it came.
static int callhero(int n, int t, bool own)
{
    if (t <= 0 || t >= monstercap) return 0;
    // A type with latehero 20 is turned away through turn 19 and may come from turn 20 on.
    if (monattr(t, ukey::latehero) > turn) return 0;
    if (own && onceonly(t)) return 0;
    const int cap = kingdom[n].capital;
    const int c = newcom(t, n, cap);
    if (c < 0) return 0;
    // Marked only once the commander exists, so a failed creation does not use up the nation's one
    // chance for this hero.
    if (own) addonceonly(t);
    const int d = mondscr(t);
    dbg("  hero %s appears for %s\n", monster[t].name, nationname(n, 0));
    t2msg(newmsg(-1, n, 2, c),
          "Suddenly %s appeared at the gates of your %s and wanted to fight for your cause!\n\n%s",
          com[c].name, fortname(land[cap].fortnr), d > 0 ? dscrtab[d] : "");
    return 1;
}

void randomheroes()
{
    dbg2("host: heroes\n");
    for (int n = 0; n < MAXNATIONS; n++) {
        if (kingdom[n].controller < 1) continue;
        const int cap = kingdom[n].capital;
        // Heroes come only while the nation itself still holds the fort of its capital.
        if (cap < 1 || cap >= MAXLAND || land[cap].fortowner != n) continue;
        const int c = heroeschance(n);
        // The second list is rolled for only when the first roll fails. At a chance of 30 that is
        // 3 percent for the nation's own list and 0.97 * 3, about 2.9 percent, for the other. A
        // hero refused by callhero after a successful roll is not replaced from the second list.
        if (rndn(1000) < c)
            callhero(n, randhero(n, 0), true);
        else if (rndn(1000) < c)
            callhero(n, randhero(n, 1), false);
    }
}

void statsline(char *out, int size, const char *name, int provinces, int income)
{
    // A name of up to 6 characters gets an extra tab so that the columns line up with those of
    // longer names.
    std::snprintf(out, size,
                  std::strlen(name) <= 6 ? "%s \t\t provinces %d \t inc %d\n"
                                         : "%s \t provinces %d \t inc %d\n",
                  name, provinces, income);
}

void host_statistics()
{
    dbg2("host: addstats\n");
    if (!settings.superhost) return;
    // Turn 5 lists the taking part computer nations, and four later turns add a table of provinces
    // and income. On other turns the file is not touched.
    const bool start = turn == 5;
    const bool stats = turn == 50 || turn == 100 || turn == 150 || turn == 200;
    if (!start && !stats) return;
    // The working folder may be one that others fill: a link or FIFO planted
    // at the name gives way to a fresh file, never written through or waited on.
    FILE *f = openappend("superstats.txt");
    if (!f) fatal("error opening superstats.txt");
    if (start) {
        std::fprintf(f, "Participating nations in game '%s'\n", hostinggame);
        for (int n = 0; n < MAXNATIONS; n++)
            if (kingdom[n].controller == 2)
                std::fprintf(f, "%s (ai %d  type %d)\n", nationname(n, 0), kingdom[n].aiset[ai_level],
                             kingdom[n].aiset[ai_personality]);
    } else {
        std::fprintf(f, "Stats turn %d for game '%s'\n", turn, hostinggame);
        for (int n = 0; n < MAXNATIONS; n++) {
            if (kingdom[n].controller != 2) continue;
            int provs = 0;
            for (int l = 1; l <= highestland && l < MAXLAND; l++) provs += land[l].fortowner == n;
            char line[200];
            statsline(line, sizeof line, nationname(n, 0), provs, getkinc0(n));
            std::fputs(line, f);
        }
    }
    std::fprintf(f, "----------------------------------------\n");
    std::fclose(f);
}

// A seed above 1 spreads marks and lesser seeds among the owner's troops in the province, while a
// seed of 1 can hatch and turn its bearer into a horror.
void horrorseeds()
{
    dbg2("host: horror seed\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (!alive(u) || unit[u].lnr <= 0 || unit[u].lnr >= MAXLAND) continue;
        const int s = int(unitattr(u, uk_horrorseed, 0));
        if (s <= 0) continue;
        dbg("%s seed %d\n", monster[unit[u].mnr].name, s);
        // Rolled before the hatching test below, so a mark gained this month can already count
        // there.
        if (rndn(100) < 20) addunitfx(u, uk_horrormark, 1, fx_add);
        if (rndn(100) < 10) unit[u].affl |= uint64_t{1} << 1;
        // Province and owner are copied now because killgroup may remove the unit before the
        // battle and the message need them.
        const int l = unit[u].lnr, owner = unit[u].owner;
        if (s > 1) {
            // Static because an array of MAXUNITS is large for the stack. It is refilled for each
            // seeded unit, and n says how much of it is valid.
            static int list[MAXUNITS];
            int n = 0;
            for (int v = 0; v <= highestunit && v < MAXUNITS; v++)
                if (alive(v) && unit[v].lnr == l && unit[v].owner == owner) list[n++] = v;
            for (int i = 0; i < 5; i++) {
                const int v = randomfellow(u, list, n);
                if (v < 0) break;
                // Both rolls named, the left one first: an expression with two
                // draws leaves their order to the compiler.
                {
                    const int roll = drnsum(6, 2);
                    const int against = drnsum(6, 2);
                    // With equal rolls a resistance of 14 takes the mark and 15 withstands it. The
                    // same unit can be drawn again and marked more than once.
                    if (mr(v) + roll < against + 15) addunitfx(v, uk_horrormark, 1, fx_add);
                }
            }
            // Up to two new seeds are planted, each with 100 draws to find a bearer. A unit that
            // resists does not use up the attempt; the search simply goes on.
            for (int i = 0; i < 2; i++) {
                for (int t = 0; t < 100 && n > 0; t++) {
                    const int v = list[rndn(n)];
                    // Only units already marked can take a seed, so the marks given above prepare
                    // the ground for it. The bearer itself is ruled out because it has a seed.
                    if (getunitfx(v, uk_horrormark) <= 0 || unitattr(v, uk_horrorseed, 0) > 0) continue;
                    if (ismindless(v) || isgod(v) || inanimatemindless(v)) continue;
                    if (getmorale(v) >= 50) continue;
                    // Both rolls named, the left one first: an expression with two
                    // draws leaves their order to the compiler.
                    {
                        const int roll = drnsum(6, 2);
                        const int against = drnsum(6, 2);
                        // With equal rolls a resistance of 11 withstands the seed and 10 does not.
                        if (mr(v) + roll >= against + 11) continue;
                    }
                    setunitfx(v, uk_horrorseed, 1);
                    break;
                }
            }
        } else if (getunitfx(u, uk_horrormark) > 1 && rndn(100) < 10) {
            dbg("horror hatched in %s\n", land[l].name);
            int attacks = 0;
            const int h = randhorror(u, l, -1, &attacks);
            // The type is read before the bearer is killed, since the message still has to name
            // it.
            const int victim = unit[u].mnr;
            killgroup(u);
            // The battle is fought only if a horror was found and could be placed; it appears as a
            // commander of nation 2. The battle comes first because its result goes into the
            // message.
            if (h > 0 && newcom(h, 2, l) >= 0) {
                const int seed = host_battle(l, 0, 1, l);
                const int m = newmsg(-1, owner, 4, seed);
                t2msg(m, "Suddenly a %s transformed into a horror and attacked in blind rage.",
                      monster[victim].name);
            }
        }
    }
}

void updknowby()
{
    showprogress("Update knownby");
    dbg2("  updknowby\n");
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        if (kingdom[n].controller == 0) continue;
        for (int l = 1; l <= highestland && l < MAXLAND; l++) {
            uint8_t &k = land[l].knows[n];
            // The byte is read as signed, so values from 128 up count as not known. Knowledge
            // already positive keeps its value and is not reset to 1.
            if (static_cast<int8_t>(k) > 0) continue;
            // Holding the province or its fort settles it; the information level is asked for only
            // when neither does.
            if (land[l].owner == n || land[l].fortowner == n || (infolevel(l, n) & il_known))
                k = 1;
        }
    }
}

namespace {

constexpr ukey uk_indepmove = static_cast<ukey>(630);   // chance in percent to wander
constexpr ukey uk_indepstay = static_cast<ukey>(631);   // 1: stays on a throne
constexpr ukey uk_indepmove4 = static_cast<ukey>(632);  // the further chance of nation 4's
constexpr ukey uk_indepflock = static_cast<ukey>(633);  // flock-mates follow the one that goes

// A chance of zero or less makes no draw, so units that never wander leave the random sequence as
// it was.
bool rollchance(int pct) { return pct > 0 && rndn(100) < pct; }

// Where a wandering independent goes: anywhere in the world for a far
// sailer at sea, else a neighbour of its own kind of ground; 0 none.
int wanderto(int u)
{
    const int l = unit[u].lnr;
    const bool sea = issea(l);
    // The draw runs from 1 to highestland and does not look at neighbours.
    if (sea && getmapmove(u) > 99 && highestland >= 1) return 1 + rndn(highestland);
    int list[MAXNBR];
    int n = 0;
    for (int i = 0; i < MAXNBR; i++) {
        const int o = landmap[l].nbr[i];
        // The neighbour list ends at its first entry below 1. A unit at sea is offered only sea
        // provinces from it.
        if (o <= 0) break;
        if (o < MAXLAND && (!sea || issea(o))) list[n++] = o;
    }
    return n > 0 ? list[rndn(n)] : 0;
}

// The arguments after the destination are cleared so that nothing from an earlier order is carried
// into the move.
void ordermove(comrec &k, int to)
{
    k.hostorder = ho_move;
    k.orderarg[0] = to;
    k.orderarg[1] = 0;
    k.orderarg[2] = 0;
}

}  // namespace

// Gives move orders to the commanders of nations 0 to 4; the moving itself is left to the order.
// Each one rolls for himself, and one that goes can take his flock along.
void indepmoves()
{
    dbg2("host: moveindepcoms\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS) continue;
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr <= 0 || r.lnr >= MAXLAND || r.owner < 0 || r.owner >= FIRSTNAT) continue;
        // A unit with this attribute stays only while its province has a throne value; elsewhere
        // it may wander like the rest.
        if (unitattr(u, uk_indepstay, 0) == 1 && landthronevalue(r.lnr) > 0) continue;
        bool goes = rollchance(int(unitattr(u, uk_indepmove, 0)));
        // Nation 4 gets a second roll when the first fails. Chances of 20 and 50 together make 20
        // + 80 * 0.5 = 60 percent.
        if (!goes && r.owner == 4) goes = rollchance(int(unitattr(u, uk_indepmove4, 0)));
        if (!goes) continue;
        const int to = wanderto(u);
        if (to <= 0) continue;
        dbg("indepmove %s to %d\n", com[c].name, to);
        ordermove(com[c], to);
        if (unitattr(u, uk_indepflock, 0) <= 0) continue;
        // Flock mates of the same owner in the same province get the same destination without a
        // roll of their own. One with a higher number still has its turn in the outer loop, and if
        // it decides to go, its new order replaces this one and again draws the flock along.
        for (int o = 0; o <= highestcom && o < MAXCOMS; o++) {
            const int v = com[o].unr;
            if (o == c || v < 0 || v >= MAXUNITS || unit[v].hp <= 0) continue;
            if (unit[v].owner != r.owner || unit[v].lnr != r.lnr || unitattr(v, uk_indepflock, 0) <= 0) continue;
            dbg("indepmove %s follows along\n", com[o].name);
            ordermove(com[o], to);
        }
    }
}
