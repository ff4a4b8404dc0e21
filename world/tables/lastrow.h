// The last row a scan of a world table looks at: the highest slot in use,
// never past the table's end (a loaded file may claim more than fits).
#pragma once

#include <algorithm>

#include "world/provinces/land.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

inline int lastunit() { return std::min(highestunit, MAXUNITS - 1); }
inline int lastcom() { return std::min(highestcom, MAXCOMS - 1); }
inline int lastland() { return std::min(highestland, MAXLAND - 1); }
inline int lastench() { return std::min(highestench, MAXENCH - 1); }
