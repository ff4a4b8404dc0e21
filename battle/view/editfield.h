// The encounter-map editor's work on the battlefield: the chosen ground tile
// and terrain monster, raising and lowering the ground, marking squares,
// laying tiles, placing and clearing terrain objects and emptying the field.
// The editor's keys and windows call these; they build no box.
#pragma once

// The editor's choice, kept for the run: a ground tile or a terrain
// monster, -1 none; choosing one clears the other.
struct editchoicerec {
    int tile;
    int mon;
};
extern editchoicerec editchoice;

void choosetile(int tile);
void choosemon(int mnr);

// Raises (or lowers, with a negative step) the ground of the world cell
// nearest the ground point (wx, wz); the height it was given.
float editraise(float wx, float wz, float step);
// Toggles flag bits of a battlefield square; 0 off the field.
int edittoggle(int x, int y, int bits);
// The square's scene role 0..15, its other flags kept; 0 off the field.
int editrole(int x, int y, int role);
// Flags 0 and the square's first terrain object killed; 0 off the field.
int editclearsquare(int x, int y);
// A terrain object of the type, owned by the battlefield-object nation, on
// the square; 1 placed, 0 not (logged).
int editplaceobject(int mnr, int x, int y);
// Lays the tile on the world cell, recolours the 3 x 3 cells around it with
// the battle province's terrain and marks their ground for rebuilding.
void editlaytile(int wx, int wy, int tile);
// Kills every living unit.
void killallunits();
// The battlefield square under the ground point (wx, wz): 1 with (x, y)
// when it lies on the field, else 0 with -1, -1.
int cursorsquare(float wx, float wz, int *x, int *y);
