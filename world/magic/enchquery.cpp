/*
 * Answers questions about the ench table by scanning its slots from 0 to lastench(), changing
 * nothing. The find and count queries hand a caster rule to findwith or countwith, which join a
 * number and target test with natmatches; enchcaster, sumench and countworldench run loops of
 * their own. The whole world is target -1 to a find but -9 to a count.
 */
#include "world/magic/enchquery.h"

#include "world/tables/spell.h"
#include "world/nations/nationteams.h"
#include "world/tables/lastrow.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int target_world = -1;
// The counting queries' word for "any enchantment over the whole world".
constexpr int target_anyworld = -9;

bool worldwide(const enchrec &e) { return e.known >= 1; }

bool idmatches(const enchrec &e, int enchnr)
{
    // A number below 1 marks a slot with no enchantment in force, so even the wildcard -1 must not
    // match it.
    if (e.enchnr < 1) return false;
    return enchnr == -1 || e.enchnr == enchnr;
}

// Target -1 is the whole world, which is told by the record's might, not by
// its target field.
bool findmatches(const enchrec &e, int enchnr, int target)
{
    if (!idmatches(e, enchnr)) return false;
    if (target == target_world) return worldwide(e);
    return e.target == target;
}

// Target -1 has no special meaning here: it is compared with the target field like any other
// number, whatever the record's might.
bool countmatches(const enchrec &e, int enchnr, int target)
{
    if (!idmatches(e, enchnr)) return false;
    if (target == target_anyworld) return worldwide(e);
    return e.target == target;
}

enum class natrule { exact, ally, enemy };

bool natmatches(const enchrec &e, int nation, natrule rule)
{
    // Comes before the rule, so with nation -1 even the enemy rule accepts every caster and
    // sameteam is not asked about -1.
    if (nation == -1) return true;
    switch (rule) {
    case natrule::exact: return e.castnation == nation;
    case natrule::ally: return sameteam(e.castnation, nation);
    case natrule::enemy: return !sameteam(e.castnation, nation);
    }
    return false;
}

int findwith(int enchnr, int target, int nation, natrule rule)
{
    const int last = lastench();
    if (enchnr >= 1) {
        // Asked for one enchantment, as the battle's weather and darkness
        // are for every unit: only a slot holding it is looked at further.
        for (int i = 0; i <= last; i++) {
            const enchrec &e = ench[i];
            if (e.enchnr != enchnr) continue;
            if (findmatches(e, enchnr, target) && natmatches(e, nation, rule)) return i;
        }
        return -1;
    }
    // Reached with enchnr below 1: -1 takes any enchantment, while 0 or a lower number matches
    // nothing and ends in -1.
    for (int i = 0; i <= last; i++) {
        const enchrec &e = ench[i];
        if (findmatches(e, enchnr, target) && natmatches(e, nation, rule)) return i;
    }
    return -1;
}

int countwith(int enchnr, int target, int nation, natrule rule)
{
    int n = 0;
    for (int i = 0; i <= lastench(); i++) {
        const enchrec &e = ench[i];
        if (countmatches(e, enchnr, target) && natmatches(e, nation, rule)) n++;
    }
    return n;
}

}  // namespace

int findench_scan(int enchnr, int target, int nation)
{
    return findwith(enchnr, target, nation, natrule::exact);
}

int findench_ally(int enchnr, int target, int nation)
{
    return findwith(enchnr, target, nation, natrule::ally);
}

int findench_enemy(int enchnr, int target, int nation)
{
    return findwith(enchnr, target, nation, natrule::enemy);
}

// Returns a slot, not a nation. Later matches are compared with the first one's caster: casters 3
// and 3 give the first slot, 3 and 5 give -1.
int enchcaster(int enchnr, int target, int nation)
{
    int first = -1;
    for (int i = 0; i <= lastench(); i++) {
        const enchrec &e = ench[i];
        if (!idmatches(e, enchnr) || e.target != target) continue;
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
    // Starting at 0 also sets a floor for maxflag: values -2 and 5 give 5 as the largest and 3 as
    // the sum, but -2 alone gives 0 and -2.
    int64_t total = 0;
    for (int i = 0; i <= lastench(); i++) {
        const enchrec &e = ench[i];
        if (!findmatches(e, enchnr, target) || !natmatches(e, nation, natrule::exact)) continue;
        const int64_t v = spellattr(e.enchval, key);
        if (!maxflag)
            total += v;
        else if (v > total)
            total = v;
    }
    return total;
}

int countench(int enchnr, int target, int nation)
{
    return countwith(enchnr, target, nation, natrule::exact);
}

int countenchbyothers(int enchnr, int target, int nation)
{
    return countwith(enchnr, target, nation, natrule::enemy);
}

int countenchbyteam(int enchnr, int target, int nation)
{
    return countwith(enchnr, target, nation, natrule::ally);
}

int countworldench()
{
    int n = 0;
    for (int i = 0; i <= lastench(); i++) {
        const enchrec &e = ench[i];
        // One test for both marks, so a record that has target -9 and might 1 still counts once.
        if (e.enchnr > 0 && (e.target == target_anyworld || worldwide(e))) n++;
    }
    return n;
}
