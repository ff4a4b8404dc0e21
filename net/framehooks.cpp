#include "net/framehooks.h"

#include "net/client/client.h"
#include "net/server/server.h"
#include "screens/lobby/lobbyscreens.h"
#include "screens/network/clientscreens.h"
#include "net/lobbyclient/lobbyplay.h"
#include "net/workshop/workshop.h"

void runworkshopcallbacks() { runsteamcallbacks(); }

// A server waiting for participants answers them between frames.
void pollsetupserver()
{
    if (serversetup()) playercon();
}

// A game client keeps its game information coming while a turn is played,
// and draws its strip over the turn; a lobby turn polls the lobby instead.
void netframepoll(int ms)
{
    if (cl().playmode == 2) checknetwork(ms);
    else tcpclientpoll(ms);
}
void setupstatusoverlay() { drawnetinfo(); }
void lobbystatusoverlay() { lobbyoverlay(); }
