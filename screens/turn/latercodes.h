// The turn screen's codes that open the other screens of the turn and give
// orders beyond moving: one table of code ranges, each with the routine that
// acts on it. A row without a routine only draws the frame again, until the
// screen behind it is built.
#pragma once

using turnaction = void (*)(int code);

// What lies behind a screen opened from the turn screen: the map dimmed,
// or, for the screens of the nation's treasures and research, the map fading
// out over a nebula of no nation's colours.
enum class turnbg { none = 0, dimmed = 8, faded = 11 };

struct turncoderow {
    int lo, hi;       // the codes (negatives listed as their own rows)
    turnaction act;   // null: nothing yet
};

// The rows; lookups take the first that holds the code.
extern turncoderow turncodes[];
extern const int turncodecount;

// What the code's screen is shown over; none for a code that opens no
// screen.
turnbg turnbackground(int code);

// The row's routine for the code, over its background: 1 when the table
// knew the code (whether or not it acted), 0 when no row holds it.
int runturncode(int code);
