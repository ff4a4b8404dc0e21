// Rivers (river borders carved into the height field), bridges where the
// river between two provinces is narrow, and the tunnels between
// neighbouring caves of a cave plane.
#pragma once

void CreateRivers(int rivers, int progress);
int riverscore(int a, int b);
void dr(int a, int b);
void makebridges(int progress);
int nborcrossing(int a, int b, int *x, int *y);
// The bridge decorations of the generator plane's bridge borders, placed
// when a plane's picture is painted again from its recipe.
void drawbridges(int progress);
void connectcaves(int a, int b);
void cavepath(float x0, float y0, float x1, float y1, float height, float width, float len, int p, int q);
void cavesegment(float x0, float y0, float x1, float y1, float height, float width, int p, int q);
void cavedisc(int x, int y, int radius, float height, int owner);
