// The recruitment progress a province carries from month to month beside
// its two queues (the `recval` words), and the host's value the queue reset
// may clear.
#pragma once

#include <cstdint>

#include "world/provinces/land.h"

enum recval : int {
    rv_unitpoints = 0,  // recruitment points carried for the unit queue
    rv_compoints = 1,   // commander points carried
    rv_comres = 2,      // resources carried for the commander queue
    rv_unitres = 3,     // resources carried for the unit queue
    rv_comholy = 4,     // holy points carried for the commander queue
    rv_unitholy = 5,    // holy points carried for the unit queue
};

// The progress words of each queue.
inline constexpr int comqueuevals[] = {rv_compoints, rv_comres, rv_comholy};
inline constexpr int unitqueuevals[] = {rv_unitpoints, rv_unitres, rv_unitholy};

// A 32-bit value of the host step that emptying the queues may clear.
inline int32_t &recqueuehostval(int lnr)
{
    return land[lnr].lint2;
}
