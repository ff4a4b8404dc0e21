/*
 * Refuses each picture offered: page and rectangle are set to -1, the result is 0, and no texture
 * is ever made.
 */
#include "media/atlas.h"

void atlasstart(int, int, int) {}

int atlasaddrgba(const uint8_t *, int, int, int *page, float rect[4])
{
    *page = -1;
    rect[0] = rect[1] = rect[2] = rect[3] = -1;
    return 0;
}

int tgaatlas(const char *, int *page, float rect[4], int *w, int *h)
{
    *page = -1;
    rect[0] = rect[1] = rect[2] = rect[3] = -1;
    *w = *h = 0;
    return 0;
}

void PrepareAtlas() {}

uint32_t atlastexture(int)
{
    return 0;
}
