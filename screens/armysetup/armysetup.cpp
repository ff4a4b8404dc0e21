#include "screens/armysetup/armysetup.h"

#include "screens/homes/homes.h"

void pkn(int, int, int, int, int)
{
    homebox("Army Setup", "The armies' squads, formations and battle orders will be set here.");
}
