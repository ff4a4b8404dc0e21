#include "net/framehooks.h"

#include "net/workshop/workshop.h"

void runworkshopcallbacks() { runsteamcallbacks(); }

// Homes of network play: no server or lobby is active.
void pollsetupserver() {}
void netframepoll(int) {}
void setupstatusoverlay() {}
void lobbystatusoverlay() {}
