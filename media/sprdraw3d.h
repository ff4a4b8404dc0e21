// Drawing one sprite as an upright quad in the 3D world.
#pragma once

// The quad lies in the plane z, from x - w/2 to x + w/2 and from y to y + h,
// in the current GL colour. A file number above 37 is fatal ("bad sprite
// filenbr"). Until the sprite store draws pictures, the quad is untextured.
void d3ds(int file, int number, int variant, float x, float y, float z, float w, float h);
