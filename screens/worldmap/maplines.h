// Lines on the world map: arrows between provinces, dotted lines of marks,
// lines of sparkles, and the movement arrows of the nation whose turn is
// played. Each is made of gui areas (or screen particles) of this frame.
#pragma once

// One arrow sprite of sheet 28 between two screen points (map screen, y
// down). A negative sprite draws no highlight; a stamp (ms the order was
// given) grows an order of the last 10 seconds and lights it up.
void drawarrow(int sprite, int stamp, float x1, float y1, float x2, float y2, float width, float gap, float r,
               float g, float b, float a);
// Sprite of sheet 27 at a picture point and its wrap copies.
void drawmark(int sprite, float px, float py, float size, const float colour[4]);
// An arrow from a to b (a negative number is that province's gate point),
// one for each wrap copy of a, to the copy of b nearest it.
void drawlandline(int a, int b, int sprite, int stamp, const float colour[4], float width, float gap);
// Marks from a's marker toward b (or a's gate point when b lies on another
// plane), colour b in the middle of the line.
void drawpathline(int a, int b, int sprite, int step, const float ca[4], const float cb[4]);
// Marks between two provinces, the colour passing from c0 to c1.
void drawprovdots(int a, int b, int sprite, int step, const float c0[4], const float c1[4]);
// Screen particles along the line between two provinces.
void drawsparkline(int a, int b, float la, float lb, float spread, float fourth, float sizebase, float sixth,
                   int kind, const float c0[4], const float c1[4]);
// The arrow table of the turn, drawn for this frame of ms milliseconds.
void drawmovearrows(int framems);
