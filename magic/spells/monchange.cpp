/*
 * Monster changes and charms that leave units as they are.
 */
#include "magic/spells/monchange.h"

int setunitmonster(int, int, int) { return 0; }
void charmentiregroup(int, int) {}
int charmunit(int, int, int, int) { return 0; }
