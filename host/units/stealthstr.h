// How well a commander's army stays hidden.
#pragma once

// Stealth strength of the commander's army; *invisible (may be null) is 1
// when the whole army is invisible.
int stealthstr(int cnr, int *invisible);
