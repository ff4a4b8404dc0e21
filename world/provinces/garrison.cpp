#include "world/provinces/garrison.h"

#include "world/provinces/land.h"
#include "world/provinces/recruit.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/tables/attrkeys.h"

namespace {

constexpr nkey nk(int n) { return static_cast<nkey>(n); }

constexpr int ABSENT = -2;  // a wall or guard value the province does not name

// One step of a wall or gate garrison; keys names the unit, multiplier and
// commander keys in order.
struct stepkeys {
    int unit, mult, com;
};

// The steps 0..upto of a garrison: (c, u, m) of the step asked for, or
// false when the steps end before it. wall chooses the wall lookups,
// otherwise the gate guard's.
bool garrisonstep(int lnr, int upto, bool wall, int *c, int *u, int *m)
{
    *c = *u = -1;
    *m = 0;
    if (lnr < 0 || lnr >= MAXLAND) return false;
    const bool sea = issea(lnr) != 0;
    auto g3 = [&](int key, int i) { return gf3(lnr, nk(key), 0, 0, 1, ABSENT, i); };
    int v = 0;
    const int k = wall ? pdterrain(lnr, &v) : 0;
    for (int i = 0; i <= upto; i++) {
        int su = ABSENT, sm = ABSENT, scm = ABSENT;
        stepkeys own{0, 0, 0};
        if (wall && k > 0) {
            const int b = 594 + 6 * k + 3 * v;
            own = {b, b + 1, b + 2};
        } else if (wall && g3(597, 0) != ABSENT) {
            own = {597, 598, 599};
        } else if (!wall && g3(594, 0) != ABSENT) {
            own = {594, 595, 596};
        }
        if (own.unit) {
            su = g3(own.unit, i);
            sm = g3(own.mult, i);
            scm = g3(own.com, i);
        }
        const stepkeys base = wall ? (sea ? stepkeys{663, 664, 665} : stepkeys{345, 346, 347})
                                   : (sea ? stepkeys{666, 667, 668} : stepkeys{348, 349, 350});
        if (su == ABSENT) {
            su = g3(base.unit, i);
            sm = g3(base.mult, i);
            if (i == 0 && !sea && su == ABSENT) su = 17;
        }
        if (i == 0 && !sea && sm < 0) sm = 20;
        if (su < 0 || sm < 1) return false;
        if (scm == ABSENT) {
            scm = g3(base.com, i);
            if (i == 0 && !sea && scm == ABSENT) scm = 291;
        }
        if (i == upto) {
            *c = scm;
            *u = su;
            *m = sm;
            return true;
        }
    }
    return false;
}

}  // namespace

int wallpd(int lnr, int step, int *com, int *unit, int *mult)
{
    return garrisonstep(lnr, step, true, com, unit, mult) ? 1 : 0;
}

int guardpd(int lnr, int step, int *com, int *unit, int *mult)
{
    return garrisonstep(lnr, step, false, com, unit, mult) ? 1 : 0;
}
