/*
 * Keeps an epithet table whose first row is "end"; the queries all answer 0.
 */
#include "world/epithet.h"

epitetrec epitet[EPITETCAP] = {{"end", {}, {}}};
int16_t epitetused[EPITETCAP];
int16_t epitetgroup[EPITETGROUPS];

void setepitets() {}
void allepitets() {}
int getepitet(int, int) { return 0; }
int epitetok(int, int, int) { return 0; }
int epitetimp(int) { return 0; }
