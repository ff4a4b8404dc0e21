// The game-wide constants: recognised at any '#' of the file, inside other
// tables' entities too; the last one in the file wins.
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>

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

static_assert(std::size(rows) <= 32);

// For each first letter, the rows whose word begins with it (bit i for
// rows[i]): a command can match no other, and this parser looks at every
// '#' of every text, inside other tables' entities too.
const std::array<uint32_t, 256> byletter = [] {
    std::array<uint32_t, 256> b{};
    for (size_t i = 0; i < std::size(rows); i++) b[static_cast<unsigned char>(rows[i].word[0])] |= uint32_t{1} << i;
    return b;
}();

}  // namespace

void parsemodgeneral(const modsource &m)
{
    modhashwalk hashes(m);
    for (int i = hashes.next(0); i < m.len; i = hashes.next(i + 1)) {
        const char *p = m.text + i + 1;
        // The rows in their order: the lowest bit first.
        for (uint32_t b = byletter[static_cast<unsigned char>(p[0])]; b; b &= b - 1) {
            const genrow &r = rows[std::countr_zero(b)];
            if (!modcmd(p, r.word)) continue;
            const int v = modnum(p + modcmdlen);
            *r.value = v < r.lo ? r.lo : (v > r.hi ? r.hi : v);
            i += modcmdlen;
            break;
        }
    }
}
