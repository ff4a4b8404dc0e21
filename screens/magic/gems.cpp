#include "screens/magic/gems.h"

#include "screens/homes/homes.h"

void viewgems(int) { homebox("Magic Gems", "The gem treasury, alchemy and empowerment will be here."); }

int PoolGems(int, int, int)
{
    homebox("Pool Gems", "The gems commanders carry will be put into the treasury here.");
    return 0;
}

void alch(int, int) { homebox("Alchemy", "Gems will be turned into pearls, gold or gems of other paths here."); }

int train(int, int)
{
    homebox("Empowerment", "Gems will be spent here to raise the commander's magic paths.");
    return 1;
}
