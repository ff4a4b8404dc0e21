#include "magic/spells/ritualclass.h"

// The spell table carries no ritual classes yet: no ritual counts as a
// remote strike until it does.
int ritualclass(int)
{
    return 0;
}
