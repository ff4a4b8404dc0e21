/*
 * Hands the choice of an auto-searching commander's next province to findsearchland unchanged.
 */
#include "host/autosearch.h"

#include "host/provinces/landzero.h"

int autosearchtarget(int cnr, int tries, int mode)
{
    return findsearchland(cnr, tries, mode);
}
