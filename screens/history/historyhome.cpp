/*
 * Puts up one fixed box through homebox and returns when it is left.
 */
#include "screens/history/history.h"

#include "screens/homes/homes.h"

void playhistory() { homebox("History", "The war will be replayed on the map here, month by month."); }
