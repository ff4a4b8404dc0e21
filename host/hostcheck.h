// The whole-world consistency check the host step runs after each phase
// and around every battle, with the phase's tag.
#pragma once

void worldcheck(int depth, const char *tag);
