#include "screens/unitdump.h"

// Least behaviour until the rules are filled in.
void dumpunit(int) {}
void ustatbox(int) {}
void showmonstats(int, int, int) {}
