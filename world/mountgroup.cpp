/*
 * Answers as if no unit belonged to a mount group: lookups of a member or mount give -1, tests and
 * flags give 0, and the setters do nothing. Only randgroupmbr hands back the unit it was given.
 */
#include "world/mountgroup.h"

int mountgroupmbr(int, int) { return -1; }
int randgroupmbr(int unr, int) { return unr; }
int ismount(int) { return 0; }
int isrider(int) { return 0; }
int ismounted(int) { return 0; }
int ridermount(int) { return -1; }
int groupmount(int) { return -1; }
int groupriders(int) { return 0; }
int nextgroupmbr(int) { return -1; }
int samegroup(int, int) { return 0; }
void setgrouphome(int, int) {}
void setgroupsquad(int, int) {}
uint64_t mountitemflags(int) { return 0; }
uint64_t mountitemflags2(int) { return 0; }
int squadgroupsum(int) { return 0; }
int squadcount(int key) { return key == -1 ? -1 : 0; }
