#include "screens/recruit/mercs.h"

#include "screens/homes/homes.h"

void hiremercs(int, int)
{
    homebox("Mercenaries", "The mercenary bands for hire and the bids on them will be listed here.");
}
