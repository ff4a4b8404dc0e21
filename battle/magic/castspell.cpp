/*
 * Carries out one casting by a commander, from the checks to the launch of its effects. Every
 * refusal returns before gems, fatigue or delay are touched, so a failed casting costs nothing.
 * The mode k decides the price: 0 uses the caster's own paths and full fatigue, 1 takes the
 * spell's required levels for a small fixed fatigue and a delay, and 2 also skips the delay and
 * fatigue checks and adds neither. Each effect then picks its own point of impact, gathers squares
 * around it and sends one moving sprite to each.
 */
#include "battle/magic/castspell.h"

#include <algorithm>

#include "battle/batsound.h"
#include "battle/combat/onhit.h"
#include "battle/combat/swallow.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "battle/orders/missile.h"
#include "battle/units/batops.h"
#include "units/commander.h"
#include "world/battle/batlog.h"
#include "world/battle/floattext.h"
#include "battle/magic/blast.h"
#include "battle/magic/communion.h"
#include "world/magic/enchquery.h"
#include "world/tables/spell.h"
#include "magic/spells/magicpaths.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/movingspr.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitcount.h"

namespace {
constexpr int path_fire = 0;
constexpr int path_holy = 9;
constexpr int path_blood = 8;
constexpr int en_elemfatigue = 123;
constexpr int en_gemmark = 131;

constexpr int MAXCASTBLASTS = 100;

bool globalpresent(int en)
{
    return findench(en, -1, -1) >= 0;
}
}  // namespace

// A path out of range yields 0, which covers spells without a path. For blood the slaves take the
// place of the commander's own gems.
int combatgems(int cnr, int path)
{
    if (path < 0 || path >= NPATHS) return 0;
    if (path == path_blood) return com[cnr].battlegems[path] + nofslaves(cnr, 0);
    return com[cnr].gems[path] + com[cnr].battlegems[path];
}

// Each thousand stands for one times the level, and a remaining five hundred for half the levels
// above the requirement. 1002 at level 5 gives 7; 503 at level 6 with requirement 2 gives 5.
int spelleffects(int n, int lvl, int req)
{
    while (n >= 1000) n = n - 1000 + lvl;
    while (n >= 500) n = n - 500 + (lvl - req) / 2;
    return n;
}

int spellfatiguebase(int cost, int lvl, int req, int spare)
{
    // The first spare gem is left out because castspell has already turned it into a level. Cost
    // 300 at level 5, requirement 3 and 2 spare gems is divided by 4, giving 75.
    int div = lvl - req + 1 + std::max(0, spare - 1);
    return cost / std::max(1, div);
}

int castspell(int c, int s, int g, int x, int y, int k, int sound)
{
    fatalif(c < 0 || s < 0, "castspell");
    fatalif(c >= MAXCOMS, "getitemfx: bad cnr");
    const int u = com[c].unr;
    if (u < 0) {
        dbg("castspell: com dead\n");
        return cs_nounit;
    }
    fatalif(u >= MAXUNITS, "castspell: bad unr");
    if (unit[u].lnr < 0) {
        dbg("castspell: com in lnr %d\n", unit[u].lnr);
        return cs_nounit;
    }
    fatalif(unit[u].lnr >= MAXLAND, "castspell: bad lnr");
    fatalif(unit[u].mnr > 19999, "castspell: bad mnr");
    fatalif(s >= MAXSPELLS, "castspell");
    const spellrec &r = spell[s];
    const int b = int(getitemfx(c, ukey(334), 1));

    x = std::clamp(x, 1, std::max(1, battlefield.width - 1));
    y = std::clamp(y, 1, std::max(1, battlefield.height - 1));

    int cx = -1, cy = -1;
    getbatpos(u, &cx, &cy);
    if (cx < 0 || cy < 0) {
        dbg("  caster not here\n");
        return cs_nocaster;
    }
    if (unit[u].hp <= 0) {
        dbg("  spell dead\n");
        return cs_nocaster;
    }
    if (batdelay(unit[u]) >= 1 && b <= 0 && k != 2) {
        dbg("  spell delay\n");
        return cs_delay;
    }
    if (unit[u].fatigue >= 100 && k != 2) {
        dbg("  spell fp 100+\n");
        return cs_fatigue;
    }
    const int p1 = r.path[0], p2 = r.path[1];
    int l1, l2;
    if (k == 0) {
        l1 = p1 >= 0 ? gm(c, p1) + commbonus(c, p1) : 0;
        l2 = p2 >= 0 ? gm(c, p2) + commbonus(c, p2) : 0;
    } else {
        // Taking the required levels makes the level check below pass whatever the caster's skill.
        l1 = r.pathlevel[0];
        l2 = p2 >= 0 ? r.pathlevel[1] : 0;
    }
    // Range is tested with the level before a spare gem raises it.
    if (spellrange(c, s, l1) < distance(cx, cy, x, y)) {
        dbg("  spell out of range\n");
        return cs_range;
    }
    const int have = combatgems(c, p1);
    if (have < g) {
        dbg("Only got %d mg\n", have);
        g = std::max(0, have);
    }
    // One gem is required per full 100 of fatigue: a spell of 250 needs 2, so 3 gems leave 1
    // spare.
    const int spare = g - r.fatigue / 100;
    if (k == 0 && spare < 0) {
        dbg("  not enough gems\n");
        return cs_gems;
    }
    // Spare gems give one level however many there are; the second path gains only if it already
    // has a level.
    if (spare > 0) {
        l1++;
        if (l2 > 0) l2++;
    }
    if (l1 < r.pathlevel[0] || (p2 >= 0 && l2 < r.pathlevel[1])) {
        dbg("  too low level\n");
        return cs_level;
    }

    // Pay the gems.
    if (g > 0 && p1 >= 0) {
        if (p1 == path_blood) {
            // Slaves pay first, and battle gems cover only what they leave.
            int left = g - killslaves(c, g);
            if (left > 0) {
                com[c].battlegems[p1] = uint8_t(std::max(0, com[c].battlegems[p1] - left));
                unit[u].affl |= 0x2000;
            }
        } else {
            // Battle gems go before the commander's own: paying 3 with 2 battle gems and 4 own
            // leaves 0 and 3.
            int t = std::min<int>(g, com[c].battlegems[p1]);
            com[c].battlegems[p1] = uint8_t(com[c].battlegems[p1] - t);
            com[c].gems[p1] = uint8_t(std::max(0, com[c].gems[p1] - (g - t)));
        }
    }

    // Fatigue.
    if (k == 1) {
        addfatigue(u, 5, 0);
        if (b <= 0) setbatdelay(unit[u], std::min(32767, batdelay(unit[u]) + 7000 + rndn(1000)));
    } else if (k == 0) {
        // The surcharges multiply: a base of 100 becomes 150 in rain and 300 with the enchantment.
        // The land's scale then adds a tenth per step, while the getenc part is added unscaled.
        int base = spellfatiguebase(r.fatigue, l1, r.pathlevel[0], spare);
        if (p1 == path_fire && !(r.sflags & (1ull << 23)) && weatherrain(unit[u].lnr)) base += base / 2;
        if (p1 >= 0 && p1 <= 3 && globalpresent(en_elemfatigue)) base *= 2;
        int f = getenc(u, 1) + base * (getscale(unit[u].lnr, 5) + 10) / 10;
        if (getitemfx(c, ukey(616), 1) > 0 && p1 != path_holy) f /= 2;
        draincommunion(c, p1, std::max(1, f));
    }

    int n = spelleffects(r.nbr, l1, r.pathlevel[0]);
    if (n < 1) dbg("  *** spell %s has nofatt %d\n", r.name, n);

    if (k != 2) {
        unit[u].anim = 16;
        unit[u].animtime = int16_t(100 + rndn(150));
        floattext_unit(u, 0.3f, 0.2f, 0.9f, 1.0f, 0.75f, r.name);
    }

    // Drawn once before the loop, so all effects of this casting see the same squad number.
    castsquad = newsquadnr(9999);
    const int64_t scatter = spellattr(s, ukey(579));
    for (int e = 0; e < n; e++) {
        int p = getprec(u) + r.prec;
        // Several effects cost precision, up to 5 points, but never push it below 2: 12 with 3
        // effects becomes 9, and 4 with 8 effects becomes 2.
        if (p > 1) p = std::max(2, p - std::min(n, 5));
        int hx = x, hy = y;
        hitwhere(p, cx, cy, x, y, spellrange(c, s, l1), &hx, &hy);
        if (scatter > 0) {
            for (int i = 0; i < scatter; i++) {
                hx += rndn(3) - 1;
                hy += rndn(3) - 1;
            }
            hx = std::clamp(hx, 0, std::max(0, battlefield.width - 1));
            hy = std::clamp(hy, 0, std::max(0, battlefield.height - 1));
        } else if (e > 0 && p <= 89) {
            // Later effects shift by up to one square so they do not all land together, unless
            // that would hit the caster's square. A precision of 90 or more skips this.
            int nx = hx + rndn(3) - 1, ny = hy + rndn(3) - 1;
            if (!(nx == cx && ny == cy)) {
                hx = nx;
                hy = ny;
            }
        }
        int a = r.aoe;
        // Areas of 650 to 699, and those from 10000 up, launch at a single square. Thousands add
        // the level, so 1003 at level 4 covers 7.
        if (a >= 650 && a <= 699) a = 1;
        while (a >= 1000 && a < 10000) a = a - 1000 + l1;
        if (a >= 10000) a = 1;
        a = std::max(a, 1);
        int bx[MAXCASTBLASTS], by[MAXCASTBLASTS], nb = 0;
        auto listed = [&](int qx, int qy) {
            for (int i = 0; i < nb; i++)
                if (bx[i] == qx && by[i] == qy) return true;
            return false;
        };
        auto keep = [&](int qx, int qy) {
            // Squares in row or column 0, off the field or already taken are dropped without a
            // replacement, so an effect may cover fewer than a squares.
            if (qx > 0 && qy > 0 && qx < battlefield.width && qy < battlefield.height && nb < MAXCASTBLASTS &&
                !listed(qx, qy)) {
                bx[nb] = qx;
                by[nb] = qy;
                nb++;
            }
        };
        keep(hx, hy);
        for (int t = 1; t < a && t < MAXCASTBLASTS; t++) {
            int qx = hx, qy = hy;
            for (int guard = 0; guard < 10000; guard++) {
                qx += rndn(3) - 1;
                qy += rndn(3) - 1;
                if (!listed(qx, qy)) break;
            }
            keep(qx, qy);
        }
        dbg2("castspell: aoe %d, prec %d, hit %d,%d\n", a, p, hx, hy);
        for (int i = 0; i < nb; i++) addmvspl(u, s, l1, bx[i], by[i], unit[u].owner);
    }
    if (com[c].castcount < 255) com[c].castcount++;
    if (sound && r.sound > 0) batsound(r.sound, bv_soundvol(cx, cy), soundpan(cx), 50);
    if (k == 0 && g > 0 && p1 != path_blood && globalpresent(en_gemmark)) unit[u].affl |= 0x200;
    // Cleared so that nothing later joins this casting's squad.
    castsquad = -1;
    dbg2("  castspell done\n");
    return cs_done;
}
