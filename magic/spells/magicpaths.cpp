/*
 * Computes caster-side numbers from the commander, unit, monster type and nation tables: battle
 * spell range, gems handed to a commander, image counts, path raises and a god's leading path. The
 * public functions do not call one another, and each checks its indexes before reading a table.
 * The state they change is the commander's own record and monthgems, which addcomgems raises
 * alongside the gems it hands over.
 */
#include "magic/spells/magicpaths.h"

#include <cstdint>

#include "world/tables/spell.h"
#include "world/units/monpath.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitstrat.h"

namespace {

constexpr ukey rk_elementrange = static_cast<ukey>(23);
constexpr ukey rk_sorceryrange = static_cast<ukey>(24);
constexpr ukey rk_allrange = static_cast<ukey>(25);
constexpr int rk_pathrange = 40;  // 40 + path: firerange .. bloodrange
constexpr ukey rk_rangepercent = static_cast<ukey>(556);
constexpr int maxcarried = 40;
constexpr int path_glamour = 7;
constexpr int nation_nogod = 135;

bool goodcom(int cnr) { return cnr >= 0 && cnr < MAXCOMS; }

int64_t comtotal(int cnr, ukey key) { return getitemfx(cnr, key, 1); }

int carriedgems(const comrec &c)
{
    int n = 0;
    for (int p = 0; p <= 8; p++) n += c.gems[p];
    return n;
}

}  // namespace

int16_t monthgems[MAXNATIONS][NPATHS];

int spellrange(int cnr, int snr, int level)
{
    if (snr < 0 || snr >= MAXSPELLS) return 0;
    const spellrec &s = spell[snr];
    int r = s.range;
    // Ranges below 1 and from 100 to 999 go back as stored, without level scaling or bonuses.
    if (r < 1 || (r >= 100 && r <= 999)) return r;
    // Each full thousand in the stored range adds the level once: 2015 at level 3 becomes 1018,
    // then 21.
    if (level == -1) level = s.path[0] >= 0 && goodcom(cnr) ? gm(cnr, s.path[0]) : 0;
    while (r > 999) r = r - 1000 + level;
    if (!goodcom(cnr)) return r;
    const int64_t a = comtotal(cnr, rk_allrange);
    // A spell without a path reads as path 255, a sorcery path.
    const int pathbyte = uint8_t(s.path[0]);
    const int64_t e = comtotal(cnr, pathbyte > 3 ? rk_sorceryrange : rk_elementrange);
    const int64_t p = s.path[0] >= 0 && s.path[0] <= 8 ? comtotal(cnr, static_cast<ukey>(rk_pathrange + s.path[0])) : 0;
    const int64_t pct = comtotal(cnr, rk_rangepercent);
    // The all-range bonus enters all three factors, so it compounds, and each division rounds
    // down: range 20 with a bonus of 1 alone gives 25, then 31, then 38.
    int64_t r1 = r * (100 + 25 * a) / 100;
    int64_t r2 = r1 * (100 + 25 * a + 25 * e) / 100;
    return int(r2 * (100 + pct + 25 * a + 25 * e + 25 * p) / 100);
}

int addcomgems(int cnr, int path, int amount, int countincome)
{
    if (cnr < 0 || path < 0 || path > 9 || amount <= 0) return 0;
    if (!goodcom(cnr)) return 0;
    comrec &c = com[cnr];
    const int have = carriedgems(c);
    // A gift that does not fit is cut, not refused: 5 gems for a commander with 38 become 2. At 40
    // or more, nothing is left to add and the result is 0.
    if (have + amount > maxcarried) amount = maxcarried - have;
    if (amount <= 0) return 0;
    // The nation is checked before the gems change, so a failed call leaves both tables untouched.
    const int nat = comnation(cnr);
    if (nat < 0 || nat >= MAXNATIONS) return 0;
    c.gems[path] = uint8_t(c.gems[path] + amount);
    if (countincome) monthgems[nat][path] = int16_t(monthgems[nat][path] + amount);
    return 1;
}

int glamourpower2(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const int cnr = unit[unr].cnr;
    const int lvl = goodcom(cnr) && com[cnr].unr == unr ? gm(cnr, path_glamour) : 0;
    const int born = (getmonflags2(unr) & mf_glamour) ? 1 : 0;
    // A glamour-born type counts as one more level, hence two images: level 3 gives 8.
    return 2 * (lvl + born);
}

int grantmonpaths(int cnr, int mnr)
{
    if (cnr < 0 || mnr < 1 || !goodcom(cnr)) return 0;
    comrec &c = com[cnr];
    int raised = 0;
    for (int p = 0; p < NPATHS; p++) {
        const int lvl = monpath(mnr, p);
        if (lvl > c.path[p]) {
            c.path[p] = uint8_t(lvl);
            raised++;
        }
    }
    return raised;
}

int godpath(int nation)
{
    if (nation < FIRSTPLAYABLE || nation >= MAXNATIONS || nation == nation_nogod) return -1;
    const int leader = kingdom[nation].nationnr;
    if (leader < FIRSTPLAYABLE || leader >= MAXNATIONS) return -1;
    // Starting at 3 with a strict comparison means a path needs level 4 to count, and a tie goes
    // to the lower path number.
    int best = -1, bestlvl = 3;
    for (int p = 0; p <= 8; p++) {
        const int lvl = kingdom[leader].pathbyte[p];
        if (lvl > bestlvl) {
            best = p;
            bestlvl = lvl;
        }
    }
    return best;
}
