/*
 * Casts spells for a commander without an order. In phase 0 the worn items come first: autospellnr
 * turns each item's spell name into a number, the spell is checked against the water on the field,
 * evalspell aims it when its effect needs a target, and castspell casts it. After that the unit's
 * attribute 334 decides whether this phase also brings a spell picked by comp_castspell.
 */
#include "battle/magic/autospells.h"

#include <cstring>

#include "world/battle/battlefield.h"
#include "world/battle/batlog.h"
#include "battle/magic/castspell.h"
#include "world/tables/item.h"
#include "world/tables/spell.h"
#include "battle/magic/compcast.h"
#include "world/tables/spellattrs.h"
#include "battle/magic/spelleval.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/comlinks.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {
bool needstarget(int e)
{
    switch (e) {
    case 2: case 3: case 4: case 7: case 10: case 11: case 23: case 24: case 25: case 28: case 29: case 36:
    case 66: case 96: case 97: case 103: case 107: case 108: case 128: case 600: case 601:
        return true;
    default:
        return false;
    }
}
}  // namespace

int autospellnr(const char *name)
{
    const char *n = name;
    if (std::strcmp(name, "Nethgul") == 0) {
        // Each roll is made only when the ones before it failed, so the numbers are not the final
        // shares: Enslave Mind gets 10%, Horror Mark 20% of the other 90%, thus 18%, and Mind Burn
        // is left with about 37%.
        if (rndn(100) < 10) n = "Enslave Mind";
        else if (rndn(100) < 20) n = "Horror Mark";
        else if (rndn(100) < 5) n = "Blink";
        else if (rndn(100) < 15) n = "Body Ethereal";
        else if (rndn(100) < 20) n = "Soul Slay";
        else if (rndn(100) < 20) n = "Paralyze";
        else n = "Mind Burn";
        dbg("autospell is %s\n", n);
    }
    // A name a mod removed skips the cast rather than ending the battle.
    const int s = spellname2nbr(n);
    if (s <= 0) {
        dbg("  no spell called %s for autospell\n", n);
        return -1;
    }
    return s;
}

void autospells(int unr, int phase)
{
    if (unr < 0 || unr >= MAXUNITS || unit[unr].hp <= 0) return;
    const int c = u2c(unr);
    if (c < 0) return;
    if (phase == 0) {
        for (int slot = 0; slot < ITEMSLOTS && unit[unr].hp > 0; slot++) {
            const int it = com[c].itemslot[slot];
            if (it <= 0 || item[it].autospell[0] == 0) continue;
            const int64_t rep = itemattr(it, ukey(133));
            for (int k = 0; k < rep && unit[unr].hp > 0; k++) {
                dbg("item %s casting autospell %s\n", item[it].name, item[it].autospell);
                const bool random = std::strcmp(item[it].autospell, "Nethgul") == 0;
                const int s = autospellnr(item[it].autospell);
                // The breaks in this loop end only the repeats of this item; the next slot still
                // gets its turn.
                if (s <= 0) break;
                if ((spell[s].sflags & (1ull << 25)) && !battlefield.underwater) {
                    dbg("  no water for autospell\n");
                    break;
                }
                if (!(spell[s].sflags & (1ull << 23)) && battlefield.underwater) {
                    dbg("  too much water for autospell\n");
                    break;
                }
                // Spells that need no target are cast on the unit's own square; evalspell
                // overwrites it for the others.
                int tx = unit[unr].batx, ty = unit[unr].baty;
                if (needstarget(spell[s].effect)) {
                    const int sc = evalspell(c, s, 1, batround, 0, &tx, &ty);
                    if (sc < 1 || tx < 1 || ty < 1) {
                        dbg("autospell score %d, xy %d,%d\n", sc, tx, ty);
                        break;
                    }
                    batlog(unr, -1, 1, "%s casts %s", item[it].name, spell[s].name);
                } else if (random) {
                    batlog(unr, -1, 1, "%s casts %s", item[it].name, spell[s].name);
                }
                castspell(c, s, 0, tx, ty, 2, batview_open);
            }
        }
    }
    // The phases open in the order 0, 2, 3, 1: a value of 2 gives a spell in phases 0 and 2, and 4
    // gives one in each phase.
    const int64_t b = unitattr(unr, ukey(334), 1);
    const bool extra = (phase == 0 && b >= 1) || (phase == 2 && b >= 2) || (phase == 3 && b >= 3) ||
                       (phase == 1 && b >= 4);
    if (!extra || unit[unr].hp <= 0) return;
    const int nation = unit[unr].owner;
    const int flag = armyrouted == -1 || armyrouted == nation ? 1 : 0;
    comp_castspell(c, -1, batview_open, batround, flag);
}
