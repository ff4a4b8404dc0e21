/*
 * Defines the site and poptypedef tables beside functions that neither read nor change them. The
 * adding functions and the name lookup return -1, the other int functions 0.
 */
#include "world/sites.h"

// Least behaviour until the rules are filled in.
void resetsites()
{
}

void setsiteend(int)
{
}

void clearsite(int)
{
}

void setsitename(int, std::string_view)
{
}

int setsiteattr(int, nkey, int64_t, int)
{
    return 0;
}

int addfeatnr(int, int, int)
{
    return -1;
}

int addfeatname(int, const char *)
{
    return -1;
}

int addsiteat(int, int, int)
{
    return -1;
}

int removesite(int, int)
{
    return 0;
}

int revealsite(int, int)
{
    return 0;
}

int sitename2nr(const char *)
{
    return -1;
}

void updthronebits(int)
{
}

int gf2(int, nkey, int, int, int, int)
{
    return 0;
}

int landsiteattr(int, nkey, int, int)
{
    return 0;
}

int gf3(int, nkey, int, int, int, int, int)
{
    return 0;
}

int fndf(int, nkey, int64_t, int)
{
    return 0;
}

int indepknownsites(int)
{
    return 0;
}

siterec site[MAXSITES];
int lastsitefound = -1;
// Static storage, so all entries are zero until something writes them.
int32_t poptypedef[MAXPOPTYPES][POPTYPEATTRS][2];
