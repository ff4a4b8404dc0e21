#include "net/tcpquery.h"

#include <cstdio>

#include "world/game/settings.h"

// The packet layer arrives with network play; until then the query says so
// plainly instead of pretending the server answered.
int tcpc()
{
    std::fprintf(stderr, "Could not query %s:%d: network play is not available in this build\n",
                 settings.ipadr, settings.port);
    return 0;
}
