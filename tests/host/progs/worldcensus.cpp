// A census of a game's world file for the whole-program host tests.
//
//   worldcensus orders GAME   the orders the computer nations give in the
//                             next step: the step is begun on the world file
//                             as the host begins it (with the seam of
//                             VRN6_SEAM) and run through the computer
//                             players' thinking; then every computer
//                             nation's orders are counted by kind, one line
//                             a nation ("orders NATION kind=count ...")
//   worldcensus owners GAME   the owner of every province, "LAND OWNER" a
//                             line
//   worldcensus links GAME    every province's neighbours, "LAND: N1 N2 ..."
//                             a line
//   worldcensus names GAME    every living commander, "COMMANDER NATION
//                             NAME" a line
//   worldcensus wealth GAME   what each human nation holds: its gold, gems
//                             0..8, laboratory items, mercenary bids, and for
//                             each province it owns the defence, the queues
//                             and its units and commanders; then each of
//                             its commanders' items, gems and order, one
//                             line each ("wealth ...", "land ...", "com
//                             ...")
//   worldcensus messages GAME every message of the month, "msg NATION TYPE
//                             FIRSTLINE" a line, the line of its text up
//                             to the first line end
//   worldcensus state GAME    what each computer nation holds after the
//                             step: provinces, gold, gems (blood slaves
//                             apart), laboratory items and the battles of
//                             the step's messages that it won and lost, one
//                             line a nation ("state NATION key=value ...")
//
// The save folder is $VRN6_SAVE. Nothing is written. $VRN6_CENSUSDEBUG, a
// number, is the log level of the thinking (its lines go to standard
// output before the census's own), to trace why a nation orders as it
// does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "gamefiles/fileheader.h"
#include "gamefiles/worldfile.h"
#include "host/driver/hoststate.h"
#include "host/phases/sequence.h"
#include "mods/core/builtindata.h"
#include "mods/core/modenable.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/folders.h"
#include "world/armies/hostorder.h"
#include "world/game/settings.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int FIRSTNAT = 5;
constexpr int AITHINKING = 7;  // the phase row of the computer players

bool loadworld(const char *game)
{
    clearworld(1);
    int t = -1;
    FILE *f = rfh(game, 0, -1, 1, -1, &t, nullptr, 1, nullptr, &worldkey);
    if (!f) {
        std::fprintf(stderr, "worldcensus: no world file in %s\n", game);
        return false;
    }
    worldgamenumber = filegamenumber;
    turn = t;
    getfatherland(f);
    std::fclose(f);
    return true;
}

// The kind an order is counted under.
const char *kindof(int code)
{
    switch (code) {
    case ho_move: case ho_hide: case ho_movepatrol: case ho_attack: case ho_raid:
    case ho_sneakattack: case ho_entergateway: case ho_autosearch:
        return "move";
    case ho_research: return "research";
    case ho_forge: case ho_monthlyforge: return "forge";
    case ho_ritual: case ho_monthlyritual: return "ritual";
    case ho_preach: case ho_preach2: return "preach";
    case ho_search: return "search";
    case ho_patrol: return "patrol";
    case ho_defend: return "defend";
    case ho_empower: return "empower";
    case ho_buildfort: case ho_buildlab: case ho_buildtemple: return "build";
    case ho_prophet: case ho_claimthrone: case ho_callgod: return "throne";
    case ho_stormcastle: case ho_breaksiege: return "siege";
    default: return "other";
    }
}

int orders(const char *game)
{
    if (!loadworld(game)) return 1;
    // The step's beginning as the host runs it, through the thinking.
    std::snprintf(hostinggame, sizeof hostinggame, "%s", game);
    hostrunning = 1;
    EnableGameInfoMods();
    maybeexecutemods();
    remmsg(1, 0);
    runphases(1, AITHINKING);
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        if (kingdom[n].controller != 2) continue;
        std::map<std::string, int> count;
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = com[c].unr;
            if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != n) continue;
            count[kindof(com[c].hostorder)]++;
        }
        int units = 0, coms = 0;
        for (int l = 1; l <= highestland && l < MAXLAND; l++) {
            if (land[l].owner != n) continue;
            units += land[l].nunitq + land[l].nunitq2;
            coms += land[l].ncomq + land[l].ncomq2;
        }
        count["recruitunits"] = units;
        count["recruitcommanders"] = coms;
        for (const char *k : {"forge", "ritual"}) count[k] += 0;
        std::printf("orders %d", n);
        for (const auto &[k, v] : count) std::printf(" %s=%d", k.c_str(), v);
        std::printf("\n");
    }
    return 0;
}

// Whether a battle message tells the nation it won (1), lost (0) or only
// that a battle was fought (-1): the texts the host writes to the two sides.
int battleside(const char *text)
{
    static const char *const won[] = {
        "We captured the fortress", "conquered by our forces", "beaten by our forces",
        "We successfully defended", "Our forces defeated",
    };
    static const char *const lost[] = {
        "The Enemy captured our fortress", "Our military force has been beaten", "Our sieging force has been beaten",
        "have been beaten by the enemy", "Our forces there have been beaten", "Our forces were beaten",
        "We failed to capture",
    };
    for (const char *w : won)
        if (std::strstr(text, w)) return 1;
    for (const char *l : lost)
        if (std::strstr(text, l)) return 0;
    return -1;
}

int state(const char *game)
{
    if (!loadworld(game)) return 1;
    constexpr int battlemsg = 4;
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        if (kingdom[n].controller != 2) continue;
        int provs = 0;
        for (int l = 1; l <= highestland && l < MAXLAND; l++)
            if (land[l].owner == n) provs++;
        int gems = 0;
        for (int p = 0; p < 8; p++) gems += kingdom[n].gems[p];
        int lab = 0;
        for (int i = 0; i < LABITEMS; i++)
            if (kingdom[n].labitem[i] > 0) lab++;
        int won = 0, lost = 0;
        for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
            if (msg[m].msgtype != battlemsg || msg[m].player != n) continue;
            const int side = battleside(msg[m].text);
            if (side == 1) won++;
            if (side == 0) lost++;
        }
        std::printf("state %d provinces=%d gold=%d gems=%d slaves=%d lab=%d won=%d lost=%d\n", n, provs,
                    kingdom[n].gold, gems, kingdom[n].gems[8], lab, won, lost);
    }
    return 0;
}

int owners(const char *game)
{
    if (!loadworld(game)) return 1;
    for (int l = 1; l <= highestland && l < MAXLAND; l++) std::printf("%d %d\n", l, land[l].owner);
    return 0;
}

int links(const char *game)
{
    if (!loadworld(game)) return 1;
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        std::printf("%d:", l);
        for (int i = 0; i < MAXNBR && landmap[l].nbr[i] > 0; i++) std::printf(" %d", landmap[l].nbr[i]);
        std::printf("\n");
    }
    return 0;
}

int names(const char *game)
{
    if (!loadworld(game)) return 1;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        std::printf("%d %d %s\n", c, unit[u].owner, com[c].name);
    }
    return 0;
}

int wealth(const char *game)
{
    if (!loadworld(game)) return 1;
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        const kingdomrec &k = kingdom[n];
        if (k.controller != 1) continue;
        std::printf("wealth %d gold=%d gems=", n, k.gold);
        for (int g = 0; g < 9; g++) std::printf("%s%d", g ? "," : "", k.gems[g]);
        std::printf(" lab=");
        for (int i = 0; i < LABITEMS; i++)
            if (k.labitem[i] > 0) std::printf("%d,", k.labitem[i]);
        std::printf(" bids=");
        for (int b = 0; b < 10; b++) std::printf("%s%d", b ? "," : "", k.mercval[b]);
        std::printf("\n");
        for (int l = 1; l <= highestland && l < MAXLAND; l++) {
            if (land[l].owner != n) continue;
            int units = 0, coms = 0;
            for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
                if (unit[u].hp <= 0 || unit[u].lnr != l || unit[u].owner != n) continue;
                if (unit[u].cnr >= 0) coms++;
                else units++;
            }
            std::printf("land %d pd=%d comq=%d unitq=%d units=%d coms=%d\n", l, land[l].pd, land[l].ncomq,
                        land[l].nunitq, units, coms);
        }
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = com[c].unr;
            if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != n) continue;
            std::printf("com %d order=%d arg=%d items=", c, com[c].hostorder, com[c].orderarg[0]);
            for (int s = 0; s < ITEMSLOTS; s++)
                if (com[c].itemslot[s] > 0) std::printf("%d,", com[c].itemslot[s]);
            std::printf(" gems=");
            for (int g = 0; g < 9; g++) std::printf("%s%d", g ? "," : "", com[c].gems[g]);
            std::printf("\n");
        }
    }
    for (int b = 0; b < 10 && b < MAXMERC; b++)
        if (merc[b].boss >= 0) std::printf("band %d employer=%d months=%d\n", b, merc[b].mterm[0], merc[b].mterm2[0]);
    return 0;
}

int messages(const char *game)
{
    if (!loadworld(game)) return 1;
    for (int m = 0; m <= highmsg && m < MAXMSG; m++) {
        const msgrec &r = msg[m];
        if (r.msgtype == MSGFREE || !r.text[0]) continue;
        const char *end = std::strchr(r.text, '\n');
        const int len = end ? static_cast<int>(end - r.text) : static_cast<int>(std::strlen(r.text));
        std::printf("msg %d %d %.*s\n", r.player, r.msgtype, len, r.text);
    }
    return 0;
}

}  // namespace

// The human nations' magic: gems, research levels, points and queue, the
// commanders' orders with their arguments and battle spells, and the
// province enchantments in force.
int magic(const char *game)
{
    if (!loadworld(game)) return 1;
    for (int n = FIRSTNAT; n < MAXNATIONS; n++) {
        const kingdomrec &k = kingdom[n];
        if (k.controller != 1) continue;
        const spellstuffrec &r = spellstuff[n];
        std::printf("magic %d gems=", n);
        for (int g = 0; g < 9; g++) std::printf("%s%d", g ? "," : "", k.gems[g]);
        std::printf(" levels=");
        for (int s = 0; s < 8; s++) std::printf("%s%d", s ? "," : "", r.reslevel[s]);
        std::printf(" points=");
        for (int s = 0; s < 8; s++) std::printf("%s%d", s ? "," : "", r.respoints[s]);
        std::printf(" queue=");
        for (int q = 0; q < 20 && r.resqueue[q] >= 0; q++) std::printf("%d,", r.resqueue[q]);
        std::printf("\n");
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = com[c].unr;
            if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != n) continue;
            std::printf("com %d order=%d args=%d,%d,%d,%d script=", c, com[c].hostorder, com[c].orderarg[0],
                        com[c].orderarg[1], com[c].orderarg[2], com[c].orderarg[3]);
            for (int s = 0; s < 5; s++) std::printf("%s%d", s ? "," : "", com[c].squadval[s]);
            std::printf("\n");
        }
    }
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (ench[e].enchnr > 0 && ench[e].target > 0)
            std::printf("ench %d nr=%d target=%d months=%d spell=%d\n", e, ench[e].enchnr, ench[e].target,
                        ench[e].power, ench[e].enchval);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: worldcensus orders|owners|links|state|names|wealth|messages|magic GAME\n");
        return 2;
    }
    const char *save = std::getenv("VRN6_SAVE");
    if (!save || !save[0]) {
        std::fprintf(stderr, "worldcensus: VRN6_SAVE names no save folder\n");
        return 2;
    }
    std::snprintf(savepath, sizeof savepath, "%s", save);
    seamfromenv();
    const char *level = std::getenv("VRN6_CENSUSDEBUG");
    debuglevel = level ? std::atoi(level) : 0;
    initrnd();
    initgamernd();
    loadbuiltindata();
    settings.textonly = 1;
    // As the automatic host runs: a game of computer nations alone goes on.
    settings.superhost = 1;
    const std::string what = argv[1];
    if (what == "orders") return orders(argv[2]);
    if (what == "owners") return owners(argv[2]);
    if (what == "links") return links(argv[2]);
    if (what == "state") return state(argv[2]);
    if (what == "names") return names(argv[2]);
    if (what == "wealth") return wealth(argv[2]);
    if (what == "messages") return messages(argv[2]);
    if (what == "magic") return magic(argv[2]);
    std::fprintf(stderr, "usage: worldcensus orders|owners|links|state|names|wealth|messages|magic GAME\n");
    return 2;
}
