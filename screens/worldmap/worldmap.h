// The world map on the screen: the active plane's picture tiles, the
// overlay over them and the tints of world-wide enchantments, the map labels,
// and the small picture of a whole map in the map-info screen.
#pragma once

// Draws the active plane's tiles (wrap -1 takes the plane's own) centred on
// picture point (mx, my) at the zoom, clipped to the rectangle and the view.
void drawbigmap(int wrap, float mx, float my, float zoom, float cx, float cy, float cw, float ch, float brightness,
                float alpha);
// The picture, the overlay and the tints in the map view.
void drawworldmap(float mx, float my, float zoom, float brightness, float alpha);
// The whole active picture fitted into the rectangle.
void mapinfopreview(float x, float y, float w, float h);
// The labels of the active plane.
void drawmaplabels();
