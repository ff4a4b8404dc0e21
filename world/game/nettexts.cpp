/*
 * Storage for three per-nation text tables, all empty at load.
 */
#include "world/game/nettexts.h"

char netplayer[500][NETTEXTLEN];
char netstatus[500][NETTEXTLEN];
char netnote[500][NETTEXTLEN];
