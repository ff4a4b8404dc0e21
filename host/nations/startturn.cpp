/*
 * Opens a month of hosting and decides whether the game goes on. host_init resets marks, caches
 * and counters, and records who owned the provinces and forts; monthowner and monthfortowner hand
 * those records out by reference, so they hold last month's owners until it has run. host_kiv
 * compares human nations with their wealth snapshots, takes back what kiv finds, and then drops
 * the snapshots. host_winners returns while the game is to continue and otherwise ends the
 * hosting.
 */
#include "host/nations/startturn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gamefiles/vcrfiles.h"
#include "host/driver/host.h"
#include "host/driver/hoststate.h"
#include "host/hostbattle.h"
#include "host/reports/endgame.h"
#include "host/reports/hostack.h"
#include "magic/items/yearning.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/rowfill.h"
#include "scene3d/nebula/nebula.h"
#include "scene3d/particles/particle.h"
#include "scene3d/progress.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/game/evtstate.h"
#include "world/game/settings.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/messages/pmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/natvalues.h"
#include "world/orders/comsel.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/tables/item.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/itemslots.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"

int nexusnation = -1;
int (*gameoverbox)(int winner) = nullptr;
int labusecount = 0;
int yearningcount = 0;

namespace {

constexpr int FIRSTNAT = 5;
constexpr int ENCH_NEXUS = 19;
constexpr int32_t gf_nocheatcheck = 0x20;
constexpr int MONTHFLAGSCLEAR = (1 << 3) | (1 << 5) | (1 << 6) | (1 << 7);
constexpr int EMPTYDRAWS = 10000;
constexpr int GOLDPERGEM = 20;
constexpr int ASTRAL = 4;
constexpr int GEMPATHS = 8;

// The weighted total of a set of gems: half of each path, whole Astral.
int weighted(const int32_t *g)
{
    int w = 0;
    // Halves are rounded down path by path, so 3 gems in each of two paths weigh 1 + 1 = 2, not 3.
    // A ninth entry, such as kiv's array has, is left out.
    for (int p = 0; p < GEMPATHS; p++) w += p == ASTRAL ? g[p] : g[p] / 2;
    return w;
}

// Takes gems one at a time from random paths until `owed` of them are
// taken or 10000 draws found an empty path; answers how many were taken.
int takerandomgems(int nation, int owed)
{
    int taken = 0, empty = 0;
    // The limit on empty draws ends the loop when the nation owns fewer gems than it owes; the
    // caller must use the returned count, not the debt.
    while (taken < owed && empty < EMPTYDRAWS) {
        const int p = rndn(GEMPATHS);
        if (kingdom[nation].gems[p] > 0) {
            kingdom[nation].gems[p]--;
            taken++;
        } else {
            empty++;
        }
    }
    return taken;
}

}  // namespace

// The owners taken at the start of the month live only through the host
// step; the province record's own fields keep the event code and the site
// use counters, which a copy must never overwrite.
namespace {
int32_t startowner[MAXLAND];
int32_t startfortowner[MAXLAND];
}  // namespace

int32_t &monthowner(int lnr)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "monthowner: bad lnr");
    return startowner[lnr];
}

int32_t &monthfortowner(int lnr)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "monthfortowner: bad lnr");
    return startfortowner[lnr];
}

void host_init()
{
    dbg2("-----------------------------------\n");
    dbg2("host: init\n");
    gamevictory = -1;
    kingdom[0].controller = 3;
    setsquadcache(1);
    clearsquadcache();
    clearvcrfiles();
    std::fill(std::begin(provbattles), std::end(provbattles), 0);
    for (int l = 0; l < MAXLAND; l++) {
        landrec &x = land[l];
        setif(x.lval3, int16_t(x.lval3 & ~MONTHFLAGSCLEAR));
        monthowner(l) = x.owner;
        monthfortowner(l) = x.fortowner;
        setif(x.lval5, decltype(x.lval5)(0));
        setif(pillageyield(l), 0);
    }
    clearcomsel();
    clearsquadcache();
    highfarkillrit = -1;
    highestspellevent = -1;
    battlecauser = -1;
    labusecount = drn(10) + 4;
    nexusnation = -1;
    const int e = findench(ENCH_NEXUS, -1, -1);
    if (e >= 0) {
        nexusnation = ench[e].castnation;
        dbg("nexus init %d\n", nexusnation);
    }
    for (int n = 0; n < MAXNATIONS; n++) {
        // The mark -2 ends here: the phases after this one see such a nation as -1.
        if (kingdom[n].controller == -2) kingdom[n].controller = -1;
        std::fill(std::begin(kingdom[n].kval3), std::end(kingdom[n].kval3), int16_t(0));
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner < FIRSTNAT) continue;
        fixbattleorders(c);
    }
    const int dead = fixsquadkeys();
    if (dead > 0) dbg("***** removed %d dead squads at init\n", dead);
    const int empty = removeemptysquads();
    if (empty > 0) dbg("***** removed %d empty squads at init\n", empty);
    yearningcount = yearningstrength();
}

// Measures gains in items, gold value and gems separately; one positive figure is enough for a
// report. Gains are first cut out of gifts still waiting in the nation's messages, and only the
// rest comes from its gems and gold. Without a snapshot there is nothing to compare, so the answer
// is 0.
int kiv(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS || !snapshot[nation].taken) return 0;
    wealthsnap &w = snapshot[nation];
    kingdomrec &k = kingdom[nation];
    const int x = eni(nation, w.items);
    int g = kdvsimple(nation) - w.kvalue;
    int32_t now[9] = {};
    kgv(nation, now);
    int gems = weighted(now) - weighted(w.gems);
    if (gems <= 0) {
        const int wb = weighted(w.gems);
        for (int p = 0; p < GEMPATHS; p++) {
            if (p == ASTRAL) continue;
            // Even when the weighted total has not grown, one path may hold more than conversion
            // allows: its old stock plus half the weight of the other paths. With 10 and 20 gems
            // before, the weight is 15 and the first path may reach 10 + (15 - 5) / 2 = 15;
            // finding 18 there and none elsewhere gives an excess of 3.
            gems = std::max(gems, now[p] - (w.gems[p] + (wb - w.gems[p] / 2) / 2));
        }
    }
    if (g <= 0 && gems <= 0 && x <= 0) return 0;
    char text[MSGTEXTLEN];
    int len = std::snprintf(text, sizeof text,
                            "Message from Host\n\n%s had an unexplainable increase of wealth (gold "
                            "%d, gems %d, items %d) this turn. This could be caused by cheating.\n",
                            nationname(nation, 0), g, gems, x);
    auto add = [&](const char *fmt, auto... a) {
        // snprintf answers the length it wanted, not what it wrote, so len is checked before and
        // clamped after; otherwise a long list of gifts would push the next write past the buffer.
        if (len < int(sizeof text) - 1)
            len += std::snprintf(text + len, sizeof text - len, fmt, a...);
        len = std::min(len, int(sizeof text) - 1);
    };
    for (pmsgrec &p : pmsg[nation]) {
        if (p.to < 0) continue;
        const char *to = nationname(p.to, 0);
        if (p.giftkind == pm_gold) {
            add("\n%s is sending %d gold to %s.", nationname(nation, 0), p.giftval, to);
            // The gift shrinks by what is still unexplained: an excess of 300 empties a gift of
            // 200 and leaves 100 for the treasury. The report line above already holds the amount
            // before the cut.
            const int back = std::min(std::max(g, 0), p.giftval);
            p.giftval -= back;
            g -= back;
        } else if (p.giftkind == pm_item) {
            if (p.giftval < 0) fatal("kiv: i");
            add("\n%s is sending a %s to %s.", nationname(nation, 0),
                p.giftval < MAXITEMS ? item[p.giftval].name : "?", to);
        } else if (p.giftkind >= pm_gems && p.giftkind <= pm_slaves) {
            add("\n%s is sending %d magic gems to %s.", nationname(nation, 0), p.giftval, to);
            const int back = std::min(std::max(gems, 0), p.giftval);
            p.giftval -= back;
            gems -= back;
        }
    }
    t2msg(newmsg(-1, -2, 0, 0), "%s", text);
    if (gems > 0) gems -= takerandomgems(nation, gems);
    if (g > 0) {
        const int paid = std::min(g, std::max(k.gold, 0));
        k.gold -= paid;
        g -= paid;
        // Gems that could not be found are charged in gold, one each, but at most a twentieth of
        // what remains.
        if (gems > 0) k.gold -= std::min(k.gold / 20, gems);
        k.gold = std::max(k.gold, 0);
        // Gold the treasury could not cover is taken in gems, rounded up: an excess of 130 against
        // 85 gold leaves 45, which costs 3 gems.
        if (g > 0) takerandomgems(nation, (g + GOLDPERGEM - 1) / GOLDPERGEM);
    }
    return 1;
}

void host_kiv()
{
    dbg2("host: kiv\n");
    if (!(gameinfo.gameflags & gf_nocheatcheck)) {
        // The check takes items, gems and gold away and gives nothing: the
        // units carrying an item are found once for every nation.
        const carriershold carrying;
        for (int n = 0; n < MAXNATIONS; n++)
            if (kingdom[n].controller == 1) kiv(n);
    }
    // Dropped even when the check is switched off, so an old snapshot cannot be held against a
    // later month.
    for (wealthsnap &w : snapshot) w.taken = 0;
}

void host_winners()
{
    dbg2("host: winners\n");
    int humans = 0, computers = 0;
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        humans += kingdom[n].controller == 1;
        computers += kingdom[n].controller == 2;
    }
    // Beyond this point either no human nation is left or there is a winner.
    if (humans > 0 && gamewinner() == -1) return;
    if (settings.superhost > 0 && humans + computers > 1) {
        dbg("superhost\n");
        return;
    }
    if (settings.endturn >= 0) {
        dbg("Game ended because of a real winner\n");
        writeendstats(hostinggame);
    }
    // With a window the player may look back on the war first, or let the
    // hosting go on.
    if (!settings.textonly && gameoverbox) {
        initnebula(8);
        setnebulacolor(-2);
        if (gameoverbox(gamewinner()) == 3) {
            initnebula(4);
            dbg("Thinking...\n");
            resetparticles();
            showprogress("Thinking...");
            return;
        }
    }
    dbg("Game Over!\n");
    hostack(3);
    fatalerror("");
}
