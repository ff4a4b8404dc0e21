// The workshop plug-in's life as the rest of the program sees it.
#pragma once

// 1 once the plug-in has been loaded and its steam_init succeeded.
extern int workshopstarted;

// Calls the plug-in's steam_deinit once if the plug-in was started; later
// calls do nothing.
void workshop_deinit();
