/*
 * Answers the questions of game creation from the command line's settings or from standard input.
 * The map choice clears the map globals, then yields either a random map's name or a listed map
 * that it parses at once; the game-info defaults turn the options and the player count into the
 * gameinfo record. The team step at the end links disciples to pretenders and needs the
 * controllers and team wishes already filled in.
 */
#include "newgame/create/cnghomes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/reports/hostack.h"
#include "map/list/maplist.h"
#include "map/reader/mapfile.h"
#include "newgame/create/participants.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/strutil.h"
#include "startup/folders.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr const char *RANDNAMES[4] = {"__smallrandommap", "__mediumrandommap", "__largerandommap",
                                      "__enormousrandommap"};

// End of input gives 0 and a line without a leading number gives -1, so callers can treat anything
// below 1 as no answer.
int readnumber(const char *prompt)
{
    std::printf("%s\n", prompt);
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin)) return 0;
    int v = 0;
    return std::sscanf(line, "%d", &v) == 1 ? v : -1;
}

}  // namespace

// Home of the map choice until the map list's chooser lands: the command
// line's preselections and the text list.
int choosegamemaphome(const char *game, char *mapfile, char *picture, char *folder)
{
    dbg("choosemap\n");
    // Cleared on every call, before any map is parsed, so nothing from an earlier choice carries
    // over into this one.
    mapindependents = -1;
    mapfeatures = -1;
    nohomelandnames = 0;
    mapfile[0] = picture[0] = folder[0] = 0;
    for (int &s : specstart) s = 0;
    findmaps(game, 0, 0);
    // A number that fits no entry, such as 3 or 999, asks again; after 101 rounds the program
    // gives up instead of looping forever on bad input.
    for (int tries = 0; tries <= 100; tries++) {
        int choice = 0;
        if (settings.mapfile[0]) {
            choice = -1;
            // The file name must match exactly, and with duplicates the last entry wins because
            // the search runs on to the end.
            for (int k = 0; k <= highestmapfile; k++)
                if (maplist[k].image[0] && std::strcmp(maplist[k].file, settings.mapfile) == 0) choice = 1000 + k;
            dbg("Map preselction '%s' %d\n", settings.mapfile, choice);
            if (choice < 0) {
                hostack(4);
                fatalerror("Map specified by --mapfile was not found");
            }
        } else if (settings.randmap >= 1) {
            // The requested size picks one of three classes: 12 gives choice 5 (small), 13 to 17
            // give 6 (medium), 18 and above give 7 (large).
            choice = settings.randmap <= 12 ? 5 : settings.randmap <= 17 ? 6 : 7;
            dbg("Map preselection random %d\n", settings.randmap);
        } else {
            std::printf("--------------\n5 <small random map>\n6 <medium random map>\n7 <large random map>\n");
            for (int k = 0; k <= highestmapfile; k++) {
                if (!maplist[k].image[0]) continue;
                std::printf(maplist[k].scenario ? "%d * %s\n" : "%d %s\n", 1000 + k, maplist[k].title);
            }
            std::printf("1 Cancel\n");
            choice = readnumber("Choose map number");
            if (choice == 1) return 0;
        }
        // End of input and unreadable text land here and count as a cancel.
        if (choice <= 0) return 0;
        if (choice >= 5 && choice <= 8) {
            // Choice 8, the enormous map, is accepted although the menu does not print it. Picture
            // and folder stay empty for a random map, and the result 2 tells the caller that no
            // map file was parsed.
            std::snprintf(mapfile, MAPTEXTLEN, "%s", RANDNAMES[choice - 5]);
            dbg("randommap exit 2, mapname %s\n", mapfile);
            return 2;
        }
        if (choice >= 1000 && choice - 1000 <= highestmapfile) {
            const mapfilerec &m = maplist[choice - 1000];
            std::snprintf(mapfile, MAPTEXTLEN, "%s", m.file);
            std::snprintf(picture, MAPTEXTLEN, "%s", m.image);
            rtrim(picture);
            std::snprintf(folder, MAPTEXTLEN, "%s", m.folder);
            std::snprintf(maptitle, sizeof maptitle, "%s", m.title);
            mapdescription[0] = 0;
            mapmust(ParseMapFile("__choosemap", mapfile, mp_players, 0));
            return 1;
        }
    }
    fatalerror("map selection failed");
    return 0;
}

int chooseerahome(int withcancel)
{
    std::printf("Select Era\n1 Early Age\n2 Middle Age\n3 Late Age\n");
    if (withcancel) std::printf("4 Cancel\n");
    const int v = readnumber("Choose era");
    // Cancel, end of input and any number outside 1..3 all come back as 0, whether or not the
    // cancel line was shown.
    return v >= 1 && v <= 3 ? v : 0;
}

// Home of the game-info defaults until the settings of a new game land.
void setgameinfohome(int mode, int players)
{
    const progsettings &s = settings;
    gameinfo.gameflags = 0;
    // One draw fills the high half and the other the low half: draws of 1 and 2 give 0x10002, or
    // 65538.
    gameinfo.gameseed = int32_t((uint32_t(rnd(65535)) << 16) ^ uint32_t(rnd(65535)));
    gameinfo.gmode = 2;
    // A positive option wins; otherwise one human (mode 1) gets rare events, 2, and other modes
    // get common ones, 1.
    gameinfo.eventfreq = uint8_t(s.eventrarity > 0 ? s.eventrarity : mode == 1 ? 2 : 1);
    if (s.teamgame) gameinfo.gameflags |= 0x80;
    if (s.randres) gameinfo.gameflags |= 0x800;
    if (s.nocheatdet) gameinfo.gameflags |= 0x20;
    if (s.startpos == 1) gameinfo.gameflags |= 0x100;
    if (s.startpos == 2) gameinfo.gameflags |= 0x2000;
    gameinfo.indepstr = uint8_t(s.indepstr);
    gameinfo.research = uint8_t(s.research);
    gameinfo.startprov = uint8_t(s.startprov);
    gameinfo.globslots = uint8_t(s.globals);
    gameinfo.hofsize = uint8_t(s.hofsize);
    gameinfo.mercslots = uint8_t(s.mercsize);
    // An option of 0 is a real choice; only a negative one falls back to the era's default, so
    // gameinfo.era must be set before this call.
    gameinfo.sitefreq = uint8_t(s.magicsites >= 0 ? s.magicsites
                                : gameinfo.era == 1 ? 65 : gameinfo.era == 3 ? 45 : 55);
    gameinfo.resmult[0] = int16_t(s.richness);
    gameinfo.resmult[1] = int16_t(s.resources);
    gameinfo.resmult[2] = int16_t(s.supplies);
    gameinfo.resmult4 = int16_t(s.recruitment);
    gameinfo.victory = 6;
    // Ten players get 7 first-level thrones, 1 second-level throne and 7 points to win; two
    // players get 3, 0 and 3.
    gameinfo.thrones[0] = uint8_t(std::clamp(players, 3, 7));
    gameinfo.thrones[1] = uint8_t(players / 8);
    gameinfo.thrones[2] = 0;
    gameinfo.victoryval = int16_t(std::clamp(players, 3, 7));
    // One positive option replaces all three counts, so options 0, 4, 0 leave no first-level
    // thrones.
    if (s.thrones[0] > 0 || s.thrones[1] > 0 || s.thrones[2] > 0)
        for (int i = 0; i < 3; i++) gameinfo.thrones[i] = uint8_t(s.thrones[i]);
    if (s.requiredap > 0) gameinfo.victoryval = int16_t(s.requiredap);
    gameinfo.cataclysm = int16_t(std::max(0, s.cataclysm));
    // Must follow the throne victory set above, which it overrides; the throne counts stay in the
    // record.
    if (s.conqall) gameinfo.victory = 0;
    gameinfo.yearning = int16_t(s.yearning);
}

int newlords(int era)
{
    dbg("newlords %d: the participants screen needs the window\n", era);
    return 0;
}

void designpretenders(int era)
{
    dbg("designpretenders %d: the design screens need the window\n", era);
}

int choosegameinfo(int mode)
{
    dbg("choosegameinfo %d: the Game Settings screen needs the window\n", mode);
    return 1;
}

int confirmdeletegame(const char *game, const char *question)
{
    // With no old game of that name there is nothing to ask, so creation goes on.
    if (!fileexistsf("%s/%s", savepath, game)) return 1;
    std::printf("%s\n", question);
    return readnumber("1 Delete the old game, 0 Cancel") == 1;
}

int askgamename(const char *prompt, char *buf, int n)
{
    std::printf("%s\n", prompt);
    std::fflush(stdout);
    // fgets needs room for a character and the terminator. An empty line still counts as an answer
    // and gives an empty name.
    if (n < 2 || !std::fgets(buf, n, stdin)) return 0;
    buf[std::strcspn(buf, "\r\n")] = 0;
    return 1;
}

void boxmsghome(const char *text)
{
    std::printf("%s\n", text);
    dbg("%s\n", text);
}

void cdtt()
{
    // Indexed by team, hence the limit of 31; -1 marks a team with no pretender seen yet. If a
    // team has two pretenders, the higher nation number stays.
    int god[32];
    for (int &g : god) g = -1;
    for (int n = 5; n < MAXNATIONS; n++) {
        if (kingdom[n].controller == 0 || newteam[n] <= 0 || newdisciple[n] != 0) continue;
        if (newteam[n] > 31) fatalerror("cdtt");
        god[newteam[n]] = n;
    }
    // Runs only after the table is complete, since a disciple can come before its pretender in
    // nation order.
    for (int n = 5; n < MAXNATIONS; n++) {
        if (kingdom[n].controller == 0 || newteam[n] <= 0 || newdisciple[n] == 0) continue;
        if (newteam[n] > 31) fatalerror("cdtt");
        if (god[newteam[n]] < 0) fatal("no god for team %d", newteam[n]);
        kingdom[n].nationnr = int16_t(god[newteam[n]]);
    }
}
