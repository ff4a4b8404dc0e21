#include "magic/spell.h"

// Least behaviour until the rules are filled in.
void resetspells()
{
}

void setspellend(int)
{
}

bool isspellend(int)
{
    return false;
}

void clearspell(int)
{
}

void setspellname(int, std::string_view)
{
}

int setspellattr(int, ukey, int64_t)
{
    return 0;
}

int64_t spellattr(int, ukey)
{
    return 0;
}

int ench2spell(int)
{
    return -1;
}

spellrec spell[MAXSPELLS];
