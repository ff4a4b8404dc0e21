// What a phase home does: it logs its name as every phase does when it
// starts, and nothing else.
#pragma once

#include "runtime/log.h"

inline void phasehome(const char *name) { dbg2("host: %s\n", name); }
