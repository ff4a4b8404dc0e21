#include "host/hostack.h"

int hosting = 0;

// Writing the acknowledgement files comes with the host step.
void hostack(int) {}
