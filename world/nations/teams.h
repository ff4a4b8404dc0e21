// Team leaders: the nation whose team a nation plays on.
#pragma once

#include "world/nations/kingdom.h"

// The kingdom's team number for playable nations; nations 0..4 lead
// themselves.
inline int teamleader(int nat)
{
    if (nat < 5 || nat >= MAXNATIONS) return nat;
    return kingdom[nat].nationnr;
}
