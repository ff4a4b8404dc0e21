/*
 * Gives bugtrap0 an empty body, so a call checks nothing.
 */
#include "host/bugtrap.h"

void bugtrap0(int) {}
