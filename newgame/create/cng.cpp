/*
 * Creates a new game from the choice of map to the written game files. cng first loops over map,
 * name, era and participants, where backing out of one step returns to an earlier one, then
 * restarts the random generators and runs the building steps in a fixed order: maps, world,
 * thrones, start positions, nations, checks, files. The steps hand their results on through
 * globals such as gamename, cngmapfile, the plane table and highestland, so they cannot be
 * reordered freely. cng returns 0 only when the map choice is left; later failures go through
 * fatal or fatalerror.
 */
#include "newgame/create/cng.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "units/create.h"
#include "events/engine/random.h"
#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "gamefiles/worldfile.h"
#include "host/check/bugtrap.h"
#include "scene3d/progress.h"
#include "host/mercs/mercs.h"
#include "host/reports/endgame.h"
#include "host/reports/hostack.h"
#include "map/gen/crm.h"
#include "map/gen/islands.h"
#include "map/gen/mapwrite.h"
#include "map/gen/rmstate.h"
#include "map/gen/terrains.h"
#include "map/graph/graph.h"
#include "map/graph/planes.h"
#include "map/list/mapchoice.h"
#include "map/list/maplist.h"
#include "map/names/landnaming.h"
#include "map/picture/maptex.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "map/setup/startpos.h"
#include "map/setup/vpplace.h"
#include "mods/core/modenable.h"
#include "runtime/boxmsg.h"
#include "runtime/gamename.h"
#include "world/game/hoststatus.h"
#include "newgame/create/cngasks.h"
#include "newgame/create/era.h"
#include "newgame/create/gameseed.h"
#include "newgame/create/nationsetup.h"
#include "newgame/create/participants.h"
#include "newgame/pretender/design.h"
#include "newgame/setup/gates.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/strutil.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

char gamename[100];
int cngnet = 0;
// For a random map this first holds the size name, such as __smallrandommap, and after generation
// the name of the .map file made from it.
char cngmapfile[2500];
char cngpicture[2500];
char cngmapfolder[2500];
cngsteps cngtimes;

namespace {

using clock = std::chrono::steady_clock;

double msince(clock::time_point t0) { return std::chrono::duration<double, std::milli>(clock::now() - t0).count(); }

constexpr int TURNKEYS = 10000000;  // keys are 1..TURNKEYS
// Bounds the retries over the participants. With a prepared game the nations do not change between
// passes, so too many players for the map would otherwise repeat the same message without end.
constexpr int MAXPASSES = 100;

// The name of a random map of each size as the map choice gives it.
struct randsize {
    const char *name;
    // Provinces for each player, before the random spread in randmapprovinces.
    int factor;
};
constexpr randsize RANDSIZES[] = {
    {"__smallrandommap", 10},
    {"__mediumrandommap", 15},
    {"__largerandommap", 20},
    {"__enormousrandommap", 25},
};

struct counts {
    int humans = 0, players = 0, sea = 0;
};

// Counts the nations from number 5 up. Controller 1 counts as a human and a player, 2 as a player
// only; other values except 0 and -3 are logged but not counted. Land players are not stored:
// callers take players minus sea.
counts countplayers()
{
    counts c;
    for (int n = 5; n < MAXNATIONS; n++) {
        const int k = kingdom[n].controller;
        if (k == 0 || k == -3) continue;
        dbg("%s cont %d\n", nation[n].name, k);
        if (k == 1) c.humans++;
        if (k == 1 || k == 2) {
            c.players++;
            if (isseanation(n)) c.sea++;
        }
    }
    return c;
}

// The working name becomes the game's name, asked for on the interactive
// road until it is one a folder may carry.
void choosename(const char *name, int net, char *work)
{
    // A usable given name is taken as it is; only with net 0 is the player asked about replacing a
    // game of that name. A missing or bad name goes to the prompt when net is 0 and is fatal
    // otherwise.
    if (name && name[0] && !badgamename(work, 0, 0)) {
        if (net == 0 && !confirmdeletegame(work, "A game with this name already exists")) fatalerror("");
    } else if (net != 0) {
        // A caller that prepared the nations has no one to ask.
        fatal("That is not a valid game name.\n\nOnly normal filenames can be used.");
    } else {
        for (;;) {
            if (!askgamename("Enter game name", work, 26)) fatalerror("");
            // Spaces are replaced before the name is tested, so "my game" is judged and kept as
            // "my_game".
            for (char *p = work; *p; p++)
                if (*p == ' ') *p = '_';
            if (badgamename(work, 0, 0)) {
                boxmsg("That is not a valid game name.\n\nOnly normal filenames can be used.");
                continue;
            }
            if (confirmdeletegame(work, "A game with this name already exists")) break;
            // Declining to replace the existing game empties the name, so the prompt comes up
            // again without it.
            work[0] = 0;
        }
    }
    mystrcpy(gamename, work, sizeof gamename);
}

// The random map and the cave plane under it, made into the game's folder.
void generatemaps(int r, int players, int humans, int seaplayers, int *P, char *cavepic, char *cavemap, int *caves)
{
    const progsettings &s = settings;
    const int progress = s.textonly ? 0 : 1;
    char folder[folderlen + 120];
    std::snprintf(folder, sizeof folder, "%s/%s", savepath, gamename);
    int w = s.mapwidth, h = s.mapheight;
    if (r == 2) {
        const float f = frand();
        *P = randmapprovinces(cngmapfile, players, f);
    }
    // clearplanes follows, so the wrap bits are taken out first: bit 0 is horizontal and bit 1
    // vertical, which makes a wrap of 2 vertical only.
    const int hwrap = plane[0].wrap & 1, vwrap = (plane[0].wrap >> 1) & 1;
    clearplanes();
    if (r == 2) {
        sethoststatus("Generating random map");
        dbg("generate random map '%s' [wrap %d %d]\n", folder, hwrap, vwrap);
        dbg("randommap '%s', prov %d (%d,%d)\n", folder, *P, players, humans);
        // Without a set size the picture grows with the province count: 150 provinces give 4200 by
        // 2800, and exactly 100 still give 3600 by 2400.
        if (w <= 0 || h <= 0) {
            if (*P > 300) w = 5400, h = 3600;
            else if (*P > 200) w = 4800, h = 3200;
            else if (*P > 100) w = 4200, h = 2800;
            else w = 3600, h = 2400;
        }
        float sea = s.seapart * 0.01f;
        // The sea part is raised to at least the share of sea players. With 5 players, 3 of them
        // in the sea, the share is 3/6, so a setting of 30 percent becomes 0.5. The added 1 also
        // keeps the division defined when there are no players.
        const float seashare = float(seaplayers) / float(players + 1);
        if (seashare > sea) {
            sea = seashare;
            dbg("Seapart inc to %f\n", sea);
        }
        const float rug = 0.05f + 0.4f * frand();
        char name[200];
        std::snprintf(name, sizeof name, "__randommap_%s", gamename);
        rmextraislands = s.extraislands;
        CRM("Generating Random Map", name, folder, w, h, *P, rug, sea, s.mountpart * 0.01f, progress, s.riverpart, hwrap,
            vwrap, s.hills, s.seasize, s.blueprint, 0);
        char path[folderlen + 400];
        std::snprintf(path, sizeof path, "%s/%s.map", folder, name);
        createmapfile(path, name, progress);
        std::snprintf(cngpicture, sizeof cngpicture, "%s.zmp", name);
        std::snprintf(cngmapfile, sizeof cngmapfile, "%s.map", name);
        mystrcpy(cngmapfolder, folder, sizeof cngmapfolder);
    }
    *caves = s.undercaves != 0;
    // The caves need room in the province numbers beside the surface. For a chosen map with
    // highestland and P both at 1000 the sum is 2005, so the caves are dropped and the game goes
    // on without them.
    if (*caves && highestland + *P + 5 >= 1990) {
        dbg("Too many provinces, skipping undercaves\n");
        *caves = 0;
    }
    if (!*caves) return;
    dbg("generate undercaves\n");
    // A chosen map has no generated size, so the cave plane takes that of its picture, or 1600 by
    // 1200 when the picture has none recorded.
    if (r != 2) {
        w = bigmap[0].width > 0 ? bigmap[0].width : 1600;
        h = bigmap[0].height > 0 ? bigmap[0].height : 1200;
    }
    char name[200];
    std::snprintf(name, sizeof name, "__under_%s", gamename);
    // The extra islands and extra caps are meant for the surface; both globals are zeroed for the
    // cave run and put back after it.
    const int islands = rmextraislands, caps = rm.extracaps;
    rmextraislands = 0;
    rm.extracaps = 0;
    // The cave plane gets two thirds of the surface provinces, rounded up: 100 give 67. The sea
    // argument is what the cave part leaves over, so a cavepart of 40 passes 0.6.
    CRM("Generating caves deep down", name, folder, w, h, (2 * *P + 2) / 3, 0.05f, 1.0f - s.cavepart * 0.01f, 0.0f, progress,
        0, hwrap, vwrap, 150, 1.0f, s.caveblueprint, 1);
    rmextraislands = islands;
    rm.extracaps = caps;
    char path[folderlen + 400];
    std::snprintf(path, sizeof path, "%s/%s.map", folder, name);
    createmapfile(path, name, progress);
    // The caller's buffers hold 300 bytes; the cut at 200 characters keeps name and ending within
    // them.
    std::snprintf(cavepic, 300, "%.200s.zmp", name);
    std::snprintf(cavemap, 300, "%.200s.map", name);
}

int plainworldmaybe(int p)
{
    if (PlainWorld(p)) {
        createterrains(p);
        return 1;
    }
    return 0;
}

// The world's provinces and planes from the chosen map, the cave plane dug
// under the first plane that allows one, The Void, and the gateways.
void buildworld(int caves, const char *cavepic, const char *cavemap)
{
    showprogress("Please Wait");
    dbg("reset and reload world\n");
    // Choosing and generating the map left lands and planes filled, so the world is read again
    // from the files alone. The wrap is lost with the planes and set again from mapwrap after the
    // terrain pass.
    clearlands(1);
    clearplanes();
    planerec &p0 = plane[activeplane];
    mystrcpy(p0.text1, cngmapfile, sizeof p0.text1);
    mystrcpy(p0.text2, cngpicture, sizeof p0.text2);
    mystrcpy(p0.name, "Dovuradudor's Realm", sizeof p0.name);
    p0.pflags = 0;
    if (!FindCapitals(gamename, cngpicture)) fatal("%s", maperror);
    mapmust(ParseMapFile(gamename, cngmapfile, mp_image, activeplane));
    mapmust(ParseMapFile(gamename, cngmapfile, mp_terrain, activeplane));
    plane[activeplane].wrap = uint8_t(mapwrap);
    dbg("maybe randomize terrains\n");
    plainworldmaybe(activeplane);
    dbg("maybe balanced: imagefile = '%s', spec %d\n", plane[activeplane].text2, plane[activeplane].pflags);

    // conn is the plane the caves will be joined to: the first surface or custom plane without
    // pf_nodeepcaves, or -1 while none has been found.
    int conn = (plane[0].pflags & pf_nodeepcaves) ? -1 : 0;
    char folder[1500] = "";
    findmapfile(gamename, cngmapfile, folder, sizeof folder);
    char stem[2500];
    mystrcpy(stem, cngmapfile, sizeof stem);
    if (char *dot = std::strrchr(stem, '.')) *dot = 0;
    // Further planes are files named after the map: for isle.map they are isle_plane2.map to
    // isle_plane9.map. The search ends at the first gap, so a plane 4 without a plane 3 is not
    // read.
    for (int n = 2; n <= 9; n++) {
        char file[2600], path[4200];
        std::snprintf(file, sizeof file, "%s_plane%d.map", stem, n);
        std::snprintf(path, sizeof path, "%s/%s", folder, file);
        dbg("checking for plane%d: '%s'\n", n, path);
        if (!fileexists(path)) {
            dbg("checking for plane, not found\n");
            break;
        }
        // This first read is for the picture name, which AddPlane needs before the plane exists;
        // the second read below goes to the index AddPlane returned.
        mapmust(ParseMapFile(gamename, file, mp_image, n - 1));
        char pic[MAPTEXTLEN];
        mystrcpy(pic, mapimagefile, sizeof pic);
        dbg("checking for plane%d: map '%s', pic '%s'\n", n, file, pic);
        const int p = AddPlane("Custom Plane", pic, file, 0, gamename);
        if (p < 0) fatalerror("failed to add void");
        mapmust(ParseMapFile(gamename, file, mp_image, p));
        if (conn < 0 && !(plane[p].pflags & pf_nodeepcaves)) conn = p;
        plainworldmaybe(p);
    }
    // The map's own planes are all read: a link to a province none of them
    // has goes before the caves and The Void take the numbers above, where
    // it would join a province to one the map never meant.
    droplinksbeyond(highestland);
    dbg("makecaves %d\n", caves ? conn : -1);
    // When every plane forbids deep caves conn is still -1, and the generated cave map stays
    // unused.
    if (caves && conn >= 0) {
        ucplane = addundercaves(cavepic, cavemap, gamename);
        gengates(ucplane, conn);
    }
    voidplane = addvoid("nexus.tga", "nexus.map", gamename);
    planes();
    showprogress("");
    connectgateways();
}

void cheatcheck()
{
    showprogress("");
    // With this flag set no nation is checked and no message is made.
    if (gameinfo.gameflags & 0x20) return;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (kingdom[n].controller != 1 || !fg(n, -1, -1)) continue;
        const int m = newmsg(-1, -2, 0, 0);
        if (m < 0) continue;
        t2msg(m,
              "%s has cheated\n\n%s has a God that is too powerful considering the current Varnholde 6 rules. This "
              "might be caused by cheating or by using the wrong mod when designing the God.",
              nation[n].name, nation[n].name);
    }
}

void writefiles(int gnumber)
{
    sethoststatus("Creating files");
    dbg("create fatherland file (%s)\n", gamename);
    // One key is drawn for the whole game: the world file and all turn files get the same one in
    // their headers.
    const int key = 1 + rnd(TURNKEYS);
    hashpasswords();
    // Nation -1 and the word father mark the world file; the turn files below pass their nation
    // number and its password instead.
    FILE *f = createfileheader(gamename, gnumber, 1, 1, -1, "father", 0, key);
    if (!f) fatal("Could not create the world file of '%s'", gamename);
    putfatherland(f);
    if (closegamefile(f, 0) < 0) fatal("Could not write the world file of '%s'", gamename);
    dbg("create turn files (%s)\n", gamename);
    for (int n = 0; n < MAXNATIONS; n++) {
        const int c = kingdom[n].controller;
        // Nations under controller 1 always get a turn file, those under controller 2 only when
        // comptrn is set.
        if (!(c == 1 || (c == 2 && settings.comptrn))) continue;
        dbg("create turn file %d\n", n);
        if (c == 2) passwd[n][0] = 0;
        FILE *t = createfileheader(gamename, gnumber, 1, 1, n, passwd[n], 0, key);
        if (!t) fatal("Could not create the turn file of %s", nation[n].name);
        putturndata(n, t);
        // Closing appends the file's checksum.
        if (closegamefile(t, 1) < 0) fatal("Could not write the turn file of %s", nation[n].name);
    }
}

}  // namespace

// With factor 15 and 4 players the base is 15 * 4 + 5 = 65; f moves it between 85 and 115 percent,
// so 0 gives 55 and 1 gives 74. An unknown map name counts as factor 15, and the result stays
// within 10 and 1985.
int randmapprovinces(const char *mapname, int players, float f)
{
    int t = 15;
    for (const randsize &r : RANDSIZES)
        if (std::strcmp(mapname, r.name) == 0) t = r.factor;
    const int p = int((f * 0.3f + 0.85f) * float(t * players + 5));
    return std::clamp(p, 10, 1985);
}

int cng(const char *name, int net, char *out)
{
    auto t0 = clock::now();
    cngtimes = {};
    cngnet = net;
    if (name) {
        dbg("----- createnewgame '%s' net %d -----\n", name, net);
    } else {
        dbg("----- createnewgame '' net %d -----\n", net);
    }
    sethoststatus("");
    // Emptied at once, so a caller that gets 0 back finds no name in it.
    if (out) out[0] = 0;
    clearvcrfiles();
    // With a name or a net value the nations may already be prepared by the caller, and clearing
    // the world would lose them.
    if (net == 0 && !name) clearworld(1);
    maybeexecutemods();
    char work[100] = "";
    if (name) {
        mystrcpy(gamename, name, sizeof gamename);
        mystrcpy(work, name, sizeof work);
    }
    EM2GI();
    if (highestunit >= MAXUNITS) fatalerror("cng: bad highestunit");

    int r = 0, P = 0, gnumber = 0;
    for (;;) {
        // The map.
        cngmapfile[0] = cngpicture[0] = cngmapfolder[0] = 0;
        bigmap[activeplane].outdated = 1;
        r = choosegamemap(name ? name : "", cngmapfile, cngpicture, cngmapfolder);
        if (r <= 0) return 0;
        dbg("after choosemap (%d) '%s' [wrap %d %d]\n", r, cngmapfile, settings.hwrap, settings.vwrap);
        // A chosen map is loaded at once, as its province count is needed for P; a random one (r
        // is 2) gets its count in generatemaps, once the players are known.
        if (r != 2) {
            clearlands(1);
            std::snprintf(bigmap[activeplane].imagepath, BIGMAPPATHLEN, "%s/%s", cngmapfolder, cngpicture);
            plane[activeplane].wrap = uint8_t(mapwrap);
            if (!settings.textonly) CreateMapTextures();
            if (!FindCapitals("", cngpicture)) fatal("%s", maperror);
            P = highestland;
        }
        choosename(name, net, work);

        // -1 means no limit, which is how a random map keeps them.
        maxseaplayers = maxlandplayers = -1;
        if (r == 2) {
            // Packed as generatemaps unpacks it: vwrap 1 with hwrap 0 gives 2.
            plane[0].wrap = uint8_t(2 * settings.vwrap + settings.hwrap);
        } else {
            mapmust(ParseMapFile(gamename, cngmapfile, mp_terrain, 0));
            mapmust(ParseMapFile(gamename, cngmapfile, mp_players, 0));
            countstartlands();
        }
        dbg("maxlandplayers %d, maxseaplayers %d\n", maxlandplayers, maxseaplayers);

        // Era and participants.
        bool done = false;
        while (!done) {
            const int era = settings.newgameera > 0 ? settings.newgameera : chooseera(1);
            // No era chosen leaves this loop with done still false, so the outer loop starts again
            // at the map choice.
            if (era <= 0) break;
            gameinfo.era = int16_t(era);
            for (int pass = 0;; pass++) {
                counts c;
                if (pass > MAXPASSES) {
                    c = countplayers();
                    hostack(4);
                    fatal("Number of players (%d %d) exceeding max value for map (%d %d)", c.players - c.sea, c.sea,
                          maxlandplayers, maxseaplayers);
                }
                if (!name) {
                    highestparticipant = -1;
                    const int ok = newlords(era);
                    s2k(era, maxlandplayers, maxseaplayers);
                    // Leaving the participants screen goes back one step, to the era.
                    if (ok <= 0) break;
                }
                c = countplayers();
                // With room for 3 sea players and 4 chosen, the pass is repeated; with no name
                // given that shows the participants screen again.
                if (maxseaplayers >= 0 && maxseaplayers < c.sea) {
                    boxmsg("Too many underwater players for this map");
                    continue;
                }
                if (maxlandplayers >= 0 && maxlandplayers < c.players - c.sea) {
                    boxmsg("Too many land players for this map");
                    continue;
                }
                if (c.players == 0) {
                    hostack(3);
                    fatalerror("no players");
                }
                sethoststatus("Creating new game");
                if (net) {
                    cdtt();
                } else {
                    designpretenders(era);
                    newgameinfo(c.humans, c.players);
                }
                // Backing out of the game settings returns to the participants, and that pass
                // counts towards MAXPASSES too.
                if (!settings.textonly && !net && !choosegameinfo(2)) continue;
                done = true;
                break;
            }
        }
        if (done) break;
    }
    // Counted afresh, because the counts inside the loop ended with it.
    const counts c = countplayers();
    // Everything the game is made of is drawn from here on. The screens
    // before draw as much as a player makes them (a random god, a random
    // nation, the window's own frames), so both generators start again from
    // the run-to-run door as at the program's start: the screens then make
    // the very game the batch road makes of the same choices.
    initrnd();
    initgamernd();
    // The order of the draws from here on decides the game: a new draw put between these steps
    // would change what the same choices produce.
    gnumber = seamrand();
    gameinfo.gameseed = drawgameseed();
    cngtimes.opening = msince(t0);

    // The maps.
    t0 = clock::now();
    creatinggame = 1;
    sethoststatus("Generating new game");
    // The generated map files are written into this folder, so it has to exist before generatemaps
    // runs.
    mkdirsf("%s/%s", savepath, gamename);
    char cavepic[300] = "", cavemap[300] = "";
    int caves = 0;
    generatemaps(r, c.players, c.humans, c.sea, &P, cavepic, cavemap, &caves);
    cngtimes.maps = msince(t0);

    // The world.
    t0 = clock::now();
    if (!settings.textonly) startprogress("Creating World", 0, 0);
    buildworld(caves, cavepic, cavemap);
    // Run a second time because the caves and The Void have raised highestland since the call
    // inside buildworld.
    droplinksbeyond(highestland);
    cngtimes.world = msince(t0);
    t0 = clock::now();
    placethrones();
    showprogress("");
    cngtimes.thrones = msince(t0);

    t0 = clock::now();
    sethoststatus("Finding suitable start positions");
    if (findallstartpos() <= 0) {
        hostack(4);
        fatalerror("Failed to find good start positions");
    }
    cngtimes.startpos = msince(t0);

    t0 = clock::now();
    setupnations();
    cngtimes.nations = msince(t0);

    t0 = clock::now();
    cheatcheck();
    rle();
    showprogress("");
    // About nine games in ten get a mercenary template of their era.
    if (rndn(100) < 90) pickmerctempl(gameinfo.era, 0);
    showprogress("");
    cngtimes.cheat = msince(t0);

    t0 = clock::now();
    dbg("update stats\n");
    turn = 0;
    updateendstats(0);
    bugtrap(3, "new game created");
    cngtimes.check = msince(t0);

    t0 = clock::now();
    // The files come last, so that they hold the messages of cheatcheck, the mercenaries and the
    // statistics made above.
    writefiles(gnumber);
    cngtimes.files = msince(t0);

    const cngsteps &k = cngtimes;
    dbg("cng steps (ms): opening %.0f, maps %.0f, world %.0f, thrones %.0f, startpos %.0f, nations %.0f, "
        "cheat %.0f, check %.0f, files %.0f\n",
        k.opening, k.maps, k.world, k.thrones, k.startpos, k.nations, k.cheat, k.check, k.files);
    sethoststatus("");
    endprogress();
    // The caller's buffer must hold 100 bytes, the size of gamename.
    if (out) mystrcpy(out, gamename, 100);
    creatinggame = 0;
    return 1;
}
