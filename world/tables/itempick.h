// Items by name and random items of a construction level, for the starting
// gear of commanders and the items of new games.
#pragma once

// The item of that name (1..1999, any case), 0 when none.
int itemname2nr(const char *name);
// A random item in use of the construction class (-1 any) that no nation
// keeps to itself; 0 when none.
int randitem(int cls);
// A random item of the construction level (-1 any) and item type (-1 any)
// whose value of the key (when key is not 0) lies in low..high; items
// marked as never random are left out. 0 when none.
int randitem2(int level, int key, int low, int high, int type);
