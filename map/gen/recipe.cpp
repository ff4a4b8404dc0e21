#include "map/gen/recipe.h"

#include "runtime/exit.h"
#include "runtime/log.h"

int16_t *rmowner = nullptr;
int rmownerw = 0;
int rmownerh = 0;

int LPR(const char *path, int pnr, int flags)
{
    fatalif(pnr < 0 || pnr > 9, "LPR: bad pnr");
    dbg("LoadPartialRecipe '%s' planenr %d (flags %d): recipes are not read yet\n", path ? path : "", pnr, flags);
    return 0;
}
