#include "host/horrors.h"

// Home of least behaviour until the host's horror rules land: no horror.
int randhorror(int, int, int, int *attacks)
{
    if (attacks) *attacks = 0;
    return -1;
}
