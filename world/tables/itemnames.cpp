#include "world/tables/itemnames.h"

// The item table comes with the magic rules; until then no item has a name.
const char *itemname(int)
{
    return "";
}
