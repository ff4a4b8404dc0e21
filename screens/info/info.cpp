#include "screens/info/info.h"

#include "screens/homes/homes.h"

int viewnations(int)
{
    homebox("Nation Overview", "The nation's provinces and commanders will be listed here.");
    return 0;
}

void viewgold(int) { homebox("Gold", "Where the nation's gold comes from and goes will be shown here."); }

int viewmagicitems(int)
{
    homebox("Magic Item Overview", "The magic items the nation's commanders carry will be listed here.");
    return 0;
}

void viewincome(int) { homebox("Income", "The income of each province will be listed here."); }

void enchbox(int) { homebox("Enchantment", "The enchantment in force and its caster will be shown here."); }
