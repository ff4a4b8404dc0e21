// The compiled-in name lists and fixed personal names, read by the name
// functions when they fill their tables.
#pragma once

constexpr int BUILTINNAMELISTS = 67;  // lists 0..66

// Names in a compiled-in list, and the i-th of them (null past the end).
int builtinnamecount(int list);
const char *builtinname(int list, int i);

struct builtinfixed {
    int mnr;
    const char *name;
};
int builtinfixedcount();
const builtinfixed &builtinfixedname(int i);
