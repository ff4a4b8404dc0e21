/*
 * Holds the preferences, their defaults written twice alike, and two null hooks.
 */
#include "world/game/prefs.h"

uiprefs prefs = {0, -1, "/steamworkshop", 10, 1, 1, 0, 0, 0, 0, 1, 0};

void resetprefs()
{
    prefs = uiprefs{0, -1, "/steamworkshop", 10, 1, 1, 0, 0, 0, 0, 1, 0};
}

void (*saveprefs)() = nullptr;
int (*benchmarkhook)() = nullptr;
