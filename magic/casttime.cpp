/*
 * Builds a preparation percentage in stages: a base from the spell's own attribute or its fatigue,
 * path, school and area, then a communion surcharge, then division by the caster's speed, then
 * flat additions. The order of the stages is part of the result. Each per cent is worth 75 ticks.
 */
#include "magic/casttime.h"

#include <algorithm>
#include <climits>

#include "world/units/communion.h"
#include "world/magic/enchquery.h"
#include "magic/items/itemspells.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {
constexpr ukey k_casttimepct = static_cast<ukey>(787);
constexpr ukey k_fastcast = static_cast<ukey>(613);
constexpr ukey k_spellsinger = static_cast<ukey>(616);
constexpr int school_evocation = 2;
constexpr int path_blood = 8;
constexpr int path_holy = 9;
constexpr int eff_battleench = 81;
constexpr int hero_quickcaster = 108;
constexpr int ench_elementalmight = 123;
}  // namespace

int spellcasttime(int unr, int snr, int *pct)
{
    if (pct) *pct = 100;
    if (snr <= 0 || snr >= MAXSPELLS) return 7500;
    const int cnr = unr >= 0 && unr < MAXUNITS ? u2c(unr) : -1;
    // A spell an item gives is cast at the item's own pace.
    if (cnr >= 0)
        for (int n = 0; n < 50; n++) {
            const int s = gispl(cnr, n);
            if (s <= 0) break;
            if (s == snr) return 7500;
        }
    const spellrec &s = spell[snr];
    // INT64_MIN marks a missing attribute, so a stored 0 still counts as set and skips the formula
    // below.
    int64_t p = spellattrdef(snr, k_casttimepct, INT64_MIN);
    if (p == INT64_MIN) {
        // Only whole hundreds of fatigue count: a blood spell of fatigue 250 gets 150 here and 25
        // more below.
        p = 100 + 25 * (s.fatigue / 100);
        if (s.effect == eff_battleench)
            p += 75;
        else if (s.aoe >= 660 && s.aoe <= 999)
            p += 25;
        if (s.path[0] == path_blood && s.fatigue >= 100)
            p += 25;
        else if (s.school == school_evocation && s.fatigue < 100)
            p -= 25;
    }
    if (unr >= 0 && (iscommunionmaster(unr, 0) || iscommunionmaster(unr, 2))) p += p / 4;
    int64_t b = unr >= 0 ? unitattr(unr, k_fastcast, 1) : 0;
    if (cnr >= 0 && com[cnr].heroability == hero_quickcaster) b += com[cnr].heroabilityval / 10;
    // The floor of -90 keeps the divisor at 10 or more; with b at 50, 150 per cent becomes 100.
    b = std::clamp<int64_t>(b, -90, 900);
    p = p * 100 / (b + 100);
    // Added after the division, so fast casting does not shrink it.
    if (s.path[0] >= 0 && s.path[0] <= 3 && findench(ench_elementalmight, -1, -1) >= 0) p += 100;
    if (s.path[0] != path_holy && unr >= 0 && unitattr(unr, k_spellsinger, 1) > 0) p += 50;
    if (pct) *pct = int(p);
    return int(p * 75);
}
