// Workshop start and the subscribed items.
#pragma once

// Loads the workshop plug-in and starts it; on failure the workshop stays
// off (logged only).
void startsteam();
// Records which subscribed items are installed maps and mods; nothing when
// the plug-in is off.
void findworkshopitems();
// Subscribed items found by the last findworkshopitems.
int workshopitemcount();
