// Textures from image files and the GL render modes the drawing code switches
// between. The picture loader proper comes with the image code; until then no
// image file is read, so every texture name answered here is 0 and callers
// draw plain coloured quads or skip the picture.
#pragma once

#include <cstdint>

// GL texture name of the image, halved until it fits the largest texture
// size; 0 when the file cannot be read.
unsigned CreateMaxTexture(const char *file, int alphamode, int brightness, int repeat);
// A texture from an RGBA32 picture (bottom row first). Textures come with
// the window; until then every call hands back a new made-up non-zero name,
// so that the code that asks for textures can run and be tested.
unsigned rgba2tex(int w, int h, const uint8_t *pixels, int alpha, int repeat, int mipmaps, int minfilt, int magfilt,
                  int trilinear, int depth);
// Pixel size of the last picture made into a texture.
extern int lastimgw, lastimgh;
// Binds the texture (0 switches texturing off, -1 keeps the bound one) and
// sets blending, depth writes and culling by the mode code (-1 keeps it).
void setrendermode(int texture, int mode);

// Trilinear minification for the textures created from now on (1 on, 0 off);
// a caller may change it around one creation.
extern int textrilinear;
