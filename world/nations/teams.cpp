#include "world/nations/teams.h"

#include "world/nations/kingdom.h"

int teamleader(int nat)
{
    if (nat < 5 || nat >= MAXNATIONS) return nat;
    return kingdom[nat].nationnr;
}
