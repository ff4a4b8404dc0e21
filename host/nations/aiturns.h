// The computer players' decisions of the month, in this process or, with
// --multiai, in child processes that hand back their orders as order-file
// bodies.
#pragma once

void host_ai();

// 1: with --multiai, the plain road of one child of the host per computer
// nation instead of the lanes (each a child of the host that makes a child
// for each nation it takes); both hand in the same orders. The variable
// VRN6_MULTIAIPLAIN sets it for a run of the program.
extern int multiaiplain;
