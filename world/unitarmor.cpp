/*
 * Answers armour queries with neutral constants and reads no unit data. Numbers come back as 0,
 * armorattrdef returns the caller's own default, and armorlocname gives the text "nil".
 */
#include "world/unitarmor.h"

// The out pointers are optional. One that is not null is set to 0, so the caller never reads an
// unset value.
int getarmor(int, int, int *cond, int *item) { if (cond) *cond = 0; if (item) *item = 0; return 0; }
int armorencsum(int, int) { return 0; }
int locprot(int, int) { return 0; }
int getnatprot(int, uint64_t) { return 0; }
int getprot(int, uint64_t) { return 0; }
int getprot2(int, int, int *head, int *body) { if (head) *head = 0; if (body) *body = 0; return 0; }
int getprothead(int, uint64_t) { return 0; }
int getprotavg(int, uint64_t) { return 0; }
int hasshld(int) { return 0; }
int getshlddef(int) { return 0; }
int getshldprt(int, int *magic) { if (magic) *magic = 0; return 0; }
int getshldprt2(int) { return 0; }
int armorheadprot(int) { return 0; }
int armorbodyprot(int) { return 0; }
int armorshieldprot(int) { return 0; }
const char *armorlocname(int) { return "nil"; }
int armorattr(int, ukey) { return 0; }
int armorattrdef(int, ukey, int def) { return def; }
int monarmorattr(int, ukey) { return 0; }
void setarmorattr(int, ukey, int) {}
int armormovepen(int) { return 0; }
