// The game-wide constants: recognised at any '#' of the file, inside other
// tables' entities too; the last one in the file wins.
#include <cstdint>

#include "mods/core/modcmd.h"
#include "mods/genconst.h"
#include "mods/parsers/parsers.h"

namespace {

struct genrow {
    const char *word;
    int32_t *value;
    int32_t lo, hi;
};

const genrow rows[] = {
    {"poppergold", &poppergold, 1, 1000000},
    {"resourcemult", &resourcemult, 1, 10000},
    {"supplymult", &supplymult, 1, 10000},
    {"unresthalfinc", &unresthalfinc, 1, 10000},
    {"unresthalfres", &unresthalfres, 1, 10000},
    {"eventisrare", &eventisrare, 0, 100},
    {"turmoilincome", &turmoilincome, 0, 100},
    {"turmoilevents", &turmoilevents, 0, 25},
    {"deathincome", &deathincome, 0, 100},
    {"deathsupply", &deathsupply, 0, 100},
    {"deathdeath", &deathdeath, -10000, 10000},
    {"slothincome", &slothincome, 0, 100},
    {"slothresources", &slothresources, 0, 100},
    {"coldincome", &coldincome, 0, 100},
    {"coldsupply", &coldsupply, 0, 100},
    {"misfortune", &misfortune, 0, 100},
    {"luckevents", &luckevents, 0, 25},
    {"researchscale", &researchscale, 0, 99},
    {"startresearch", &startresearch, 0, 100000},
    {"tempscalecap", &tempscalecap, 0, 6},
    {"arenagold", &arenagold, 0, 100000},
    {"arenagems", &arenagems, 0, 100000},
};

}  // namespace

void parsemodgeneral(const modsource &m)
{
    for (int i = 0; i < m.len; i++) {
        if (m.text[i] != '#') continue;
        const char *p = m.text + i + 1;
        for (const genrow &r : rows) {
            if (!modcmd(p, r.word)) continue;
            const int v = modnum(p + modcmdlen);
            *r.value = v < r.lo ? r.lo : (v > r.hi ? r.hi : v);
            i += modcmdlen;
            break;
        }
    }
}
