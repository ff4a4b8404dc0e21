/*
 * Passes graph knowledge gained by one nation on to its whole team through setgraphknow.
 */
#include "screens/teamgraphs.h"

#include "screens/scoregraphs.h"
#include "world/nations/nationteams.h"
#include "world/nations/kingdom.h"

void setteamgraphknow(int nation, int of, int turn, int group)
{
    for (int n = 5; n < MAXNATIONS; n++)
        if (n == nation || sameteam(n, nation)) setgraphknow(n, of, turn, group);
}
