#include "net/framehooks.h"

#include "net/server/server.h"
#include "net/workshop/workshop.h"

void runworkshopcallbacks() { runsteamcallbacks(); }

// A server waiting for participants answers them between frames.
void pollsetupserver()
{
    if (serversetup()) playercon();
}

// Homes of network play: no client or lobby is active.
void netframepoll(int) {}
void setupstatusoverlay() {}
void lobbystatusoverlay() {}
