/*
 * Four battle queries that answer 0 whatever they are asked.
 */
#include "battle/batvalues.h"

int inbattle() { return 0; }
int harassment(int) { return 0; }
int unitsqterr(int) { return 0; }
int64_t battleattrtotal(int, ukey, int) { return 0; }
