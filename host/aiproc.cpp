#include "host/aiproc.h"

int aiprocmode = 0;
int aiproc[aiprocnations] = {};
