// The turn screen's codes that open the other screens of the turn and give
// orders beyond moving: one table of code ranges, each with the routine that
// acts on it and the background its screen is shown over. A row without a
// routine only draws the frame again, until the screen behind it is built.
#pragma once

using turnaction = void (*)(int code);

// What lies behind a screen opened from the turn screen: the map dimmed,
// or, for the screens of the nation's treasures and research, the map fading
// out over a nebula of no nation's colours.
enum class turnbg { none = 0, dimmed = 8, faded = 11 };

struct turncoderow {
    int lo, hi;       // the codes (negatives listed as their own rows)
    turnaction act;   // null: nothing yet
    turnbg bg = turnbg::none;  // none: the code opens no screen
};

// The rows; lookups take the first that holds the code.
extern turncoderow turncodes[];
extern const int turncodecount;

// The row's routine for the code, over the row's background: 1 when the
// table knew the code (whether or not it acted), 0 when no row holds it.
int runturncode(int code);
