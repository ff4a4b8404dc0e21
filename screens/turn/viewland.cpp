// The turn screen. Home: until the screen itself is built, opening a turn
// leaves it at once with nothing changed, so the turn loop and its order
// file can already be driven.
#include "screens/turn/viewland.h"

#include "runtime/log.h"
#include "runtime/exit.h"

void viewland(int firstprov, int nation, int replays, const char *gamename, int turnnbr, int gamenbr, int openmsgs,
              unsigned turnkey)
{
    fatalif(nation < 0 || nation > 499, "viewland: bad player");
    (void)firstprov, (void)replays, (void)gamename, (void)gamenbr, (void)openmsgs, (void)turnkey;
    dbg("viewland: home, nation %d turn %d\n", nation, turnnbr);
}
