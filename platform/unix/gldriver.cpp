#include "platform/unix/gldriver.h"

int (*problemdriverhook)(const char *vendor, const char *renderer, const char *version) = nullptr;

int problemdriver(const char *vendor, const char *renderer, const char *version)
{
    if (problemdriverhook) return problemdriverhook(vendor, renderer, version) ? 1 : 0;
    // The Mesa and vendor drivers of this platform that the game has met
    // draw its screens properly; none is on the list.
    return 0;
}
