#include "net/workshop.h"

int workshopstarted = 0;

// Loading the plug-in comes with the workshop; until then there is never
// anything to shut down.
void workshop_deinit()
{
    if (!workshopstarted) return;
    workshopstarted = 0;
}
