#include "startup/startup.h"

int SDL_main(int, char **) { return 0; }

int choosedetail(int gfxlevel, int stored, int goodcard, int memmb)
{
    if (gfxlevel >= 0) return gfxlevel;
    if (stored != -1) return stored;
    if (goodcard) return memmb >= 20000 ? 14 : 12;
    return memmb >= 20000 ? 12 : 10;
}

int textonlyallowed() { return 1; }
