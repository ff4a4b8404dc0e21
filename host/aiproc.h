// Computer players run as child processes during the host step (Unix-like
// builds, --multiai). The host step records each child here so that a fatal
// end of the parent does not leave them running.
#pragma once

constexpr int aiprocnations = 500;

// Non-zero while the host step has computer players out in child processes.
extern int aiprocmode;
// Process id of each nation's computer-player child; 0 when none runs. On
// the lanes of the multi-process mode the slots from nation 5 on hold the
// lanes, whose own children end with them.
extern int aiproc[aiprocnations];
