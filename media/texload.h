// Textures from image files and the GL render modes the drawing code switches
// between. The picture loader proper comes with the image code; until then no
// image file is read, so every texture name answered here is 0 and callers
// draw plain coloured quads or skip the picture.
#pragma once

// GL texture name of the image, halved until it fits the largest texture
// size; 0 when the file cannot be read.
unsigned CreateMaxTexture(const char *file, int alphamode, int brightness, int repeat);
// The background loader's form for the 2D particle textures: 0 until the image
// is loaded, then its texture name.
unsigned bgload(const char *file, int alphamode, int brightness, int repeat, int maxsize);
// Binds the texture (0 switches texturing off, -1 keeps the bound one) and
// sets blending, depth writes and culling by the mode code (-1 keeps it).
void setrendermode(int texture, int mode);

// Trilinear minification for the textures created from now on (1 on, 0 off);
// a caller may change it around one creation.
extern int textrilinear;
