// Small drawers that lists of other screens share: a row of nations' flags
// and a row of the on-screen unit list.
#pragma once

// One flag item for every nation whose value is not 0, side by side from x
// in steps of step on the current line. The tooltip is the nation's name and
// epithet ("(rebate)" after it for values 2..99, dimmed for values below 2);
// nations from 136 on, which only mods add, show "Mod nation". The item's
// id is firstid + the nation when firstid is 0 or more, else 0.
void drawnationflags(const int *values, float x, float step, int firstid);

// Drawing callback of the on-screen unit list (the rows boxmonbutton
// registers): the row's creature from the unit sprites, its text when it
// has one, and its count when that is not 0. A row the list does not hold
// draws nothing.
void unitrowdraw(float x, float y, float w, float h, int row);
