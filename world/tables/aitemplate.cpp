/*
 * Holds the template table and cuts it back to the built-in rows.
 */
#include "world/tables/aitemplate.h"

#include <cstring>

aitemplaterec aitemplate[AITEMPLATES];
int haitemplate = -1;
int aitemplatebase = -1;

void clearaitemplates()
{
    // With a base of -1 this is 0, and the whole table is wiped.
    const int keep = aitemplatebase + 1;
    std::memset(aitemplate + keep, 0, sizeof aitemplate[0] * static_cast<size_t>(AITEMPLATES - keep));
    haitemplate = aitemplatebase;
}
