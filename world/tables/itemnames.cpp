/*
 * Turns an item number into its name, checking the range first.
 */
#include "world/tables/itemnames.h"

#include "world/tables/item.h"

const char *itemname(int inr)
{
    if (inr < 0 || inr >= MAXITEMS) return "";
    return item[inr].name;
}
