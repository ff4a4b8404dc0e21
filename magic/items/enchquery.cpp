/*
 * Answers questions about the enchantment table by walking its slots from 0 to lastench() and
 * testing each with one shared predicate. The queries read the table and change nothing. They
 * differ in how they treat the caster's nation and in what they make of the matches: the first
 * slot, a slot only if the casters agree, or a total taken from the spells behind the
 * enchantments.
 */
#include "magic/items/enchquery.h"

#include "magic/spell.h"
#include "world/tables/lastrow.h"
#include "world/nations/nationteams.h"
#include "world/tables/worldrecs.h"

namespace {

// Target -1 asks for world-wide instances, -2 for the special target -2;
// both are stored as the target itself, so a plain comparison serves all.
bool enchmatches(const enchrec &e, int enchnr, int target)
{
    // Ended enchantments leave holes below the highest slot in use, so the walks do meet empty
    // records.
    if (e.enchnr < 1) return false;
    if (enchnr != -1 && e.enchnr != enchnr) return false;
    return e.target == target;
}

}  // namespace

int findench(int enchnr, int target, int nation)
{
    for (int i = 0; i <= lastench(); i++) {
        const enchrec &e = ench[i];
        if (!enchmatches(e, enchnr, target)) continue;
        if (nation != -1 && e.castnation != nation) continue;
        return i;
    }
    return -1;
}

int findench_ally(int enchnr, int target, int nation)
{
    for (int i = 0; i <= lastench(); i++) {
        const enchrec &e = ench[i];
        if (!enchmatches(e, enchnr, target)) continue;
        if (nation != -1 && !sameteam(e.castnation, nation)) continue;
        return i;
    }
    return -1;
}

int enchcaster(int enchnr, int target, int nation)
{
    int first = -1;
    for (int i = 0; i <= lastench(); i++) {
        const enchrec &e = ench[i];
        if (!enchmatches(e, enchnr, target)) continue;
        if (nation != -1 && e.castnation != nation) continue;
        if (first < 0)
            first = i;
        else if (e.castnation != ench[first].castnation)
            return -1;
    }
    return first;
}

int64_t sumench(int enchnr, int target, int nation, ukey key, int maxflag)
{
    // Starting from 0 also puts a floor under the maxflag answer: values -2 and -5 give 0, not -2.
    int64_t total = 0;
    for (int i = 0; i <= lastench(); i++) {
        const enchrec &e = ench[i];
        if (!enchmatches(e, enchnr, target)) continue;
        if (nation != -1 && e.castnation != nation) continue;
        int64_t v = spellattr(ench2spell(e.enchnr), key);
        if (!maxflag)
            total += v;
        else if (v > total)
            total = v;
    }
    return total;
}
