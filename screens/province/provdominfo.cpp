// The province's dominion screen. Home: shows nothing until the screen is
// built; callers may already open it.
#include "screens/province/provdominfo.h"

#include "runtime/log.h"

void provdominfo(int nation, int prov, int mode)
{
    dbg("provdominfo %d %d\n", nation, prov);
    (void)mode;
}
