#include "units/conditions.h"

#include "world/units/unit.h"

int itemstolab = 0;

// The decay of temporary conditions comes with the host's healing phase;
// until then nothing changes and no number is drawn.
void decayconditions(int unr)
{
    if (unr < 0 || unr >= MAXUNITS)
        return;
}
