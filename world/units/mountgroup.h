// Mount groups: a rider (the master) and the mounts and companions listed in
// its `mount` entries. Member 0 is the master, members 1..4 the list.
#pragma once

#include <cstdint>

int mountgroupmbr(int unr, int n);
// The member a blow of the given reach strikes (999: no reach given).
int randgroupmbr(int unr, int reach);
int ismount(int unr);
int isrider(int unr);
int ismounted(int unr);
// The mount a master rides, -1 none.
int ridermount(int unr);
// The first mount in the unit's own list, -1 none.
int groupmount(int unr);
int groupriders(int unr);
int nextgroupmbr(int unr);
int samegroup(int a, int b);
void setgrouphome(int unr, int value);
void setgroupsquad(int unr, int value);
// Takes the unit, and every living member of its mount group, out of its
// squad. 0 for a negative unit, else 1.
int removesingleunit(int unr);
// Flag words a commander's items lend to its mount.
uint64_t mountitemflags(int unr);
uint64_t mountitemflags2(int unr);
// Size sum and count of a squad's standing groups.
int squadgroupsum(int key);
int squadcount(int key);
