/*
 * Sends each question of game creation through a function pointer when one is hung, and otherwise
 * gives a fixed answer or asks on standard input. The pointers are tested on every call, so a
 * screen must be hung before its question comes. cdtt asks nothing: it reads controllers, team
 * wishes and disciple marks, which must be filled in first, and rewrites the disciples' nation
 * numbers.
 */
#include "newgame/create/cngasks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "newgame/create/gameinfo.h"
#include "newgame/create/participants.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/strutil.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/tables/worldrecs.h"

namespace {

// Gives 0 at end of input and -1 for a line that does not start with a number; the caller here
// accepts only 1, so both refuse.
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

void newgameinfo(int humans, int players)
{
    setgameinfo(humans > 1 ? GI_MANYHUMANS : GI_ONEHUMAN, players);
}

int (*newlordsdoor)(int) = nullptr;
void (*designpretendersdoor)(int) = nullptr;
int (*choosegameinfodoor)(int) = nullptr;

int newlords(int era)
{
    if (newlordsdoor) return newlordsdoor(era);
    dbg("newlords %d: the participants screen needs the window\n", era);
    return 0;
}

void designpretenders(int era)
{
    if (designpretendersdoor) {
        designpretendersdoor(era);
        return;
    }
    dbg("designpretenders %d: the design screens need the window\n", era);
}

int choosegameinfo(int mode)
{
    if (choosegameinfodoor) return choosegameinfodoor(mode);
    dbg("choosegameinfo %d: the Game Settings screen needs the window\n", mode);
    return 1;
}

int (*deletegamedialog)(const char *, const char *) = nullptr;

int confirmdeletegame(const char *game, const char *question)
{
    // A failed deletion (-1) also becomes 0, so a caller testing for nonzero does not go on.
    if (deletegamedialog) return deletegamedialog(game, question) == 1;
    if (!fileexistsf("%s/%s", savepath, game)) return 1;
    std::printf("%s\n", question);
    return readnumber("1 Delete the old game, 0 Cancel") == 1;
}

int (*askgamenamedoor)(const char *, char *, int) = nullptr;

int askgamename(const char *prompt, char *buf, int n)
{
    if (askgamenamedoor) return askgamenamedoor(prompt, buf, n);
    std::printf("%s\n", prompt);
    std::fflush(stdout);
    if (n < 2 || !std::fgets(buf, n, stdin)) return 0;
    buf[std::strcspn(buf, "\r\n")] = 0;
    return 1;
}

void cdtt()
{
    // Pretenders are gathered before any disciple is linked, because a disciple may have the lower
    // number: with nation 12 as pretender of team 2 and nation 7 its disciple, kingdom[7].nationnr
    // becomes 12.
    int god[32];
    for (int &g : god) g = -1;
    for (int n = 5; n < MAXNATIONS; n++) {
        if (kingdom[n].controller == 0 || newteam[n] <= 0 || newdisciple[n] != 0) continue;
        if (newteam[n] > 31) fatalerror("cdtt");
        god[newteam[n]] = n;
    }
    for (int n = 5; n < MAXNATIONS; n++) {
        if (kingdom[n].controller == 0 || newteam[n] <= 0 || newdisciple[n] == 0) continue;
        if (newteam[n] > 31) fatalerror("cdtt");
        if (god[newteam[n]] < 0) fatal("no god for team %d", newteam[n]);
        kingdom[n].nationnr = int16_t(god[newteam[n]]);
    }
}
