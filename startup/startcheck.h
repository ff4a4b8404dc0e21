// Checks the start-up makes before it trusts the program's own data.
#pragma once

#include <cstdint>

#include "runtime/rng.h"

// Ends the program with "<where>: corrupt randtab" when the generator table
// is damaged (its first number 0): every rule draw and every game file's
// checksum read it, so nothing could be trusted after that.
void checkrandtab(const char *where, const uint32_t *tab = randtab.data());
