/*
 * Reads a spell's name or effect number, with neutral answers outside the table.
 */
#include "world/tables/spellnames.h"

#include "world/tables/spell.h"

const char *spellname(int snr)
{
    if (snr < 0 || snr >= MAXSPELLS) return "";
    return spell[snr].name;
}

int spelleffect(int snr)
{
    if (snr < 0 || snr >= MAXSPELLS) return 0;
    return spell[snr].effect;
}
