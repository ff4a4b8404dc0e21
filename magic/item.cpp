/*
 * Gives the item functions fixed answers: lookups share row 0 whatever the number, setters store
 * nothing, and no row is an end.
 */
#include "magic/item.h"

// Least behaviour until the rules are filled in.
itemrec & itemrow(int)
{
    return item[0];
}

void resetitems()
{
}

bool isitemend(int)
{
    return false;
}

void setitemend(int)
{
}

void clearitem(int)
{
}

void setitemname(int, std::string_view)
{
}

void setitemtype(int, int, int)
{
}

int setitemattr(int, ukey, int64_t)
{
    return 0;
}

int additemattr(int, ukey, int64_t)
{
    return 0;
}

itemrec item[MAXITEMS];
