#include "net/framehooks.h"

// Homes of network play: no server, lobby or plug-in is active.
void runworkshopcallbacks() {}
void pollsetupserver() {}
void netframepoll(int) {}
void setupstatusoverlay() {}
void lobbystatusoverlay() {}
