// Until recruiting is built, the turn screen's recruit and defence codes
// open a box that says what will be there.
#include "screens/recruit/recruit.h"

#include "runtime/exit.h"
#include "screens/homes/homes.h"

void buildarmy(int lnr, int nation)
{
    fatalif(lnr < 0 || nation < 0, "buildarmy: bad lnr");
    homebox("Recruitment", "The commanders and units this province can recruit will be listed here.");
}

void buydef(int, int)
{
    homebox("Province Defence", "The province's defence will be raised here, paid in gold.");
}
