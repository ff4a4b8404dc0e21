#include "screens/treasury/treasury.h"

#include "screens/homes/homes.h"

void viewresearch(int)
{
    homebox("Research", "The schools of magic, their research levels and the research queue will be shown here.");
}

int viewmit(int, int, int)
{
    homebox("Magic Items", "The items kept in the laboratory will be shown and forged here.");
    return -1;
}

void viewchronicle(int, int)
{
    homebox("Chronicle", "The chronicle of the nation's deeds will be told here.");
}

void forge(int, int, int, int, int)
{
    homebox("Forge Magic Item", "The items this mage can forge and their gem costs will be listed here.");
}
