/*
 * Puts both population tables into their empty state, at program start and again on each later
 * call.
 */
#include "world/provinces/poptypes.h"

#include <cstring>

int32_t poptype[MAXPOPTYPES][POPRECS];

namespace {
const int poptypes_ready = (resetpoptypes(), 1);
}

void resetpoptypes()
{
    std::memset(poptype, 0, sizeof poptype);
    for (auto &p : poptype) {
        p[0] = -2;
        p[1] = -1;
    }
    std::memset(poptypedef, 0, sizeof poptypedef);
}
