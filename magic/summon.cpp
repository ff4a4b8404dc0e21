#include "magic/summon.h"

int getsummonmnr(int, int, int, int code, int *work)
{
    if (work) *work = 0;
    return code >= 0 ? code : -1;
}
int summoncode(int, int, int code) { return code >= 100 ? code : -1; }
int randfoul(int) { return -1; }
int randbeast(int, int) { return -1; }
int longdeadtype(int, int) { return -1; }
int risendeadtype(int) { return -1; }
int ghoultype(int, int) { return -1; }
int soullesstype(int, int, int, int, int) { return -1; }
