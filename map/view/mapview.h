// The world map as the frame loop draws and moves it behind the turn screen
// and the information screens. The map view comes with the world map's
// screens; until then no map is loaded, nothing is drawn and nothing moves.
#pragma once

struct mapviewrec {
    float x, y;    // position
    float zoom;
    int loaded;    // a world map is loaded
    int request;   // the map asks for its view rectangle to be set
};
extern mapviewrec mapviewstate;

void setmapview(float x0, float y0, float x1, float y1);
// Draws the map at that position and zoom, dimmed and faded; nothing when
// fade is not above 0.
void createoverlaytex(float x, float y, float zoom, float dim, float fade);
// 1 when the map covers the whole virtual screen.
int mapcovers(float x, float y, float zoom);
void drawmaplabels();
void animmaplabels(float seconds);
void maptimer(int ms);
// mode -1 resets the motion state; else wheel, drag and edge scrolling for
// t seconds. 1 when the view moved.
int mapmotion(float t, int mode);
// Scrolling by the held keys; 1 when the view moved.
int mapkeyscroll(float t);
