// The unit box's summons area: the creatures a type brings to every battle,
// told in a tooltip and drawn beside the grid of its values.
#pragma once

// "Has 2d6 ... and 1 ... at his side at the start of each battle." for the
// type into out (size bytes): the number of groups named; 0 and an empty
// text for a type that brings none.
int battlestarttext(int mnr, char *out, int size);
// Draws the summoned groups and the unit itself in the area (x, y, w, h).
void battlestartdraw(float x, float y, float w, float h, int unr);
// The groups of a type as drawn: sprite counts and summoned types, at most
// max of them; the number stored.
struct summonsgroup {
    int mnr, n, occurrence;
};
int summonsgroups(int mnr, summonsgroup *out, int max);
