/*
 * Answers 0 to both message calls and leaves the report's outputs untouched.
 */
#include "screens/scoutmsg.h"


int sctmsg(int, int)
{
    return 0;
}

int sctmsg2(int, int)
{
    return 0;
}

void scoutreport(int, int *, int *, int *, int *, int *)
{
    
}
