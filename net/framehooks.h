// What the network side does once a frame: the workshop plug-in's
// callbacks, the game-setup server's step, the lobby's poll and the status
// strips they draw over the GUI. The network parts come with network play;
// until then they do nothing.
#pragma once

void runworkshopcallbacks();
void pollsetupserver();
void netframepoll(int ms);
void setupstatusoverlay();
void lobbystatusoverlay();
