// The turn screen's codes that open the other screens of the turn and give
// orders beyond moving: one table of code ranges, each with the routine that
// acts on it. A row without a routine only draws the frame again, until the
// screen behind it is built.
#pragma once

using turnaction = void (*)(int code);

struct turncoderow {
    int lo, hi;       // the codes (negatives listed as their own rows)
    turnaction act;   // null: nothing yet
};

// The rows; lookups take the first that holds the code.
extern turncoderow turncodes[];
extern const int turncodecount;

// The row's routine for the code: 1 when the table knew the code (whether
// or not it acted), 0 when no row holds it.
int runturncode(int code);
