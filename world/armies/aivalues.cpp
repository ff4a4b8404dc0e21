#include "world/armies/aivalues.h"

#include "world/provinces/land.h"
#include "world/nations/nationteams.h"
#include "world/units/unit.h"

// Until the computer players' judgement lands, every unit weighs the same.
int unitstr(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    return 5;
}

// Until the computer players keep their hostility values, a province held
// by a playable nation off the team is a plain threat and never a grave one.
int landthreat(int nat, int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const int o = land[lnr].owner, f = land[lnr].fortowner;
    if (o < 5 && f < 5) return 0;
    if (sameteam(o, nat) && sameteam(f, nat)) return 0;
    return 1;
}
