/*
 * Draws province names from lists chosen by terrain bits and redraws while a name is shared, and
 * counts possible start provinces. Each candidate is written straight into the province's record,
 * so the duplicate count includes the province itself.
 */
#include "map/names/landnaming.h"

#include "map/reader/mapfile.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/landnames.h"
#include "world/provinces/plane.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"

namespace {

bool has(uint64_t t, int bit)
{
    return (t & tmask(bit)) != 0;
}

// One name by the first rule that fits the terrain.
void namebyterrain(int lnr, char *dest)
{
    const uint64_t t = landmap[lnr].terrain;
    // The order of these tests is the priority. A deep sea wins over a cave, a cave over shallow
    // sea. Random tests stand last in their conditions, so a number is drawn only when the terrain
    // fits; reordering them would change all later draws.
    if (has(t, tb_sea) && has(t, tb_deepsea)) return randdeepseaname(dest);
    if (has(t, tb_cave)) return randcavename(dest);
    if (has(t, tb_sea)) return randseaname(dest);
    if (has(t, tb_swamp)) return randswampname(dest);
    if (has(t, tb_farm)) {
        if (iscoastal(lnr) && rndn(100) < 50) return randcoastfarmname(dest);
        return randfarmname(dest);
    }
    // A failed roll falls through: forest with highlands, but no mountains or waste, gets a
    // highland name in the other half of the cases.
    if (has(t, tb_forest) && has(t, tb_highlands) && rndn(100) < 50) return randforestname(dest);
    if (has(t, tb_mountains) && has(t, tb_forest) && rndn(100) < 75) return randforestname(dest);
    if (has(t, tb_waste)) return randwastename(dest);
    if (has(t, tb_highlands) || has(t, tb_mountains)) return randhighlandname(dest);
    if (has(t, tb_forest)) return randforestname(dest);
    randgenericname(dest);
}

}  // namespace

void setlandname(int lnr)
{
    if (lnr < 0) return;
    fatalif(lnr >= MAXLAND, "setlandname: bad lnr");
    constexpr int tries = 25;
    char *name = land[lnr].name;
    int dup = 0;
    for (int i = 0; i < tries; i++) {
        namebyterrain(lnr, name);
        dup = namecount(name);
        // A count of 1 is the province's own entry, so below 2 means unique.
        if (dup < 2) return;
    }
    mess("setlandname %d, dup%d tries%d\n", lnr, dup, tries);
    int n = 0;
    while (n < tries) {
        randgenericname(name);
        n++;
        dup = namecount(name);
        if (dup < 2) break;
    }
    mess("  setlandname generic %d, dup%d tries%d\n", lnr, dup, n);
}

void countstartlands()
{
    int sea = 0, lnd = 0;
    // Province numbers start at 1, and the limit keeps the index inside landmap.
    const int last = plane[0].last < MAXLAND ? plane[0].last : MAXLAND - 1;
    for (int l = 1; l <= last; l++) {
        if (landmap[l].terrain & tmask(tb_nostart)) continue;
        if (issea(l)) sea++;
        else lnd++;
    }
    maxseaplayers = sea;
    maxlandplayers = lnd;
}
