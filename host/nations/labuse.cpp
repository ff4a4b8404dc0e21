/*
 * Adds the gems spent, when positive, to the running count labusecount.
 */
#include "host/nations/labuse.h"

#include "host/nations/startturn.h"

void hgu(int cnr, int path, int gems, int spell)
{
    (void)cnr;
    (void)path;
    (void)spell;
    if (gems > 0) labusecount += gems;
}
