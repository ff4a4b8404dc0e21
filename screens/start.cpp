#include "screens/start.h"

#include "runtime/log.h"
#include "startup/settings.h"

void start()
{
    dbg("start: gamename '%s' textonly %d\n", settings.gamename, settings.textonly);
}
