/*
 * Answers 0 or an empty text and changes nothing; itemgemcost leaves both outputs unwritten.
 */
#include "world/xpitem.h"


int addxp(int, int)
{
    return 0;
}

void setsiteknown(int, int, int)
{
    
}

void clearsiteknown(int, int, int)
{
    
}

int itemgemcost(int, int *, int *)
{
    return 0;
}

const char * dmgflagtext(uint64_t)
{
    return "";
}

void itemsprcallback(int, int, int)
{
    
}

void waitnokey()
{
    
}
