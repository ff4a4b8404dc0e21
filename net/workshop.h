// The workshop plug-in's life as the rest of the program sees it.
#pragma once

#include "mods/wsitems.h"  // workshopstarted, the item list the plug-in fills

// Loads the workshop plug-in and starts it; on failure the workshop stays
// off (logged only).
void startsteam();

// Calls the plug-in's steam_deinit once if the plug-in was started; later
// calls do nothing.
void workshop_deinit();
