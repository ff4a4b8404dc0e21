#include "gamefiles/crc.h"

int readcrc = 0;

int calccrc(const uint8_t *, int64_t, int) { return 0; }
int addcrc(const char *) { return 0; }
int checkcrc(const char *) { return 0; }
