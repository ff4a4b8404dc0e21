#include "battle/engine/battlefield.h"

battlefieldrec battlefield;
int highestbatunit = -1;
int highestbatspell = -1;
int nvcr = 0;
uint8_t batrunning = 0;
