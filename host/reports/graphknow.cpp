/*
 * Extends a right to see graphs to a whole team by calling setgraphknow for the nation and each
 * teammate numbered 5 or higher.
 */
#include "host/reports/graphknow.h"

#include "runtime/exit.h"
#include "host/reports/scoregraphs.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"

void setteamgraphknow(int nation, int other, int turn, int group)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "setteamgraphknow: bad nation");
    for (int n = 5; n < MAXNATIONS; n++)
        if (n == nation || sameteam(n, nation)) setgraphknow(n, other, turn, group);
}
