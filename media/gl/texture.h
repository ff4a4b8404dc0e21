// GL textures and render states: the render-mode switch every drawing calls
// before it draws, and the texture makers that turn pictures, picture files
// and sprites into GL textures (shrunk to the driver's limit, in the chosen
// pixel depth, with the colour of transparent texels bled in from their
// neighbours, with mipmaps). Main thread only.
#pragma once

#include <cstdint>

// Texture settings read by every maker that takes no explicit value.
extern int texmipmaps;    // 0 none, 1 built by the GL utility library, 2 own chain
extern int texminfilt;    // 0 nearest, else linear
extern int texmagfilt;
extern int textrilinear;  // with mipmaps: between levels
extern int texdepth;      // 0 full channels; 1..9 compressed when offered, else 16-bit; 10 and up 16-bit

// Size of the picture the last file maker loaded, before any halving.
extern int lastimgw, lastimgh;
// The texture last bound (0 texturing off) and the render mode last set (-1 none).
extern int curtexture, currendermode;
// The tint of the silhouette effect of sprite textures.
extern uint8_t sprtint[3];

// Binds tex (0 texturing off, -1 keeps) and sets render mode mode (-1 keeps):
// only what changes reaches GL.
void setrendermode(int tex, int mode);
void setrendermode2(int tex, int mode);
int getcurtexture();
// Forgets the cached render state (the context was rebuilt).
void resetrenderstate();
// Does nothing: the particle and sprite drawing call it around textured drawing.
void texhook();

// The core maker: a texture of w x h RGBA32 pixels (bottom row first), 0 when
// none was made. May change the colour of transparent texels in place.
unsigned rgba2tex(int w, int h, uint8_t *pixels, int alpha, int repeat, int mipmaps, int minfilt, int magfilt,
                  int trilinear, int depth);
unsigned rgba2tex_def(int w, int h, uint8_t *pixels, int alpha, int repeat);
// Picture files: alpha when the pixel mode is not 0; brightness in percent.
unsigned CreateTexture2(const char *path, int mode, int brightness, int repeat, int mipmaps, int minfilt, int magfilt,
                        int trilinear, int depth);
unsigned CreateMaxTexture(const char *path, int mode, int brightness, int repeat);
// Halved until both sides fit max (no limit at 0 or below).
unsigned CreateMaxTexture2(const char *path, int mode, int brightness, int repeat, int max);
// RGB24 pixels with a colour key (keymode 1 black, 2 grey 128, 3 dark, 4 grey 64).
unsigned rgb2t(int w, int h, const uint8_t *rgb, int keymode, int repeat);
unsigned rgb2tex(int w, int h, const uint8_t *rgb, int repeat, int mipmaps, int minfilt, int magfilt, int trilinear,
                 int depth);
// RGBA4444 pixels (red in the top nibble, alpha in the bottom one): halved
// by taking every other texel, transparent texels bled whenever alpha is
// set, 16-bit or compressed formats.
unsigned r4444tex(int w, int h, uint16_t *pixels4444, int alpha, int repeat, int mipmaps, int minfilt, int magfilt,
                  int trilinear, int depth);
void bleed4444(int w, int h, uint16_t *pixels4444);
// Brings the part (x, y, rw, rh) of tex, made by r4444tex from a w x h
// picture with no mipmaps asked, up to date with pixels: that part and the
// texels around it that its colours bleed into are made again as r4444tex
// makes them and replaced in place. 0 when the texture cannot be changed in
// place (a picture above maxtexsize, mipmaps, compression, no such call):
// then it is to be made anew.
int r4444update(unsigned tex, int w, int h, const uint16_t *pixels, int x, int y, int rw, int rh, int alpha, int depth);
int tex4444format(int alpha, int depth);
// Sprite nr of a loaded sprite file.
unsigned cst(const uint8_t *file, int nr, int mode, int effect, int brightness, int repeat);
// Textures for the first min(count, max) sprites of a file: the count.
int cstfile(const char *path, unsigned *ids, int max, int mode, int effect, int brightness);
// The colour bleed on its own.
void bleedrgba(int w, int h, uint8_t *pixels);
void deletetex(unsigned tex);

// The internal format rgba2tex chooses and the one it logged, for the tests.
int texformat(int alpha, int depth);
const char *texformatname(int format);
