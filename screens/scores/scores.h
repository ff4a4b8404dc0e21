// The score graphs: one line per nation over the recorded months, one
// category at a time, limited to what the viewer has learnt of each nation.
#pragma once

// The Scoregraphs screen for the viewer's nation; -1 shows every nation's
// whole graph (the end of the game).
void viewscoregraphs(int viewer);

// The graph of the screen's current category in the rectangle (a custom-draw
// item: x, y its lower left corner, y upwards) as the viewer may see it.
void drawscoregraph(float x, float y, float w, float h, int viewer);

// The top of the graph's scale for the viewer and category: the highest
// value drawn, never below the category's minimum, with the victory target
// where the game is won by that category.
int scoregraphtop(int viewer, int category);
// The nations drawn, highest last value first, into order (room for 500):
// their count.
int scoregraphorder(int viewer, int category, int *order);
