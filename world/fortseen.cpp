#include "world/fortseen.h"

#include "world/land.h"

// Until the illusion rules exist every nation sees the true fort.
int fortlevelseen(int nat, int lnr)
{
    (void)nat;
    if (lnr < 0 || lnr >= MAXLAND)
        return 0;
    return land[lnr].fortnr;
}
