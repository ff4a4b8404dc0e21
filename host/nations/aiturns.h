// The computer players' decisions of the month, in this process or, with
// --multiai, in child processes that hand back their orders as order-file
// bodies.
#pragma once

void host_ai();
