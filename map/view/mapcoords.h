// Where provinces stand on the screen and which province stands under a
// screen point, on the active plane with its wraparound; the view's limits;
// the point inside a province where its gateway icons stand.
#pragma once

// Picture point to screen and back, by the view of mapview.h.
void M2S(float px, float py, float *sx, float *sy);
void S2M(float sx, float sy, float *px, float *py);
// Screen position of the province's marker, or for -n of its gate point
// (placed a little below it, where the gateway icon sits). |n| above 1988
// stops the program ("L2Sx: bad lnr").
void L2S(int n, float *sx, float *sy);
float L2Sx(int n);
float L2Sy(int n);
// The coordinate of the marker's wrap copy nearest the screen point; 0 when
// no copy lies within 9999.
float L2Snearx(int n, float sx, float sy);
float L2Sneary(int n, float sx, float sy);
// The province under the screen point from the border image (wrap: 1
// horizontal, 2 vertical), -1 outside or without a plane.
int S2L(float sx, float sy, int wrap);
// The province of the active plane whose marker lies nearest on screen, -1
// when the plane has none.
int S2Lnear(float sx, float sy, int wrap);
// The point of province n where its gateway icons stand (0, 0 when none);
// found once and kept until freegatepoints.
void gatepoint(int n, int *x, int *y);
void freegatepoints();
// 1 when the active plane's picture at that centre and zoom covers the
// whole virtual screen.
int mapcoversscreen(float x, float y, float zoom);
// Wraps or holds the view's centre within the active picture.
void clampmapcentre();
// Holds the zoom within the screen-fitting minimum and 4.
void clampmapzoom();
// The active plane's picture size and wrap (1 horizontal, 2 vertical).
int mappicw();
int mappich();
int planewrap();
