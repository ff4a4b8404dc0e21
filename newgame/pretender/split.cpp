/*
 * Turns a god whose chassis attribute is 1 or more into three commanders of one nation in one
 * province. The attribute's value picks how the magic is divided: the two added bodies take their
 * levels from the god's path array, which is itself cut down in place. The order of steps
 * therefore matters, since each share must be read before the god's own level is reduced.
 */
#include "newgame/pretender/split.h"

#include <algorithm>
#include <cstring>

#include "units/commander.h"
#include "units/seasonshape.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/comlinks.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitstrat.h"

namespace {

enum path { fire, air, water, earth, astral, death, nature, glamour, blood, designpaths };

constexpr ukey uk_triplegod = static_cast<ukey>(622);
constexpr ukey uk_triple3mon = static_cast<ukey>(625);
constexpr ukey uk_madeas = static_cast<ukey>(636);

// The extra god i (1 or 2) takes its share of the split god's levels `own`.
void sharepaths(int kind, int i, const uint8_t *own, uint8_t *lv)
{
    // Kind 2 starts from nothing and gets a single path below. The other kinds start from a full
    // copy, which kind 1 keeps unchanged, so its three bodies have equal magic.
    for (int p = 0; p < designpaths; p++) lv[p] = kind == 2 ? 0 : own[p];
    switch (kind) {
    case 2:
        if (i == 1) lv[earth] = own[earth];
        else lv[water] = own[water];
        break;
    case 3:
        lv[i == 1 ? astral : air]++;
        break;
    case 4:
        // Fire and earth stay whole with the first added body, air and astral with the second,
        // nature and blood with the god. Water 5 gives them 3 and 2, death 5 gives 2 and 3, and
        // the god keeps 3 of each.
        if (i == 1) {
            lv[air] = lv[nature] = lv[astral] = lv[blood] = 0;
            lv[water] = static_cast<uint8_t>((own[water] + 1) / 2);
            lv[death] = static_cast<uint8_t>(own[death] / 2);
        } else {
            lv[fire] = lv[earth] = lv[nature] = lv[blood] = 0;
            lv[water] = static_cast<uint8_t>(own[water] / 2);
            lv[death] = static_cast<uint8_t>((own[death] + 1) / 2);
        }
        lv[glamour] = static_cast<uint8_t>(own[glamour] / 2);
        break;
    case 5:
        lv[i == 1 ? astral : nature]++;
        break;
    default:
        break;
    }
}

// The split is the chassis's own: a god that died before the game began
// splits too, into bodies as dead as he is, though a fallen unit answers no
// attribute.
int godattr(int u, ukey key)
{
    return unit[u].hp > 0 ? unitattr(u, key, 0) : monattr(unit[u].mnr, key);
}

void settle(int unr)
{
    // Comes first, so that the type recorded below is the one the unit has after this call.
    seasonshape(unr);
    itemviolation(unr, 0);
    setunitfx(unr, uk_madeas, unit[unr].mnr);
}

}  // namespace

int triplegodsplit(int u)
{
    if (u < 0 || u >= MAXUNITS) return 0;
    const int kind = godattr(u, uk_triplegod);
    if (kind < 1) return 0;
    dbg("triplegodsplit %s\n", unitname(u));
    const int nat = getunitnation(u);
    const int chassis = unit[u].mnr;
    const int lnr = unit[u].lnr;
    const int c = u2c(u);
    fatalif(c < 0 || c >= MAXCOMS, "triplesplit bad cnr");
    uint8_t *own = com[c].path;
    // Levels drop before the copies are taken, and each body later regains one level in a path of
    // its own: death 4 becomes 2 for the added bodies and 3 for the god.
    if (kind == 3 || kind == 5)
        for (int p = 0; p < designpaths; p++) own[p] = own[p] <= 2 ? 0 : static_cast<uint8_t>(own[p] - 2);

    const bool threetypes = godattr(u, uk_triple3mon) > 0;
    int extra[2] = {-1, -1};
    for (int i = 1; i <= 2; i++) {
        // With three types, the two forms must directly follow the chassis in the monster table.
        const int nc = newcom(threetypes ? chassis + i : chassis, nat, lnr);
        fatalif(nc < 0 || nc >= MAXCOMS, "triplesplit failed");
        const int v = com[nc].unr;
        fatalif(v < 0 || v >= MAXUNITS, "triplesplit failed");
        unit[v].hp = unit[u].hp < 1 ? 0 : static_cast<int16_t>(getmaxhp(v));
        unit[v].age = unit[u].age;
        unit[v].flags2 |= ufbit(uf2_god);
        if (nat >= 0 && nat < MAXNATIONS && dominion[nat].dname[i][0])
            std::memcpy(com[nc].name, dominion[nat].dname[i], std::min(sizeof com[nc].name, sizeof dominion[nat].dname[i]));
        com[nc].name[sizeof com[nc].name - 1] = 0;
        sharepaths(kind, i, own, com[nc].path);
        // The god gives the path up only after sharepaths has read it from the same array.
        if (kind == 2) own[i == 1 ? earth : water] = 0;
        extra[i - 1] = v;
    }
    if (kind == 3 || kind == 5) own[death]++;
    // Has to wait until both added bodies have their shares, which are worked out from the full
    // levels.
    if (kind == 4) {
        own[fire] = own[air] = own[earth] = own[astral] = 0;
        for (int p : {water, death, glamour}) own[p] = static_cast<uint8_t>((own[p] + 1) / 2);
    }
    settle(u);
    for (int v : extra) settle(v);
    return 1;
}
