#include "gui/boxmsg.h"

// Least behaviour until the rules are filled in.
void boxmsg(const char *, ...) {}
