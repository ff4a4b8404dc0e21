/*
 * Sorts effect and ritual numbers into classes, looks for a spell among a commander's items and
 * spreads blood-bond damage. The class tests are plain lookups without state. bloodbond is the one
 * that changes the battle, by calling damage on each bonded unit.
 */
#include "battle/magic/effectclass.h"

#include <algorithm>
#include <cmath>

#include "battle/combat/damage.h"
#include "world/battle/battlefield.h"
#include "world/battle/batlog.h"
#include "world/battle/floattext.h"
#include "magic/items/itemspells.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr int ritualoffset = 10000;
constexpr ukey k_bloodbond = static_cast<ukey>(555);
constexpr ukey k_worldritual = static_cast<ukey>(773);

int effectof(int n) { return n; }

int ritualeffect(int snr)
{
    if (snr <= 0 || snr >= MAXSPELLS) return -1;
    // Ritual effects are compared without their ten-thousands, so 10042 counts as 42. An invalid
    // spell gives -1, which matches no case.
    return spell[snr].effect % ritualoffset;
}

}  // namespace

// Not the opposite of isdamageeffect: effect 3, for one, gets 0 from both.
int nodamageeffect(int n)
{
    const int e = effectof(n);
    switch (e) {
    case 4: case 10: case 11: case 15: case 17: case 23: case 27: case 54: case 67: case 81: case 101:
    case 108: case 120: case 121: case 133: case 165: case 166:
        return 1;
    default:
        return (e >= 143 && e <= 150) || (e >= 500 && e <= 699);
    }
}

int isdamageeffect(int n)
{
    switch (effectof(n)) {
    case 2: case 24: case 25: case 32: case 33: case 36: case 73: case 96: case 103: case 104: case 107:
    case 109: case 124:
        return 1;
    default:
        return 0;
    }
}

int ishostileritual(int snr)
{
    switch (ritualeffect(snr)) {
    case 38: case 40: case 41: case 42: case 91: case 136:
        return 1;
    default:
        return 0;
    }
}

int isstrikeritual(int snr)
{
    switch (ritualeffect(snr)) {
    case 53: case 57: case 110: case 136:
        return 1;
    default:
        return 0;
    }
}

int isworldritual(int snr)
{
    // The range is checked again here because the default case reads the attributes of snr itself.
    if (snr <= 0 || snr >= MAXSPELLS) return 0;
    switch (ritualeffect(snr)) {
    case 30: case 81: case 82: case 117: case 152: case 153:
        return 1;
    default:
        return spellattrdef(snr, k_worldritual, 0) > 0;
    }
}

int hasitemspell(int cnr, int snr)
{
    fatalif(cnr >= MAXCOMS, "gispl: bad cnr");
    if (cnr < 0) return 0;
    for (int n = 0; n < 50; n++) {
        const int s = gispl(cnr, n);
        if (s <= 0) return 0;
        if (s == snr) return 1;
    }
    return 0;
}

int bloodbond(int nation, int unr, int x, int y, int range, int dmg)
{
    if (nation < 0 || unr < 0 || x < 0 || y < 0 || range < 1 || dmg < 1 || highestunit < 0) return 0;
    static int bonded[1000];
    int k = 0;
    for (int i = 0; i <= highestunit && i < MAXUNITS && k < 1000; i++) {
        const unitrec &u = unit[i];
        if (i == unr || u.hp <= 0 || u.owner != nation || u.lnr != batland || u.batx < 0 || u.baty < 0) continue;
        if (unitattr(i, k_bloodbond, 1) <= 0) continue;
        const int dx = u.batx - x, dy = u.baty - y;
        // The distance is cut to a whole number, so a unit 3 by 1 squares away (3.16) is still
        // within range 3.
        if (int(std::sqrt(double(dx * dx + dy * dy))) > range) continue;
        bonded[k++] = i;
    }
    // Damage starts only once all units are gathered, since the share depends on their number.
    // There is one share more than there are bonded units: 10 damage over 3 units gives each (10 +
    // 0 to 3) / 4, so 2 or 3.
    for (int i = 0; i < k; i++) {
        const int share = (dmg + rndn(k + 1)) / (k + 1);
        batlog(bonded[i], unr, 3, "Blood Bond striking for %d points of dmg (full dmg was shared by %d)", share, k);
        if (share > 0) {
            floattext_points(bonded[i], share);
            damage(-1, bonded[i], share, uint64_t{1} << 54, 0, 2);
        }
    }
    return k;
}
