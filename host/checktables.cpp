/*
 * The table check has an empty body, so a call returns at once.
 */
#include "host/checktables.h"

void checktables() {}
