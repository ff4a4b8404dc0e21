// Sprites drawn flat over a virtual-screen rectangle.
#pragma once

// Draws the sprite over (x, y, w, h) in the current colour; flip -1 mirrors
// it. The sprite pictures come with the media on the window; until then
// nothing is drawn.
void dsa(int file, int number, int variant, float x, float y, float w, float h, int flip, int scale);
