// The banner before a watched battle: who attacks whom, and where.
#pragma once

// The banner's text into out.
void getreadytext(int defender, int attacker, int spec, int farkill, char *out, int size);
// The banner's areas for one frame.
void getreadybanner(const char *text);
// Shows the banner while the camera settles: 0 the player does not watch,
// 1 the battle starts, 2 it starts paused. 1 at once for a battle not shown
// or fought in the test arena.
int getreadymessage_window(int defender, int attacker, int spec, int farkill);
