#include "world/nations/disciple.h"

#include "world/nations/kingdom.h"

int isdisciple(int nation)
{
    // The nation may come from an order argument: a number past the table
    // is simply no disciple.
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    return kingdom[nation].nationnr != nation;
}
