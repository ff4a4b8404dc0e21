// The image cache and the background image loader.
//
// The cache keeps up to 256 decoded pictures by file name, so that code
// reading pictures pixel by pixel (the map painter, replacement sprites)
// reads each file once; the main thread, the map generator thread and the
// map work threads share it under one lock. The background loader decodes
// image files on 1 to 4 worker threads while the frame loop keeps drawing:
// the caller asks every frame and gets 0 until the picture is ready. Only
// decoding runs on the workers; textures are made by the asking thread.
#pragma once

#include <cstdint>

constexpr int MAXIMAGECACHE = 256;
constexpr int BGJOBS = 20;

// Creates the cache's lock once; start-up calls it before any cache use.
void initconv();
// 1 once the cache's lock exists.
int imagecacheready();
// 1 with a new copy of the picture (loaded with pixel mode 0, bottom row
// first; the caller frees it), or -1 when the file does not load.
int loadcachedimg(const char *path, int *w, int *h, uint8_t **pixels);
// 1 with the pixel's bytes; 0 outside the picture; -1 for an empty path or a
// file that does not load. Mode 0 reads rows as stored, mode 1 counts y from
// the other end (the top of a loaded picture), mode 2 wraps both x and y.
int imgpixel(const char *path, int x, int y, int *r, int *g, int *b, int *a, int mode);
// Frees every cached picture.
void clearimgcache();
// Frees the slots 256 - n and up, so that the next n pictures get fresh
// slots; n above 256 is fatal.
void trimimgcache(int n);
// The slot holding the path, -1 when none.
int findcachedimg(const char *path);
// The highest slot in use, -1 when the cache is empty.
int imgcachehighest();

// Starts the loader with n workers (clamped to 1..4); a second call does
// nothing. Answers 1.
int bgload_init(int n);
// Workers running (0 before bgload_init).
int bgloadthreads();
// A texture of the picture: 0 until it is decoded, then its GL name (the
// asking call takes the job). A picture that does not decode gives a
// placeholder texture and one log line.
unsigned bgload(const char *path, int mode, int brightness, int repeat, int maxsize, int mipmaps, int minfilt,
                int magfilt, int trilinear, int depth);
unsigned bgload_std(const char *path, int mode, int brightness, int repeat, int maxsize);
// 0 while not ready, then 1 with the picture (the caller frees it) or -1.
int bgloadimg(const char *path, int *w, int *h, int mode, uint8_t **pixels);
// 0 while not done, then the SGI writer's result; the pixels must stay
// untouched until then.
int bgsavesgi(const uint8_t *pixels, int w, int h, const char *path, int storage);
// Jobs in the table that are posted, being worked on or done but not taken.
int bgloadjobs();
// While held, the workers take no new job (for tests that must see a job
// still waiting).
void bgloadhold(int on);
