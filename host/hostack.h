// Host acknowledgement files and the host step's in-progress flag.
#pragma once

extern int hosting;  // non-zero while a host step runs

void hostack(int kind);
