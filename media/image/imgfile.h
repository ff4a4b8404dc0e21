// Image files: tga (raw and run-length, 24 and 32 bits), SGI (verbatim and
// run-length, 3 and 4 channels) and png read into RGBA32 images; jpeg files
// only measured; tga, SGI and png written.
//
// Every loader gives the picture's bottom row first (the order GL textures
// expect) and applies a pixel mode on the way in; an image with its own
// transparency keeps it and gets only the mode's colour part. The tga and png
// writers write row 0 as the file's top row, the SGI writer as its bottom
// row. Loaders and writers keep no state and run on any thread.
//
// Files come from players and mods: every read is bounded by the data's
// length, a cut or corrupt file gives null with a log line, and a size the
// file cannot hold is refused before any pixel block is allocated.
#pragma once

#include <cstdint>

// Format codes of imgfiletype.
constexpr int IMG_MISSING = -999;
constexpr int IMG_PNG = 100;
constexpr int IMG_JPEG = 300;

// Loaders: a new block (free with myfree) or null.
uint8_t *loadimg(const char *name, int *w, int *h, int mode);
uint8_t *loadtga(const char *name, int *w, int *h, int mode);
uint8_t *loadsgi32(const char *name, int *w, int *h, int mode);
uint8_t *pngfile2rgba32(const char *name, int *w, int *h, int mode);
// 16-bit pixels: RGB565, or RGB555 with rgb15; dither as pack16.
uint16_t *loadtga16(const char *name, int *w, int *h, int dither, int rgb15);
uint16_t *loadimg16(const char *name, int *w, int *h, int dither);

// Decoders of a whole file held in memory.
// Type code (2, 10, 3202, 3210) or -1; pixels: the first pixel byte,
// bottomfirst: 1 when the descriptor's bit 0x20 is clear.
int tgainfo(const uint8_t *data, long long len, int *w, int *h, const uint8_t **pixels, int *bottomfirst);
// dst holds w x h pixels: a code of at least 0 (0 for a 32-bit file that is
// opaque everywhere), or -1.
int tga2rgba32(const uint8_t *data, long long len, uint8_t *dst, int mode, int *w, int *h);
int tga2raw16(const uint8_t *data, long long len, uint16_t *dst, int *w, int *h, int dither, int rgb15);
// Channel count 3 or 4; -1 not an SGI file; -2 an unsupported one.
int sgiinfo(const uint8_t *data, long long len, int *w, int *h, int *storage);
// Channel count; -1, -2 as sgiinfo; -3 cut or corrupt data.
int sgi2rgba32(const uint8_t *data, long long len, uint8_t *dst, int mode, int *w, int *h);
// 1 with the size from the IHDR chunk, or -1.
int pnginfo(const uint8_t *data, long long len, int *w, int *h);
// A new block with the decoded png (bottom row first, mode applied) or null.
uint8_t *png2rgba32(const uint8_t *data, long long len, int *w, int *h, int mode);
// 2 with the size, 1 when no frame marker was found, -1 not a jpeg.
int jpeginfo(const uint8_t *data, long long len, int *w, int *h);
// 1 when the data can hold the pixels its header promises, so that a lying
// header is refused before the pixel block is allocated.
int imgdatafits(const uint8_t *data, long long len);

// File probes; w and h are set to 0 first.
int imgfiletype(const char *path, int *w, int *h);
int tgafileinfo(const char *path, int *w, int *h);
int pngfileinfo(const char *path, int *w, int *h);
int jpegfileinfo(const char *path, int *w, int *h);

// Writers: 1, or -1 when the file cannot be created.
int savetga(const uint8_t *pixels, int w, int h, const char *path);
int savetga32(const uint8_t *pixels, int w, int h, const char *path, int compress);
int savetga16(const uint16_t *pixels, int w, int h, const char *path);
int savetga24(const uint8_t *rgb, int w, int h, const char *path);
// Storage 0 verbatim, 1 run-length; any other is fatal.
int savesgi32(const uint8_t *pixels, int w, int h, const char *path, int storage);
int rgba32_2_pngfile(const uint8_t *pixels, int w, int h, const char *path);
int g2pngfile(const uint8_t *grey, int w, int h, const char *path);
int r4444tga(const uint16_t *pixels, int w, int h, const char *path);
// -2 when the pixels were not all written.
int savetru16(const uint16_t *pixels, int w, int h, int widen, const char *path);
