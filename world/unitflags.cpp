/*
 * Answers each flag word as 0, so a bit test on it finds nothing set.
 */
#include "world/unitflags.h"

uint64_t getunitflags(int)
{
    return 0;
}

uint64_t getunitflags2(int)
{
    return 0;
}

uint64_t getunitflags3(int)
{
    return 0;
}

uint64_t getunitflags_raw(int)
{
    return 0;
}

uint64_t getunitflags2_raw(int)
{
    return 0;
}
