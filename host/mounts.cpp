/*
 * Does nothing: linkmounts_if leaves the unit's group as it stands.
 */
#include "host/mounts.h"


void linkmounts_if(int)
{
    
}
