#include "gamefiles/landio.h"

void put_land(int, int, int, FILE *) {}
void get_land(int, FILE *, int) {}
