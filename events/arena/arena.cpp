/*
 * Runs a knockout among the commanders ordered to ho_deathmatch. Each round qualifychampions cuts
 * the field to one entrant per nation, collect lists those left, and resolvearena sends two random
 * ones into a host battle in land 0, until fewer than two remain. A sole survivor earns
 * experience, an item, gold and gems, and the nations in play get a message. Everything passes
 * through the shared com, unit, land and kingdom tables, so the field is rebuilt from them before
 * each bout, and a commander drops out by dying or by having its order changed.
 */
#include "events/arena/arena.h"

#include <algorithm>
#include <cstdio>

#include "units/remove.h"
#include "host/check/bugtrap.h"
#include "host/hostbattle.h"
#include "host/provinces/landzero.h"
#include "magic/items/itemuse.h"
#include "mods/genconst.h"
#include "newgame/gangs.h"
#include "world/tables/itempick.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/hostorder.h"
#include "world/game/evtstate.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/tables/item.h"
#include "world/tables/worldrecs.h"
#include "world/units/itemslots.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

// Raised to 1 around the host_battle call of a bout and put back to 0 straight after it.
int arenabattle = 0;

namespace {

constexpr ukey uk_arenaprize = static_cast<ukey>(259);
constexpr int MAXCHAMPS = 500;

// The unit number is checked before it is used as an index. Besides the order, the unit must be
// alive and have a negative master.
bool champion(int cnr)
{
    const int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].master < 0 && com[cnr].hostorder == ho_deathmatch;
}

// The array must have room for MAXCHAMPS entries; commanders beyond that are left out. Entries are
// in rising commander order, so a given random draw picks the same one each time.
int collect(int *champs)
{
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS && n < MAXCHAMPS; c++)
        if (champion(c)) champs[n++] = c;
    return n;
}

void wearcollar(int cnr, int collar)
{
    if (collar > 0 && !hasitem(cnr, collar)) getitem(cnr, collar);
}

}  // namespace

// Picks one entrant per nation in two passes: units with the uk_arenaprize attribute claim the
// place first, then the rest, the lowest unit number winning within a pass. If unit 10 lacks the
// attribute and unit 40 of the same nation has it, 40 is taken in pass 0 and 10 is turned away in
// pass 1. Returns the number of nations entered.
int qualifychampions()
{
    static bool has[MAXNATIONS];
    // The array is static and keeps the previous call's marks, so it must be cleared each time.
    for (bool &h : has) h = false;
    int n = 0;
    for (int pass = 0; pass < 2; pass++) {
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            const unitrec &x = unit[u];
            if (x.cnr < 0 || x.owner < 0 || x.owner >= MAXNATIONS) continue;
            const int c = x.cnr;
            fatalif(c >= MAXCOMS || com[c].unr != u, "cap:c");
            if (!champion(c)) continue;
            const bool prize = unitattr(u, uk_arenaprize, 1) > 0;
            if (prize != (pass == 0)) continue;
            if (has[x.owner]) {
                dbg("%s is disqualified from the arena\n", com[c].name);
                // Changing the order is what removes the commander: champion() is false from now
                // on, so collect passes over it.
                com[c].hostorder = ho_defend;
                continue;
            }
            has[x.owner] = true;
            n++;
        }
    }
    return n;
}

void resolvearena(int mode)
{
    dbg("resolve arena %d\n", mode);
    bugtrap(debuglevel, "arena");
    static int champs[MAXCHAMPS];
    const int collar = itemname2nr("Slave Collar");
    int n = 0;
    for (int bout = 0;; bout++) {
        // Each turn of the loop should lose a contestant; the limit stops a run in which nobody
        // drops out.
        fatalif(bout >= 500, "arena loop");
        qualifychampions();
        n = collect(champs);
        // Tested in the first round only. If a later bout leaves nobody alive, the loop just ends
        // and no prize is given.
        if (bout == 0 && n == 0) {
            for (int p = 0; p < MAXNATIONS; p++) {
                if (kingdom[p].controller <= 0) continue;
                const int m = newmsg(-1, p, 0, 0);
                t2msg(m, "Arena Death Match result\n\nTo everyone's disappointment there were no contestants in the "
                         "arena. No prize was awarded and faith in the new cowardly Pretenders has diminished.");
            }
            for (int l = 1; l <= highestland && l < MAXLAND; l++)
                if (land[l].domstr > 0 && --land[l].domstr == 0) land[l].domnation = -1;
            return;
        }
        if (n < 2) break;
        const int d = champs[rndn(n)];
        // The opponent is drawn again until it differs from d. This can only finish with two or
        // more entrants, which the break above ensures.
        int g = champs[rndn(n)];
        while (g == d) g = champs[rndn(n)];
        const int du = com[d].unr, gu = com[g].unr;
        dbg("  Arena fight %s vs %s (#%d)\n", com[d].name, com[g].name, bout);
        if (unit[du].owner == unit[gu].owner) {
            dbg("*** Warning: nation %d has two champs\n", unit[du].owner);
            com[d].hostorder = ho_defend;
            // The bout is not fought; the next round collects the field again without d.
            continue;
        }
        if (mode == 2) {
            wearcollar(d, collar);
            wearcollar(g, collar);
        }
        // The home lands must be noted before the moves to land 0, as they are needed to send
        // survivors back.
        const int dl = unit[du].lnr, gl = unit[gu].lnr;
        replicateland(PLACE_ARENA);
        land[0].owner = unit[du].owner;
        land[0].fortowner = unit[du].owner;
        movetoland(d, dl, 0, 0);
        movetoland(g, gl, 0, 0);
        // The bout is a battle of the host step, which an arena event truly
        // starts.
        arenabattle = 1;
        host_battle(0, 0, 1, dl);
        arenabattle = 0;
        for (int c : {d, g}) {
            // The unit number is read afresh because the battle has run since, and a negative one
            // is skipped.
            const int u = com[c].unr;
            if (mode == 2 && u >= 0 && !isgod(u)) {
                if (collar > 0) takeitem_c(c, collar, 3);
                unit[u].affl &= ~(uint64_t{1} << 25);
            }
        }
        // Only a fighter that is alive and still in land 0 goes home. This comes before
        // killand(0), so that survivors are out of the land by then.
        if (unit[du].hp > 0 && unit[du].lnr == 0) movetoland(d, 0, dl, 2);
        if (unit[gu].hp > 0 && unit[gu].lnr == 0) movetoland(g, 0, gl, 2);
        killand(0);
    }
    bugtrap(debuglevel, "arena");
    dbg("Death match resolved\n");
    if (n == 1) {
        const int w = champs[0];
        fatalif(w < 0 || w >= MAXCOMS, "arena: bad winner com");
        const int wu = com[w].unr;
        fatalif(wu < 0 || wu >= MAXUNITS, "arena: bad winner unit");
        dbg("  %s won the death match\n", com[w].name);
        // Experience stops at 9999: 9950 becomes 9999, not 10050. The cap also keeps the value
        // within 16 bits.
        unit[wu].xp = int16_t(std::min(9999, unit[wu].xp + 100));
        int prize = 0;
        // Up to 100 draws look for an item that the winner lacks and can carry; if none turns up,
        // prize stays 0 and no item is handed over.
        for (int i = 0; i < 100; i++) {
            const int it = randitem2(-1, 259, 1, 10000, -1);
            if (it > 0 && !hasitem(w, it) && cancarryitem(w, it)) {
                prize = it;
                break;
            }
        }
        if (prize > 0) {
            removeitem(prize, 0, 1, 1);
            getitem(w, prize);
            // Whichever prize was won, the items named here are cleared from the labitem slots of
            // all nations, leaving -1. A name that yields no positive number is skipped.
            for (const char *nm : {"Champion's Trident", "Champion's Gladius", "Golden Sandals", "Champion's Helmet",
                                   "Champion's Cuirass", "Champion's Medal", "Champion's Crown"}) {
                const int it = itemname2nr(nm);
                if (it <= 0) continue;
                for (int p = 0; p < MAXNATIONS; p++)
                    for (int s = 0; s < LABITEMS; s++)
                        if (kingdom[p].labitem[s] == it) kingdom[p].labitem[s] = -1;
            }
        }
        const int p = unit[wu].owner;
        fatalif(p < 0 || p >= MAXNATIONS, "bad winner p");
        kingdom[p].gold += arenagold;
        kingdom[p].gems[0] += arenagems;
        // The message shows what was paid; the two rolls it once showed stay
        // in the sequence of draws.
        drn((arenagold + 1) / 2);
        drn((arenagems + 1) / 2);
        const bool god = isgod(wu);
        const char *title = nationtitle(p, 1, 0);
        char text[1000];
        // The wording depends on whether gold or gems were paid and on whether the winner is a
        // god: a god is announced by the nation's title alone, another winner by its own name and
        // the title.
        if (arenagold > 0 || arenagems > 0) {
            if (god)
                std::snprintf(text, sizeof text,
                              "Arena Death Match result\n\nCongratulations to %.200s who won the arena death match! The %.100s, "
                              "%d gold and %d sparkling fire gems were awarded as a prize.",
                              title, item[prize].name, arenagold, arenagems);
            else
                std::snprintf(text, sizeof text,
                              "Arena Death Match result\n\nCongratulations to %.200s who won the arena death match in the "
                              "name of %.200s!  The %.100s, %d gold and %d sparkling fire gems were awarded as a prize.",
                              com[w].name, title, item[prize].name, arenagold, arenagems);
        } else if (god) {
            std::snprintf(text, sizeof text,
                          "Arena Death Match result\n\nCongratulations to %.200s who won the arena death match! The %.100s was "
                          "awarded as a prize.",
                          title, item[prize].name);
        } else {
            std::snprintf(text, sizeof text,
                          "Arena Death Match result\n\nCongratulations to %.200s who won the arena death match in the name "
                          "of %s! The %.100s was awarded as a prize.",
                          com[w].name, title, item[prize].name);
        }
        for (int q = 0; q < MAXNATIONS; q++) {
            if (kingdom[q].controller <= 0) continue;
            const int m = newmsg(-1, q, 0, 0);
            // The text contains names, so it goes in as an argument; a percent sign in one would
            // otherwise be read as a format.
            t2msg(m, "%s", text);
        }
        bugtrap(debuglevel, "arena");
    }
    // Any order still standing, the winner's included, is reset so that nobody stays entered for a
    // later death match.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (com[c].unr >= 0 && com[c].hostorder == ho_deathmatch) com[c].hostorder = ho_defend;
    // Counts death matches, not bouts. The early return for an empty arena does not reach it.
    arenafights++;
}
