/*
 * Finds the first sprite of a label, loading the file first; every failure gives 0.
 */
#include "media/spritenr.h"

#include "media/sprite/sprfile.h"
#include "media/sprite/sprstore.h"

int spritenr(int file, int n)
{
    if (!spritesready() || file < 0 || file >= SPRFILES) return 0;
    ctrsf(file);
    const uint8_t *f = sprfiledata(file);
    if (!f) return 0;
    const int k = STBN(f, n);
    return k < 0 ? 0 : k;
}
