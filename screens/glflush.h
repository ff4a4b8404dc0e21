// Every GL object the game holds, freed before a display change and made
// again after it; the main menu does the same when it starts.
#pragma once

// Frees every texture, display list and GPU buffer the graphics layers hold.
void flushopengl();
// Makes them again under the new context state; objects that are made on
// first use (terrain chunks, tree lists, the cloud picture) come back at
// their next draw.
void reloadopengl();
// How many times each ran, for the display-change tests.
extern int glflushes, glreloads;
