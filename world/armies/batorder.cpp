/*
 * Turns the numbers of a battle order and its target into display text. Order words come from a
 * searched table that also says whether a target follows, while target words are indexed directly
 * by code. batordertext joins the two and adds the ending for firing at a distance.
 */
#include "world/armies/batorder.h"

#include <cstdio>
#include <iterator>

namespace {

struct orderword {
    int order;
    const char *word;
    int target;  // followed by a target word
};

constexpr orderword orderwords[] = {
    {bo_attack, "Attack ", 1},
    {bo_fire, "Fire ", 1},
    {bo_flyattack, "Fly Attack ", 1},
    {bo_guardcom, "Guard Commander ", 0},
    {bo_spells, "Spells ", 0},
    {bo_holdattack, "Hold and Attack ", 1},
    {bo_retreat, "Retreat ", 0},
    {bo_firedistance, "Fire ", 1},
    {bo_staybehind, "Stay Behind Troops ", 0},
    {bo_holdfire, "Hold and Fire ", 1},
    {bo_advancespells, "Advance and Spells", 0},
};

// Index = target code; code 6 (random) and unknown codes add nothing.
constexpr const char *targetwords[] = {
    "", "commanders ", "archers ", "cavalry ", "fliers ", "closest ", "", "magic users ",
    "large monsters ", "rear ",
};

const orderword *findword(int order)
{
    // The codes have gaps, such as 8 and 12, so the row is searched for rather than indexed.
    for (const orderword &o : orderwords)
        if (o.order == order) return &o;
    return nullptr;
}

}  // namespace

const char *batorderword(int order)
{
    const orderword *o = findword(order);
    return o ? o->word : "";
}

int batordertakestarget(int order)
{
    const orderword *o = findword(order);
    return o ? o->target : 0;
}

const char *battargetword(int target)
{
    if (target < 0 || target >= static_cast<int>(std::size(targetwords))) return "";
    return targetwords[target];
}

void batordertext(int order, int target, char *buf, int size)
{
    if (!buf || size < 1) return;
    // A target stored with an order that takes none is ignored: order 5 with target 2 reads
    // "Spells ", while order 9 with target 2 reads "Fire archers and keep distance ".
    const char *t = batordertakestarget(order) ? battargetword(target) : "";
    const char *tail = order == bo_firedistance ? "and keep distance " : "";
    std::snprintf(buf, size, "%s%s%s", batorderword(order), t, tail);
}
