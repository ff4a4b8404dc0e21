/*
 * Both functions ignore their arguments; newmsg always answers -1.
 */
#include "screens/newmsg.h"

int newmsg(int, int, int, int) { return -1; }
void t2msg(int, const char *, ...) {}
