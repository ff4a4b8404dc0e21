/*
 * Answers site queries with fixed results: siteattrnth hands back the caller's default, and both
 * landhas functions also reset the shared lastsiteslot to -1.
 */
#include "world/sitelookup.h"

// Least behaviour until the rules are filled in.
int lastsiteslot = -1;
int siteattr(int, nkey) { return 0; }
int siteattrnth(int, nkey, int def, int) { return def; }
int sitehasattr(int, nkey, int) { return 0; }
int landhassite(int, int, int, int, int) { lastsiteslot = -1; return 0; }
int landhasthrone(int) { lastsiteslot = -1; return 0; }
int getsiteknown(int, int, int) { return 0; }
int worldsiteattr(nkey, int, int) { return 0; }
int randlandwithattr(nkey, int, int) { return -1; }
