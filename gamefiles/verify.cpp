#include "gamefiles/verify.h"

void verifygame(const char *) {}
