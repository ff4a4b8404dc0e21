/*
 * Turns flag words into readable names through tables, and makes small direct changes to
 * commanders and enchantments for tests. The naming functions only read their argument; the others
 * write straight into the shared com and ench arrays.
 */
#include "world/debug/devdumps.h"

#include <cstring>

#include "runtime/exit.h"
#include "world/magic/enchquery.h"
#include "world/units/unit.h"

namespace {

// The index is the bit number, so the order is fixed. Each name carries its own '+', which lets
// resflagnames join them by plain appending.
constexpr const char *RESFLAGS[32] = {
    "res_heal+",      "res_mounted+",  "res_animal+",   "res_deep+",      "res_waste+",   "res_undead+",
    "res_cold+",      "res_hot+",      "res_food+",     "res_fire+",      "res_poison+",  "res_deeponly+",
    "res_fly+",       "res_trample+",  "res_immobile+", "res_immortal+",  "res_chill+",   "res_forest+",
    "res_shock+",     "res_swamp+",    "res_demon+",    "res_priest+",    "res_mountain+", "res_glamour+",
    "res_noheal+",    "res_ethereal+", "res_poordeep+", "res_sneak+",     "res_noitem+",  "res_coldblood+",
    "res_inanimate+", "res_female+"};

struct terrainword {
    int bit;
    const char *word;
};
// The order the site box lists them in.
constexpr terrainword TERRAINWORDS[] = {{0, "plain"},  {1, "forest"}, {2, "mountain"}, {3, "waste"},
                                        {4, "farm"},   {5, "sea"},    {6, "coast"},    {7, "swamp"},
                                        {8, "deep"},   {9, "cave"},   {15, "nocave"},  {16, "kelp"},
                                        {17, "shallow"}, {14, "unique"}};
// Bits 0 to 9, 16 and 17: every word in the table except "nocave" and "unique", which are still
// listed after "any".
constexpr int32_t ANYBITS = 0x3ff | (1 << 16) | (1 << 17);
// Bits 0 to 4, 6 and 7, which leaves out sea, deep, cave, kelp and shallow.
constexpr int32_t LANDBITS = 0x1f | (1 << 6) | (1 << 7);
constexpr int FIREWALL = 73;

}  // namespace

const char *resflagnames(uint32_t flags)
{
    // Static so the text outlives the call; a second call overwrites the first result, so two
    // results cannot be used in one print.
    static char buf[1000];
    if (flags == 0) return "res_nil";
    buf[0] = 0;
    for (int b = 0; b < 32; b++)
        if (flags & (1u << b)) std::strncat(buf, RESFLAGS[b], sizeof buf - std::strlen(buf) - 1);
    // Drops the joiner after the last name: flags 0x5 build "res_heal+res_animal+" and return
    // "res_heal+res_animal".
    const size_t n = std::strlen(buf);
    if (n > 0 && buf[n - 1] == '+') buf[n - 1] = 0;
    return buf;
}

int siteterrainwords(int32_t loc, const char **words, int max)
{
    int n = 0;
    int32_t left = loc;
    // The wider set is tested first because it contains all the land bits. Bits covered by a group
    // word are removed so they aren't listed again: 0xff gives "anyland" and then "sea".
    if ((loc & ANYBITS) == ANYBITS) {
        if (n < max) words[n++] = "any";
        left &= ~ANYBITS;
    } else if ((loc & LANDBITS) == LANDBITS) {
        if (n < max) words[n++] = "anyland";
        left &= ~LANDBITS;
    }
    for (const terrainword &t : TERRAINWORDS)
        if ((left & (1 << t.bit)) && n < max) words[n++] = t.word;
    return n;
}

void markitems(int cnr, int bits)
{
    if (cnr < 0) return;
    fatalif(cnr >= MAXCOMS, "markitems: bad cnr");
    if (com[cnr].unr < 0) return;
    for (int s = 0; s < ITEMSLOTS; s++)
        if (com[cnr].itemslot[s] != 0) com[cnr].itemflag[s] = static_cast<int16_t>(com[cnr].itemflag[s] | bits);
}

void raisepath(int cnr)
{
    // Unlike markitems, a negative number is fatal here rather than ignored.
    fatalif(cnr < 0 || cnr >= MAXCOMS, "raisepath: bad cnr");
    for (int p = 0; p < NPATHS; p++)
        if (com[cnr].path[p] > 0) {
            com[cnr].path[p]++;
            return;
        }
}

void arenaench(int target, int)
{
    for (int n = 0; n < 10; n++) {
        // Zeroing the number below keeps a found wall from matching again, so each pass finds
        // another one.
        const int e = findench(FIREWALL, target, -1);
        if (e < 0) return;
        ench[e].enchnr = 0;
    }
}
