#include "net/framehooks.h"

#include "net/client/client.h"
#include "net/server/server.h"
#include "screens/network/clientscreens.h"
#include "net/workshop/workshop.h"

void runworkshopcallbacks() { runsteamcallbacks(); }

// A server waiting for participants answers them between frames.
void pollsetupserver()
{
    if (serversetup()) playercon();
}

// A game client keeps its game information coming while a turn is played,
// and draws its strip over the turn.
void netframepoll(int ms) { tcpclientpoll(ms); }
void setupstatusoverlay() { drawnetinfo(); }
// Home of network play: no lobby is active.
void lobbystatusoverlay() {}
