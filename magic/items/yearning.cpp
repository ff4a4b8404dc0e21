/*
 * Passes on the number of yearning sources as the yearning strength, unchanged.
 */
#include "magic/items/yearning.h"

#include "magic/items/itemspells.h"

int yearningstrength() { return yearningsources(); }
