/*
 * Each function opens a titled box with one fixed sentence through homebox and ignores its
 * arguments.
 */
#include "screens/reports/replays.h"

#include "screens/homes/homes.h"

void viewvcrs(int, int, int, const char *)
{
    homebox("Battle Replays", "The battles of this province will be chosen for replay here.");
}

void viewvcrreports(int, int, int, const char *)
{
    homebox("Battle Reports", "The reports of this province's battles will be read here.");
}
