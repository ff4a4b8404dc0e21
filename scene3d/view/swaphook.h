// The window's buffer swap, for the 3D world's own off-screen renders (the
// model snapshots): the window fills it when it opens and clears it when it
// closes, so nothing here reaches up into the window layer.
#pragma once

extern void (*sceneswap)();

// Swaps the window's buffers when a window is open; nothing otherwise.
void swapscene();
