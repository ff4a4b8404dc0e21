/*
 * Stops the program on a null table or one starting with 0.
 */
#include "startup/startcheck.h"

#include "runtime/exit.h"

void checkrandtab(const char *where, const uint32_t *tab)
{
    if (tab && tab[0] != 0) return;
    fatal("%s: corrupt randtab", where);
}
