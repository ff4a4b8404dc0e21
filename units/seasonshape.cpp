/*
 * Gives a living unit the monster type that its season, dominion and province call for, as named
 * by attributes of its present type. shapeunit makes its tests in a fixed order, and each asks the
 * type the one before may have left, so one call can pass through several forms. updateshapes
 * walks the unit table and reshapes only units whose type carries a shape attribute, while
 * seasonshape checks and reshapes a single unit.
 */
#include "units/seasonshape.h"

#include <array>
#include <cstdint>

#include "magic/items/itemuse.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/battle/battlefield.h"
#include "world/host/hostquery.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey SPRING = static_cast<ukey>(590), SUMMER = static_cast<ukey>(591),
               AUTUMN = static_cast<ukey>(592), WINTER = static_cast<ukey>(593);
constexpr ukey DOM = static_cast<ukey>(692), NOTDOM = static_cast<ukey>(693);
constexpr ukey BATTLE = static_cast<ukey>(1133), WORLD = static_cast<ukey>(1134);
constexpr ukey WATER = static_cast<ukey>(246), LAND = static_cast<ukey>(245);
constexpr ukey FOREST = static_cast<ukey>(322), PLAIN = static_cast<ukey>(323);
constexpr ukey HOME = static_cast<ukey>(585), FOREIGN = static_cast<ukey>(584);

// A key tried in shapeunit must also stand here, or updateshapes would pass by the types that
// carry only that key.
constexpr std::array<ukey, 14> SHAPEKEYS = {SPRING, SUMMER, AUTUMN, WINTER, DOM,  NOTDOM, BATTLE,
                                            WORLD,  WATER,  LAND,   FOREST, PLAIN, HOME,  FOREIGN};

bool hasshapes(int mnr)
{
    if (mnr < 0 || mnr >= monstercap) return false;
    for (ukey k : SHAPEKEYS)
        if (monattr(mnr, k) > 0) return true;
    return false;
}

// Turns the unit into the form the attribute of its present type names, the
// damage it had kept. True when it changed.
bool takeshape(int u, ukey key, const char *trace)
{
    unitrec &r = unit[u];
    const int t = monattr(r.mnr, key);
    if (t <= 0 || t == r.mnr || t >= monstercap) return false;
    if (trace) dbg2(trace, t);
    // The loss is measured against the old type's maximum, so it must be read before mnr changes.
    // A unit with 12 of 20 hit points has lost 8: a form with 15 leaves it 7, and one with 6 would
    // leave -2, which is raised to 1.
    const int lost = getmaxhp(u) - r.hp;
    r.mnr = static_cast<int16_t>(t);
    const int hp = getmaxhp(u) - lost;
    r.hp = static_cast<int16_t>(hp < 1 ? 1 : hp);
    return true;
}

void shapeunit(int u)
{
    unitrec &r = unit[u];
    const int old = r.mnr;
    static constexpr ukey seasons[4] = {SPRING, SUMMER, AUTUMN, WINTER};
    static constexpr const char *seasontrace[4] = {"springshape %d\n", "summershape %d\n", nullptr, nullptr};
    const int season = getseason();
    if (season >= 0 && season < 4) takeshape(u, seasons[season], seasontrace[season]);
    const int lnr = r.lnr;
    // Off the map dominion counts as 0, so the NOTDOM form is tried.
    const int dom = lnr >= 0 && lnr < MAXLAND ? fd(r.owner, lnr) : 0;
    takeshape(u, dom >= 1 ? DOM : NOTDOM, nullptr);
    if (lnr >= 0 && lnr < MAXLAND) {
        takeshape(u, batland >= 0 && batland == lnr ? BATTLE : WORLD, nullptr);
        // Set only when the unit really changes to a water form in this call. It then skips the
        // forest, plain and foreign forms, but the home form is still tried.
        bool bywater = false;
        if (issea(lnr))
            bywater = takeshape(u, WATER, nullptr);
        else
            takeshape(u, LAND, "landshape %d\n");
        if (!bywater) takeshape(u, (landmap[lnr].terrain & tmask(tb_forest)) ? FOREST : PLAIN, nullptr);
        if (lnr == r.homelnr)
            takeshape(u, HOME, "homeshape %d\n");
        else if (!bywater)
            takeshape(u, FOREIGN, "foreignshape %d\n");
    }
    // Compared with the type at the start: a chain of forms that ends where it began logs nothing
    // and leaves the items unchecked.
    if (r.mnr != old) {
        dbg("%s was changed from %d to %d\n", monster[old].name, old, r.mnr);
        itemviolation(u, 0);
    }
}

}  // namespace

void seasonshape(int unr)
{
    if (unr < 0) return;
    fatalif(unr >= MAXUNITS, "seasonshape: bad unr");
    const unitrec &r = unit[unr];
    if (r.hp <= 0 || r.mnr < 0 || r.mnr >= monstercap) return;
    shapeunit(unr);
}

int shapesplain = 0;

void updateshapes()
{
    if (shapesplain) {
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) seasonshape(u);
        return;
    }
    // Few kinds change with their surroundings: each kind met is asked once
    // (0 not yet, 1 no, 2 yes), and the units of the others are passed by.
    static std::array<uint8_t, monstercap> shaped;
    // The table outlives the call, so the answers of the last walk are wiped first.
    shaped.fill(0);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.mnr < 0 || r.mnr >= monstercap) continue;
        uint8_t &s = shaped[r.mnr];
        if (s == 0) s = hasshapes(r.mnr) ? 2 : 1;
        if (s == 2) shapeunit(u);
    }
}
