// Moving the world map by keys, game pad and mouse, once per frame, scaled
// by the frame time so that it moves alike at any frame rate.
#pragma once

// Player choices of the map's mouse handling.
struct mapmouseprefs {
    int wheelzoom = 1;  // the wheel zooms the map
    int leftdrag = 1;   // the left button drags the map
};
extern mapmouseprefs mapprefs;

// Keys and pad for t seconds; 1 when the view moved or zoomed.
int scrollmapkeys(float t);
// Wheel, drag and edge scrolling for t seconds; mode -1 forgets the wheel
// and buttons of earlier frames. 1 when the view moved or zoomed.
int scrollmapmouse(float t, int mode);
