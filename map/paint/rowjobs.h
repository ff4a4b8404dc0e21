// The row jobs of a map picture: each paints the rows first..last of the
// generator's picture and is run either by a map work thread (progress 0)
// or, with the work threads off, by its phase driver on the calling thread.
#pragma once

// The base colour of every owned pixel from the tiled ground pictures.
void height2colrows(int progress, int first, int last);
// Marks border pixels (2) and the pixels within the border width of them
// (1) in bordhere.
void markborderrows(int first, int last);
// Draws the marked borders as soft lines: the top colour with top set, else
// the ground or sea border colour.
void DB2(int progress, int top, int first, int last);
// Scatters the dirt circles of the rows, drawing from the noise cursor given.
void dirtcirclerows(int progress, int cursor, int first, int last);
// Darkens every pixel by the noise table: row y starts at the table index
// rowstart[y] (the driver's draws, one a row).
void dirtnoiserows(int progress, int first, int last);
// The fade values of the rows: 255 on known land, discs spread into the
// unknown land around it.
void fadeunknownrows(int first, int last);
// The fade values of the rows become the pixels' alpha.
void applyfaderows(int first, int last);
// Fills the odd columns and rows of the fade values between the even ones.
void smoothfade(int first, int last);

// The starting index of each row of the noise pass, drawn by Dirtify.
extern int *dirtrowstart;

// Registers the row functions as the job types of the map work queue.
void registerpaintjobs();
